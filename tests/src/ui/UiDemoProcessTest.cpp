#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/Texture2D.h"

namespace {

// The client's dialogs demo, headless: its screenshot shows the cover, a message box with its
// red buttons, and light (Chinese) text.
TEST(UiDemoProcessTest, HeadlessScreenshotShowsTheDialogs) {
    std::string dir =
        std::filesystem::temp_directory_path() / ("uidemo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string shot = dir + "/demo.png";
    std::string cmd = std::string("'") + LOGIN_BINARY_DIR +
                      "/app/login-client' --ui-demo --headless --screenshot '" + shot +
                      "' --after 0.3 --quit-after 0.4 >/dev/null 2>&1 </dev/null";
    int st = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(st));
    ASSERT_EQ(WEXITSTATUS(st), 0);
    auto img = yr::Texture2D::createFromFile(shot);
    ASSERT_NE(img, nullptr);
    int red = 0, light = 0;
    for (int y = 0; y < img->getPixelsHigh(); ++y)
        for (int x = 0; x < img->getPixelsWide(); ++x) {
            yr::Color4B c = img->pixelAt(x, y);
            red += c.r > 150 && c.g < 90 && c.b < 90;
            light += c.r > 220 && c.g > 220 && c.b > 220;
        }
    yr::Color4B corner = img->pixelAt(2, 2);
    EXPECT_GT(corner.b, 30);  // the cover's picture, not the clear colour
    EXPECT_GT(red, 2000);
    EXPECT_GT(light, 1500);
    std::filesystem::remove_all(dir);
}

}  // namespace
