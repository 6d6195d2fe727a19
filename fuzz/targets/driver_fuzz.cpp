// The driver protocol as a script or a person at the terminal may use it: every line of the
// input goes to a running game's driver. Any line gets one JSON answer, ok or an error, and the
// session goes on. Lines that only move time on (step, run, walkto) are left out: they parse
// like the others, and a fuzzed "run 3600" would spend minutes simulating.
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzTarget.h"

BH_FUZZ_TARGET(driver) {
    // One game for the whole process: a start takes longer than thousands of lines.
    static app::App* game = [] {
        app::Options o;
        o.headless = o.driver = true;
        o.dataDir = (bhfuzz::scratchFolder() / "driver-data").string();
        o.level = 1;
        auto* g = new app::App(o);
        if (!g->init()) std::abort();
        bh::Log::setLevel(bh::LogLevel::Off);
        bool quit = false;
        g->driver().handle("setpref PolicyAgreed int 1", quit);
        if (!g->startGame()) std::abort();
        for (int i = 0; i < 300; ++i) g->frame();
        return g;
    }();
    bh::ContextScope scope(game->world());
    std::istringstream in(std::string(bhfuzz::text(data, size)));
    int lines = 0;
    for (std::string line; std::getline(in, line) && lines < 32; ++lines) {
        std::string first = line.substr(0, line.find_first_of(" \t"));
        if (first == "step" || first == "run" || first == "walkto" || first == "quit") continue;
        bool quit = false;
        std::string answer = game->driver().handle(line, quit);
        auto j = nlohmann::json::parse(answer, nullptr, false);
        BH_FUZZ_CHECK(j.is_object() && j.contains("ok") && j["ok"].is_boolean(),
                      "not an answer: " + answer.substr(0, 200));
        BH_FUZZ_CHECK(answer.find('\n') == std::string::npos, "an answer of more than one line");
    }
    game->frame();
}
