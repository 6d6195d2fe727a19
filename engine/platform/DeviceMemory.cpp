/*
 * Turns a memory report into figures in two steps: read() loads the file at reportPath, and
 * parse() picks out the lines it knows. Both write to the caller's figures only on success.
 * Nothing is cached, so each read() opens the file afresh.
 */
#include "engine/platform/DeviceMemory.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

namespace bh {

namespace {

bool sameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool DeviceMemory::parse(std::string_view text, MemoryFigures& out) {
    MemoryFigures got;
    bool total = false;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Steps past the line before any `continue` below, or a skipped line would be parsed
        // forever. A last line without a newline leaves the text empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = line.substr(0, colon);
        std::string_view rest = line.substr(colon + 1);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        long long value = 0;
        // Stops at the first non-digit: "MemTotal:  2048 kB" gives 2048, and the unit is ignored,
        // not converted.
        auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (ec != std::errc() || value < 0) continue;
        if (sameNoCase(name, "MemTotal")) {
            got.totalKb = value;
            total = true;
        } else if (sameNoCase(name, "MemFree")) {
            got.freeKb = value;
        } else if (sameNoCase(name, "MemAvailable")) {
            got.availableKb = value;
        }
    }
    if (!total) return false;
    // A missing free or available line leaves that figure 0; of repeated lines the last valid one
    // counts.
    out = got;
    return true;
}

bool DeviceMemory::read(MemoryFigures& out, std::string* error) const {
    std::ifstream file(reportPath);
    if (!file) {
        if (error) *error = "cannot read " + reportPath;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // The report is a few kilobytes; a larger file is not one.
    std::string s = text.str().substr(0, 1 << 16);
    if (!parse(s, out)) {
        if (error) *error = reportPath + " has no MemTotal line";
        return false;
    }
    return true;
}

}  // namespace bh
