#include "engine/data/Json.h"

#include <charconv>
#include <cstdio>
#include <fstream>

#include "engine/platform/DataFolder.h"

namespace bh::json {

namespace {

/// "line L, column C" of the character at `offset` (0-based) of `text`.
std::string lineColumn(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    offset = std::min(offset, text.size());
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// The offset of the first bracket that opens a list or object deeper than `maxDepth`, or npos.
/// Up to the first error the parser meets, its nesting is the same as counted here.
size_t tooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

/// Builds the document from the parser's events (the parser itself keeps its own stack, so
/// neither recurses), keeping the path to the value being read for error messages.
class DomBuilder {
  public:
    explicit DomBuilder(int maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return add(nullptr); }
    bool boolean(bool v) { return add(v); }
    bool number_integer(Json::number_integer_t v) { return add(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return add(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return add(v); }
    bool string(std::string& v) { return add(std::move(v)); }
    bool binary(Json::binary_t& v) { return add(Json::binary(std::move(v))); }
    bool start_object(size_t) { return open(Json::object()); }
    bool start_array(size_t) { return open(Json::array()); }
    bool key(std::string& k) {
        stack_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& ex) {
        position_ = position;
        if (dynamic_cast<const Json::parse_error*>(&ex)) {
            // nlohmann's text repeats the position as "parse error at line L, column C: ";
            // keep only the reason after it.
            what_ = ex.what();
            if (size_t p = what_.find(": syntax error"); p != std::string::npos)
                what_ = what_.substr(p + 2);
            else if (size_t q = what_.rfind("]: "); q != std::string::npos)
                what_ = what_.substr(q + 3);
            return false;
        }
        // A token that is good JSON but no value the library can hold (a number such as 1e309
        // is too large for a double): its place is the path to it.
        valueError_ = true;
        if (position_ >= lastToken.size()) position_ -= lastToken.size();
        if (ex.id == 406)
            what_ = "number " + lastToken + " is out of range";
        else if (std::string w = ex.what(); w.find("] ") != std::string::npos)
            what_ = w.substr(w.find("] ") + 2);
        else
            what_ = w;
        return false;
    }

    Json& root() { return root_; }
    bool tooDeep() const { return tooDeep_; }
    bool valueError() const { return valueError_; }
    size_t position() const { return position_; }
    const std::string& what() const { return what_; }
    std::vector<std::string> path() const {
        // In a list, an open container is the last value; at the top, the failing value is the
        // one after the last.
        std::vector<std::string> p;
        for (size_t i = 0; i < stack_.size(); ++i) {
            const Level& l = stack_[i];
            size_t n = l.container->is_array() ? l.container->size() : 0;
            p.push_back(!l.container->is_array() ? l.key
                        : i + 1 < stack_.size()  ? std::to_string(n - 1)
                                                 : std::to_string(n));
        }
        return p;
    }

  private:
    struct Level {
        Json* container;
        std::string key;  // in an object, the key of the value being read
    };
    // Open containers are each the last value of the one above, which gets nothing new while
    // they are open: the pointers stay good.
    Json* place(Json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Level& top = stack_.back();
        if (top.container->is_array()) {
            top.container->push_back(std::move(v));
            return &top.container->back();
        }
        Json& slot = (*top.container)[top.key];
        slot = std::move(v);
        return &slot;
    }
    bool add(Json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(Json&& v) {
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        Json* c = place(std::move(v));
        stack_.push_back({c, {}});
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    int maxDepth_;
    Json root_;
    std::vector<Level> stack_;
    bool tooDeep_ = false;
    bool valueError_ = false;
    size_t position_ = 0;
    std::string what_;
};

std::string depthError(int maxDepth) {
    return "lists and objects nested more than " + std::to_string(maxDepth) + " deep";
}

}  // namespace

Result<Json> parse(std::string_view text, ParseFailure* failure, int maxDepth) {
    auto fail = [&](std::string message) -> Result<Json> {
        if (failure) failure->message = message;
        return Error{std::move(message)};
    };
    if (size_t deep = tooDeepAt(text, maxDepth); deep != std::string_view::npos)
        return fail(lineColumn(text, deep) + ": " + depthError(maxDepth));
    DomBuilder dom(maxDepth);
    bool ok;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &dom);
    } catch (const Json::exception& e) {
        // The parser reports through the handler; this is only for what it may throw itself.
        return fail("line 1, column 1: " + std::string(e.what()));
    }
    if (ok) return std::move(dom.root());
    // The scan above finds any nesting first; the builder's own count is the guard behind it.
    if (dom.tooDeep()) return fail("line 1, column 1: " + depthError(maxDepth));
    // position is the 1-based offset of the character where parsing failed (0-based for a
    // refused value, which points at its first character).
    size_t offset = dom.valueError() ? dom.position() : dom.position() > 0 ? dom.position() - 1 : 0;
    std::string message = lineColumn(text, offset) + ": " + dom.what();
    if (failure && dom.valueError()) {
        failure->path = dom.path();
        failure->partial = std::move(dom.root());
    }
    return fail(std::move(message));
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

Result<std::string> readFile(const std::string& path, size_t maxBytes) {
    std::string text;
    FileResult r = DataFolder::readRegularFile(path, maxBytes, text);
    if (r.ok()) return text;
    if (r.status == FileStatus::Missing) return Error{"no such file"};
    // The platform's text names the path; callers name the file their own way.
    std::string why = r.message;
    for (const char* verb : {"cannot open ", "cannot read "})
        if (std::string lead = verb + path + ": "; why.compare(0, lead.size(), lead) == 0)
            why = why.substr(lead.size());
    return Error{why};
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
