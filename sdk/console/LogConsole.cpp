/*
 * Stores the world's log lines in memory and runs text commands against them. A sink registered in
 * the constructor passes each line to add, which stamps, numbers and caps the store; filtering and
 * copying read from it. Commands live in a list searched by name, and each answer is written to
 * the log as well as returned.
 */
#include "sdk/console/LogConsole.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "engine/core/Context.h"
#include "engine/platform/Logger.h"

namespace sdk {

namespace {

double now() {
    // A steady clock keeps line times from jumping when the system clock is changed.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool containsNoCase(std::string_view hay, std::string_view needle) {
    if (needle.empty()) return true;
    auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
    return it != hay.end();
}

std::vector<std::string> words(std::string_view line) {
    // Splits on whitespace only, with no quoting: say "a b" gives three words, the quote marks
    // included.
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

bool LogConsole::Filter::accepts(const Line& l) const {
    // Each level tests the bit at its own numeric value, so the default mask 0b111 passes values 0
    // to 2.
    if (!(levels & (1u << static_cast<unsigned>(l.level)))) return false;
    return containsNoCase(l.text, text);
}

const char* LogConsole::levelName(bh::LogLevel l) {
    switch (l) {
        case bh::LogLevel::Debug:
            return "debug";
        case bh::LogLevel::Warning:
            return "warning";
        case bh::LogLevel::Error:
            return "error";
        default:
            return "";
    }
}

LogConsole::LogConsole(bh::World& world) : world_(world), start_(now()) {
    // On the world's own context: its lines, of every level, from now on.
    sink_ = world_.context().log().addSink(
        [this](bh::LogLevel level, std::string_view text) { add(level, text); }, true);
    addCommand("help", "lists the commands", [this](const std::vector<std::string>&) {
        std::string out;
        // Reads the list when help is run, so commands added later are listed too.
        for (const Entry& e : commands_) out += (out.empty() ? "" : "\n") + e.name + ": " + e.help;
        return out;
    });
    addCommand("clear", "empties the console", [this](const std::vector<std::string>&) {
        clear();
        return std::string("cleared");
    });
}

LogConsole::~LogConsole() {
    // The sink holds this object's address, so it must go before the object does.
    world_.context().log().removeSink(sink_);
}

void LogConsole::add(bh::LogLevel level, std::string_view text) {
    // Numbers come from total_ and not from the position in the deque. After 20001 lines the first
    // is dropped and the front is number 2.
    lines_.push_back({level, now() - start_, std::string(text), ++total_});
    if (lines_.size() > kMaxLines) lines_.pop_front();
}

void LogConsole::clear() {
    // total_ and start_ stay as they were, so numbering and times carry on after a clear.
    lines_.clear();
}

// The pointers refer to elements of lines_. Appending to the deque leaves them valid, but one
// dangles once its line is dropped at the cap or cleared, so use them at once and don't store
// them.
std::vector<const LogConsole::Line*> LogConsole::filtered(const Filter& f) const {
    std::vector<const Line*> out;
    for (const Line& l : lines_)
        if (f.accepts(l)) out.push_back(&l);
    return out;
}

std::string LogConsole::copyText(const Filter& f) const {
    std::string out;
    char head[48];
    for (const Line* l : filtered(f)) {
        std::snprintf(head, sizeof head, "[%s %.2f] ", levelName(l->level), l->seconds);
        out += head;
        out += l->text;
        out += '\n';
    }
    return out;
}

void LogConsole::addCommand(std::string name, std::string help, Command fn) {
    for (Entry& e : commands_)
        if (e.name == name) {
            // A known name gets the new help and function and keeps its place in the list.
            e.help = std::move(help);
            e.fn = std::move(fn);
            return;
        }
    commands_.push_back({std::move(name), std::move(help), std::move(fn)});
}

std::vector<std::string> LogConsole::commandNames() const {
    std::vector<std::string> out;
    for (const Entry& e : commands_) out.push_back(e.name);
    return out;
}

std::string LogConsole::run(std::string_view line) {
    std::vector<std::string> args = words(line);
    if (args.empty()) return {};
    const std::string name = args.front();
    args.erase(args.begin());
    // Stands as the answer unless a command with this name is found below.
    std::string answer = "unknown command \"" + name + "\" (try help)";
    for (const Entry& e : commands_)
        if (e.name == name) {
            Command fn = e.fn;  // the command may add or remove commands
            answer = fn(args);
            break;
        }
    // Logged after the command has run, so clear does not wipe its own answer.
    bh::Log::debug("> " + name + ": " + answer);
    return answer;
}

}  // namespace sdk
