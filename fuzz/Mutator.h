#pragma once
// A small seeded mutator for the replay runner: the same seed gives the same inputs on every
// machine, so a CI failure replays at the developer's desk. It does a little of what libFuzzer
// does (bit and byte changes, inserts, cuts, copies, splices, dictionary words, numbers at the
// edges of their types) without coverage feedback; the long runs are libFuzzer's.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace bhfuzz {

class Mutator {
  public:
    Mutator(uint64_t seed, std::vector<std::string> dictionary);

    /// A new input made from one of `corpus` (not empty) by one to four changes, at most
    /// `maxBytes` long.
    std::string mutate(const std::vector<std::string>& corpus, size_t maxBytes);

    /// Reads a libFuzzer dictionary: one `"word"` (optionally `name="word"`) a line, with \\,
    /// \" and \xNN escapes; '#' starts a comment line. Unreadable lines are skipped.
    static std::vector<std::string> readDictionary(const std::string& text);

  private:
    size_t below(size_t n);  // 0 <= r < n, n > 0
    void change(std::string& s, const std::vector<std::string>& corpus);

    std::mt19937_64 random_;
    std::vector<std::string> dictionary_;
};

}  // namespace bhfuzz
