#include "src/ui/login/ResourcesUpdateView/ResourcesUpdateView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/VisibleRect.h"
#include "platform/native/YRDownload.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRPackageManager.h"
#include "src/LoginGameDef.h"
#include "src/config/ConfigMgr.h"
#include "src/config/LoginWords.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/res/PatchManager.h"
#include "src/ui/MessageBox.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"

using namespace yr;

int64_t ResourcesUpdateView::total = -1;
double ResourcesUpdateView::percentage = 0;
std::string ResourcesUpdateView::fileName;
std::string ResourcesUpdateView::lastName;

namespace {

using Config::word;

const Size kFrameSize{600, 107};
constexpr float kFrameBelowCentre = 205;
constexpr float kBarInset = 30;

// A one-button box whose OK leads to the server entry screen.
void boxToServerEntry(const std::string& text) {
    auto box = showMsgBox(text);
    if (!box) {
        gotoServerEntry();
        return;
    }
    box->setBtns(std::vector<MsgButton>{{word(10043), 0}});
    box->setNotify([](const Value&, const std::string&, int) { gotoServerEntry(); });
}

}  // namespace

void gotoServerEntry() {
    if (GlobalEventSystem) GlobalEventSystem->Fire(GameEvent::EVENT_SELECTSIGNSERVER_UI);
}

ResourcesUpdateView::Ptr ResourcesUpdateView::create() {
    return std::make_shared<ResourcesUpdateView>();
}

std::string ResourcesUpdateView::backgroundFor(int qdCode1) {
    static const int zuvoru[] = {4001, 40001, 40002, 40003, 40004};
    if (std::find(std::begin(zuvoru), std::end(zuvoru), qdCode1) != std::end(zuvoru))
        return "loginUi/login/enterGameBg_zuvoru.png";
    return "loginUi/login/enterGameBg.jpg";
}

std::string ResourcesUpdateView::progressText(double percent) {
    if (!std::isfinite(percent)) percent = 0;
    double p = std::clamp(std::ceil(percent), 0.0, 100.0);
    return word(14011) + std::to_string(static_cast<int>(p)) + "%";
}

ResourcesUpdateView::ResourcesUpdateView() {
    viewName = "ResourcesUpdateView";
    Size visible = Director::getInstance().getVisibleSize();
    rootNode->setContentSize(visible);
    contentNode->setContentSize(visible);
    makeMeCenter();

    if (auto bg =
            createSpriteWithFileName(backgroundFor(YRGameConfig::getInstance()->getQDCode1()))) {
        bg->setName("updateBackground");
        G_setBigScale(bg);
        rootNode->addChild(bg, -1);
        VisibleRect::relativePosition(bg.get(), rootNode.get(), LAYOUT_CENTER);
    }
    auto frame =
        createScale9SpriteWithFrameNameAndSize(RES(Value("login_progressBg.png")), kFrameSize);
    if (!frame) return;
    frame->setName("progressFrame");
    rootNode->addChild(frame);
    VisibleRect::relativePosition(frame.get(), rootNode.get(), LAYOUT_CENTER,
                                  Vec2(0, -kFrameBelowCentre));

    speedLabel =
        createLabelWithStringFontSizeColorAndDimension("", "Arial", 15, Color3B{255, 255, 255});
    progressLabel =
        createLabelWithStringFontSizeColorAndDimension("", "Arial", 15, Color3B{255, 255, 255});
    if (speedLabel && progressLabel) {
        speedLabel->setName("speedLabel");
        progressLabel->setName("progressLabel");
        // Right-aligned: the texts grow to the left of the frame's right edge.
        speedLabel->setAnchorPoint(Vec2(1, 0.5f));
        progressLabel->setAnchorPoint(Vec2(1, 0.5f));
        frame->addChild(speedLabel, 2);
        frame->addChild(progressLabel, 2);
        VisibleRect::relativePosition(speedLabel.get(), frame.get(),
                                      LAYOUT_RIGHT_INSIDE | LAYOUT_TOP_INSIDE, Vec2(-20, -8));
        VisibleRect::relativePosition(progressLabel.get(), frame.get(),
                                      LAYOUT_RIGHT_INSIDE | LAYOUT_BOTTOM_INSIDE, Vec2(-20, 8));
    }
    buildBars(frame);
}

