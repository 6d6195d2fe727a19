// The command line: the input is the arguments, separated by NUL bytes. Any list of words is
// taken or refused with a one-line message.
#include "app/Options.h"
#include "fuzz/FuzzTarget.h"

BH_FUZZ_TARGET(options) {
    std::vector<std::string> args;
    std::string_view rest = bhfuzz::text(data, size);
    while (!rest.empty() && args.size() < 64) {
        size_t nul = rest.find('\0');
        args.emplace_back(rest.substr(0, nul));
        rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    }
    app::Options options;
    std::string error;
    if (!app::parseOptions(args, options, error)) {
        BH_FUZZ_CHECK(!error.empty(), "a refusal without a message");
        BH_FUZZ_CHECK(error.find('\n') == std::string::npos, "a message of more than a line");
        return;
    }
    if (options.seconds)
        BH_FUZZ_CHECK(*options.seconds >= 0 && *options.seconds <= app::kMaxSeconds,
                      "a run length out of range was taken");
}
