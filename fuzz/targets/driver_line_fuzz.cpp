// The driver's line parser and its argument readers: any line splits into words or is refused
// with a DriverError, and numbers and integers are read or refused the same way.
#include <string_view>
#include <unordered_set>

#include "app/Driver.h"
#include "fuzz/FuzzTarget.h"

BH_FUZZ_TARGET(driver_line) {
    app::Driver::Args words;
    try {
        words = app::Driver::split(std::string(bhfuzz::text(data, size)));
    } catch (const app::DriverError&) {
        return;
    }
    size_t total = 0;
    for (const std::string& w : words) total += w.size();
    BH_FUZZ_CHECK(total <= size, "the words hold more than the line");
    // The readers look at the one word and nothing else, so a word met again in the line gets
    // the same answer: each different word is read once. Their refusals are exceptions, which
    // under the sanitizers cost most of an input (a fuzzed line repeats a word some three times).
    std::unordered_set<std::string_view> read;
    for (size_t i = 0; i < words.size(); ++i) {
        if (!read.insert(words[i]).second) continue;
        try {
            (void)app::Driver::number(words, i, "n");
        } catch (const app::DriverError&) {
        }
        try {
            (void)app::Driver::integer(words, i, "n");
        } catch (const app::DriverError&) {
        }
    }
}
