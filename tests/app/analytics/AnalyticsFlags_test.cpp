// The --analytics-url flag: an https collector only.
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

// The refusal must name the flag and quote the URL it was given, and a flag with no value after it
// fails too. This is parsing alone, so no server has to listen at these ports.
TEST(AnalyticsFlags, TakeAnHttpsCollectorOnly) {
    app::Options o;
    std::string error;
    ASSERT_TRUE(app::parseOptions({"--analytics-url", "https://127.0.0.1:8443"}, o, error));
    EXPECT_EQ(o.analyticsUrl, "https://127.0.0.1:8443");
    app::Options plain;
    EXPECT_FALSE(app::parseOptions({"--analytics-url", "http://127.0.0.1:8080"}, plain, error));
    EXPECT_EQ(error, "--analytics-url needs an https URL, got \"http://127.0.0.1:8080\"");
    EXPECT_FALSE(app::parseOptions({"--analytics-url"}, plain, error));
}

}  // namespace
