#include "engine/platform/Log.h"

#include <cstdio>
#include <vector>

namespace bh {

namespace {
struct LogState {
    LogLevel level = LogLevel::Debug;
    bool console = true;
    int nextId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};
LogState& state() {
    static LogState s;
    return s;
}
const char* prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        default:
            return "";
    }
}
}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    if (level < s.level || level == LogLevel::Off) return;
    if (s.console) {
        std::fprintf(stderr, "[%s] %.*s\n", prefix(level), static_cast<int>(line.size()),
                     line.data());
    }
    // A sink may add or remove sinks; iterate over a copy of the count.
    for (size_t i = 0; i < s.sinks.size(); ++i) s.sinks[i].second(level, line);
}

void Log::setLevel(LogLevel level) {
    state().level = level;
}
LogLevel Log::level() {
    return state().level;
}
void Log::setConsoleOutput(bool on) {
    state().console = on;
}

bool Log::parseLevel(std::string_view t, LogLevel& out) {
    if (t == "debug")
        out = LogLevel::Debug;
    else if (t == "warning" || t == "warn")
        out = LogLevel::Warning;
    else if (t == "error")
        out = LogLevel::Error;
    else if (t == "off" || t == "quiet" || t == "none")
        out = LogLevel::Off;
    else
        return false;
    return true;
}

int Log::addSink(Sink sink) {
    int id = state().nextId++;
    state().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    auto& v = state().sinks;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->first == id) {
            v.erase(it);
            return;
        }
}

}  // namespace bh
