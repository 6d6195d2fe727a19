/*
 * Makes new fuzz inputs by damaging old ones. mutate picks a seed from the corpus, applies change
 * one to four times and trims the result; change picks one of eleven edits, some of which insert
 * words from the dictionary. Every choice is drawn through below from the one generator, so adding
 * or removing a draw shifts the inputs that follow for the same seed.
 */
#include "fuzz/Mutator.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace bhfuzz {

namespace {

// Values at the edges of the types the parsers read: 32-bit and 64-bit integers, floats and
// doubles, and texts that JSON readers treat specially.
const char* const kEdgeWords[] = {
    "0",
    "-1",
    "-0",
    "2147483647",
    "2147483648",
    "-2147483649",
    "4294967296",
    "9223372036854775807",
    "-9223372036854775808",
    "18446744073709551616",
    "1e308",
    "1e309",
    "-1e309",
    "3.4028236e38",
    "1e-400",
    "0.1",
    "NaN",
    "nan",
    "inf",
    "-inf",
    "Infinity",
    "null",
    "true",
    "false",
    "\"\"",
    "{}",
    "[]",
    "\"\\u0000\"",
    "\"\\ud800\"",
    "\xff\xfe",
    "\xc3\x28",
    "\"..\"",
    "\"../../etc/passwd\"",
    "\"a/b\"",
};

}  // namespace

Mutator::Mutator(uint64_t seed, std::vector<std::string> dictionary)
    : random_(seed), dictionary_(std::move(dictionary)) {}

// n must not be zero. The remainder leans slightly towards small values, which is negligible
// against a 64-bit draw.
size_t Mutator::below(size_t n) {
    return static_cast<size_t>(random_() % n);
}

void Mutator::change(std::string& s, const std::vector<std::string>& corpus) {
    auto word = [&]() -> std::string {
        // With a dictionary, two draws in three take a word from it and the third an edge value;
        // without one, every word is an edge value.
        if (!dictionary_.empty() && below(3) != 0) return dictionary_[below(dictionary_.size())];
        return kEdgeWords[below(std::size(kEdgeWords))];
    };
    // May equal s.size(), so insertions can also append.
    const size_t at = s.empty() ? 0 : below(s.size() + 1);
    switch (below(11)) {
        case 0:  // flip one bit
            if (!s.empty()) s[below(s.size())] ^= static_cast<char>(1u << below(8));
            break;
        case 1:  // one byte to any value
            if (!s.empty()) s[below(s.size())] = static_cast<char>(below(256));
            break;
        case 2:  // insert a few random bytes
            for (size_t n = 1 + below(4); n > 0; --n)
                s.insert(s.begin() + static_cast<long>(at), static_cast<char>(below(256)));
            break;
        case 3:  // cut a piece out
            // Erasing at the very end would remove nothing, so there it steps back to the last
            // byte.
            if (!s.empty()) s.erase(at == s.size() ? at - 1 : at, 1 + below(16));
            break;
        case 4:  // copy a piece elsewhere
            if (!s.empty()) {
                size_t from = below(s.size());
                std::string piece = s.substr(from, 1 + below(64));
                s.insert(below(s.size() + 1), piece);
            }
            break;
        case 5:  // a dictionary word or an edge value inserted
            s.insert(at, word());
            break;
        case 6: {  // a dictionary word or an edge value replacing a token-sized piece
            if (s.empty()) break;
            size_t from = below(s.size());
            size_t end = from;
            while (end < s.size() && end - from < 24 &&
                   std::string_view(" ,:{}[]\"\n").find(s[end]) == std::string_view::npos)
                ++end;
            // When the piece starts on a delimiter, end equals from, and the minimum of one makes
            // the word replace that delimiter. In {"a":12}, from 5 takes out 12 and leaves the
            // brace.
            s.replace(from, std::max<size_t>(end - from, 1), word());
            break;
        }
        case 7:  // cut the end off (a torn file)
            if (!s.empty()) s.resize(below(s.size()));
            break;
        case 8: {  // splice with another input
            const std::string& other = corpus[below(corpus.size())];
            if (other.empty()) break;
            s = s.substr(0, at) + other.substr(below(other.size()));
            break;
        }
        case 9: {  // deep nesting
            size_t depth = 1 + below(300);
            char open = below(2) ? '[' : '{';
            std::string wrap(depth, open);
            // Only openers are added, never closers: depth 2 gives [[ or {"a":{"a":.
            if (open == '{') {
                wrap.clear();
                for (size_t i = 0; i < depth; ++i) wrap += "{\"a\":";
            }
            s.insert(at, wrap);
            break;
        }
        default: {  // a digit run changed into a larger number
            size_t d = s.find_first_of("0123456789", at);
            if (d == std::string::npos) break;
            // Goes in front of the digit found, so 42 with three 7s becomes 77742. Twenty added
            // digits make at least twenty-one, past any 64-bit integer.
            s.insert(d, std::string(1 + below(20), static_cast<char>('1' + below(9))));
            break;
        }
    }
}

std::string Mutator::mutate(const std::vector<std::string>& corpus, size_t maxBytes) {
    std::string s = corpus[below(corpus.size())];
    for (size_t n = 1 + below(4); n > 0; --n) change(s, corpus);
    if (s.size() > maxBytes) s.resize(maxBytes);
    return s;
}

std::vector<std::string> Mutator::readDictionary(const std::string& text) {
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        // Taking the first and last quote passes over a name= prefix and keeps escaped quotes
        // inside the word.
        size_t open = line.find('"');
        size_t close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string_view::npos || close <= open)
            continue;
        std::string word;
        bool bad = false;
        for (size_t i = open + 1; i < close && !bad; ++i) {
            char c = line[i];
            if (c != '\\') {
                word += c;
                continue;
            }
            // A lone backslash before the last quote means that quote was escaped and the word
            // never closed, so the line is dropped.
            if (++i >= close) {
                bad = true;
            } else if (line[i] == 'x' && i + 2 < close) {
                std::string hex(line.substr(i + 1, 2));
                char* stop = nullptr;
                long v = std::strtol(hex.c_str(), &stop, 16);
                // Both characters must be hex digits: \x41 gives A, while \x4g stops strtol after
                // one and rejects the line.
                bad = stop != hex.c_str() + 2;
                word += static_cast<char>(v);
                i += 2;
            } else {
                word += line[i];
            }
        }
        if (!bad && !word.empty()) words.push_back(std::move(word));
    }
    return words;
}

}  // namespace bhfuzz
