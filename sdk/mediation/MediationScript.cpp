/*
 * Turns script text into the settings of a MediationScript. applyFile reads the file, applyAll
 * cuts it into lines, and apply splits a line into words, checks them and stores the result.
 * Problems travel back as strings, where an empty one means success, and each outer layer puts its
 * own context in front: first the line number, then the path. A single line takes effect whole or
 * not at all, but a script that stops at a bad line keeps the lines before it.
 */
#include "sdk/mediation/MediationScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace sdk {

const char* toString(AdAnswer answer) {
    switch (answer) {
        case AdAnswer::Watched:
            return "watched";
        case AdAnswer::Closed:
            return "closed";
        case AdAnswer::User:
            return "user";
        case AdAnswer::Never:
            return "never";
        case AdAnswer::Random:
            return "random";
    }
    return "watched";
}

namespace {

// Cuts a line at spaces, tabs and carriage returns; runs of them produce no empty words. A `#`
// ends the line even inside a word, so "fill all 1#x" gives fill, all and 1. There is no quoting.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == '#') break;
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!cur.empty()) out.push_back(std::move(cur));
            // A moved-from string has unspecified contents, so it is cleared before the next word
            // is collected.
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

// The whole word has to be a number: "0.5s" fails because parsing stops before the end. from_chars
// also accepts "inf" and "nan", hence the isfinite test; a NaN would otherwise slip through the
// range comparisons in the callers, which are false for it.
bool number(const std::string& w, double& out) {
    const char* end = w.data() + w.size();
    auto [p, ec] = std::from_chars(w.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// `out` may already hold the rejected number when an error comes back: "1.5" is stored first and
// refused afterwards. Callers therefore pass a local variable or a field of a working copy, not
// the live settings.
std::string checkChance(const std::string& w, double& out) {
    if (!number(w, out) || out < 0 || out > 1) return "\"" + w + "\" is not a chance from 0 to 1";
    return "";
}

std::string checkSeconds(const std::string& w, double& out) {
    if (!number(w, out) || out < 0 || out > 86400)
        return "\"" + w + "\" is not a number of seconds from 0 to 86400";
    return "";
}

}  // namespace

// Blank and comment-only lines succeed without effect. reset, seed and init are dealt with first
// because they take no format; the remaining rules share the format parsing and the loop below.
std::string MediationScript::apply(std::string_view line) {
    std::vector<std::string> w = words(line);
    if (w.empty()) return "";
    const std::string& rule = w[0];
    MediationScript next = *this;  // applied whole or not at all
    // The limits count the rule word too: need(3, 4) for latency means the rule, the format and
    // one or two numbers.
    auto need = [&](size_t min, size_t max, const char* usage) -> std::string {
        if (w.size() < min || w.size() > max) return std::string("usage: ") + usage;
        return "";
    };
    // Returns everything to the defaults, including the seed, the init latency and any queued
    // `next` outcomes.
    if (rule == "reset") {
        if (w.size() != 1) return "usage: reset";
        *this = MediationScript{};
        return "";
    }
    if (rule == "seed") {
        if (std::string e = need(2, 2, "seed <number>"); !e.empty()) return e;
        // Parsed as an unsigned 64-bit number, so "-1", "1.5" and values too large to fit are
        // refused. The local keeps the old seed in place until the word has passed.
        uint64_t s = 0;
        auto [p, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), s);
        if (ec != std::errc() || p != w[1].data() + w[1].size())
            return "\"" + w[1] + "\" is not a whole number";
        seed = s;
        return "";
    }
    if (rule == "init") {
        if (std::string e = need(2, 2, "init <seconds>|never"); !e.empty()) return e;
        // Has to be tested before the number check. checkSeconds refuses negative input, so the -1
        // that stands for never can be set only by this word.
        if (w[1] == "never") {
            initLatency = -1;
            return "";
        }
        double s = 0;
        if (std::string e = checkSeconds(w[1], s); !e.empty()) return e;
        initLatency = s;
        return "";
    }
    // A rule needs both an entry here and a branch in the loop below. With an entry but no branch,
    // it would be accepted and do nothing.
    static const char* kRules[] = {"fill",   "latency",  "error", "next", "displayfail",
                                   "answer", "duration", "close", "click"};
    bool known = false;
    for (const char* r : kRules) known = known || rule == r;
    if (!known)
        return "unknown rule \"" + rule +
               "\" (seed, init, fill, latency, error, next, displayfail, answer, duration, close, "
               "click, reset)";
    // Guarantees that w[1] and w[2] exist. The answer branch reads w[2] before its own count
    // check, and the next branch has no other check.
    if (w.size() < 3) return "usage: " + rule + " <format> ...";
    std::vector<AdFormat> targets;
    // "all" must be in lower case, as must the rule names, while parseAdFormat ignores case. The
    // loop relies on the formats being numbered from 0 without gaps.
    if (w[1] == "all") {
        for (int i = 0; i < kAdFormatCount; ++i) targets.push_back(static_cast<AdFormat>(i));
    } else {
        AdFormat f;
        if (!parseAdFormat(w[1], f))
            return "unknown format \"" + w[1] + "\" (appopen, banner, interstitial, rewarded, all)";
        targets.push_back(f);
    }
    for (AdFormat f : targets) {
        FormatScript& s = next.of(f);
        if (rule == "fill") {
            if (std::string e = need(3, 3, "fill <format> <chance>"); !e.empty()) return e;
            if (std::string e = checkChance(w[2], s.fill); !e.empty()) return e;
        } else if (rule == "latency") {
            if (std::string e = need(3, 4, "latency <format> <seconds> [<seconds>]"); !e.empty())
                return e;
            if (std::string e = checkSeconds(w[2], s.latencyMin); !e.empty()) return e;
            // A single number gives a fixed latency, so "latency all 2" sets 2 to 2. With "latency
            // all 0.5 2" the second number replaces the upper end; it may equal the first but not
            // be below it.
            s.latencyMax = s.latencyMin;
            if (w.size() == 4) {
                if (std::string e = checkSeconds(w[3], s.latencyMax); !e.empty()) return e;
                if (s.latencyMax < s.latencyMin) return "the second latency is below the first";
            }
        } else if (rule == "error") {
            if (std::string e = need(3, 3, "error <format> <code>"); !e.empty()) return e;
            if (!parseErrorCode(w[2], s.error)) return "unknown error code \"" + w[2] + "\"";
        } else if (rule == "next") {
            // Outcomes are appended to what is already queued, so "next rewarded fail" followed by
            // "next rewarded ok" leaves fail, then ok.
            for (size_t i = 2; i < w.size(); ++i) {
                LoadOutcome o;
                if (w[i] == "ok") {
                    o.fills = true;
                } else if (w[i] == "fail") {
                    o.fills = false;
                    // Copies the format's error code as it is now; a later `error` line does not
                    // change outcomes already queued.
                    o.error = s.error;
                } else if (w[i].rfind("fail:", 0) == 0) {
                    o.fills = false;
                    if (!parseErrorCode(std::string_view(w[i]).substr(5), o.error))
                        return "unknown error code in \"" + w[i] + "\"";
                } else {
                    return "\"" + w[i] + "\" is not ok, fail or fail:<code>";
                }
                s.next.push_back(o);
            }
        } else if (rule == "displayfail") {
            if (std::string e = need(3, 3, "displayfail <format> <chance>"); !e.empty()) return e;
            if (std::string e = checkChance(w[2], s.displayFail); !e.empty()) return e;
        } else if (rule == "answer") {
            const std::string& a = w[2];
            if (a == "random") {
                if (std::string e = need(4, 5, "answer <format> random <watched> [<never>]");
                    !e.empty())
                    return e;
                if (std::string e = checkChance(w[3], s.watchChance); !e.empty()) return e;
                // Cleared first, so a never chance from an earlier line does not linger when this
                // one leaves it out.
                s.neverChance = 0;
                if (w.size() == 5)
                    if (std::string e = checkChance(w[4], s.neverChance); !e.empty()) return e;
                // Closed gets what remains: 0.7 watched and 0.05 never leave 0.25. A sum of
                // exactly 1 is allowed and leaves nothing for closed.
                if (s.watchChance + s.neverChance > 1) return "the chances add up to more than 1";
                s.answer = AdAnswer::Random;
            } else {
                if (std::string e = need(3, 3, "answer <format> watched|closed|user|never|random");
                    !e.empty())
                    return e;
                if (a == "watched")
                    s.answer = AdAnswer::Watched;
                else if (a == "closed")
                    s.answer = AdAnswer::Closed;
                else if (a == "user")
                    s.answer = AdAnswer::User;
                else if (a == "never")
                    s.answer = AdAnswer::Never;
                else
                    return "unknown answer \"" + a + "\" (watched, closed, user, never, random)";
            }
        } else if (rule == "duration") {
            if (std::string e = need(3, 3, "duration <format> <seconds>"); !e.empty()) return e;
            if (std::string e = checkSeconds(w[2], s.duration); !e.empty()) return e;
        } else if (rule == "close") {
            if (std::string e = need(3, 3, "close <format> <seconds>"); !e.empty()) return e;
            if (std::string e = checkSeconds(w[2], s.closeAfter); !e.empty()) return e;
        } else if (rule == "click") {
            if (std::string e = need(3, 4, "click <format> <chance> [<seconds>]"); !e.empty())
                return e;
            if (std::string e = checkChance(w[2], s.clickChance); !e.empty()) return e;
            // Without the seconds, the delay set earlier stays as it is, unlike the second
            // latency, which follows the first.
            if (w.size() == 4)
                if (std::string e = checkSeconds(w[3], s.clickAfter); !e.empty()) return e;
        }
    }
    *this = std::move(next);
    return "";
}

// `error` is written only on failure. The text may be empty or end in a newline: the loop then
// sees one last empty line, which apply accepts.
bool MediationScript::applyAll(std::string_view text, std::string& error) {
    size_t lineNo = 0, start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++lineNo;
        if (std::string e = apply(text.substr(start, end - start)); !e.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + e;
            return false;
        }
        // Steps over the newline. After the last line this is size + 1, which ends the loop: in
        // "seed 7\nfill", 11 characters long, start goes 0, 7, 12.
        start = end + 1;
    }
    return true;
}

// Opened in binary, so Windows line ends keep their carriage return, which words() then treats as
// a blank. An empty file counts as a valid script with no rules.
bool MediationScript::applyFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the file";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The limit is 1048576 bytes, and a file of exactly that size still passes.
    if (text.str().size() > 1 << 20) {
        error = path + ": more than 1 MiB";
        return false;
    }
    std::string e;
    if (!applyAll(text.str(), e)) {
        error = path + ": " + e;
        return false;
    }
    return true;
}

}  // namespace sdk
