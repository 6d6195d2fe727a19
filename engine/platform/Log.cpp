/*
 * Forwards the static logging calls to the current engine context's Logger. Writing a line and
 * reading the level also work when no context is current; the calls that change settings or sinks
 * go straight to Context::current().
 */
#include "engine/platform/Log.h"

#include "engine/core/Context.h"
#include "engine/platform/Logger.h"

namespace bh {

void Log::write(LogLevel level, std::string_view line) {
    if (Context* c = Context::tryCurrent())
        c->log().write(level, line);
    else if (level != LogLevel::Off)
        Logger::writeConsole(level, line);
}

void Log::setLevel(LogLevel level) {
    Context::current().log().setLevel(level);
}
LogLevel Log::level() {
    Context* c = Context::tryCurrent();
    // With no context nothing is filtered, in step with write(), so Debug is the level reported.
    return c ? c->log().level() : LogLevel::Debug;
}
void Log::setConsoleOutput(bool on) {
    Context::current().log().setConsoleOutput(on);
}

// Matches whole lower-case words only, so "Debug" is refused; `out` is left alone on false.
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

int Log::addSink(Sink sink, bool everyLevel) {
    return Context::current().log().addSink(std::move(sink), everyLevel);
}

void Log::removeSink(int id) {
    Context::current().log().removeSink(id);
}

}  // namespace bh
