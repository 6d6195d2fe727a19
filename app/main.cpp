// bunhouse: the game, in a window or headless.
#include <stdlib.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/App.h"
#include "app/AuthorTools.h"
#include "app/CheckScenes.h"
#include "app/bot/BotRun.h"
#ifdef BUNHOUSE_HAS_DESKTOP
#include "app/desktop/Desktop.h"
#endif
#include "engine/core/Context.h"
#include "engine/data/Assets.h"
#include "engine/platform/Logger.h"

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "bunhouse: " << error << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << app::usageText();
        return 0;
    }
    // These scene tools need just a Context, so they run and return before an App is made. If both
    // are requested, the check wins and nothing is rebuilt.
    if (options.checkScenes || !options.authorScene.empty()) {
        bh::Context context;
        context.log().setLevel(bh::LogLevel::Error);
        if (!options.assetsDir.empty()) context.assets().setRoot(options.assetsDir);
        if (options.checkScenes) return app::checkScenes(context, std::cout);
        return app::rebuildGatherLists(context, options.authorScene, options.authorOut, std::cout);
    }
    if (options.bot) {
        // The bot plays its levels from the start: with no --data-dir, in a fresh folder of its
        // own, so a player's progress is never touched.
        std::filesystem::path fresh;
        if (options.dataDir.empty()) {
            std::string tmpl =
                (std::filesystem::temp_directory_path() / "bunhouse-bot-XXXXXX").string();
            // mkdtemp replaces the XXXXXX in place, so tmpl holds the real folder name afterwards.
            if (!mkdtemp(tmpl.data())) {
                std::cerr << "bunhouse: cannot make a data folder for the bot\n";
                return 1;
            }
            // Stays empty when the caller gave a data folder, which is how the clean-up below
            // knows to leave that one alone.
            fresh = tmpl;
            options.dataDir = tmpl;
        }
        // Level 0 stands for no level chosen and is replaced by the first level.
        if (options.level == 0) options.level = options.firstLevel;
        // Remains 1 if init() or startGame() fails, since the bot then never runs.
        int code = 1;
        {
            // The inner block destroys the App before its data folder is removed, so nothing the
            // game does on shutdown finds the folder gone.
            app::App game(options);
            if (game.init() && game.startGame()) code = app::BotRun(game).run(std::cout, std::cerr);
        }
        std::error_code ec;
        // The error_code overload reports a failed removal in ec without throwing, so the bot's
        // result is still returned.
        if (!fresh.empty()) std::filesystem::remove_all(fresh, ec);
        return code;
    }
    app::App game(options);
    if (!game.init()) return 1;
    if (!game.startGame()) return 1;
    // The script runs first and its answers are dropped. Control then carries on to the modes
    // below, so a script can bring the game to a certain state before, say, a screenshot.
    if (!options.driverScript.empty()) {
        std::ifstream script(options.driverScript);
        if (!script) {
            std::cerr << "bunhouse: cannot read the script " << options.driverScript << "\n";
            return 2;
        }
        std::ostringstream answers;
        game.serveDriver(script, answers);
    }
    if (options.driver) return game.serveDriver(std::cin, std::cout);
#ifdef BUNHOUSE_HAS_DESKTOP
    // A screenshot or render benchmark goes through the desktop code even with --headless, because
    // it needs something to draw with.
    if (!options.headless || !options.screenshot.empty() || options.benchRender)
        return app::runDesktop(game, app::desktopOptionsFrom(options));
#else
    if (!options.screenshot.empty() || options.benchRender) {
        std::cerr << "bunhouse: this build has no window front end (built without SDL2)\n";
        return 1;
    }
#endif
    // With the desktop front end built in, this point is reached only when headless; without it, a
    // timed run works with or without that flag.
    if (options.seconds) {
        if (!game.runSeconds(*options.seconds)) {
            std::cerr << "bunhouse: " << game.takeLoadFailures() << "\n";
            return 1;
        }
        std::cout << game.summary().dump() << "\n";
        return 0;
    }
    if (options.headless) return game.runRealTime(options.status);
    // Only a build without the desktop front end gets here, as the other kind has already returned
    // from runDesktop.
    std::cerr << "bunhouse: this build has no window front end; use --headless\n";
    return 1;
}
