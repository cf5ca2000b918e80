// The fault matrix against the real client and a devserver with the row's switches: the player
// walks by touches to the fault, the client ends on the row's screen with its box or tip (read
// back from the node tree, shot headless to build/screens/fault-<key>.png with a thumbnail in
// build/screens/thumbs/), and the row's way on works. Timers run on the manual clock; frames move
// it by 1/60 s while the client waits on real sockets.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "DevServerHarness.h"
#include "FaultMatrix.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Director.h"
#include "platform/engine/EditBox.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Label.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/CredentialStore.h"
#include "platform/native/HttpTools.h"
#include "platform/native/Vdx.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRRichLabel.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/script/ScriptHost.h"
#include "src/LoginWorld.h"
#include "src/common/ExitService.h"
#include "src/config/LoginWords.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/main.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginUi.h"
#include "src/object/tips/SystemTips.h"
#include "src/scene/SceneManager.h"
#include "src/ui/LoadingHUD.h"
#include "src/ui/UIManager.h"
#include "tests/src/ScreenDriver.h"

namespace {

namespace fs = std::filesystem;
using faults::Row;

// Build-tree assets: the key, the packages and the update folder used by the rows come from here.
// Scripts are taken from the source tree instead.
const fs::path kAssets = fs::path(LOGIN_BINARY_DIR) / "assets";

// Every label text under a node that is shown (plain and rich labels).
void textsUnder(yr::Node* n, std::vector<std::string>& out) {
    // A hidden node ends the descent, so labels below it are not collected even if they are
    // visible themselves. Null is accepted, which lets callers pass a root node unchecked.
    if (!n || !screens::shown(n)) return;
    if (auto* l = dynamic_cast<yr::Label*>(n)) out.push_back(l->getString());
    if (auto* r = dynamic_cast<yr::YRRichLabel*>(n)) out.push_back(r->plainText());
    for (const auto& c : n->getChildren()) textsUnder(c.get(), out);
}

bool startsWith(const std::string& s, const std::string& prefix) {
    // An empty prefix matches nothing. Otherwise an empty expected text would match whichever box
    // or tip came first; a box with an empty text has to be asked for as "empty".
    return !prefix.empty() && s.rfind(prefix, 0) == 0;
}

std::string md5Hex(const std::string& data) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    // EVP_Digest hashes in one call and sets n to the real digest length, 16 bytes for MD5, so the
    // hex text has 32 characters although the buffer is larger.
    EVP_Digest(data.data(), data.size(), d, &n, EVP_md5(), nullptr);
    return yr::vdx::toHex(d, n);
}

// The row's {body}: its bytes, or a generated one.
std::string bodyOf(const Row& r) {
    std::string b = r.body;
    // The generated body stays well-formed JSON with an empty server list; the padding alone is 17
    // << 20 = 17,825,792 characters. Other bodies are returned exactly as the row gives them.
    if (b == "@overCap")
        return "{\"serversList\":[],\"pad\":\"" + std::string(17u << 20, 'x') + "\"}";
    return b;
}

