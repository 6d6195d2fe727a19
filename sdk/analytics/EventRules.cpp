/*
 * Brings free-form event names into the id form the collector takes, and checks ids and keys
 * against the same rules. A name is split at its colons, its empty parts are dropped, surplus
 * levels are folded together and each part is mended; the outcome tells whether anything changed.
 * Only a name with no usable part, or an undefined status, is refused. The isValid checks repair
 * nothing and just answer yes or no.
 */
#include "sdk/analytics/EventRules.h"

#include <vector>

namespace ga {

namespace {

// The colon is missing on purpose: it separates parts and may not occur inside one.
bool allowedChar(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case ' ':
        case '-':
        case '_':
        case '.':
        case '(':
        case ')':
        case '!':
        case '?':
            return true;
        default:
            return false;
    }
}

// Empty parts are kept: "a::b" gives "a", "" and "b", and an empty name gives one empty part. The
// views point into `name`, which must outlive them.
std::vector<std::string_view> splitParts(std::string_view name) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t colon = name.find(':', start);
        parts.push_back(
            name.substr(start, colon == std::string_view::npos ? colon : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    return parts;
}

// One part with every character outside the set replaced by "_" (a whole UTF-8 sequence counts
// as one character) and cut to the part length.
std::string mendPart(std::string_view part) {
    std::string out;
    out.reserve(part.size());
    // The output is pure ASCII, so stopping at the part length cannot split a character.
    for (size_t i = 0; i < part.size() && out.size() < EventRules::kPartMax;) {
        auto c = static_cast<unsigned char>(part[i]);
        if (allowedChar(c)) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        out += '_';
        ++i;
        // A lead byte takes its continuation bytes with it, so the two bytes of "é" become one
        // "_". A stray continuation byte gets a "_" of its own.
        if (c >= 0xC0)
            while (i < part.size() && (static_cast<unsigned char>(part[i]) & 0xC0) == 0x80) ++i;
    }
    return out;
}

// With maxParts 3, "a:b::c:d" loses its empty part and folds "d" into the third, giving "a", "b"
// and "c:d"; mending turns that into "a:b:c_d" with verdict Fixed. The prefix "Start" would make
// it "Start:a:b:c_d" and does not count towards maxParts.
EventRules::Outcome mendId(std::string_view prefix, std::string_view name, size_t maxParts) {
    EventRules::Outcome result;
    std::vector<std::string_view> raw = splitParts(name);
    std::vector<std::string> parts;
    bool changed = false;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i].empty()) {
            changed = true;
            continue;
        }
        if (parts.size() == maxParts) {
            // Further levels fold into the last allowed part; the colon itself is not allowed.
            parts.back() += ':';
            parts.back() += raw[i];
            changed = true;
            continue;
        }
        parts.emplace_back(raw[i]);
    }
    if (parts.empty()) {
        result.reason = "no part left in \"" + std::string(name) + "\"";
        return result;
    }
    result.id = prefix;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string mended = mendPart(parts[i]);
        // Catches replaced characters as well as a cut to the part length.
        if (mended != parts[i]) changed = true;
        if (i > 0 || !prefix.empty()) result.id += ':';
        result.id += mended;
    }
    result.verdict = changed ? EventRules::Verdict::Fixed : EventRules::Verdict::Valid;
    if (changed) result.reason = "\"" + std::string(name) + "\" sent as \"" + result.id + "\"";
    return result;
}

// Empty parts fail in isValidPart, so "a:" is refused here although mendId would accept it as "a".
bool validId(std::string_view id, size_t minParts, size_t maxParts) {
    std::vector<std::string_view> parts = splitParts(id);
    if (parts.size() < minParts || parts.size() > maxParts) return false;
    for (std::string_view p : parts)
        if (!EventRules::isValidPart(p)) return false;
    return true;
}

// Counts bytes and accepts ASCII letters and digits only, whatever the locale.
bool alnumOfLength(std::string_view key, size_t length) {
    if (key.size() != length) return false;
    for (unsigned char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

}  // namespace

EventRules::Outcome EventRules::designId(std::string_view name) {
    return mendId("", name, kDesignParts);
}

EventRules::Outcome EventRules::progressionId(ProgressionStatus status, std::string_view name) {
    std::string_view prefix = statusName(status);
    // A value outside the three known ones has an empty name. It must be refused here, since
    // mendId would take an empty prefix as none and build an id without a status.
    if (prefix.empty()) {
        Outcome refused;
        refused.reason = "progression status undefined for \"" + std::string(name) + "\"";
        return refused;
    }
    return mendId(prefix, name, kProgressionParts);
}

bool EventRules::isValidPart(std::string_view part) {
    if (part.empty() || part.size() > kPartMax) return false;
    for (unsigned char c : part)
        if (!allowedChar(c)) return false;
    return true;
}

bool EventRules::isValidDesignId(std::string_view id) {
    return validId(id, 1, kDesignParts);
}

// The status is checked apart and the limit applies to what follows it. "Start" alone has no colon
// and fails; "Start:" fails on its empty part.
bool EventRules::isValidProgressionId(std::string_view id) {
    size_t colon = id.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view status = id.substr(0, colon);
    if (status != "Start" && status != "Complete" && status != "Fail") return false;
    return validId(id.substr(colon + 1), 1, kProgressionParts);
}

std::string_view EventRules::statusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
        default:
            return "";
    }
}

// The empty string marks a value outside the enumeration; CollectorClient::error drops the event
// on it.
std::string_view EventRules::severityName(ErrorSeverity severity) {
    switch (severity) {
        case ErrorSeverity::Debug:
            return "debug";
        case ErrorSeverity::Info:
            return "info";
        case ErrorSeverity::Warning:
            return "warning";
        case ErrorSeverity::Error:
            return "error";
        case ErrorSeverity::Critical:
            return "critical";
        default:
            return "";
    }
}

// Cuts at a character boundary by stepping back while the first byte left out is a continuation
// byte. For "aé" (61 C3 A9) and a limit of 2, `end` moves from A9 to C3 and the result is "a". The
// early return ensures that text[end] exists.
std::string EventRules::cutUtf8(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

bool EventRules::isValidGameKey(std::string_view key) {
    return alnumOfLength(key, kGameKeyLength);
}

bool EventRules::isValidSecretKey(std::string_view key) {
    return alnumOfLength(key, kSecretKeyLength);
}

}  // namespace ga
