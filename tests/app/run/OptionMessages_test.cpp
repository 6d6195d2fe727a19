// A refused command line is told in one line, whatever bytes the argument it quotes holds
// (found by fuzzing: a flag with a line break printed as two lines).
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

TEST(OptionMessages, AQuotedArgumentWithControlCharactersStaysOnOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--confi\ng"}, "unknown flag \"--confi\\x0ag\" (see --help)"},
        {{"--seed", "1\x1b[2J"}, "--seed needs a non-negative integer, got \"1\\x1b[2J\""},
        {{"--level", "\r9"}, "--level needs a level number from 1 to 5, got \"\\x0d9\""},
    };
    for (const Case& c : cases) {
        app::Options o;
        std::string error;
        EXPECT_FALSE(app::parseOptions(c.args, o, error));
        EXPECT_EQ(error, c.message);
    }
    app::Options o;
    std::string error;
    EXPECT_TRUE(app::parseOptions({"--data-dir", "caf\xc3\xa9"}, o, error)) << error;
    EXPECT_EQ(o.dataDir, "caf\xc3\xa9") << "a taken value is kept as given";
}

}  // namespace