// One fixture run per row: it owns a fresh directory, a devserver process and a manual clock, and
// starts the real client inside the test process. The client lives in process-wide singletons, so
// whatever SetUp changes in them TearDown has to undo before the next row.
class FaultMatrixE2E : public ::testing::TestWithParam<Row> {
  protected:
    void SetUp() override {
        const Row& r = GetParam();
        // The row's key and the process id keep parallel runs apart; remove_all clears what an
        // earlier run with the same id may have left.
        dir = fs::temp_directory_path() /
              ("faults-" + std::string(r.key) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "files");
        // The clock goes in before Entry::run, so timers the client starts already run on manual
        // time.
        yr::Director::getInstance().setClock(&clock);
        // Body, roles, packages and update list must be on disk before the server process starts,
        // because its arguments name them.
        prepare(r);
        std::vector<std::string> args = {"--client-config",   (dir / "c.json").string(),
                                         "--client-data-dir", (dir / "data").string(),
                                         "--state",           (dir / "roles.json").string(),
                                         "--client-platform", r.platform};
        if (needsPackages(r))
            args.insert(args.end(),
                        {"--client-package-key", (kAssets / "keys/vdx.public").string(), "--files",
                         (dir / "files").string(), "--res-version", "0.1.7.0", "--update-list",
                         (dir / "files/updates.json").string()});
        // Each switch is copied, since the row is const and shared. The first {body}, 6 characters
        // long, becomes the path of the row's body file.
        for (std::string a : r.switches) {
            if (auto at = a.find("{body}"); at != std::string::npos)
                a.replace(at, 6, (dir / "body.json").string());
            args.push_back(a);
        }
        server = std::make_unique<e2e::DevServerProcess>(args);
        // prepare does not write c.json; its path goes to the server as --client-config, so it can
        // be loaded only once the server has been started.
        ASSERT_EQ(YRGameConfig::getInstance()->loadFile((dir / "c.json").string()), std::nullopt);
        // The loaded configuration is read, changed in one field and set back whole, so the other
        // values from c.json survive. With 0 the timeout stays as loaded.
        if (r.httpTimeout > 0) {
            auto data = YRGameConfig::getInstance()->data();
            data.httpTimeoutSec = r.httpTimeout;
            YRGameConfig::getInstance()->setData(data);
        }
        // Drops an HTTP instance made under an earlier configuration, so this row does not go on
        // with it.
        HttpTools::destroyInstance();
        // Credentials stay in memory, so a login saved by one row cannot fill in the next one.
        yr::CredentialStore::setInstance(std::make_unique<yr::MemoryCredentialStore>());
        yr::UserDefault::getInstance().setStorePath((dir / "data" / "UserDefault.json").string());
        yr::FileUtils::getInstance().addSearchPath(kAssets.string());
        yr::FileUtils::getInstance().addSearchPath(std::string(LOGIN_SOURCE_DIR) + "/assets");
        yr::ScriptHost::instance().setScriptFolder(std::string(LOGIN_SOURCE_DIR) +
                                                   "/assets/scripts");
        // Exit requests are recorded here, where checkEnd and goOn look for them. The former sink
        // is kept for TearDown.
        oldExit = ExitService::setSink([this](int st) { exits.push_back(st); });
        // The limit comes after the setup files are written and after the server has started.
        // Resource limits pass to a child at its start, so the server keeps writing normally and
        // the limit holds for the client's process. The 900 is also spelled out in setupWords.
        if (r.setup == faults::Setup::DiskFull) limitFileSize(900);
        ASSERT_TRUE(Entry::run());
    }
    void TearDown() override {
        // gtest calls TearDown after a fatal failure too, so a disk-full row that stopped before
        // checkEnd lifted the limit does not pass it on to later rows.
        limitFileSize(RLIM_INFINITY);
        Entry::resetForTests();
        // The client has been reset before its server goes away, so the shutdown does not look
        // like one more connection fault to it.
        server.reset();
        yr::Director::getInstance().reset();
        // The director holds a pointer to the fixture's clock, which dies with the fixture; it
        // must be cleared here.
        yr::Director::getInstance().setClock(nullptr);
        YRGameConfig::getInstance()->setData({});
        HttpTools::destroyInstance();
        yr::CredentialStore::setInstance(nullptr);
        if (oldExit) ExitService::setSink(oldExit);
        fs::remove_all(dir);
    }

