/*
 * Tests how a file name becomes a full path and then bytes, using a temporary folder tree and
 * in-memory packages. A plain name is looked up in the mounted packages first and then in the
 * search paths on disk, while a full path goes straight to its place. FileUtils is a singleton, so
 * the fixture resets it around each test to drop search paths and packages left behind. Files of
 * the same name hold different text, so the contents show which one was found.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/FileUtils.h"

namespace yr {
namespace {

namespace fs = std::filesystem;

// A package stand-in holding a few entries.
class FakePackage : public FileProvider {
  public:
    // The prefix is what marks a full path as belonging to this package: "vdx:base/" plus "b.txt"
    // gives "vdx:base/b.txt".
    FakePackage(std::string prefix, std::map<std::string, std::string> files)
        : prefix_(std::move(prefix)), files_(std::move(files)) {}
    std::string prefix() const override { return prefix_; }
    int64_t fileSize(const std::string& rel) const override {
        auto it = files_.find(rel);
        // A missing entry is -1, so that it differs from an empty one, whose size is 0.
        return it == files_.end() ? -1 : static_cast<int64_t>(it->second.size());
    }
    std::optional<std::string> readFile(const std::string& rel) const override {
        auto it = files_.find(rel);
        // Here nullopt plays the same part: an empty string would mean a file that exists with no
        // content.
        if (it == files_.end()) return std::nullopt;
        return it->second;
    }

  private:
    std::string prefix_;
    std::map<std::string, std::string> files_;
};

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/fileutils-XXXXXX";
        root = std::string(mkdtemp(tmpl)) + "/";
        put("res/ui/a.png", "res-a");
        put("hd/ui/a.png", "hd-a");
        put("res/only.txt", "only");
        put("top.txt", "top!");
        put("res/empty.bin", "");
        fs::create_directories(root + "res/dir");
        // Reset comes first, as it would otherwise risk undoing the root set on the next line.
        fu().reset();
        fu().setResourceRoot(root);
    }
    void TearDown() override {
        fu().reset();
        fs::remove_all(root);
    }
    // Creates the parent folders first, because ofstream does not make them and the write would
    // fail silently.
    void put(const std::string& rel, const std::string& bytes) {
        fs::create_directories(fs::path(root + rel).parent_path());
        std::ofstream(root + rel, std::ios::binary) << bytes;
    }
    FileUtils& fu() { return FileUtils::getInstance(); }
    std::string root;
};

TEST_F(FileUtilsTest, FullPathThroughSearchPaths) {
    struct Case {
        std::vector<std::string> searchPaths;
        std::string query;
        std::string expected;  // relative to root; "" = not found; "/..." absolute
    };
    const std::vector<Case> cases = {
        {{}, "top.txt", "top.txt"},  // no search path: the root
        {{}, "ui/a.png", ""},
        {{"res"}, "ui/a.png", "res/ui/a.png"},
        {{"hd", "res"}, "ui/a.png", "hd/ui/a.png"},   // first search path wins
        {{"hd", "res"}, "only.txt", "res/only.txt"},  // falls through to the next
        {{"hd/", "res/"}, "missing.png", ""},
        {{"res"}, "dir", ""},  // a folder is not a file
        {{"res"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        // Replaces the whole list, so no case sees the search paths of the one before.
        fu().setSearchPaths(c.searchPaths);
        // An empty expectation must stay empty. With the root put in front, "not found" would turn
        // into the path of the root folder.
        std::string want = c.expected.empty() ? "" : root + c.expected;
        EXPECT_EQ(fu().fullPathForFilename(c.query), want);
        EXPECT_EQ(fu().isFileExist(c.query), !want.empty());
    }
}

TEST_F(FileUtilsTest, AbsolutePathsAndSearchPathOrderEdits) {
    fu().addSearchPath("res");
    fu().addSearchPath(root + "hd", /*front=*/true);  // absolute search path, asked first
    fu().addSearchPath("res/");                       // already there: ignored
    // Entries are stored with a closing slash, which is why "res" and "res/" count as the same
    // path and the second is ignored.
    EXPECT_EQ(fu().getSearchPaths(), (std::vector<std::string>{root + "hd/", "res/"}));
    EXPECT_EQ(fu().fullPathForFilename("ui/a.png"), root + "hd/ui/a.png");
    EXPECT_EQ(fu().fullPathForFilename(root + "top.txt"), root + "top.txt");
    // An absolute name is checked as it stands, and a missing one gives an empty result.
    EXPECT_EQ(fu().fullPathForFilename(root + "nope.txt"), "");
    // Folders are found through the search paths too: "dir" is res/dir here.
    EXPECT_TRUE(fu().isDirectoryExist("dir"));
    EXPECT_FALSE(fu().isDirectoryExist("only.txt"));
}

TEST_F(FileUtilsTest, LengthAndContents) {
    fu().setSearchPaths({"res"});
    EXPECT_EQ(fu().getFileSize("only.txt"), 4);
    EXPECT_EQ(fu().getFileSize("empty.bin"), 0);
    EXPECT_EQ(fu().getFileSize("missing"), -1);
    EXPECT_EQ(fu().getStringFromFile("ui/a.png"), "res-a");
    EXPECT_EQ(fu().getStringFromFile("empty.bin"), "");
    // Missing gives nullopt, while the empty file above gives an empty string, so callers can tell
    // them apart.
    EXPECT_EQ(fu().getStringFromFile("missing"), std::nullopt);
}

TEST_F(FileUtilsTest, MountedPackagesAnswerBeforeTheDiskNewestFirst) {
    fu().setSearchPaths({"res"});
    auto base = std::make_shared<FakePackage>(
        "vdx:base/", std::map<std::string, std::string>{{"ui/a.png", "base-a"}, {"b.txt", "bb"}});
    auto extend = std::make_shared<FakePackage>(
        "vdx:extend/", std::map<std::string, std::string>{{"b.txt", "ext-b"}});
    fu().addProvider(base);
    fu().addProvider(extend);
    // The disk also has res/ui/a.png, but the package answers first, and the result is its prefix
    // plus the name.
    EXPECT_EQ(fu().fullPathForFilename("ui/a.png"), "vdx:base/ui/a.png");
    EXPECT_EQ(fu().getStringFromFile("ui/a.png"), "base-a");
    // Both packages hold b.txt, and extend was mounted last, so it wins.
    EXPECT_EQ(fu().fullPathForFilename("b.txt"), "vdx:extend/b.txt");
    EXPECT_EQ(fu().getStringFromFile("vdx:base/b.txt"), "bb");  // a full path goes to its owner
    // "ext-b" has 5 bytes and base's "bb" has 2, so the size shows which package answered.
    EXPECT_EQ(fu().getFileSize("vdx:extend/b.txt"), 5);
    // A full path is not searched for elsewhere: base has ui/a.png and so does the disk, yet
    // extend does not, so the answer is no.
    EXPECT_FALSE(fu().isFileExist("vdx:extend/ui/a.png"));
    EXPECT_EQ(fu().getStringFromFile("only.txt"), "only");  // not in a package: the disk

    // Removal goes by the provider's address. The test's own shared pointer keeps the object
    // alive, so what changes the next answer is the unmounting alone.
    fu().removeProvider(base.get());  // unmounted: the app's own file again
    EXPECT_EQ(fu().getStringFromFile("ui/a.png"), "res-a");
}

}  // namespace
}  // namespace yr
