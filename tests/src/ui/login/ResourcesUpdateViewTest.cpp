// The update screen on the manual clock: the handlers store, the 1 s ticks show and decide.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/Vdx.h"
#include "platform/native/YRDownload.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRPackageManager.h"
#include "src/HttpToolsSend.h"
#include "src/LoginWorld.h"
#include "src/config/LoginWords.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/res/PatchManager.h"
#include "src/ui/MessageBox.h"
#include "src/ui/login/ResourcesUpdateView/ResourcesUpdateView.h"
#include "tests/platform/native/VdxTestSupport.h"
#include "tests/src/ScreenDriver.h"
#include "tests/src/TestDir.h"
#include "tests/src/ui/UITestScene.h"

namespace {

using Config::word;

class ResourcesUpdateViewTest : public UITestScene {
  protected:
    void SetUp() override {
        UITestScene::SetUp();
        GameEvent::reset();
        GameConfigData data;
        data.platform = "win32";
        data.dataDir = dir.path.string();
        YRGameConfig::getInstance()->setData(data);
        yr::YRPackageManager::Instance()->reset();
        setHttpToolGetter([] { return nullptr; });
        ResourcesUpdateView::total = -1;
        LoginWorld::New();
        patches = std::make_unique<PatchManager>();
        res = std::make_unique<ResManager>();
        for (const char* e : {GameEvent::EVENT_SELECTSIGNSERVER_UI, GameEvent::EventPatch})
            GlobalEventSystem->Bind(std::string(e),
                                    [this, e](const yr::ValueList&) { fired.push_back(e); });
    }
    void TearDown() override {
        ui->releaseUI("ResourcesUpdateView");
        res.reset();
        downloads.reset();
        patches.reset();
        LoginWorld::destroy();
        yr::MainThreadQueue::instance().drain();
        yr::YRPackageManager::Instance()->reset();
        setHttpToolGetter(nullptr);
        YRGameConfig::getInstance()->setData({});
        UITestScene::TearDown();
    }
    // The screen as the download event opens it (no download manager: nothing goes out, the
    // test plays the downloader's events).
    std::shared_ptr<ResourcesUpdateView> open() {
        res->patchUrlList = {{"http://127.0.0.1:9/p.vdx", "00", "download//p1.vdx", false}};
        GlobalEventSystem->Fire(GameEvent::EventDownload, {yr::Value(false)});
        return std::dynamic_pointer_cast<ResourcesUpdateView>(
            ui->getViewByName("ResourcesUpdateView"));
    }
    std::string progress(const std::shared_ptr<ResourcesUpdateView>& v) {
        return v->progressLabel->getString();
    }

    TestDir dir;
    std::unique_ptr<PatchManager> patches;
    std::unique_ptr<DownloadManager> downloads;
    std::unique_ptr<ResManager> res;
    std::vector<std::string> fired;
};

TEST_F(ResourcesUpdateViewTest, SpeedAndProgressShowOnTheTick) {
    auto v = open();
    ASSERT_TRUE(v);
    EXPECT_EQ(progress(v), "当前进度：0%");
    struct Case {
        int64_t total, received;
        double speed;
        std::string speedText, progressText;
    };
    const Case cases[] = {
        {1000, 392, 12.3456, "12.35kb/s", "当前进度：40%"},
        {0, 500, 1, "1.00kb/s", "当前进度：40%"},     // no size: the share stays
        {100, 250, 0, "0.00kb/s", "当前进度：100%"},  // never past 100
    };
    for (const auto& c : cases) {
        v->handleDownloadDelegate(yr::kOnAllFilesSize, c.total, "", 0);
        v->handleDownloadDelegate(yr::kOnDownloadSpeed, 0, "", c.speed);
        v->handleDownloadDelegate(yr::kOnProgress, c.received, "", 0);
        v->handleDownloadDelegate(yr::kOnFilesize, 0, "p1.vdx", 0);
        EXPECT_NE(v->speedLabel->getString(), c.speedText);  // only the tick shows
        advance(1.0);
        EXPECT_EQ(v->speedLabel->getString(), c.speedText);
        EXPECT_EQ(progress(v), c.progressText);
        EXPECT_EQ(v->fileNameLabel->getString(), "p1.vdx");
    }
    EXPECT_GT(screens::shoot("ResourcesUpdateView"), 3);
    // Probes (rows from the bottom): the frame's gold border crosses the centre column in the
    // lower third, never above.
    auto r = yr::OffscreenRenderer::create(960, 640);
    ASSERT_TRUE(r);
    yr::Director::getInstance().setRenderer(r.get());
    yr::Director::getInstance().drawFrame();
    auto goldRows = [&](int from, int to) {
        int n = 0;
        for (int y = from; y < to; ++y) {
            yr::Color4B c = r->pixelAt(480, y);
            n += c.r > 150 && c.g > 120 && c.b < 120;
        }
        return n;
    };
    int low = goldRows(0, 240), high = goldRows(240, 640);
    yr::Director::getInstance().setRenderer(nullptr);
    EXPECT_GT(low, 0);
    EXPECT_EQ(high, 0);
    EXPECT_TRUE(screens::named("progressFrame"));
    EXPECT_TRUE(screens::named("topBar"));
    EXPECT_TRUE(screens::named("bottomBar"));
}

TEST_F(ResourcesUpdateViewTest, TwoErrorsAreRetriedTheThirdOnlyLeaves) {
    auto v = open();
    ASSERT_TRUE(v);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        v->handleDownloadDelegate(yr::kOnError, yr::kNetworkError, "", 0);
        advance(1.0);
        auto boxes = screens::boxes();
        ASSERT_EQ(boxes.size(), 1u);
        if (round < 3) {
            EXPECT_EQ(boxes[0]->getMsg(), word(14001));
            EXPECT_EQ(boxes[0]->getBtns().size(), 2u);
            screens::tapBoxButton(boxes[0], 0);  // again: the tick runs anew
        } else {
            EXPECT_EQ(boxes[0]->getMsg(), word(14002));
            EXPECT_EQ(boxes[0]->getBtns().size(), 1u);
            EXPECT_EQ(v->errorCount, 0);
            screens::tapBoxButton(boxes[0], 0);
        }
        settle();
    }
    EXPECT_EQ(fired, std::vector<std::string>{GameEvent::EVENT_SELECTSIGNSERVER_UI});
    // No space is not counted and leads to the server entry screen.
    fired.clear();
    v = open();  // the next update shows the screen again
    v->handleDownloadDelegate(yr::kOnError, yr::kCreateFile, "", 0);
    EXPECT_EQ(v->errorCount, 0);
    advance(1.0);
    ASSERT_EQ(screens::boxes().size(), 1u);
    EXPECT_EQ(screens::boxes()[0]->getMsg(), word(354) + word(356));
    screens::tapBoxButton(screens::boxes()[0], 0);
    settle();
    EXPECT_EQ(fired, std::vector<std::string>{GameEvent::EVENT_SELECTSIGNSERVER_UI});
}

