/*
 * Drives the account screen from outside: values go into user defaults, the credential store or
 * the game configuration, the login event builds the screen, and taps and typed text operate it.
 * Results are read back from the login manager, the dialog layer, the stored keys and the raw
 * defaults file. Much of that state is shared by the whole process, so the fixture installs its
 * own before a test and clears or restores it afterwards. A test must store its values before
 * showing the view, because the view reads them while it is built.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/engine/EditBox.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/CredentialStore.h"
#include "platform/native/YRGameConfig.h"
#include "src/LoginWorld.h"
#include "src/actionEvent/HttpHandler.h"
#include "src/gameevent/GameEvent.h"
#include "src/gameevent/LoginUIHandler.h"
#include "src/object/manager/LoginManager.h"
#include "src/ui/MessageBox.h"
#include "src/ui/login/LoginView.h"
#include "tests/src/ScreenDriver.h"
#include "tests/src/TestDir.h"
#include "tests/src/ui/UITestScene.h"

using yr::UserDefault;

namespace {

// The account screen shown on its event, in a login world with the system's own login manager
// and UI event handler, user defaults in a temporary folder and an in-memory credential store.
class LoginViewTest : public UITestScene {
  protected:
    void SetUp() override {
        UITestScene::SetUp();
        UserDefault::getInstance().clear();
        UserDefault::getInstance().setStorePath(dir.file("ud.json"));
        auto s = std::make_unique<yr::MemoryCredentialStore>();
        // The plain pointer has to be taken before the move, which leaves s empty.
        store = s.get();
        yr::CredentialStore::setInstance(std::move(s));
        // The list is shared state behind a reference; the copy lets TearDown give later tests the
        // original entries. The replacement must be in place before LoginWorld::New(), so that the
        // new world has the login manager fetched below.
        savedList = LoginWorld::creationList();
        LoginWorld::creationList() = {
            {"LoginManager", LoginWorld::Slot::LoginManager,
             [] { return std::shared_ptr<void>(std::make_shared<LoginManager>()); }},
            {"LoginUIHandler", LoginWorld::Slot::UIHandler,
             [] { return std::shared_ptr<void>(std::make_shared<LoginUIHandler>()); }},
        };
        LoginWorld::New();
        lm = LoginWorld::Instance->getLoginManager();
        // This event is how the tests see that a login went through. The counter is not reset
        // between table cases, so they compare it with its value before the tap.
        GlobalEventSystem->Bind(GameEvent::EVENT_SELECTSIGNSERVER_UI,
                                [this](const yr::ValueList&) { ++serverScreens; });
        // The empty setting means that no default password can stand in for a missing one unless a
        // test asks for it.
        setPlatform("win32", "");
    }
    void TearDown() override {
        LoginWorld::destroy();
        LoginWorld::creationList() = savedList;
        HttpHandler::clearRoutes();
        yr::CredentialStore::setInstance(nullptr);
        YRGameConfig::getInstance()->setData(GameConfigData{});
        UserDefault::getInstance().clear();
        UITestScene::TearDown();
    }
    void setPlatform(const std::string& platform, const std::string& debugPassword) {
        // Starting from a fresh record returns the other settings to their defaults, so nothing
        // carries over from an earlier call.
        GameConfigData d;
        d.platform = platform;
        d.debugPassword = debugPassword;
        YRGameConfig::getInstance()->setData(d);
    }
    // A new view (the kept one released first), shown on the login's event.
    LoginView* showView() {
        // Without the release the kept view would be shown again with its old texts and option
        // record. A pointer from an earlier call must not be used after this.
        ui->releaseUI("LoginView");
        GlobalEventSystem->Fire(GameEvent::EVENT_LOGIN_UI);
        // The result is null when no view is registered under the name or it has another type, so
        // callers assert it before use.
        return dynamic_cast<LoginView*>(ui->getViewByName("LoginView").get());
    }
    // Types a text into the named (empty) box the way a player does: tap, keys, return.
    void type(const std::string& box, const std::string& text) {
        // A failed assertion here leaves this helper, not the calling test, which carries on with
        // its next step.
        ASSERT_TRUE(screens::tap(box));
        ASSERT_TRUE(yr::EditBox::focused());
        // An empty text still takes the focus and sends return, so cases with a blank field go
        // through the same steps as the others.
        if (!text.empty()) yr::EditBox::insertText(text);
        yr::EditBox::sendReturn();
    }
    // Texts of the message boxes on the dialog layer.
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& c : ui->getDialogRootNode()->getChildren()) {
            // The user data is a std::any, and any_cast throws on a type mismatch, so nodes that
            // carry something else are skipped first.
            if (c->userData().type() != typeid(LoginBaseUI::Ptr)) continue;
            auto box = std::dynamic_pointer_cast<MessageBox>(
                std::any_cast<LoginBaseUI::Ptr>(c->userData()));
            if (box && box->getMsg()) out.push_back(*box->getMsg());
        }
        return out;
    }
    // Reads the file itself, bypassing the UserDefault object, to show what really reached the
    // disk. A file that can't be opened gives an empty string.
    std::string fileText() const {
        std::ifstream in(dir.file("ud.json"));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    TestDir dir;
    // Not owned: the credential store holder owns the object, and the pointer dangles once
    // TearDown sets the instance to null.
    yr::MemoryCredentialStore* store = nullptr;
    std::vector<LoginWorld::Creation> savedList;
    LoginManager* lm = nullptr;
    int serverScreens = 0;
};

TEST_F(LoginViewTest, FirstStartShowsEmptyBoxesAndTheRememberBoxSelected) {
    LoginView* view = showView();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->bg) << "the loading picture is the background";
    for (const char* name : {"loginAccountBox", "loginPasswordBox", "loginRememberBox", "loginBtn"})
        EXPECT_TRUE(screens::named(name)) << name;
    EXPECT_EQ(view->userNameBox->getText(), "");
    EXPECT_EQ(view->passwordBox->getText(), "");
    EXPECT_EQ(view->passwordBox->getInputFlag(), yr::EditBoxInputFlag::Password);
    EXPECT_TRUE(view->rememberBox->getSelect());
    // The password row lies below the account row, left-aligned with it; the button below both.
    yr::Rect account = view->userNameRow->getBoundingBox(),
             password = view->passwordRow->getBoundingBox();
    EXPECT_FLOAT_EQ(password.getMinX(), account.getMinX());
    // Y grows upwards, so the top of the password row is 30 below the bottom of the account row:
    // with the account's bottom edge at 300, the password's top edge is at 270.
    EXPECT_FLOAT_EQ(password.getMaxY(), account.getMinY() - 30);
    EXPECT_LT(view->loginBtn->getBoundingBox().getMaxY(), password.getMinY());
    EXPECT_GT(screens::shoot("LoginView"), 1);
}

// What the login button sends, by the two texts, the platform and the desktop default password
// setting; the remember box's state goes to the login manager either way.
TEST_F(LoginViewTest, LoginButtonSendsBothTextsOrOpensTheBox) {
    struct Case {
        const char *account, *password, *platform, *debugPassword;
        bool remember;
        const char* sentPassword;  // nullptr: the box opens and nothing is sent
    };
    // The setting replaces an empty password, never an empty account: alice with no password on
    // win32 sends "dbg", while an empty account opens the box even with "dbg" set.
    const Case cases[] = {
        {"alice", "pw1", "android", "", true, "pw1"},
        {"alice", "", "android", "dbg", true, nullptr},  // the setting is the desktop's only
        {"alice", "", "win32", "", false, nullptr},
        {"alice", "", "win32", "dbg", false, "dbg"},
        {"alice", "pw1", "win32", "dbg", true, "pw1"},  // a typed password wins
        {"", "pw1", "win32", "dbg", true, nullptr},
        {"", "", "win32", "dbg", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + "/" + c.password + "/" + c.platform + "/" +
                     c.debugPassword);
        setPlatform(c.platform, c.debugPassword);
        // A message box left from the previous case would otherwise be counted by boxTexts() in
        // this one.
        ui->hideAllDialog();
        settle();
        // Blank values let the refusal branch prove that the tap did not hand over an account.
        lm->userName = lm->passWord = "";
        // With the optional empty, the check at the end of the loop passes only if this case's tap
        // stored the remember state.
        lm->bSave.reset();
        int screensBefore = serverScreens;
        ASSERT_TRUE(showView());
        type("loginAccountBox", c.account);
        type("loginPasswordBox", c.password);
        // A new view starts with the box selected, so a single tap clears it.
        if (!c.remember) {
            ASSERT_TRUE(screens::tap("loginRememberBox"));
        }
        ASSERT_TRUE(screens::tap("loginBtn"));
        if (c.sentPassword) {
            EXPECT_EQ(lm->userName, c.account);
            EXPECT_EQ(lm->passWord, c.sentPassword);
            EXPECT_EQ(serverScreens, screensBefore + 1);
            EXPECT_TRUE(boxTexts().empty());
        } else {
            EXPECT_EQ(lm->userName, "");
            EXPECT_EQ(serverScreens, screensBefore);
            // Comparing the whole list also checks that exactly one box opened.
            EXPECT_EQ(boxTexts(), std::vector<std::string>{"请输入账号和密码"});
        }
        EXPECT_EQ(lm->isSaveUserNameAndPwd(), std::optional<bool>(c.remember));
    }
}

// The record the view reads when it is built, from what the user defaults hold.
TEST_F(LoginViewTest, OptionRecordIsReadWithItsKeysAndRepaired) {
    using O = LoginView::OptionConfig;
    struct Case {
        const char* name;
        const char* initFlag;  // nullptr: not stored
        std::map<std::string, int> stored;
        O want;
    };
    // Volumes outside 0 to 100 become 50, so -1 and 101 are replaced while 0 stays. The switches
    // accept 1 or 2; a bad third field becomes 1, a bad fourth becomes 2 and the last three become
    // 1. Without the flag "1" the stored values are ignored: the music value 10 still gives 50,
    // and the third field is then 2, not its repair value 1.
    const Case cases[] = {
        {"never written", nullptr, {{"Option_MusicValue", 10}}, O{50, 50, 2, 2, 1, 1, 1}},
        {"flag not 1", "0", {{"Option_MusicValue", 10}}, O{50, 50, 2, 2, 1, 1, 1}},
        // Absent keys read 0: a valid volume, an invalid flag (voice off repaired to TRUE).
        {"all keys missing", "1", {}, O{0, 0, 1, 2, 1, 1, 1}},
        {"crossed volume keys",
         "1",
         {{"Option_MusicValue", 150},
          {"Option_VoiceValue", 30},
          {"Option_VoiceOff", 2},
          {"Option_MusicOff", 2},
          {"Option_IsShowOtherPlayer", 1},
          {"Option_IsShowEffect", 1},
          {"Option_IsShowPlayerName", 1}},
         O{50, 30, 2, 2, 1, 1, 1}},
        {"valid values kept",
         "1",
         {{"Option_MusicValue", 70},
          {"Option_VoiceValue", 20},
          {"Option_VoiceOff", 1},
          {"Option_MusicOff", 1},
          {"Option_IsShowOtherPlayer", 2},
          {"Option_IsShowEffect", 2},
          {"Option_IsShowPlayerName", 2}},
         O{70, 20, 1, 1, 2, 2, 2}},
        {"out of range",
         "1",
         {{"Option_MusicValue", -1},
          {"Option_VoiceValue", 101},
          {"Option_VoiceOff", 3},
          {"Option_MusicOff", 3},
          {"Option_IsShowOtherPlayer", 3},
          {"Option_IsShowEffect", -1},
          {"Option_IsShowPlayerName", 0}},
         O{50, 50, 1, 2, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ud = UserDefault::getInstance();
        // Keys left by the previous case would otherwise fill in for those this case means to be
        // absent.
        ud.clear();
        if (c.initFlag) ud.setStringForKey("Option_InitFlag", c.initFlag);
        for (const auto& [key, v] : c.stored) ud.setIntegerForKey(key, v);
        LoginView* view = showView();
        ASSERT_TRUE(view && view->optionConfig);
        EXPECT_EQ(*view->optionConfig, c.want);
    }
}

TEST_F(LoginViewTest, SavedOptionRecordIsRepairedAndWrittenUnderTheCrossedKeys) {
    LoginView* view = showView();
    ASSERT_TRUE(view);
    view->saveOptionConfig(LoginView::OptionConfig{80, 20, 7, 7, 2, 9, 1});
    // The two volumes are valid and stay. Both 7s are invalid but are repaired differently, to 1
    // and 2, and the 9 becomes 1.
    LoginView::OptionConfig want{80, 20, 1, 2, 2, 1, 1};
    // Despite its name, this call is used here for the record it returns.
    EXPECT_EQ(view->setOptionConfig(), want);
    UserDefault::getInstance().reload();  // what the flush left on disk
    // The distinct values tie each of the first four fields to its key: 80 and 20 for the volumes,
    // then 1 under Option_VoiceOff and 2 under Option_MusicOff. Swapping either pair would fail
    // here.
    const std::pair<const char*, int> stored[] = {
        {"Option_MusicValue", 80},      {"Option_VoiceValue", 20},       {"Option_VoiceOff", 1},
        {"Option_MusicOff", 2},         {"Option_IsShowOtherPlayer", 2}, {"Option_IsShowEffect", 1},
        {"Option_IsShowPlayerName", 1},
    };
    for (const auto& [key, v] : stored)
        EXPECT_EQ(UserDefault::getInstance().getIntegerForKey(key), v) << key;
    // Without this flag the next view would ignore the saved values and use the defaults.
    EXPECT_EQ(UserDefault::getInstance().getStringForKey("Option_InitFlag"), "1");
}

// A plain password an earlier build left in user defaults: moved into an empty store, never over
// a stored one, and blanked either way.
TEST_F(LoginViewTest, OldPlainPasswordMovesIntoAnEmptyStoreOnly) {
    struct Case {
        std::optional<std::string> inStore;
        std::string shown;
    };
    // In the second case "current" is shown and kept in the store, and "legacy" is dropped from
    // user defaults without being used.
    const Case cases[] = {{std::nullopt, "legacy"}, {std::string("current"), "current"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The first case leaves its moved password in the store, so each case sets the store up
        // anew.
        store->remove("Login_Password");
        if (c.inStore) store->save("Login_Password", *c.inStore);
        auto& ud = UserDefault::getInstance();
        ud.setStringForKey("Login_UserName", "bob");
        ud.setStringForKey("Login_Password", "legacy");
        // Puts the plain password on disk first, so that its absence from the file later shows it
        // was really overwritten there.
        ud.flush();
        LoginView* view = showView();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->userNameBox->getText(), "bob");
        EXPECT_EQ(view->passwordBox->getText(), c.shown);
        EXPECT_EQ(store->load("Login_Password"), c.shown);
        EXPECT_EQ(ud.getStringForKey("Login_Password"), "");
        // A blank value in memory would not prove that the file was rewritten, so the raw text is
        // searched as well.
        EXPECT_EQ(fileText().find("legacy"), std::string::npos);
    }
}

}  // namespace