void ResourcesUpdateView::buildBars(const Node::Ptr& frame) {
    Size fs = frame->getContentSize();
    float travel = Director::getInstance().getVisibleSize().width * 0.45f;
    struct Bar {
        const char* light;
        bool top;
        float fadeOut;
    };
    for (const Bar& b : {Bar{"login_loadProgressBlue.png", true, 1.0f},
                         Bar{"login_loadProgressRed.png", false, 2.0f}}) {
        auto bar = createScale9SpriteWithFrameNameAndSize(RES(Value("login_loadProgressBg.png")),
                                                          Size{fs.width - 40, 14});
        if (!bar) continue;
        bar->setName(b.top ? "topBar" : "bottomBar");
        frame->addChild(bar, 1);
        VisibleRect::relativePosition(
            bar.get(), frame.get(),
            LAYOUT_CENTER_X | (b.top ? LAYOUT_TOP_INSIDE : LAYOUT_BOTTOM_INSIDE),
            Vec2(0, b.top ? -kBarInset : kBarInset));
        if (auto light = createSpriteWithFrameName(RES(Value(b.light)))) {
            bar->addChild(light);
            Vec2 start{light->getContentSize().width / 2, bar->getContentSize().height / 2};
            light->setPosition(start);
            light->setOpacity(0);
            light->runAction(RepeatForever::create(
                Sequence::create(FadeIn::create(0.5f), MoveBy::create(3.0f, Vec2(travel, 0)),
                                 FadeOut::create(b.fadeOut), Place::create(start))));
        }
    }
    if (auto busy = createLabelWithConfig({"Arial", "Size3", "ColorWhite1"}, word(14014))) {
        busy->setName("busyLabel");
        frame->addChild(busy, 2);
        VisibleRect::relativePosition(busy.get(), frame.get(),
                                      LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE,
                                      Vec2(0, kBarInset + 16));
    }
    if ((fileNameLabel = createLabelWithConfig({"Arial", "Size3", "ColorWhite1"}, ""))) {
        fileNameLabel->setName("fileNameLabel");
        frame->addChild(fileNameLabel, 2);
        VisibleRect::relativePosition(fileNameLabel.get(), frame.get(),
                                      LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE, Vec2(0, 4));
    }
}

ResourcesUpdateView::~ResourcesUpdateView() {
    *alive_ = false;
    auto& s = Director::getInstance().scheduler();
    for (TimerId id : {downloadTickId_, patchTickId_, stepTimerId_})
        if (id != kNoTimer) s.unschedule(id);
    if (DownloadManager::Instance) DownloadManager::Instance->unregisterCallBack();
    if (PatchManager::Instance) PatchManager::Instance->unregisterCallBack();
    speedLabel.reset();
    progressLabel.reset();
}

void ResourcesUpdateView::onEnter(const Value&) {
    setSpeed(Value(""));
    setProgress(Value(progressText(0)));
}

void ResourcesUpdateView::setSpeed(const Value& text) {
    if (text.isString() && speedLabel) speedLabel->setString(text.asString());
}

void ResourcesUpdateView::setProgress(const Value& text) {
    if (text.isString() && progressLabel) progressLabel->setString(text.asString());
}

void ResourcesUpdateView::cancelTimer(TimerId& id) {
    if (id != kNoTimer) Director::getInstance().scheduler().unschedule(id);
    id = kNoTimer;
}

void ResourcesUpdateView::startDownload(const Items& items, ResManager::DownloadCallBack after) {
    auto* res = ResManager::Instance;
    if (!res) return;
    items_ = items;
    after_ = std::move(after);
    percentage = 0;
    fileName.clear();
    speed = 0;
    finish = dowloadError = false;
    versionAtStart_ = res->getListKey() + "|" + res->getCurrentVersion();
    res->patchUrlList = items_;
    std::weak_ptr<bool> alive = alive_;
    res->startDownload(
        [this, alive](int code, int64_t whole, const std::string& text, double real) {
            if (!alive.expired()) handleDownloadDelegate(code, whole, text, real);
        });
    cancelTimer(downloadTickId_);
    downloadTickId_ = Director::getInstance().scheduler().schedule(
        [this](float) { downloadTick(); }, 1.0f, rootNode.get());
}

