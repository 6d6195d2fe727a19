#pragma once
// Our stand-in for an in-game log console's store: every log line since start (level, seconds
// since start, text), whatever the log level lets through to standard error, kept across scene
// loads, with filters and the text a "copy" puts on the clipboard. A world system made when the
// application starts (world.system<sdk::LogConsole>()), subscribed to the world's log.
//
// The log carries no secret (keys and ids are never logged, only fingerprints); the console
// shows what the log has.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace sdk {

class LogConsole : public bh::WorldSystem {
  public:
    struct Line {
        bh::LogLevel level;
        double seconds;  ///< real seconds since the console started
        std::string text;
        uint64_t number;  ///< 1 for the first line since start
    };
    /// What is shown: levels by bit (1 << level) and a piece of text (case-insensitive).
    struct Filter {
        unsigned levels = 0b111;
        std::string text;
        bool accepts(const Line& l) const;
    };
    static constexpr size_t kMaxLines = 20000;  ///< the oldest go first beyond this

    explicit LogConsole(bh::World& world);
    ~LogConsole() override;

    const std::deque<Line>& lines() const { return lines_; }
    std::vector<const Line*> filtered(const Filter& f) const;
    /// The filtered lines as text, one a line ("[debug 12.50] text"): what "copy" puts on the
    /// clipboard.
    std::string copyText(const Filter& f) const;
    uint64_t totalLines() const { return total_; }
    void clear();

    /// A console command ("help", "clear", or one a tool added); its answer is logged.
    using Command = std::function<std::string(const std::vector<std::string>& args)>;
    void addCommand(std::string name, std::string help, Command fn);
    /// Runs one command line; returns its answer (also logged at debug level).
    std::string run(std::string_view line);
    std::vector<std::string> commandNames() const;

    static const char* levelName(bh::LogLevel l);

  private:
    void add(bh::LogLevel level, std::string_view text);
    struct Entry {
        std::string name, help;
        Command fn;
    };
    bh::World& world_;
    int sink_ = 0;
    double start_ = 0;
    uint64_t total_ = 0;
    std::deque<Line> lines_;
    std::vector<Entry> commands_;
};

}  // namespace sdk
