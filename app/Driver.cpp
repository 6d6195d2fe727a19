/*
 * Runs a session of text commands: serve reads a line, handle splits it, finds the first word in
 * commands_ and runs that entry, and the result goes out as one line of JSON. Commands must be
 * added before a line names them. The static helpers check arguments for the handlers and throw
 * DriverError, which handle turns into a failed answer.
 */
#include "app/Driver.h"

#include <charconv>
#include <cmath>
#include <iostream>

namespace app {

// Counts the outermost brackets to get the argument limit: "tap <x> <y>" gives 2, and "[a <b>]"
// would give 1. Adding a name again replaces its entry.
void Driver::add(const std::string& name, std::string usage, Command fn) {
    size_t maxArgs = 0;
    int depth = 0;
    for (char c : usage) {
        if ((c == '<' || c == '[') && depth++ == 0) ++maxArgs;
        if ((c == '>' || c == ']') && depth > 0) --depth;
    }
    commands_[name] = Entry{std::move(usage), std::move(fn), maxArgs};
}

Driver::Args Driver::split(const std::string& line) {
    // Whitespace separates words; double quotes group a word with spaces (\" and \\ escape).
    Args out;
    std::string cur;
    // inWord is kept apart from cur so that "" yields an empty word instead of nothing.
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size())
                cur += line[++i];
            else if (c == '"')
                quoted = false;
            else
                cur += c;
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord) out.push_back(std::move(cur));
            cur.clear();
            inWord = false;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (quoted) throw DriverError("unterminated quote");
    if (inWord) out.push_back(std::move(cur));
    return out;
}

const std::string& Driver::arg(const Args& a, size_t i, const char* what) {
    if (i >= a.size()) throw DriverError(std::string("missing argument: ") + what);
    return a[i];
}

// The whole text must be used up, so "12x" is refused; from_chars also reads "inf" and "nan",
// which isfinite turns away.
double Driver::number(const Args& a, size_t i, const char* what) {
    const std::string& s = arg(a, i, what);
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        throw DriverError(std::string(what) + " must be a number, got \"" + s + "\"");
    return v;
}

// "1.5" fails because parsing stops at the dot, and a value too large for long long fails through
// r.ec.
long long Driver::integer(const Args& a, size_t i, const char* what) {
    const std::string& s = arg(a, i, what);
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        throw DriverError(std::string(what) + " must be an integer, got \"" + s + "\"");
    return v;
}

std::string Driver::handle(const std::string& line, bool& quit) {
    nlohmann::json answer;
    try {
        Args args = split(line);
        if (args.empty()) throw DriverError("empty command");
        auto it = commands_.find(args[0]);
        if (it == commands_.end()) throw DriverError("unknown command \"" + args[0] + "\"");
        Args rest(args.begin() + 1, args.end());
        // Only the upper limit is checked here; missing arguments surface when the command calls
        // arg().
        if (rest.size() > it->second.maxArgs)
            throw DriverError("too many arguments (usage: " + it->second.usage +
                              "; quote a word with spaces)");
        nlohmann::json members = it->second.fn(rest);
        answer = {{"ok", true}};
        if (members.is_object())
            for (auto& [k, v] : members.items()) answer[k] = v;
        // Reached only if the command returned normally, so a `quit` that throws does not end the
        // session.
        if (args[0] == "quit") quit = true;
    } catch (const DriverError& e) {
        answer = {{"ok", false}, {"error", e.message()}};
    } catch (const std::exception& e) {
        answer = {{"ok", false}, {"error", std::string("internal error: ") + e.what()}};
    }
    // Stands outside the try block, so invalid UTF-8 is replaced rather than left to throw.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Driver::serve(std::istream& in, std::ostream& out) {
    std::string line;
    bool quit = false;
    while (!quit && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << handle(line, quit) << '\n';
        // Without the flush, a client waiting for this answer before its next command could wait
        // forever.
        out.flush();
    }
}

}  // namespace app