TEST_F(ResourcesUpdateViewTest, APatchOnlyListStartsThePatchPhaseOnItsOwnTimer) {
    auto v = open();
    ASSERT_TRUE(v);
    downloads = std::make_unique<DownloadManager>();
    v->handleDownloadDelegate(yr::kOnComplete, 0, "", 0);
    advance(1.0);
    EXPECT_EQ(progress(v), "当前进度：100%");
    advance(1.4);
    EXPECT_TRUE(fired.empty());
    // The spinner going away early does not drop the step.
    ui->hideLoadingHUD();
    advance(0.1);
    EXPECT_EQ(fired, std::vector<std::string>{GameEvent::EventPatch});
}

TEST_F(ResourcesUpdateViewTest, TheEndOfTheMergeLeadsToTheServerEntryScreen) {
    struct Case {
        bool mergeError;
        std::string shown;
    };
    for (const Case& c : {Case{false, "当前进度：100%"}, Case{true, "当前进度：50%"}}) {
        SCOPED_TRACE(c.mergeError);
        auto v = open();
        ASSERT_TRUE(v);
        v->handleDownloadDelegate(yr::kOnComplete, 0, "", 0);
        advance(1.0);  // the download tick ends
        fired.clear();
        v->startPatch({}, nullptr);
        v->handlePatchDelegate(yr::eOnPatchProgress, 0, 1, 2);
        advance(1.0);
        EXPECT_EQ(progress(v), "当前进度：50%");
        if (c.mergeError) v->handlePatchDelegate(yr::eOnError, yr::ePatchMismatch, 0, 0);
        v->handlePatchDelegate(yr::eOnSuccess, 0, 0, 0);
        advance(1.0);
        EXPECT_EQ(progress(v), c.shown);
        if (c.mergeError) {
            // A failed merge is never reported as done: a box, then the server entry screen.
            ASSERT_EQ(screens::boxes().size(), 1u);
            EXPECT_EQ(screens::boxes()[0]->getMsg(), word(Config::kWordUpdateNotApplied));
            screens::tapBoxButton(screens::boxes()[0], 0);
            settle();
        } else {
            advance(0.9);
            EXPECT_TRUE(fired.empty());
            advance(0.1);
        }
        EXPECT_EQ(fired, std::vector<std::string>{GameEvent::EVENT_SELECTSIGNSERVER_UI});
    }
}

