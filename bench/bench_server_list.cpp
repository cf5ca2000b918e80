// The full server list with many servers: opening it (build and first entry) and paging through
// its areas by touches on the strip, one page change and one frame tick per iteration, against
// a list of 100 servers in the same run. The view's work only: drawing is bench_render's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/engine/Clock.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TouchDispatcher.h"
#include "src/LoginWorld.h"
#include "src/gameevent/EventSystem.h"
#include "src/object/manager/ServerMgr.h"
#include "src/ui/UIManager.h"
#include "src/ui/login/SelectServer/AllServerView.h"

namespace {

std::string serverList(int n) {
    std::string j = R"({"serversList":[)";
    for (int i = 1; i <= n; ++i)
        j += (i > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"name":"S)" +
             std::to_string(i) + R"(","ip":"127.0.0.1","port":7000,"state":)" +
             std::to_string(i % 4) + R"(,"orders":)" + std::to_string(i) +
             (i % 7 == 0 ? R"(,"isRecommend":1)" : "") + "}";
    return j + "]}";
}

// The UI manager on a running scene with the manual clock and a login world holding a server
// manager with n servers (its store in memory).
struct Screen {
    yr::ManualClock clock;
    std::vector<LoginWorld::Creation> saved = LoginWorld::creationList();
    std::string recent = "serverid=3&serverid=2&";
    UIManager* ui = nullptr;
    explicit Screen(int n) {
        yr::FileUtils::getInstance().addSearchPath(std::string(LOGIN_BINARY_DIR) + "/assets");
        auto& d = yr::Director::getInstance();
        d.setClock(&clock);
        d.setWinSize({960, 640});
        GlobalEventSystem = std::make_unique<EventSystem>();
        ui = UIManager::New();
        auto scene = yr::Scene::create();
        for (const auto& root :
             {ui->getGameRootNode(), ui->getUIRootNode(), ui->getDialogRootNode()})
            scene->addChild(root);
        d.runWithScene(scene);
        LoginWorld::creationList() = {
            {"ServerMgr", LoginWorld::Slot::ServerMgr, [this] {
                 ServerMgr::Services s{[this](const std::string&) { return recent; },
                                       [](const std::string&, const std::string&) {},
                                       [] {},
                                       [] { return false; },
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr};
                 return std::shared_ptr<void>(std::make_shared<ServerMgr>(s));
             }}};
        LoginWorld::New();
        LoginWorld::Instance->getServerMgr()->parseData(serverList(n));
        ui->registerUI("AllServerView", [] { return AllServerView::create(); });
    }
    ~Screen() {
        UIManager::destroy();
        LoginWorld::destroy();
        LoginWorld::creationList() = saved;
        auto& d = yr::Director::getInstance();
        d.reset();
        d.setClock(nullptr);
        GlobalEventSystem.reset();
    }
    AllServerView* view() {
        return dynamic_cast<AllServerView*>(ui->getViewByName("AllServerView").get());
    }
    void frame() { yr::Director::getInstance().tick(16'667); }
};

yr::Vec2 centre(const yr::Node* n) {
    yr::Size s = n->getContentSize();
    return n->convertToWorldSpace(yr::Vec2(s.width / 2, s.height / 2));
}

void BM_OpenFullList(benchmark::State& state) {
    Screen screen(int(state.range(0)));
    for (auto _ : state) {
        screen.ui->releaseUI("AllServerView");
        screen.ui->showUI("AllServerView");
        screen.frame();
    }
}
BENCHMARK(BM_OpenFullList)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Every iteration changes the page by a tap: odd ones back to the recommended page, even ones
// drag the strip on by a tab (back to its start at the end) and tap the tab at its second slot,
// so the pages walk from the newest area towards the oldest.
void BM_PageThroughFullList(benchmark::State& state) {
    Screen screen(int(state.range(0)));
    screen.ui->showUI("AllServerView");
    auto* v = screen.view();
    auto& touches = yr::Director::getInstance().touchDispatcher();
    int step = 0, changes = 0;
    for (auto _ : state) {
        int before = v->getCurPage();
        if (step % 2 == 1) {
            touches.tap(centre(v->recommendBtn.get()));
        } else {
            auto* strip = v->serverAreaScrollView.get();
            if (strip->getContentOffset().x <= strip->minContainerOffset().x + 1)
                strip->setContentOffset({0, 0});
            yr::Vec2 p = centre(strip);
            touches.touchBegan(0, p);
            for (int i = 1; i <= 4; ++i)
                touches.touchMoved(0, yr::Vec2(p.x - 52.f * float(i), p.y));
            screen.clock.advanceMicros(200000);  // a pause before the release: no fling
            touches.touchEnded(0, yr::Vec2(p.x - 206, p.y));
            float x = -v->containerNode->getPositionX() + 206 * 1.5f;
            int area = v->getAreaCount() - int(x / 206);
            if (auto tab = v->containerNode->getChildByTag(area)) touches.tap(centre(tab.get()));
        }
        changes += v->getCurPage() != before;
        screen.frame();
        ++step;
    }
    state.counters["page_changes_per_iteration"] = double(changes) / double(std::max(1, step));
}
BENCHMARK(BM_PageThroughFullList)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
