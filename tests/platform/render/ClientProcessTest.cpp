/*
 * Runs the built login client as a child process and checks its exit code, its stderr text and the
 * screenshot it writes. runClient goes through the shell, sends stderr to a file in the test's
 * directory and reads it back after the child ends. The tests expect 2 for bad usage, 1 for
 * quitting before a due screenshot and 0 for success.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/PixelFixtures.h"

namespace yr {
namespace {

const std::string kClient = std::string(LOGIN_BINARY_DIR) + "/app/login-client";

struct ClientRun {
    int code;
    std::string err;
};

// Runs the client with the arguments (already shell-quoted), capturing stderr.
ClientRun runClient(const std::string& args, const fixtures::TempDir& dir) {
    std::string errFile = dir.file("stderr.txt");
    std::string cmd = "'" + kClient + "' " + args + " >/dev/null 2>'" + errFile + "' </dev/null";
    // The call blocks until the client ends, so the error file is complete when it is read. The
    // redirection truncates that file, which lets several runs share one directory.
    int st = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    // A child that did not exit normally gives -1, which no real exit code can equal.
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, ss.str()};
}

TEST(ClientProcessTest, BadUsageGivesOneLineAndExitCodeTwo) {
    fixtures::TempDir dir;
    struct Case {
        std::string args;
        const char* line;
    } cases[] = {
        {"--bogus", "login-client: unknown option '--bogus' (try --help)\n"},
        {"--quit-after", "login-client: --quit-after needs a value\n"},
        {"--config /no/such/file.json",
         "login-client: cannot read config file /no/such/file.json\n"},
        {"--headless --screenshot /no/such/dir/s.png",
         "login-client: cannot write screenshot file /no/such/dir/s.png\n"},
        {"--log /no/such/dir/log.txt", "login-client: cannot write log file /no/such/dir/log.txt\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        ClientRun r = runClient(c.args, dir);
        EXPECT_EQ(r.code, 2);
        // Comparing the whole text also catches extra lines.
        EXPECT_EQ(r.err, c.line);
    }
    ClientRun help = runClient("--help", dir);
    EXPECT_EQ(help.code, 0);
}

TEST(ClientProcessTest, HeadlessRunWritesTheScreenshotOfItsFirstFrameAndQuits) {
    fixtures::TempDir dir;
    std::string shot = dir.file("s.png");
    // Both times are 0, so the screenshot has to be taken before the quit takes effect.
    ClientRun r = runClient("--headless --screenshot '" + shot + "' --after 0 --quit-after 0", dir);
    ASSERT_EQ(r.code, 0) << r.err;
    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_NE(raw, nullptr);
    auto img = Texture2D::adoptSurface(raw);
    EXPECT_EQ(img->getPixelsWide(), 960);
    EXPECT_EQ(img->getPixelsHigh(), 640);
    // Quitting before the screenshot is due is reported, not passed over.
    r = runClient("--headless --screenshot '" + dir.file("late.png") + "' --after 5 --quit-after 0",
                  dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("quit before the screenshot was due"), std::string::npos);
}

}  // namespace
}  // namespace yr
