/*
 * Checks that YRDeviceInfo makes a random-looking hex id once per data folder, keeps it in a file
 * there and replaces a file it cannot use.
 */
#include "platform/native/YRDeviceInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/native/YRGameConfig.h"

namespace fs = std::filesystem;

TEST(YRDeviceInfo, DeviceIdIsMadeOnceAndKeptUnderTheDataFolder) {
    auto dir = fs::temp_directory_path() / ("yrdev-" + std::to_string(::getpid()));
    auto other = dir / "other";
    fs::create_directories(other);
    GameConfigData d;
    d.dataDir = dir.string();
    YRGameConfig::getInstance()->setData(d);
    // An id cached earlier in this process would otherwise hide the new folder.
    YRDeviceInfo::forgetCachedId();

    std::string id = YRDeviceInfo::getUUid();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    YRDeviceInfo::forgetCachedId();  // a restart reads the kept id
    EXPECT_EQ(YRDeviceInfo::getUUid(), id);

    // Another data folder is another device; a damaged id file is replaced.
    d.dataDir = other.string();
    // The cached id is not dropped here: a change of data folder alone has to lead to another id.
    YRGameConfig::getInstance()->setData(d);
    std::ofstream(other / "device-id") << "garbage\n";
    std::string second = YRDeviceInfo::getUUid();
    EXPECT_NE(second, id);
    EXPECT_EQ(second.size(), 32u);
    std::string kept;
    std::ifstream(other / "device-id") >> kept;
    // The replacement must also reach the disk, or the next start would give yet another id.
    EXPECT_EQ(kept, second);

    EXPECT_FALSE(YRDeviceInfo::getModel().empty());
    EXPECT_GT(YRDeviceInfo::getDensity(), 0.0);
    // The configuration is a singleton, so it is reset before the folder it points to is deleted.
    YRGameConfig::getInstance()->setData({});
    YRDeviceInfo::forgetCachedId();
    fs::remove_all(dir);
}
