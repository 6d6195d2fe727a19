#include "engine/data/Json.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace bh::json {

Result<Json> parse(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // e.byte is the 1-based offset of the character where parsing failed.
        size_t line = 1, column = 1;
        size_t end = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // nlohmann's text repeats the position as "parse error at line L, column C: "; keep
        // only the reason after it.
        if (size_t p = what.find(": syntax error"); p != std::string::npos)
            what = what.substr(p + 2);
        else if (size_t q = what.rfind("]: "); q != std::string::npos)
            what = what.substr(q + 3);
        return Error{"line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                     what};
    }
}

std::string describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::null:
            return "null";
        case Json::value_t::string: {
            std::string s = j.dump();
            if (s.size() > 40) s = s.substr(0, 37) + "...\"";
            return s;
        }
        default:
            return j.dump();
    }
}

Json fromFloat(float f) {
    if (!std::isfinite(f)) return static_cast<double>(f);
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    std::from_chars(buf, r.ptr, d);
    if (d == static_cast<double>(static_cast<int64_t>(d)) && std::abs(d) < 1e15)
        return static_cast<int64_t>(d);
    return d;
}

Result<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{path + ": cannot open the file"};
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return Error{path + ": cannot read the file"};
    return ss.str();
}

Result<void> writeFile(const std::string& path, std::string_view text) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return Error{tmp + ": cannot create the file"};
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) return Error{tmp + ": cannot write the file"};
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return Error{path + ": cannot replace the file"};
    }
    return {};
}

}  // namespace bh::json
