/*
 * Creates throwaway folders with device-like file names and checks which kind of window drawing
 * chooseWindowDrawing picks for each pairing of driver hint and folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/PixelFixtures.h"
#include "platform/render/WindowRenderer.h"

namespace yr {
namespace {

TEST(WindowDrawingTest, AGpuRenderNodeOrTheDriverHintDecidesHowAWindowDraws) {
    fixtures::TempDir gpu, displayOnly, empty;
    // The temporary stream opens the file and closes it at once, leaving it empty, so only file
    // names can steer the choice.
    std::ofstream(gpu.file("card0"));
    std::ofstream(gpu.file("renderD128"));
    std::ofstream(displayOnly.file("card0"));
    const std::string missing = empty.file("no-such-folder");
    // A named driver outranks the folder: "software" gives Driver even where renderD128 exists.
    struct Case {
        const char* hint;
        std::string folder;
        WindowDrawing want;
    } cases[] = {
        {nullptr, gpu.path.string(), WindowDrawing::Gpu},
        {nullptr, displayOnly.path.string(), WindowDrawing::Software},
        {nullptr, empty.path.string(), WindowDrawing::Software},
        {nullptr, missing, WindowDrawing::Software},
        {"", missing, WindowDrawing::Software},
        {"opengl", missing, WindowDrawing::Driver},
        {"software", gpu.path.string(), WindowDrawing::Driver},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseWindowDrawing(c.hint, c.folder), c.want)
            << (c.hint ? c.hint : "(no hint)") << " " << c.folder;
    }
}

}  // namespace
}  // namespace yr
