#include <gtest/gtest.h>

#include "platform/engine/HostOptions.h"

namespace yr {
namespace {

TEST(HostOptionsTest, FlagsAndTheirErrors) {
    auto ok = parseHostOptions({"--config", "c.json", "--headless", "--screenshot", "s.png",
                                "--after", "1.5", "--quit-after=2", "--log", "l.txt"});
    ASSERT_TRUE(ok.options) << ok.error;
    EXPECT_EQ(ok.options->configPath, "c.json");
    EXPECT_TRUE(ok.options->headless);
    EXPECT_EQ(ok.options->screenshotPath, "s.png");
    EXPECT_DOUBLE_EQ(ok.options->screenshotAfter, 1.5);
    EXPECT_DOUBLE_EQ(ok.options->quitAfter, 2);
    EXPECT_EQ(ok.options->logPath, "l.txt");
    EXPECT_FALSE(ok.options->help);

    auto none = parseHostOptions({});
    ASSERT_TRUE(none.options);
    EXPECT_LT(none.options->quitAfter, 0);
    auto shot = parseHostOptions({"--screenshot", "s.png"});  // --after defaults to 0
    ASSERT_TRUE(shot.options);
    EXPECT_EQ(shot.options->screenshotAfter, 0);

    struct Case {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{"--bogus"}, "unknown option '--bogus' (try --help)"},
        {{"config.json"}, "unknown option 'config.json' (try --help)"},
        {{"--config"}, "--config needs a value"},
        {{"--log="}, "--log needs a value"},
        {{"--quit-after", "soon"}, "--quit-after needs a number of seconds, got 'soon'"},
        {{"--quit-after", "-1"}, "--quit-after needs a number of seconds, got '-1'"},
        {{"--after", "1e999"}, "--after needs a number of seconds, got '1e999'"},
        {{"--after", "1"}, "--after needs --screenshot FILE"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.error);
        auto p = parseHostOptions(c.args);
        EXPECT_FALSE(p.options);
        EXPECT_EQ(p.error, c.error);
    }
}

}  // namespace
}  // namespace yr
