#pragma once
// The headless driver: one command a line in, one JSON object a line out.
//   success: {"ok": true, ...}     failure: {"ok": false, "error": "text"}
// The session goes on after either; `quit` or the end of input ends it.
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

class DriverError : public std::runtime_error {
  public:
    explicit DriverError(std::string message)
        : std::runtime_error(message), message_(std::move(message)) {}
    /// The whole text: what() stops at the first NUL byte, which a quoted word may hold.
    const std::string& message() const { return message_; }

  private:
    std::string message_;
};

class Driver {
  public:
    using Args = std::vector<std::string>;
    /// A command answers with the members to add to {"ok": true}, or throws DriverError.
    using Command = std::function<nlohmann::json(const Args&)>;

    /// The usage names the arguments, "<x>" each and "[x]" each optional one; a line with more
    /// arguments than that is refused before the command runs.
    void add(const std::string& name, std::string usage, Command fn);
    /// Handles one line; returns the answer (without newline). Sets `quit` on "quit".
    std::string handle(const std::string& line, bool& quit);
    /// Reads lines until "quit" or the end of input.
    void serve(std::istream& in, std::ostream& out);

    static Args split(const std::string& line);
    static double number(const Args& a, size_t i, const char* what);
    static long long integer(const Args& a, size_t i, const char* what);
    static const std::string& arg(const Args& a, size_t i, const char* what);

  private:
    struct Entry {
        std::string usage;
        Command fn;
        size_t maxArgs = 0;
    };
    std::map<std::string, Entry> commands_;
};

}  // namespace app
