#pragma once
// One context's log settings: the level, the standard-error sink's switch and the added sinks.
// Log (engine/platform/Log.h) writes through the current context's.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace bh {

class Logger {
  public:
    using Sink = Log::Sink;

    void write(LogLevel level, std::string_view line);
    /// Lines below this level reach no sink (the standard-error sink included).
    void setLevel(LogLevel level) { level_ = level; }
    LogLevel level() const { return level_; }
    /// Turns the standard-error sink on or off.
    void setConsoleOutput(bool on) { console_ = on; }
    /// Adds a sink; returns an id for removeSink. A sink of `everyLevel` gets the lines below the
    /// level too (a log console that keeps everything).
    int addSink(Sink sink, bool everyLevel = false);
    void removeSink(int id);

    /// "[warning] text" on standard error, as the standard-error sink writes it.
    static void writeConsole(LogLevel level, std::string_view line);

  private:
    LogLevel level_ = LogLevel::Debug;
    bool console_ = true;
    int nextId_ = 1;
    struct Entry {
        int id;
        Sink sink;
        bool everyLevel;
    };
    std::vector<Entry> sinks_;
};

}  // namespace bh