void ResourcesUpdateView::handleDownloadDelegate(int code, int64_t whole, const std::string& text,
                                                 double real) {
    switch (code) {
        case kOnDownloadSpeed:
            speed = real;
            break;
        case kOnError:
            errCode = static_cast<int>(whole);
            dowloadError = true;
            yr::log("update download error " + std::to_string(whole) + " " + text);
            if (whole != kCreateFile) ++errorCount;
            break;
        case kOnAllFilesSize:
            total = whole;
            break;
        case kOnProgress:
            // Without a size there is no share to show; a share never passes 100.
            if (total > 0)
                percentage = std::min(100.0, std::ceil(double(whole) / double(total) * 100.0));
            break;
        case kOnFilesize:
            fileName = text;
            break;
        case kOnSuccess:
            if (fileName.empty()) fileName = text;
            break;
        case kOnComplete:
            finish = true;
            break;
        default:
            break;
    }
}

void ResourcesUpdateView::downloadTick() {
    auto* dm = DownloadManager::Instance;
    if (dowloadError) {
        cancelTimer(downloadTickId_);
        if (dm) dm->stop();
        showErrorBox();
        dowloadError = false;
        return;
    }
    if (finish) {
        cancelTimer(downloadTickId_);
        setProgress(Value(progressText(100)));
        if (dm) dm->stop();
        finish = false;
        std::weak_ptr<bool> alive = alive_;
        auto move = [this, alive] {
            if (alive.expired() || !DownloadManager::Instance) return;
            DownloadManager::Instance->moveDownloadedFile(
                [this, alive](DownloadManager::MoveResult r) {
                    if (!alive.expired()) afterDownload(r);
                });
        };
        if (after_)
            after_(move);
        else
            move();
        return;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2fkb/s", speed);
    setSpeed(Value(std::string(buf)));
    setProgress(Value(progressText(percentage)));
    setCurrentNumAndAllNum(fileName, static_cast<int64_t>(percentage), total);
}

void ResourcesUpdateView::setCurrentNumAndAllNum(const std::string& name, int64_t percent,
                                                 int64_t) {
    setProgress(Value(progressText(double(percent))));
    if (name != lastName) {
        if (fileNameLabel) fileNameLabel->setString(name);
        lastName = name;
    }
}

void ResourcesUpdateView::showErrorBox() {
    if (errCode == kCreateFile) {
        boxToServerEntry(word(354) + word(356));
        return;
    }
    if (errorCount >= maxErrorCount) {
        errorCount = 0;
        boxToServerEntry(word(14002));
        return;
    }
    auto box = showMsgBox(word(14001));
    if (!box) return;
    box->setBtns(std::vector<MsgButton>{{word(10043), 0}, {word(10045), 1}});
    std::weak_ptr<bool> alive = alive_;
    box->setNotify([this, alive](const Value&, const std::string&, int id) {
        if (id == 0 && !alive.expired())
            startDownload(items_, after_);
        else
            gotoServerEntry();
    });
}

void ResourcesUpdateView::afterDownload(const DownloadManager::MoveResult& result) {
    if (UIManager::Instance) UIManager::Instance->showLoadingHUD(kAfterDownloadDelay);
    // The step has its own timer: a spinner hidden or replaced meanwhile does not drop it.
    cancelTimer(stepTimerId_);
    stepTimerId_ = Director::getInstance().scheduler().scheduleOnce(
        [this, result] {
            stepTimerId_ = kNoTimer;
            stepAfterDownload(result);
        },
        kAfterDownloadDelay, rootNode.get());
}

void ResourcesUpdateView::failTo(int wordId) {
    if (UIManager::Instance) UIManager::Instance->hideLoadingHUD();
    boxToServerEntry(word(wordId));
}

void ResourcesUpdateView::stepAfterDownload(const DownloadManager::MoveResult& result) {
    auto* res = ResManager::Instance;
    if (!res) return;
    if (!result.ok) {
        yr::log("update: the downloaded packages could not be put in place");
        if (UIManager::Instance) UIManager::Instance->hideLoadingHUD();
        boxToServerEntry(result.noSpace ? word(354) + word(356)
                                        : word(Config::kWordUpdateNotInstalled));
        return;
    }
    if (!result.moved.empty()) {
        res->reloadVdx(result.moved);
        for (const auto& name : result.moved) {
            auto v = res->getPackVersion(name);
            if (v.mainVersion == 0 && v.subVersion == 0) {
                yr::log("update: the moved package " + name + " does not mount");
                failTo(Config::kWordUpdatePackageDamaged);
                return;
            }
        }
        if (!res->checkResVersion()) {
            gotoServerEntry();
            return;
        }
        if (res->getDownloadKey() + "|" + res->getCurrentVersion() == versionAtStart_) {
            // The packages moved in did not change what the server asks for: asking again
            // would bring the same list for ever.
            yr::log("update: the versions did not change after the update (" + versionAtStart_ +
                    "); stopping");
            failTo(Config::kWordUpdateNoProgress);
            return;
        }
        auto server =
            res->getServices().selectedServer ? res->getServices().selectedServer() : std::nullopt;
        res->requestUpdateRes(server ? server->id : "", std::nullopt, std::nullopt, "ResUpdateTag");
        return;
    }
    std::vector<Value> names;
    if (DownloadManager::Instance)
        for (const auto& n : DownloadManager::Instance->getDownloadList()) names.emplace_back(n);
    if (GlobalEventSystem) GlobalEventSystem->Fire(GameEvent::EventPatch, {Value(names)});
}

void ResourcesUpdateView::startPatch(const std::vector<std::string>& names,
                                     std::function<void()> after) {
    if (fileNameLabel) fileNameLabel->setString(" ");
    percentage = 0;
    current = patchTotal = 0;
    patchFinish = patchError = mergeFailed = false;
    patchAfter_ = std::move(after);
    if (auto* pm = PatchManager::Instance) {
        std::weak_ptr<bool> alive = alive_;
        pm->registerCallBack([this, alive](int code, int err, int64_t cur, int64_t tot) {
            if (!alive.expired()) handlePatchDelegate(code, err, cur, tot);
        });
        pm->startPatch(names);
    }
    cancelTimer(patchTickId_);
    patchTickId_ = Director::getInstance().scheduler().schedule([this](float) { patchTick(); },
                                                                1.0f, rootNode.get());
}

void ResourcesUpdateView::handlePatchDelegate(int code, int errorCode, int64_t cur, int64_t tot) {
    if (code == eOnPatchProgress) {
        current = cur;
        patchTotal = tot;
    } else if (code == eOnSuccess) {
        patchFinish = true;
    } else if (code == eOnError) {
        yr::log("update: merge error " + std::to_string(errorCode));
        patchError = mergeFailed = true;
    }
}

void ResourcesUpdateView::patchTick() {
    patchError = false;
    if (patchFinish) {
        patchFinish = false;
        cancelTimer(patchTickId_);
        bool failed = mergeFailed;
        if (!failed) setProgress(Value(progressText(100)));
        std::weak_ptr<bool> alive = alive_;
        std::function<void()> done = patchAfter_;
        if (failed) {
            done = [] { boxToServerEntry(word(Config::kWordUpdateNotApplied)); };
        } else if (!done) {
            done = [this, alive] {
                if (alive.expired()) return;
                Director::getInstance().scheduler().scheduleOnce([] { gotoServerEntry(); }, 1.0f,
                                                                 rootNode.get());
            };
        }
        if (PatchManager::Instance)
            PatchManager::Instance->complete(done);
        else
            done();
        return;
    }
    if (current != 0 && patchTotal != 0)
        setProgress(Value(progressText(double(current) / double(patchTotal) * 100.0)));
}
