#include "src/ui/login/GetServerListHUDView/GetServerListHUDView.h"

#include <cstdio>

#include "platform/engine/ActionInterval.h"
#include "platform/engine/AudioEngine.h"
#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/VisibleRect.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "src/LoginGameDef.h"
#include "src/LoginWorld.h"
#include "src/common/ExitService.h"
#include "src/common/GlobalFlags.h"
#include "src/config/ConfigMgr.h"
#include "src/config/LoginWords.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/StatisticsMgr.h"
#include "src/object/res/ResManager.h"
#include "src/ui/MessageBox.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"
#include "src/utils/stringUtils.h"

using namespace yr;

namespace {

LoginManager* loginManager() {
    return LoginWorld::Instance ? LoginWorld::Instance->getLoginManager() : nullptr;
}

using Config::word;

std::string hexOf(Color3B c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

YRLabel::Ptr versionLabel(const std::string& text) {
    return createLabelWithStringFontSizeColorAndDimension(text, "Arial", float(FSIZE("Size2")),
                                                          FCOLOR("ColorWhite1"));
}

}  // namespace

GetServerListHUDView::Ptr GetServerListHUDView::create() {
    return std::make_shared<GetServerListHUDView>();
}

GetServerListHUDView::GetServerListHUDView() {
    viewName = "GetServerListHUDView";
    Size visible = Director::getInstance().getVisibleSize();
    rootNode->setContentSize(visible);
    contentNode->setContentSize(visible);
    makeMeCenter();

    if (auto bg = createSpriteWithFileName(getLoadingBgRes())) {
        bg->setName("fetchBackground");
        G_setBigScale(bg);
        rootNode->addChild(bg, -1);
        VisibleRect::relativePosition(bg.get(), rootNode.get(), LAYOUT_CENTER);
    }

    loadingGroup = Node::create();
    loadingGroup->setName("loadingGroup");
    loadingGroup->setContentSize(visible);
    rootNode->addChild(loadingGroup);
    statusLabel =
        createLabelWithStringFontSizeColorAndDimension("", "Arial", 30, Color3B{255, 255, 255});
    if (statusLabel) {
        statusLabel->setName("statusLabel");
        loadingGroup->addChild(statusLabel);
    }
    loadingSprite = createSpriteWithFrameName(RES(Value("login_loading.png")));
    if (loadingSprite) {
        loadingSprite->setName("loadingSpinner");
        G_setScale(loadingSprite);
        loadingGroup->addChild(loadingSprite);
        VisibleRect::relativePosition(loadingSprite.get(), loadingGroup.get(), LAYOUT_CENTER,
                                      Vec2(0, -150));
        loadingSprite->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    }
    showStatus(0, -50);

    AudioEngine::getInstance().stopBackgroundMusic();
    AudioEngine::getInstance().playBackgroundMusic("music/login.mp3");

    // Versions, top right.
    std::string clientVersion =
        Flags::_d_download ? Flags::_d_curVer : YRGameHelper::getClientVersion();
    std::string resVersion = resourceVersionText();
    auto vLabel = versionLabel(word(332)), vValue = versionLabel(clientVersion);
    auto rLabel = versionLabel(word(333)), rValue = versionLabel(resVersion);
    if (vLabel && vValue && rLabel && rValue) {
        vValue->setName("clientVersion");
        rValue->setName("resourceVersion");
        for (const auto& l : {vLabel, vValue, rLabel, rValue}) rootNode->addChild(l, 2);
        VisibleRect::relativePosition(vValue.get(), rootNode.get(),
                                      LAYOUT_RIGHT_INSIDE | LAYOUT_TOP_INSIDE, Vec2(-80, -20));
        VisibleRect::relativePosition(vLabel.get(), vValue.get(),
                                      LAYOUT_LEFT_OUTSIDE | LAYOUT_CENTER_Y);
        VisibleRect::relativePosition(rValue.get(), vValue.get(),
                                      LAYOUT_RIGHT_INSIDE | LAYOUT_BOTTOM_OUTSIDE);
        VisibleRect::relativePosition(rLabel.get(), rValue.get(),
                                      LAYOUT_LEFT_OUTSIDE | LAYOUT_CENTER_Y);
    }

    contactLabel = createRichLabel();
    if (contactLabel) {
        contactLabel->setName("contactLabel");
        contactLabel->setGaps(0);
        contactLabel->setFontSize(float(FSIZE("Size4")));
        contactLabel->setTouchEnabled(false);
        rootNode->addChild(contactLabel, 2);
        VisibleRect::relativePosition(contactLabel.get(), rootNode.get(),
                                      LAYOUT_RIGHT_INSIDE | LAYOUT_BOTTOM_INSIDE, Vec2(-60, 40));
    }
}

GetServerListHUDView::~GetServerListHUDView() = default;

std::string GetServerListHUDView::resourceVersionText() {
    ResManager* res = ResManager::Instance;
    if (!res) return VdxUtils::defaultVersion;
    std::string base = res->getPackVersion("base.vdx").text;
    std::string extend = res->getPackVersion("extend.vdx").text;
    if (VdxUtils::needReadAppResources()) res->releaseVdx();
    return ResManager::compareVersion(base, extend) ? extend : base;
}

bool GetServerListHUDView::hidesLogo(int code) {
    return code == 4001 || (code >= 40001 && code <= 40004) || code == 4101;
}

void GetServerListHUDView::onEnter(const Value&) {
    if (!contactLabel || !LoginManager::getIsOverSeasSDK()) return;
    contactLabel->clearAll();
    auto markup =
        stringUtils::wrapHyperLinkRich(Value(word(1043)), Value(hexOf(FCOLOR("ColorRed1"))),
                                       Value(FSIZE("Size3")), Value("sendMail"), Value("true"));
    if (markup) contactLabel->appendFormatText(*markup);
    contactLabel->setTouchEnabled(true);
    contactLabel->setEventHandler([](const std::string&, const Touch&) {
        auto* stats = LoginWorld::Instance ? LoginWorld::Instance->getStatisticsMgr() : nullptr;
        if (stats)
            stats->sendEmail(YRGameConfig::getInstance()->getStringConfig("Service_Email"),
                             word(10517), word(10525) + "\n\n\n\n");
    });
    VisibleRect::relativePosition(contactLabel.get(), rootNode.get(),
                                  LAYOUT_RIGHT_INSIDE | LAYOUT_BOTTOM_INSIDE, Vec2(-60, 40));
}

void GetServerListHUDView::showStatus(int wordId, float yOffset) {
    if (statusLabel) {
        statusLabel->setString(wordId ? word(wordId) : "");
        VisibleRect::relativePosition(statusLabel.get(), loadingGroup.get(), LAYOUT_CENTER,
                                      Vec2(0, yOffset));
    }
    loadingGroup->setVisible(true);
}

void GetServerListHUDView::startInit() {
    showStatus(345, -50);
    if (startBtn) startBtn->setVisible(false);
    if (logo) logo->setVisible(false);
}

void GetServerListHUDView::startGetServerList() {
    showStatus(334, -50);
    if (startBtn) startBtn->setVisible(false);
    if (logo) logo->setVisible(false);
}

void GetServerListHUDView::showSDKLoginTips() {
    showStatus(1044, 0);
}

void GetServerListHUDView::createStartButtonAndLogo() {
    if (!startBtn) {
        startBtn = createButtonWithFramename(RES(Value("common_btn_start1.png")),
                                             RES(Value("common_btn_start2.png")));
        if (startBtn) {
            startBtn->setName("startBtn");
            contentNode->addChild(startBtn, 1);
            VisibleRect::relativePosition(startBtn.get(), contentNode.get(), LAYOUT_CENTER,
                                          Vec2(0, -213));
            startBtn->addHandleOfControlEvent(
                [](ControlButton*, int) {
                    if (auto* lm = loginManager()) lm->requestLogin();
                },
                kControlEventTouchDown);
        }
    }
    if (startBtn) startBtn->setVisible(true);
    if (!logo) {
        logo = createSpriteWithFileName(kLogoPicture);
        if (logo) {
            logo->setName("logo");
            contentNode->addChild(logo, 1);
            VisibleRect::relativePosition(logo.get(), contentNode.get(), LAYOUT_CENTER,
                                          Vec2(44, 18.5f));
        }
    }
    if (logo) logo->setVisible(!hidesLogo(YRGameConfig::getInstance()->getQDCode1()));
}

void GetServerListHUDView::getServerList(int code) {
    loadingGroup->setVisible(false);
    if (code != ServerListCode::Success) {
        if (code == ServerListCode::NetworkError)
            showGetServerListFail();
        else
            showServerListDataError();
        return;
    }
    createStartButtonAndLogo();
    // Not tied to the root: a hidden view's login request still goes out; it dies with the view.
    Director::getInstance().scheduler().scheduleOnce(
        [alive = aliveToken()] {
            if (!alive.lock()) return;
            if (auto* lm = loginManager()) lm->requestLogin();
        },
        0.2f);
}

void GetServerListHUDView::showFailBox(int wordId) {
    auto box = showMsgBox(word(wordId));
    if (!box) return;
    box->setBtns(std::vector<MsgButton>{{word(344), 1}, {word(340), 0}});
    auto alive = aliveToken();
    box->setNotify([this, alive](const Value&, const std::string&, int id) {
        if (id != 0) return ExitService::exitApp(0);
        if (alive.lock()) reGetServerList();
    });
}

void GetServerListHUDView::showServerListDataError() {
    showFailBox(358);
}
void GetServerListHUDView::showGetServerListFail() {
    showFailBox(339);
}

void GetServerListHUDView::reGetServerList() {
    loadingGroup->setVisible(true);
    if (auto* lm = loginManager()) lm->requestServerList();
}