// No input from a server makes the update loop. A list that never brings the packages to the
// server's version stops after one round; a package that is put in place but does not mount
// (its signature damaged) is not asked for again. Each ends on a box of ours, then the server
// entry screen.
TEST_F(ResourcesUpdateViewTest, NoServerInputMakesTheUpdateLoop) {
    yr::vdx::PublicKey pk{};
    yr::vdx::SecretKey sk{};
    yr::vdx::generateKeyPair(pk, sk);
    auto* pm = yr::YRPackageManager::Instance();
    auto pack = [&](const std::string& path, uint32_t main) {
        std::vector<yr::vdx::Source> src{{"x", [] { return std::optional<std::string>("y"); }}};
        yr::vdx::BuildOptions o;
        o.name = "base.vdx";
        o.mainVersion = main;
        o.subVersion = *VdxUtils::toVersionCount("0.1.6.0");
        std::string err;
        ASSERT_TRUE(yr::vdx::buildPackage(src, o, sk, path, &err)) << err;
    };
    struct Case {
        const char* what;
        uint32_t downloadedMain;  // the server asks for main 2
        bool damaged;             // one byte of the signature changed
        int word;
    };
    const Case cases[] = {
        {"the same list again", 1, false, Config::kWordUpdateNoProgress},
        {"a package that does not mount", 2, true, Config::kWordUpdatePackageDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pm->reset();
        pm->setPublicKey(pk);
        pm->setStoragePath(dir.path.string());
        pack(dir.file("base.vdx"), 1);
        std::vector<std::string> asked;
        auto s = defaultResServices();
        s.selectedServer = [] {
            return std::optional<ResManager::SelectedServer>(
                {"12", yr::Value("0.1.6.0"), yr::Value(int64_t{2})});
        };
        s.resourceCheckUrl = [] {
            return std::string("http://127.0.0.1:9/check/{resourceVer}/{format}");
        };
        s.httpGet = [&](const std::string& url, const std::string&) { asked.push_back(url); };
        res.reset();
        res = std::make_unique<ResManager>(s);
        downloads = std::make_unique<DownloadManager>();
        ASSERT_TRUE(res->paserVersionData(nlohmann::json::parse(
            R"({"baseUrl": "http://127.0.0.1:9/base.vdx", "version": "0.1.6.0", "extendUrl": "http://127.0.0.1:9/e.vdx",
            "pvr": {"baseMD5": "00", "extendMD5": "00"}})")));
        ASSERT_TRUE(res->checkResVersion());
        ASSERT_EQ(res->getDownloadKey(), "baseNeedDelete");
        ASSERT_TRUE(res->paserResJson(nlohmann::json::parse("{}")));
        fired.clear();
        GlobalEventSystem->Fire(GameEvent::EventDownload, {yr::Value(false)});
        auto v = std::dynamic_pointer_cast<ResourcesUpdateView>(
            ui->getViewByName("ResourcesUpdateView"));
        ASSERT_TRUE(v);
        downloads->stop();  // the test plays the downloader
        std::string got = dir.file("download/base_0.1.6.0_pvr.vdx");
        pack(got, c.downloadedMain);
        if (c.damaged) flipByte(got, yr::vdx::kSignedSize + 3);
        v->handleDownloadDelegate(yr::kOnComplete, 0, "", 0);
        advance(1.0);
        for (int i = 0; i < 20; ++i) {
            YRGameHelper::waitForFileWork();
            yr::MainThreadQueue::instance().drain();
        }
        advance(1.5);
        EXPECT_TRUE(asked.empty());
        ASSERT_EQ(screens::boxes().size(), 1u);
        EXPECT_EQ(screens::boxes()[0]->getMsg(), word(c.word));
        screens::tapBoxButton(screens::boxes()[0], 0);
        settle();
        EXPECT_EQ(fired, std::vector<std::string>{GameEvent::EVENT_SELECTSIGNSERVER_UI});
        v.reset();
        ui->releaseUI("ResourcesUpdateView");
        settle();
    }
}

// A view that is gone leaves no handler behind, and the events still under way (a download
// towards a closed port, a merge of a missing patch) reach nothing of it.
TEST_F(ResourcesUpdateViewTest, AViewThatIsGoneHearsNoMoreEvents) {
    downloads = std::make_unique<DownloadManager>();
    auto v = open();
    ASSERT_TRUE(v);
    v->startPatch({"download//missing.vdx"}, nullptr);
    EXPECT_TRUE(downloads->hasCallBack());
    EXPECT_TRUE(patches->hasCallBack());
    std::weak_ptr<ResourcesUpdateView> gone = v;
    v.reset();
    ui->releaseUI("ResourcesUpdateView");
    settle();
    ASSERT_TRUE(gone.expired());
    EXPECT_FALSE(downloads->hasCallBack());
    EXPECT_FALSE(patches->hasCallBack());

    // The merge and the download end after the view: their events are drained, harmlessly.
    yr::YRPackageManager::Instance()->completePackage();
    auto* d = downloads->downloader();
    ASSERT_TRUE(d);
    for (int i = 0; i < 200 && d->isRunning(); ++i) {
        yr::MainThreadQueue::instance().waitFor(50000);
        yr::MainThreadQueue::instance().drain();
    }
    EXPECT_FALSE(d->isRunning());
    yr::MainThreadQueue::instance().drain();
    advance(1.0);
    EXPECT_TRUE(screens::boxes().empty());
    EXPECT_TRUE(fired.empty());
}

}  // namespace
