/*
 * Checks that a saved password goes to the credential store, while the user name stays in the user
 * defaults. Each test works on a defaults file in its own test directory and on a store held in
 * memory, and looks for the password in the file's raw text as well as through the getters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/engine/UserDefault.h"
#include "platform/native/CredentialStore.h"
#include "src/common/StoredLogin.h"
#include "tests/src/TestDir.h"

namespace {

class StoredLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file("ud.json");
        yr::UserDefault::getInstance().setStorePath(path);
        auto s = std::make_unique<yr::MemoryCredentialStore>();
        // CredentialStore takes ownership in the next line. This plain pointer lets a test inspect
        // the store and is valid only until TearDown replaces the instance.
        store = s.get();
        yr::CredentialStore::setInstance(std::move(s));
    }
    void TearDown() override {
        yr::CredentialStore::setInstance(nullptr);
    }
    // Reads the file itself, so a value that was flushed to disk is seen even if the getter no
    // longer returns it.
    std::string storeFile() const {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    TestDir dir;
    std::string path;
    yr::MemoryCredentialStore* store = nullptr;
};

TEST_F(StoredLoginTest, PasswordNeverReachesUserDefaults) {
    StoredLogin::save("alice", std::string("s3cret!"));
    EXPECT_EQ(yr::UserDefault::getInstance().getStringForKey("Login_UserName"), "alice");
    EXPECT_EQ(yr::UserDefault::getInstance().getStringForKey("Login_Password"), "");
    EXPECT_EQ(storeFile().find("s3cret!"), std::string::npos);
    EXPECT_EQ(StoredLogin::loadPassword(), "s3cret!");
    // Saving without a password also removes the one stored before.
    StoredLogin::save("alice", std::nullopt);  // not remembered
    EXPECT_FALSE(StoredLogin::loadPassword());
}

TEST_F(StoredLoginTest, AnOldPlainPasswordIsMovedAndBlanked) {
    // Puts a plain password in the defaults and flushes it, so that it is really in the file
    // before loadPassword() moves it.
    yr::UserDefault::getInstance().setStringForKey("Login_Password", "legacy");
    yr::UserDefault::getInstance().flush();
    EXPECT_EQ(StoredLogin::loadPassword(), "legacy");
    EXPECT_EQ(yr::UserDefault::getInstance().getStringForKey("Login_Password"), "");
    EXPECT_EQ(storeFile().find("legacy"), std::string::npos);
    EXPECT_EQ(store->load("Login_Password"), "legacy");

    store->available = false;  // an unreachable store still leaves nothing in the clear
    yr::UserDefault::getInstance().setStringForKey("Login_Password", "again");
    EXPECT_EQ(StoredLogin::loadPassword(), "again");
    EXPECT_EQ(yr::UserDefault::getInstance().getStringForKey("Login_Password"), "");
}

}  // namespace
