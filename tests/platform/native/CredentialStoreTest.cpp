/*
 * Exercises credential stores through save, load and remove: one that uses the Secret Service on
 * the session bus and one held in memory. The keyring test needs a live bus and is skipped without
 * one. The next test runs the store in child processes whose bus is absent or unreachable and
 * expects a refusal that is logged without the password. The last one swaps the shared instance
 * for the memory store and clears it when done.
 */
#include "platform/native/CredentialStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace {

// A variable that is set but empty counts as no bus.
bool sessionBus() {
    const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return a && *a;
}

TEST(CredentialStore, RoundTripThroughTheKeyring) {
    if (!sessionBus()) GTEST_SKIP() << "needs a session bus with a keyring (scripts/test.sh)";
    // The process id in the name keeps parallel runs from meeting in the same keyring.
    auto store = yr::makeSecretServiceStore("yr.login-client.Test" + std::to_string(::getpid()));
    // A space, a colon, a slash and a letter outside ASCII must all come back unchanged.
    const std::string secret = "pa ss:wörd/1";
    yr::LogCapture log;
    ASSERT_TRUE(store->save("Login_Password", secret)) << log.joined();
    EXPECT_EQ(store->load("Login_Password"), secret);
    ASSERT_TRUE(store->save("Login_Password", "second"));
    EXPECT_EQ(store->load("Login_Password"), "second") << "a save replaces the item";
    EXPECT_EQ(store->load("Other_Key"), std::nullopt);
    EXPECT_TRUE(store->remove("Login_Password"));
    EXPECT_EQ(store->load("Login_Password"), std::nullopt);
    EXPECT_TRUE(store->remove("Login_Password")) << "removing nothing is fine";
    // The capture covers every call above, so successful saves and loads must not log the value
    // either.
    EXPECT_FALSE(log.contains(secret));
    EXPECT_FALSE(log.contains("second"));
}

// Each case runs in a fresh process: the Secret Service connection is made once per process.
TEST(CredentialStore, WithoutASecretServiceNothingIsStoredAnywhere) {
    // In this style the child runs the test program anew instead of only forking, so it inherits
    // no connection from an earlier test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        const char* bus;  // nullptr = no bus at all
    } cases[] = {{"no session bus", nullptr}, {"bus unreachable", "unix:path=/nonexistent/bus"}};
    for (auto& c : cases) {
        fs::path home = fs::temp_directory_path() / ("credstore-" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        // Runs in the child alone, so these environment changes do not reach the tests that
        // follow.
        auto run = [&] {
            if (c.bus) ::setenv("DBUS_SESSION_BUS_ADDRESS", c.bus, 1);
            else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
            ::setenv("HOME", home.c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
            ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
            ::unsetenv("DISPLAY");
            yr::LogCapture log;
            yr::setLogToStderr(false);
            auto store = yr::makeSecretServiceStore("yr.login-client.Test");
            bool saved = store->save("Login_Password", "hunter2");
            bool loaded = store->load("Login_Password").has_value();
            bool logged = log.contains("not stored") && !log.contains("hunter2");
            // The exit code carries the verdict to the parent: 0 only if the save failed, the load
            // found nothing and the log says so without the password.
            std::exit(!saved && !loaded && logged ? 0 : 1);
        };
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "") << c.what;
        EXPECT_TRUE(fs::is_empty(home)) << c.what << ": nothing may be written to disk";
        fs::remove_all(home);
    }
}

TEST(CredentialStore, MemoryStoreStandsInForTests) {
    yr::CredentialStore::setInstance(std::make_unique<yr::MemoryCredentialStore>());
    // Refers to the object that setInstance took over, so it must not be used after the reset at
    // the end.
    auto& store = yr::CredentialStore::instance();
    EXPECT_TRUE(store.save("k", "v"));
    EXPECT_EQ(store.load("k"), "v");
    EXPECT_TRUE(store.remove("k"));
    EXPECT_EQ(store.load("k"), std::nullopt);
    auto off = std::make_unique<yr::MemoryCredentialStore>();
    off->available = false;
    // An unavailable store reports failure on save and an absent value on load.
    EXPECT_FALSE(off->save("k", "v"));
    EXPECT_EQ(off->load("k"), std::nullopt);
    yr::CredentialStore::setInstance(nullptr);
}

}  // namespace
