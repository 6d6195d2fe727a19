/*
 * Filters each line by level and passes it to standard error and then to the added sinks, in the
 * order they were added. A line below the level still reaches the sinks added with everyLevel.
 */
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
    // A string_view need not end in a null character, hence the explicit length.
    std::fprintf(stderr, "[%s] %.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
}

void Logger::write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Off) return;
    // With the level at Error (2), a warning (1) gives false: the console and ordinary sinks are
    // skipped.
    const bool passes = level >= level_;
    if (passes && console_) writeConsole(level, line);
    // A sink may add or remove sinks: walk by index, on a copy of the sink being called.
    for (size_t i = 0; i < sinks_.size(); ++i)
        if (passes || sinks_[i].everyLevel) {
            Sink sink = sinks_[i].sink;
            sink(level, line);
        }
}

int Logger::addSink(Sink sink, bool everyLevel) {
    // Ids count up and are not reused, so an old id cannot remove a newer sink.
    int id = nextId_++;
    sinks_.push_back({id, std::move(sink), everyLevel});
    return id;
}

void Logger::removeSink(int id) {
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it)
        if (it->id == id) {
            sinks_.erase(it);
            return;
        }
}

}  // namespace bh
