/*
 * Reads what the running Linux system says about itself and turns it, with the user and session
 * values, into JSON text. Detection fills the members first; the serialisers then only read them,
 * so a value changed later shows up only in text built afterwards. Random ids and the version text
 * come from static helpers that touch no object state.
 */
#include "sdk/analytics/Annotations.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

namespace ga {

namespace {

// An absent, unreadable or empty file gives an empty string, which detectDevice turns into
// "unknown".
std::string firstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    // Kept short and printable: the collector limits these members.
    std::string out;
    // Bytes outside printable ASCII are left out, not replaced, so a line made only of such bytes
    // also ends up empty.
    for (char c : line)
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F &&
            out.size() < 64)
            out += c;
    return out;
}

}  // namespace

void Annotations::detectDevice() {
    utsname u{};
    // A failed uname passes an empty release, which osVersionFrom turns into "linux 0".
    osVersion = uname(&u) == 0 ? osVersionFrom(u.release) : osVersionFrom("");
    manufacturer = firstLine("/sys/class/dmi/id/sys_vendor");
    if (manufacturer.empty()) manufacturer = "unknown";
    device = firstLine("/sys/class/dmi/id/product_name");
    if (device.empty()) device = "unknown";
}

std::string Annotations::fragment() const {
    nlohmann::json a = {{"v", kVersion},
                        {"user_id", userId},
                        {"sdk_version", kSdkVersion},
                        {"os_version", osVersion},
                        {"manufacturer", manufacturer},
                        {"device", device},
                        {"platform", kPlatform},
                        {"session_id", sessionId},
                        {"session_num", sessionNum},
                        {"connection_type", connectionType},
                        {"build", build}};
    // The replace handler swaps invalid UTF-8 for U+FFFD; the default handler would throw on it.
    std::string text = a.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.substr(1, text.size() - 2);
}

std::string Annotations::initBody() const {
    nlohmann::json body = {
        {"user_id", userId},       {"sdk_version", kSdkVersion},   {"os_version", osVersion},
        {"platform", kPlatform},   {"manufacturer", manufacturer}, {"device", device},
        {"session_id", sessionId}, {"session_num", sessionNum},    {"build", build}};
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Annotations::newUuid() {
    // One generator per thread, so concurrent calls need no lock.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    uint64_t hi = rng(), lo = rng();
    // The masks clear the bits before setting them: a third group of abcd becomes 4bcd, and a
    // fourth of 1234 becomes 9234.
    hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the terminating null.
    char buf[37];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48),
                  static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return buf;
}

std::string Annotations::osVersionFrom(const std::string& kernelRelease) {
    // Up to three dot-separated numbers from the start of the release.
    std::string version;
    int numbers = 0;
    size_t i = 0;
    while (numbers < 3 && i < kernelRelease.size() &&
           std::isdigit(static_cast<unsigned char>(kernelRelease[i]))) {
        size_t start = i;
        // A number stops after five digits: "123456.7" gives 12345, and as the next character is a
        // 6 and not a dot, parsing ends there.
        while (i < kernelRelease.size() &&
               std::isdigit(static_cast<unsigned char>(kernelRelease[i])) && i - start < 5)
            ++i;
        if (numbers > 0) version += '.';
        version += kernelRelease.substr(start, i - start);
        ++numbers;
        // A dot is only skipped here and written once another number follows, so "6." gives "6"
        // without a trailing dot.
        if (i < kernelRelease.size() && kernelRelease[i] == '.')
            ++i;
        else
            break;
    }
    if (version.empty()) version = "0";
    return std::string(kPlatform) + " " + version;
}

}  // namespace ga
