// Per-frame cost of running actions and of asking touch handlers, on scenes of the size the
// render benchmarks use (2,000 nodes).
#include <benchmark/benchmark.h>

#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ActionManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TouchDispatcher.h"

namespace {

using namespace yr;

struct World {
    ManualClock clock;
    std::shared_ptr<Scene> scene = Scene::create();
    World() {
        Director::getInstance().setClock(&clock);
        Director::getInstance().runWithScene(scene);
    }
    ~World() {
        Director::getInstance().reset();
        Director::getInstance().setClock(nullptr);
    }
};

// One frame with n nodes each moving back and forth for ever.
void BM_ActionFrame(benchmark::State& state) {
    World w;
    for (int i = 0; i < state.range(0); ++i) {
        auto n = Node::create();
        w.scene->addChild(n);
        n->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0}))));
    }
    for (auto _ : state) Director::getInstance().advance(1.0 / 60, 1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ActionFrame)->Arg(200)->Arg(2000);

// Starting and finishing short sequences (tips, button feedback): n per frame.
void BM_ShortSequences(benchmark::State& state) {
    World w;
    auto n = Node::create();
    w.scene->addChild(n);
    int calls = 0;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i)
            n->runAction(Sequence::create(DelayTime::create(0.01f),
                                          CallFunc::create([&calls] { ++calls; })));
        Director::getInstance().advance(1.0 / 60, 1.0 / 60);
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShortSequences)->Arg(100);

// A tap on a scene of 2,000 nodes of which `range` are layers with handlers.
void BM_TouchTap(benchmark::State& state) {
    World w;
    std::vector<std::shared_ptr<Layer>> layers;
    for (int i = 0; i < 2000; ++i) {
        if (i < state.range(0)) {
            auto l = Layer::create();
            l->registerScriptTouchHandler([](const std::string&, float x, float) { return x < 0; },
                                          false, i % 7, true);
            w.scene->addChild(l, i % 5);
            layers.push_back(l);
        } else {
            w.scene->addChild(Node::create(), i % 5);
        }
    }
    auto& td = Director::getInstance().touchDispatcher();
    for (auto _ : state) td.tap({5, 5});
}
BENCHMARK(BM_TouchTap)->Arg(10)->Arg(200);

// Removing a subtree of n nodes with running actions (a view closed with cleanup).
void BM_CleanupSubtree(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        state.PauseTiming();
        auto root = Node::create();
        w.scene->addChild(root);
        for (int i = 0; i < state.range(0); ++i) {
            auto n = Node::create();
            root->addChild(n);
            n->runAction(RepeatForever::create(MoveBy::create(1, {1, 0})));
        }
        state.ResumeTiming();
        root->removeFromParent();
        Director::getInstance().drainReleasePool();
    }
}
BENCHMARK(BM_CleanupSubtree)->Arg(200)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
