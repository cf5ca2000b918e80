#include <gtest/gtest.h>

#include <fstream>

#include "platform/native/YRPackageManager.h"
#include "platform/native/YRScriptManager.h"
#include "platform/script/ScriptHost.h"

namespace {

// The packages the build signs from assets/ verify with the build's key, and the entry script of
// the base package runs from it.
TEST(SamplePackages, ShippedBaseVerifiesAndItsEntryRuns) {
    const std::string out = std::string(LOGIN_BINARY_DIR) + "/assets";
    std::ifstream keyFile(out + "/keys/vdx.public");
    std::string key;
    ASSERT_TRUE(keyFile >> key) << "build the sample_packages target first";
    auto* pm = yr::YRPackageManager::Instance();
    pm->reset();
    pm->setStoragePath(out + "/packages");
    ASSERT_TRUE(pm->setPublicKeyHex(key));
    EXPECT_EQ(pm->addPackageName("extend.vdx"), (yr::PackageVersion{1, 0x00010600}));
    EXPECT_EQ(pm->addPackageName("base.vdx"), (yr::PackageVersion{1, 0x00010600}));
    auto* sm = yr::YRScriptManager::shareScriptManager();
    sm->reset();
    sm->setVdxSupport(true);
    yr::ScriptHost::instance().reset();
    EXPECT_TRUE(sm->runScript(yr::YRScriptManager::kMainEntry));
    EXPECT_EQ(yr::ScriptHost::instance().getGlobal("SampleMainGame.entryRuns"), yr::Value(1));
    sm->reset();
    pm->reset();
}

}  // namespace
