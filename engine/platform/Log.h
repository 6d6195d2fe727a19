#pragma once
// Logging: one line per call, at debug, warning or error level, to a list of sinks. The default
// sink writes to standard error; a log console can subscribe as another sink. The settings and
// sinks are the current engine context's (engine/platform/Logger.h); a line logged while no
// context is current (during start-up) goes to standard error.
#include <functional>
#include <string>
#include <string_view>

namespace bh {

enum class LogLevel { Debug = 0, Warning = 1, Error = 2, Off = 3 };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void debug(std::string_view line) { write(LogLevel::Debug, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }
    static void write(LogLevel level, std::string_view line);

    /// Lines below this level reach no sink (the standard-error sink included).
    static void setLevel(LogLevel level);
    static LogLevel level();
    static bool parseLevel(std::string_view text, LogLevel& out);
    /// Turns the standard-error sink on or off.
    static void setConsoleOutput(bool on);
    /// Adds a sink; returns an id for removeSink. A sink of `everyLevel` also gets the lines
    /// below the level (a log console that keeps everything).
    static int addSink(Sink sink, bool everyLevel = false);
    static void removeSink(int id);
};

}  // namespace bh
