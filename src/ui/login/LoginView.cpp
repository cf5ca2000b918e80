#include "src/ui/login/LoginView.h"

#include "platform/engine/Log.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/VisibleRect.h"
#include "platform/native/YRGameConfig.h"
#include "src/LoginWorld.h"
#include "src/common/StoredLogin.h"
#include "src/config/ConfigMgr.h"
#include "src/config/LoginWords.h"
#include "src/config/UserDefaultKey.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"

using namespace yr;
namespace Key = Config::UserDefaultKey;

namespace {

const Size kRowSize{436, 68};
const Size kEditSize{258, 44};
constexpr float kRowGap = 30;
constexpr float kLoginGap = 35;
constexpr float kOptionalGap = 20;

// One field of the option record: its user-default key, its valid range and its repair value.
struct OptionField {
    int LoginView::OptionConfig::*field;
    const char* key;
    int lowest, highest;
    int repair;
};
constexpr int T = Setting_checkStatus::TRUE, F = Setting_checkStatus::FALSE;
// The voice value lives under the music key and the other way round, as the sound settings
// manager reads them.
const OptionField kOptionFields[] = {
    {&LoginView::OptionConfig::voiceValue, Key::Option_MusicValue, 0, 100, 50},
    {&LoginView::OptionConfig::musicValue, Key::Option_VoiceValue, 0, 100, 50},
    {&LoginView::OptionConfig::voiceOff, Key::Option_VoiceOff, T, F, T},
    {&LoginView::OptionConfig::musicOff, Key::Option_MusicOff, T, F, F},
    {&LoginView::OptionConfig::IsShowOtherPlayer, Key::Option_IsShowOtherPlayer, T, F, T},
    {&LoginView::OptionConfig::IsShowEffect, Key::Option_IsShowEffect, T, F, T},
    {&LoginView::OptionConfig::IsShowPlayerName, Key::Option_IsShowPlayerName, T, F, T},
};

void rel(Node* n, const Node* target, int flags, Vec2 offset = {}) {
    VisibleRect::relativePosition(n, target, flags, offset);
}

void fire(const char* event) {
    if (GlobalEventSystem) GlobalEventSystem->Fire(std::string(event));
}

}  // namespace

LoginView::Ptr LoginView::create() {
    return std::make_shared<LoginView>();
}

LoginView::LoginView() {
    viewName = "LoginView";
    makeMeCenter();
    bg = createSpriteWithFileName(getLoadingBgRes());
    if (bg) {
        G_setBigScale(bg);
        rootNode->addChild(bg, -1);
        rel(bg.get(), rootNode.get(), LAYOUT_CENTER);
    }
    userNameRow = makeRow("login_count.png", userNameBox, "loginAccountBox");
    passwordRow = makeRow("login_password.png", passwordBox, "loginPasswordBox");
    addChild(userNameRow);
    addChild(passwordRow);
    rel(userNameRow.get(), contentNode.get(), LAYOUT_CENTER);
    rel(passwordRow.get(), userNameRow.get(), LAYOUT_LEFT_INSIDE);
    rel(passwordRow.get(), userNameRow.get(), LAYOUT_BOTTOM_OUTSIDE, Vec2(0, -kRowGap));
    if (passwordBox) passwordBox->setInputFlag(EditBoxInputFlag::Password);

    rememberBox = createCheckButton(RES(Value("login_common_selectBox.png")),
                                    RES(Value("login_common_selectIcon.png")), this, nullptr);
    rememberBox->setName("loginRememberBox");
    rememberBox->setTouchPriority(UIPriority::Control);
    rememberBox->setSelect(true);
    addChild(rememberBox);
    rel(rememberBox.get(), passwordRow.get(), LAYOUT_RIGHT_OUTSIDE | LAYOUT_CENTER_Y);

    loginBtn = makeButton("login_game.png", "loginBtn");
    if (loginBtn) {
        rel(loginBtn.get(), contentNode.get(), LAYOUT_CENTER_X);
        rel(loginBtn.get(), passwordRow.get(), LAYOUT_BOTTOM_OUTSIDE, Vec2(0, -kLoginGap));
        std::weak_ptr<bool> alive = aliveToken();
        loginBtn->addHandleOfControlEvent(
            [this, alive](ControlButton*, int) {
                if (!alive.expired()) onLoginPressed();
            },
            kControlEventTouchUpInside);
    }

    auto [name, password] = getLastTimeUserNameAndPwd();
    if (userNameBox) userNameBox->setText(name);
    if (passwordBox) passwordBox->setText(password);
    setOptionConfig();
}