    // True for the three update setups and for every platform other than win32. Rows of the latter
    // kind get the packages too, but an empty update list.
    static bool needsPackages(const Row& r) {
        return r.setup == faults::Setup::Update || r.setup == faults::Setup::BrokenPatch ||
               r.setup == faults::Setup::DiskFull || std::string(r.platform) != "win32";
    }
    // Files the row's client and server start from.
    void prepare(const Row& r) {
        // Written for every row, used or not. Binary mode keeps damaged or odd bytes as they are.
        std::ofstream(dir / "body.json", std::ios::binary) << bodyOf(r);
        if (r.setup == faults::Setup::FiveRoles) {
            nlohmann::json roles = nlohmann::json::array();
            // Gives ids 100001 to 100005 with levels 11 to 15; for i = 3 the profession is 1 + 3 %
            // 3 = 1 and the gender 1 + 3 % 2 = 2.
            for (int i = 1; i <= 5; ++i)
                roles.push_back({{"id", std::to_string(100000 + i)},
                                 {"name", "Five" + std::to_string(i)},
                                 {"profession", 1 + i % 3},
                                 {"gender", 1 + i % 2},
                                 {"level", 10 + i}});
            // The next ids lie past the stored ones, so a new account or role does not collide
            // with them. The account is stored under the same string that walk types, or the login
            // would not find the five roles.
            nlohmann::json state = {
                {"nextIdentity", 10002},
                {"nextRole", 100010},
                {"accounts", {{account(r), {{"identityId", "10001"}, {"roles", roles}}}}}};
            std::ofstream(dir / "roles.json") << state.dump();
        }
        if (!needsPackages(r)) return;
        for (const char* p : {"base.vdx", "extend.vdx"})
            fs::copy_file(kAssets / "packages" / p, dir / "data" / p);
        // An empty list offers no patch, so these rows start from the shipped packages without an
        // update.
        if (std::string(r.platform) != "win32") {
            std::ofstream(dir / "files/updates.json") << "[]";
            return;
        }
        fs::remove_all(dir / "files");
        // With default options fs::copy takes the files directly in the folder and leaves out
        // nested folders.
        fs::copy(kAssets / "update", dir / "files");
        if (r.setup == faults::Setup::BrokenPatch) {
            // Bytes that are no patch, listed with their own MD5: the download is whole, the
            // merge fails.
            const std::string junk(1634, 'z');
            std::ofstream(dir / "files/patch_0.1.7.0_pvr.vdx", std::ios::binary) << junk;
            std::ifstream in(dir / "files/updates.json");
            auto list = nlohmann::json::parse(in);
            // Every entry gets the junk's MD5, so the checksum test passes and the damage shows
            // only when the patch is used.
            for (auto& e : list) e["md5"] = md5Hex(junk);
            std::ofstream(dir / "files/updates.json") << list.dump();
        }
    }
    // A full disk: writes of this process fail past `bytes` per file (EFBIG, not a signal).
    static void limitFileSize(rlim_t bytes) {
        ::signal(SIGXFSZ, bytes == RLIM_INFINITY ? SIG_DFL : SIG_IGN);
        // Only the soft limit moves. The hard limit stays unlimited, so a later call can raise the
        // soft one again without privileges.
        rlimit lim{bytes, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    // Null and empty differ: null falls back to the row's key, while "" is typed as it is, for a
    // login with no account.
    static std::string account(const Row& r) { return r.account ? r.account : r.key; }

    // One frame: work from the worker threads, then 1/60 s of the manual clock.
    void frame() {
        // Work posted by worker threads runs before the clock moves, so a reply that has arrived
        // is handled before a timeout due in the same frame. Tips are noted last, after both could
        // have raised one.
        yr::MainThreadQueue::instance().waitFor(2000);
        yr::Director::getInstance().advance(1.0 / 60.0);
        noteTips();
    }
    // Frames until `done` holds; at most `seconds` of the manual clock (and 60 s real).
    bool until(const std::function<bool()>& done, double seconds = 40) {
        auto realEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // 40 seconds are 2400 frames. The real-time bound ends the loop when frames take long
        // because the client waits on sockets.
        for (int i = 0; i < int(seconds * 60) && std::chrono::steady_clock::now() < realEnd; ++i) {
            if (done()) return true;
            frame();
        }
        // The last frame may have brought the condition about, so it is tested once more.
        return done();
    }
    void run(double seconds) {
        // Runs a fixed time without looking for a condition: 0.5 gives 30 frames.
        for (int i = 0; i < int(seconds * 60); ++i) frame();
    }
    // Tips fade; every tip text shown so far is kept.
    void noteTips() {
        // Frames also run while the UI does not exist yet.
        if (!UIManager::Instance || !UIManager::Instance->getSystemTips()) return;
        std::vector<std::string> texts;
        textsUnder(UIManager::Instance->getSystemTips()->getRootNode().get(), texts);
        tipsSeen.insert(texts.begin(), texts.end());
    }
    // Looks at the tips on screen now, not at tipsSeen, so a tip that has already faded does not
    // count.
    bool tipShown(const std::string& text) {
        if (!UIManager::Instance || !UIManager::Instance->getSystemTips()) return false;
        std::vector<std::string> texts;
        textsUnder(UIManager::Instance->getSystemTips()->getRootNode().get(), texts);
        for (const auto& t : texts)
            if (startsWith(t, text)) return true;
        return false;
    }
    static std::string expectedText(const std::string& t) {
        auto number = [&] { return std::atoi(t.c_str() + 1); };
        // The size test comes first because all_of over nothing is true, which would turn a lone
        // "w" into an id. "w12" becomes login word 12 and "g7" the main game's word 7; "wait" has
        // no digits after the w and stays as written.
        bool id = t.size() > 1 && std::all_of(t.begin() + 1, t.end(), ::isdigit);
        if (id && t[0] == 'w') return std::string(Config::word(number()));
        if (id && t[0] == 'g') return MainGameCalls::current().word(number());
        return t;
    }
    // The box whose text starts with `text`; "empty" asks for a box with an empty text.
    MessageBox* box(const std::string& text) {
        // Boxes without a message are skipped, and the first match wins. checkEnd separately
        // requires that just one box is open.
        for (auto* b : screens::boxes())
            if (b->getMsg() && (text == "empty" ? b->getMsg()->empty() : startsWith(*b->getMsg(), text)))
                return b;
        return nullptr;
    }
    static bool screenShown(const std::string& screen) {
        // The game scene is a scene and not a view, so it is asked of the scene manager.
        if (screen == "GameScene")
            return SceneManager::getCurrentGameSceneName() ==
                   std::optional<std::string>("GameScene");
        return UIManager::Instance && UIManager::Instance->isShowing(screen);
    }
    // What the player sees, for a failing row.
    std::string seen() {
        std::string s = "views:";
        if (UIManager::Instance)
            for (const auto& [k, v] : UIManager::Instance->getShowingViews()) s += " " + k;
        s += "\nboxes:";
        for (auto* b : screens::boxes()) s += " [" + b->getMsg().value_or("") + "]";
        s += "\ntips:";
        for (const auto& t : tipsSeen) s += " [" + t + "]";
        s += "\nscene: " + SceneManager::getCurrentGameSceneName().value_or("-");
        return s + "\nlog:\n" + capture.joined();
    }

    // A player waits for the node, and for the loading spinner over it to end.
    static bool spinning() {
        // The spinner counts only while it is unfinished, visible and attached to a parent; a hud
        // object that merely exists does not block taps.
        auto* hud = UIManager::Instance ? UIManager::Instance->getLoadingHUD() : nullptr;
        return hud && !hud->isDone() && screens::shown(hud->getRootNode().get()) &&
               hud->getRootNode()->getParent();
    }
    bool tapWhenShown(const std::string& node, double seconds = 40) {
        // Gives false when the time runs out, so the caller's ASSERT stops the row at the step
        // that hung.
        if (!until([&] { return screens::named(node) != nullptr && !spinning(); }, seconds))
            return false;
        return screens::tap(node);
    }
    // The player's way to the fault, by touches.
    void walk(const Row& r) {
        using faults::Walk;
        if (r.walk == Walk::Start) return;
        // The account screen is driven on win32 only. On other platforms the walk begins at the
        // server entry screen, and a Login walk touches nothing.
        if (std::string(r.platform) == "win32") {
            ASSERT_TRUE(until([] { return screens::named("loginAccountBox") != nullptr; }))
                << seen();
            dynamic_cast<yr::EditBox*>(screens::named("loginAccountBox"))->setText(account(r));
            // An empty account goes with an empty password; any other account gets the fixed one.
            dynamic_cast<yr::EditBox*>(screens::named("loginPasswordBox"))
                ->setText(account(r).empty() ? "" : "matrix-pw");
            ASSERT_TRUE(screens::tap("loginBtn"));
        }
        if (r.walk == Walk::Login) return;
        ASSERT_TRUE(tapWhenShown("enterGameBtn")) << seen();
        if (r.walk == Walk::Enter) return;
        if (r.walk == Walk::Select) {
            // The role selection screen has an enterGameBtn too. Without this wait the second tap
            // could hit the button of the server entry screen again.
            ASSERT_TRUE(until([] { return screenShown("SelectRoleView"); })) << seen();
            ASSERT_TRUE(tapWhenShown("enterGameBtn")) << seen();
            return;
        }
        ASSERT_TRUE(tapWhenShown("createRoleBtn")) << seen();
        if (r.walk == Walk::Create) return;
        ASSERT_TRUE(until([] { return screenShown("GameScene"); })) << seen();
        run(1);
    }
    bool reconnecting() {
        // The pending reconnect timer serves as the flag: while it has an id, the reconnect window
        // is open.
        return LoginWorld::Instance->getLoginManager()->reconnectSchId != yr::kNoTimer;
    }
    // The server's part once the player is in the game.
    void inPlay(const Row& r) {
        using faults::InPlay;
        switch (r.inPlay) {
            case InPlay::None:
                return;
            case InPlay::Restart:
                server->signal(SIGUSR1);
                break;
            case InPlay::DropInWindow:
                server->signal(SIGUSR1);
                ASSERT_TRUE(until([&] { return reconnecting(); }, 20)) << seen();
                // The second drop has to hit the new connection, so the state must be Connected
                // first. Sent earlier, the signal would find no reconnect to drop.
                ASSERT_TRUE(until(
                    [&] {
                        return LoginWorld::Instance->getLoginManager()
                                   ->getConnectionService()
                                   ->getState() == ConnectState::Connected;
                    },
                    9))
                    << seen();
                server->signal(SIGUSR1);  // the reconnect drops too
                break;
            case InPlay::BackAfter5s:
            case InPlay::NeverBack:
            case InPlay::LogoutReconnecting:
                // SIGUSR2 toggles the server: the first takes it down, the second brings it back.
                // NeverBack sends no second one.
                server->signal(SIGUSR2);
                ASSERT_TRUE(until([&] { return reconnecting(); }, 20)) << seen();
                if (r.inPlay == InPlay::BackAfter5s) {
                    // The wait starts when the client has noticed the loss, so the 5 s count from
                    // the open reconnect window.
                    run(5);
                    server->signal(SIGUSR2);
                } else if (r.inPlay == InPlay::LogoutReconnecting) {
                    run(2);
                    ASSERT_TRUE(yr::ScriptHost::instance().call("SampleMainGame.logout"));
                    run(12);  // past the window: no exit box may come
                    server->signal(SIGUSR2);
                }
                break;
        }
    }
    // The row's end state: its screen, its box or tip; then the screenshot.
    void checkEnd(const Row& r) {
        const std::string text = expectedText(r.text);
        const std::string ends = r.ends;
        auto reached = [&] {
            if (!screenShown(r.screen)) return false;
            if (ends == "box") return box(text) != nullptr;
            if (ends == "tip") return tipShown(text);
            // For "view" the screen alone is not enough: the game scene stays up during a
            // reconnect, so an open window or a box means the end is not reached yet.
            return screens::boxes().empty() && !reconnecting();
        };
        ASSERT_TRUE(until(reached, 40))
            << r.key << " did not end on " << r.screen << " " << ends << " \"" << text << "\"\n"
            << seen();
        if (ends == "box") {
            std::string ids;
            // The ids are joined in the box's own order, so "1,2" and "2,1" are different results.
            for (const auto& b : box(text)->getBtns())
                ids += (ids.empty() ? "" : ",") + std::to_string(b.id);
            EXPECT_EQ(ids, r.buttons);
            EXPECT_EQ(screens::boxes().size(), 1u) << seen();
        }
        // The screenshot and thumbnail are written by this same process and would fail under the
        // disk-full limit. The client writes normally from here on, also in goOn.
        limitFileSize(RLIM_INFINITY);
        EXPECT_GT(screens::shoot(std::string("fault-") + r.key), 3);
        thumbnail(r.key);
        EXPECT_TRUE(exits.empty());
    }
    // A small copy of the end screen for docs/faults.md.
    static void thumbnail(const std::string& key) {
        auto small = yr::OffscreenRenderer::create(960, 640);
        ASSERT_TRUE(small);
        auto& d = yr::Director::getInstance();
        d.setRenderer(small.get());
        d.drawFrame();
        // The director keeps a plain pointer, so the renderer is taken out before the local one is
        // destroyed.
        d.setRenderer(nullptr);
        fs::path out = screens::screensDir() / "thumbs";
        fs::create_directories(out);
        EXPECT_TRUE(small->saveThumbnail((out / (key + ".png")).string(), 4));
    }
    // The player goes on, and the row's next screen comes.
    void goOn(const Row& r) {
        using faults::GoOn;
        // The box is looked up again by its text, since checkEnd hands nothing over.
        const std::string text = expectedText(r.text);
        switch (r.goOn) {
            case GoOn::TapBox0:
                ASSERT_TRUE(screens::tapBoxButton(box(text), 0));
                break;
            case GoOn::TapBox1:
                ASSERT_TRUE(screens::tapBoxButton(box(text), 1));
                break;
            case GoOn::TapBox2:
                ASSERT_TRUE(screens::tapBoxButton(box(text), 2));
                break;
            case GoOn::TapEnter:
                ASSERT_TRUE(tapWhenShown("enterGameBtn"));
                break;
            case GoOn::TapLogin:
                ASSERT_TRUE(tapWhenShown("loginBtn"));
                break;
            case GoOn::TapCreate:
                ASSERT_TRUE(tapWhenShown("createRoleBtn"));
                break;
            case GoOn::TapServer:
                ASSERT_TRUE(tapWhenShown("serverItem1"));
                break;
            case GoOn::None:
                break;
        }
        const std::string next = r.next;
        if (next == "exit") {
            // An exit row ends here, as the client has no further screen to show.
            EXPECT_TRUE(until([&] { return !exits.empty(); }, 5)) << seen();
            return;
        }
        exits.clear();
        if (next == "box") {
            // The next box has the same text as the tapped one. Half a second lets the old box
            // close, or it would be found at once and prove nothing.
            run(0.5);
            EXPECT_TRUE(until([&] { return box(text) != nullptr; })) << seen();
        } else if (startsWith(next, "tip:")) {
            // "tip:w5" is cut to "w5" and then resolved like a row's text.
            const std::string tip = expectedText(next.substr(4));
            EXPECT_TRUE(until([&] { return tipShown(tip) && screenShown(r.screen); })) << seen();
            // The screen counts as usable again once its enter button is there and no spinner
            // covers it.
            EXPECT_TRUE(until([&] { return screens::named("enterGameBtn") && !spinning(); }))
                << seen();
        } else if (next == "GameScene") {
            // The scene name does not change while the client reconnects, so the end of the window
            // is needed as proof that play goes on.
            EXPECT_TRUE(until([&] { return screenShown("GameScene") && !reconnecting(); }))
                << seen();
        } else {
            EXPECT_TRUE(until([&] { return screens::named(next) != nullptr; })) << seen();
        }
        EXPECT_TRUE(exits.empty());
    }

    // Catches the log from the fixture's construction on, before SetUp starts the client; seen()
    // prints it for a failing row.
    yr::LogCapture capture;
    yr::ManualClock clock;
    fs::path dir;
    std::unique_ptr<e2e::DevServerProcess> server;
    std::function<void(int)> oldExit;
    std::vector<int> exits;
    // Serves the failure report alone; no check reads it.
    std::set<std::string> tipsSeen;
};

TEST_P(FaultMatrixE2E, EndsOnAUsableScreen) {
    const Row& r = GetParam();
    walk(r);
    // A failed ASSERT leaves just the helper it stands in, so each step is followed by this test.
    // Otherwise the next step would run on a screen that was never reached.
    if (HasFatalFailure()) return;
    inPlay(r);
    if (HasFatalFailure()) return;
    checkEnd(r);
    if (HasFatalFailure()) return;
    goOn(r);
}

// The key becomes the last part of the test name, so gtest needs it unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, FaultMatrixE2E, ::testing::ValuesIn(faults::matrix()),
                         [](const auto& info) { return std::string(info.param.key); });

}  // namespace
