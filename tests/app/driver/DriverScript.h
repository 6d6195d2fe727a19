#pragma once
// A script of driver commands served to a game in this process, each answer line parsed.
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"

namespace bhtest {

/// Serves `script` (one command a line) to `game`; one parsed answer a line. `text` receives
/// the answers as written, `exitCode` what the driver returned.
inline std::vector<nlohmann::json> serveScript(app::App& game, const std::string& script,
                                               std::string* text = nullptr,
                                               int* exitCode = nullptr) {
    std::istringstream in(script);
    std::ostringstream out;
    const int code = game.serveDriver(in, out);
    if (exitCode) *exitCode = code;
    if (text) *text = out.str();
    std::vector<nlohmann::json> answers;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        answers.push_back(nlohmann::json::parse(line));
    return answers;
}

}  // namespace bhtest
