/*
 * Runs the vdxpack program as a separate process through the shell and checks its exit codes, its
 * output and the files it leaves. The main test is one long scenario in which later commands use
 * what earlier ones made: keys, two packages, a patch between them, a merged store and a
 * multi-target patch. It ends with damaged packages and wrong command lines.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "VdxTestSupport.h"
#include "platform/native/VdxMulti.h"

namespace {

namespace fs = std::filesystem;

// Runs vdxpack with the arguments (in the fixture folder); gives the exit code and stdout.
struct ToolRun {
    int code;
    std::string out;
};

class VdxpackTest : public ::testing::Test {
  protected:
    // The tool runs inside the fixture folder, so the tests can pass bare file names. Output goes
    // to the files "stdout" and "stderr" there, which each run overwrites. A shell that does not
    // exit normally gives -1, which matches no expected code.
    ToolRun vdxpack(const std::string& args) {
        std::string outFile = f.path("stdout");
        // The paths are quoted, but the arguments are not: the shell has to split them into words.
        std::string cmd = "cd '" + f.dir.string() + "' && '" + std::string(LOGIN_BINARY_DIR) +
                          "/tools/vdxpack' " + args + " > '" + outFile + "' 2> '" +
                          f.path("stderr") + "'";
        int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFileBytes(outFile)};
    }
    VdxFixtureFiles f{"cli"};
};

TEST_F(VdxpackTest, CommandsAndExitCodes) {
    fs::create_directories(f.dir / "old/ui");
    writeFileBytes(f.path("old/main.lua"), "print('old')");
    writeFileBytes(f.path("old/ui/bg.txt"), std::string(3000, 'b'));
    fs::create_directories(f.dir / "new/ui");
    writeFileBytes(f.path("new/main.lua"), "print('new')");
    // The same bytes as in old, so main.lua is the one file that differs between the two packages.
    writeFileBytes(f.path("new/ui/bg.txt"), std::string(3000, 'b'));

    EXPECT_EQ(vdxpack("--help").code, 0);
    EXPECT_EQ(vdxpack("keygen s.key p.key").code, 0);
    const std::string build = " --name base.vdx --main 1 --key s.key";
    EXPECT_EQ(vdxpack("build old old.vdx" + build + " --version 0.1.6.0").code, 0);
    EXPECT_EQ(vdxpack("build new new.vdx" + build + " --version 0.1.7").code, 0);
    EXPECT_EQ(vdxpack("verify old.vdx --pubkey p.key").code, 0);
    ToolRun list = vdxpack("list old.vdx");
    EXPECT_EQ(list.code, 0);
    EXPECT_NE(list.out.find("version 0.1.6.0"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("\tui/bg.txt\n"), std::string::npos) << list.out;
    EXPECT_EQ(vdxpack("cat new.vdx main.lua").out, "print('new')");
    EXPECT_EQ(vdxpack("diff old.vdx new.vdx p.vdx --key s.key").code, 0);
    EXPECT_EQ(vdxpack("verify p.vdx --pubkey p.key").code, 0);
    // The version given as 0.1.7 is listed with four parts, as 0.1.7.0.
    EXPECT_NE(vdxpack("list p.vdx").out.find("target base.vdx main 1 from 0.1.6.0 to 0.1.7.0"),
              std::string::npos);

    // merge applies the patch in place: the package becomes NEW, and a second merge of the
    // same patch no longer matches its target and changes nothing.
    fs::create_directories(f.dir / "store");
    // The copy takes the file name base.vdx, the package name the patch has as its target.
    fs::copy_file(f.path("old.vdx"), f.path("store/base.vdx"));
    EXPECT_EQ(vdxpack("merge store p.vdx --pubkey p.key").code, 0);
    EXPECT_EQ(vdxpack("cat store/base.vdx main.lua").out, "print('new')");
    std::string merged = readFileBytes(f.path("store/base.vdx"));
    EXPECT_EQ(vdxpack("merge store p.vdx --pubkey p.key").code, 1);
    EXPECT_EQ(readFileBytes(f.path("store/base.vdx")), merged);
    EXPECT_FALSE(fs::exists(f.path("store/base.vdx.merge")));

    // Several pairs make one multi-target patch, one signed section per pair.
    EXPECT_EQ(vdxpack("diff old.vdx new.vdx old.vdx new.vdx multi.vdx --key s.key").code, 0);
    EXPECT_FALSE(fs::exists(f.path("multi.vdx.section0")));  // the tool's own parts are gone
    std::string err;
    auto sections = yr::vdx::splitMultiPatch(f.path("multi.vdx"), &err);
    ASSERT_TRUE(sections) << err;
    ASSERT_EQ(sections->size(), 2u);
    // The section is listed by its bare file name, which works because the split puts the parts in
    // the fixture folder, where the tool runs.
    for (const auto& section : *sections)
        EXPECT_NE(vdxpack("list " + fs::path(section).filename().string())
                      .out.find("target base.vdx main 1"),
                  std::string::npos);

    // One flipped byte anywhere past the magic fails the verify.
    std::string clean = readFileBytes(f.path("old.vdx"));
    for (size_t at : {size_t{12}, size_t{140}, size_t{200}, clean.size() - 1}) {
        // The clean bytes are written back each round, so the flips do not add up.
        writeFileBytes(f.path("bad.vdx"), clean);
        flipByte(f.path("bad.vdx"), at);
        EXPECT_EQ(vdxpack("verify bad.vdx --pubkey p.key").code, 1) << at;
    }
    // Exit code 1 stands for a well-formed command whose work fails, here a missing entry and a
    // missing source folder.
    EXPECT_EQ(vdxpack("cat old.vdx missing.lua").code, 1);
    EXPECT_EQ(vdxpack("build nowhere x.vdx" + build + " --version 1").code, 1);

    const char* badUse[] = {
        "",
        "frob",
        "keygen onlyone",
        "build old o.vdx --name base.vdx --main 1 --key s.key",
        "build old o.vdx"
        " --name base.vdx --main x --key s.key --version 1",
        "build old o.vdx --name base.vdx --main 1 --key s.key --version 1.2.3.256",
        "build old o.vdx --name base.vdx --main 1 --key s.key --version 1.2.3.4.5",
        "build old o.vdx --name a/b --main 1 --key s.key --version 1",
        "build old o.vdx --name base.vdx --main 1 --key missing.key --version 1",
        "verify old.vdx",
        "verify old.vdx --pubkey",
        "merge store p.vdx",
        "merge store --pubkey p.key",
        "list",
        "diff old.vdx new.vdx",
        "diff old.vdx new.vdx old.vdx out.vdx --key s.key",
        "cat old.vdx"};
    for (const char* args : badUse) {
        EXPECT_EQ(vdxpack(args).code, 2) << args;
        std::string err = readFileBytes(f.path("stderr"));
        // Counting newlines checks that a refusal prints exactly one line on stderr, not a usage
        // page.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << args << ": " << err;
    }
}

}  // namespace
