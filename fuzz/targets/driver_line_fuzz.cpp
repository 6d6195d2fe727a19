// The driver's line parser and its argument readers: any line splits into words or is refused
// with a DriverError, and numbers and integers are read or refused the same way.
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
    for (size_t i = 0; i < words.size(); ++i) {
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
