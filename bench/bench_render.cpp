// Drawing cost on the offscreen (software) backend: a frame of 2,000 sprites and 200 labels,
// against the 16.7 ms a 60 fps frame may take; and what one label costs when its text must be
// rasterised, which the text cache avoids on every frame after the first.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextLayout.h"
#include "platform/render/OffscreenRenderer.h"

namespace {

yr::Texture2D::Ptr icon(int n, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* p = &px[(size_t(y) * n + x) * 4];
            bool edge = x == 0 || y == 0 || x == n - 1 || y == n - 1;
            p[0] = edge ? 255 : r, p[1] = edge ? 255 : g, p[2] = edge ? 255 : b;
            p[3] = (x + y) % 7 == 0 ? 128 : 255;  // some translucency to blend
        }
    return yr::Texture2D::createFromPixels(n, n, px.data());
}

const char* kTexts[] = {"登录游戏", "选择服务器", "战士 Lv.32", "公告", "进入游戏",
                        "资源版本：0.1.0.0", "火爆", "维护中", "创建角色", "随机名字"};

void BM_Frame2000Sprites200Labels(benchmark::State& state) {
    auto r = yr::OffscreenRenderer::create(960, 640);
    auto scene = yr::Node::create();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> X(0, 960), Y(0, 640);
    std::vector<yr::Texture2D::Ptr> textures = {icon(32, 200, 60, 40), icon(32, 40, 160, 220),
                                                icon(24, 90, 200, 90), icon(40, 220, 200, 60)};
    std::vector<yr::Sprite::Ptr> sprites;
    for (int i = 0; i < 2000; ++i) {
        auto s = yr::Sprite::createWithTexture(textures[i % textures.size()]);
        s->setPosition(X(rng), Y(rng));
        if (i % 5 == 0) s->setOpacity(200);
        if (i % 7 == 0) s->setColor(yr::Color3B{255, 200, 200});
        scene->addChild(s);
        sprites.push_back(s);
    }
    for (int i = 0; i < 200; ++i) {
        auto l = yr::Label::createWithTTF(kTexts[i % 10] + std::to_string(i), "Arial", 18);
        l->setPosition(X(rng), Y(rng));
        l->setColor(yr::Color3B{255, 216, 0});
        scene->addChild(l);
    }
    uint64_t rasterBefore = yr::textRasterizations();
    int frame = 0;
    for (auto _ : state) {
        // Something moves every frame, as in a live screen.
        for (int i = 0; i < 2000; i += 10) sprites[i]->setPositionX(float((frame * 3 + i) % 960));
        r->beginFrame();
        scene->visit(*r, yr::DrawState{});
        r->endFrame();
        ++frame;
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws_per_frame"] = r->drawCalls();
    // Rasterisations after the first frame (the cache: 200 on the first frame, then none).
    state.counters["rasterised_per_frame_after_first"] =
        double(yr::textRasterizations() - rasterBefore - 200) / double(std::max<int>(1, frame - 1));
}
BENCHMARK(BM_Frame2000Sprites200Labels)->Unit(benchmark::kMillisecond)->UseRealTime();

// Without the cache every label would pay this on every frame.
void BM_RasteriseOneLabel(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        yr::TextSpan span{kTexts[i++ % 10], "Arial", 18};
        auto layout = yr::layoutText({span}, {});
        benchmark::DoNotOptimize(yr::rasterizeText(layout, {span}));
    }
}
BENCHMARK(BM_RasteriseOneLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