Node::Ptr LoginView::makeRow(const std::string& caption, EditBox::Ptr& box,
                             const std::string& name) {
    auto row = Node::create();
    row->setContentSize(kRowSize);
    auto label = createSpriteWithFrameName(RES(Value(caption)));
    if (label) {
        row->addChild(label);
        rel(label.get(), row.get(), LAYOUT_LEFT_INSIDE | LAYOUT_CENTER_Y);
    }
    box = createEditBoxWithSizeAndBackground(VisibleRect::getScaleSize(kEditSize),
                                             RES(Value("login_squares_roleNameBg.png")));
    if (box) {
        box->setName(name);
        box->setTouchPriority(UIPriority::Control);
        row->addChild(box);
        if (label)
            rel(box.get(), label.get(), LAYOUT_RIGHT_OUTSIDE | LAYOUT_CENTER_Y);
        else
            rel(box.get(), row.get(), LAYOUT_RIGHT_INSIDE | LAYOUT_CENTER_Y);
    }
    return row;
}

ControlButton::Ptr LoginView::makeButton(const std::string& caption, const std::string& name) {
    std::string frame = RES(Value("common_btn_fenlei.png"));
    auto b = createButtonWithFramename(frame, frame);
    if (!b) return nullptr;
    b->setName(name);
    b->setTouchPriority(UIPriority::Control);
    addChild(b);
    if (auto face = createSpriteWithFrameName(RES(Value(caption)))) {
        b->addChild(face, 1);
        rel(face.get(), b.get(), LAYOUT_CENTER);
    }
    return b;
}

void LoginView::onEnter(const Value&) {
    hideLoadingHUD();
}

std::pair<std::string, std::string> LoginView::getLastTimeUserNameAndPwd() const {
    std::string name = UserDefault::getInstance().getStringForKey(Key::Login_UserName);
    return {name, StoredLogin::loadPassword().value_or("")};
}

void LoginView::onLoginPressed() {
    std::string account = userNameBox ? userNameBox->getText() : "";
    std::string password = passwordBox ? passwordBox->getText() : "";
    auto* cfg = YRGameConfig::getInstance();
    if (cfg->getPlatform() == "win32" && password.empty() && !cfg->getDebugPassword().empty())
        password = cfg->getDebugPassword();
    LoginManager* lm = LoginWorld::Instance ? LoginWorld::Instance->getLoginManager() : nullptr;
    if (!lm) log("LoginView: no login manager to log in with");
    if (!account.empty() && !password.empty()) {
        if (lm) lm->login(account, password);
    } else {
        showMsgBox(std::string(Config::LoginWords[104]));
    }
    if (lm) lm->setSaveUserNameAndPwd(rememberBox && rememberBox->getSelect());
}

const LoginView::OptionConfig& LoginView::setOptionConfig() {
    if (!optionConfig) {
        OptionConfig c = getDefaultOptionConfig();
        auto& store = UserDefault::getInstance();
        if (store.getStringForKey(Key::Option_InitFlag) == "1")
            for (const auto& f : kOptionFields) c.*f.field = store.getIntegerForKey(f.key);
        optionConfig = c;
    }
    return checkOptionConfig(*optionConfig);
}

void LoginView::saveOptionConfig(OptionConfig config) {
    optionConfig = checkOptionConfig(config);
    writeOptionConfig(config);
}

LoginView::OptionConfig& LoginView::checkOptionConfig(OptionConfig& config) {
    for (const auto& f : kOptionFields) {
        int& v = config.*f.field;
        if (v < f.lowest || v > f.highest) v = f.repair;
    }
    return config;
}

void LoginView::writeOptionConfig(OptionConfig config) {
    checkOptionConfig(config);
    auto& store = UserDefault::getInstance();
    store.setStringForKey(Key::Option_InitFlag, "1");
    for (const auto& f : kOptionFields) store.setIntegerForKey(f.key, config.*f.field);
    store.flush();
}

void LoginView::registerAccount() {
    if (registerBtn) return;
    registerBtn = makeButton("login_register.png", "loginRegisterBtn");
    if (!registerBtn) return;
    rel(registerBtn.get(), contentNode.get(), LAYOUT_LEFT_INSIDE);
    if (loginBtn) rel(registerBtn.get(), loginBtn.get(), LAYOUT_CENTER_Y);
    registerBtn->addHandleOfControlEvent(
        [](ControlButton*, int) { fire(GameEvent::EVENT_REGISTERACCOUNT_UI); },
        kControlEventTouchUpInside);
}

void LoginView::accountSecurity() {
    if (securityBtn) return;
    securityBtn = makeButton("login_safety.png", "loginSecurityBtn");
    if (!securityBtn) return;
    rel(securityBtn.get(), contentNode.get(), LAYOUT_LEFT_INSIDE);
    if (registerBtn)
        rel(securityBtn.get(), registerBtn.get(), LAYOUT_BOTTOM_OUTSIDE, Vec2(0, -kOptionalGap));
    securityBtn->addHandleOfControlEvent(
        [](ControlButton*, int) { fire(GameEvent::EVENT_ACCOUNTSECURITY_UI); },
        kControlEventTouchUpInside);
}
