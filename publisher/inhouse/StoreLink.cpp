/*
 * Decides whether a link may be opened by matching it against fixed https prefixes and then
 * checking everything that follows. Because the remainder is checked to its last character, extra
 * query keys, fragments or path parts make the link fail. The checks work on views and copy
 * nothing.
 */
#include "publisher/inhouse/StoreLink.h"

#include <cctype>

namespace {

bool startsWith(std::string_view s, std::string_view p) {
    // `substr` shortens its count to what is there, so an `s` shorter than `p` simply compares
    // unequal.
    return s.substr(0, p.size()) == p;
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// A `min` of 1 refuses an empty number, and any trailing character, as in "123?x", fails the digit
// test.
bool allDigits(std::string_view s, size_t min, size_t max) {
    if (s.size() < min || s.size() > max) return false;
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}
// The store page's name part: lower-case letters, digits and hyphens.
bool isSlug(std::string_view s) {
    if (s.empty() || s.size() > 200) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || isDigit(c) || c == '-')) return false;
    return true;
}

bool isAppleLink(std::string_view rest) {
    // rest follows "https://apps.apple.com/"
    if (startsWith(rest, "app/id")) return allDigits(rest.substr(6), 1, 12);
    // <cc>/app/<name>/id<digits>
    if (rest.size() < 3 || !isLetter(rest[0]) || !isLetter(rest[1]) || rest[2] != '/') return false;
    // "us/app/chess/id42" becomes "app/chess/id42"; the name is then cut at the next slash,
    // leaving "id42".
    rest.remove_prefix(3);
    if (startsWith(rest, "app/id")) return allDigits(rest.substr(6), 1, 12);
    if (!startsWith(rest, "app/")) return false;
    rest.remove_prefix(4);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos || !isSlug(rest.substr(0, slash))) return false;
    rest.remove_prefix(slash + 1);
    return startsWith(rest, "id") && allDigits(rest.substr(2), 1, 12);
}

}  // namespace

bool StoreLink::isPackageName(std::string_view id) {
    if (id.empty() || id.size() > 150) return false;
    int segments = 0;
    size_t start = 0;
    while (true) {
        const size_t dot = id.find('.', start);
        std::string_view seg =
            id.substr(start, dot == std::string_view::npos ? id.npos : dot - start);
        // An empty segment means a leading, trailing or doubled dot: "com..game" stops here at its
        // second segment. The test also guards `seg[0]`.
        if (seg.empty() || !isLetter(seg[0])) return false;
        for (char c : seg)
            if (!(isLetter(c) || isDigit(c) || c == '_')) return false;
        ++segments;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // "game" has one segment and fails; "com.game" has two and passes.
    return segments >= 2;
}

bool StoreLink::isStoreLink(std::string_view url) {
    constexpr std::string_view play = "https://play.google.com/store/apps/details?id=";
    constexpr std::string_view apple = "https://apps.apple.com/";
    if (startsWith(url, play)) return isPackageName(url.substr(play.size()));
    if (startsWith(url, apple)) return isAppleLink(url.substr(apple.size()));
    return false;
}
