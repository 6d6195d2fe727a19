#include "engine/platform/Logger.h"

#include <cstdio>

namespace bh {

namespace {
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

void Logger::writeConsole(LogLevel level, std::string_view line) {
    std::fprintf(stderr, "[%s] %.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
}

void Logger::write(LogLevel level, std::string_view line) {
    if (level < level_ || level == LogLevel::Off) return;
    if (console_) writeConsole(level, line);
    // A sink may add or remove sinks: walk by index.
    for (size_t i = 0; i < sinks_.size(); ++i) sinks_[i].second(level, line);
}

int Logger::addSink(Sink sink) {
    int id = nextId_++;
    sinks_.emplace_back(id, std::move(sink));
    return id;
}

void Logger::removeSink(int id) {
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it)
        if (it->first == id) {
            sinks_.erase(it);
            return;
        }
}

}  // namespace bh
