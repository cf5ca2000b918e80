#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/Texture2D.h"

namespace yr {

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

// An emitter's settings. A description file is a JSON object with these keys (all optional):
//   "texture": picture file (none: a soft round dot), "maxParticles", "emissionRate" (per
//   second), "duration" (seconds, -1 for ever), "life", "lifeVar", "speed", "speedVar",
//   "angle", "angleVar" (degrees, 90 = up), "gravity" [x, y], "positionVar" [x, y],
//   "startSize", "startSizeVar", "endSize" (-1: the start size), "startColor", "startColorVar",
//   "endColor", "endColorVar" ([r, g, b, a], 0..1), "positionType" ("relative": particles move
//   with the emitter; "free": they stay where they were emitted).
struct ParticleConfig {
    std::string texture;
    int maxParticles = 100;
    float emissionRate = 10;
    float duration = -1;
    float life = 1, lifeVar = 0;
    float speed = 50, speedVar = 0;
    float angle = 90, angleVar = 0;
    Vec2 gravity;
    Vec2 positionVar;
    float startSize = 16, startSizeVar = 0, endSize = -1;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    bool relative = true;
};

struct ParticleConfigParse {
    std::optional<ParticleConfig> config;
    std::string error;
};
ParticleConfigParse parseParticleConfig(std::string_view json);

// A simple particle emitter. While it hangs under the running scene it advances once per frame
// (a per-frame timer owned by the node, so it pauses when detached and stops on cleanup).
class ParticleSystem : public Node {
public:
    using Ptr = std::shared_ptr<ParticleSystem>;

    // Null (and a log line) when the description or its picture does not load.
    static Ptr create(const std::string& descriptionFile);
    static Ptr createWithConfig(const ParticleConfig& config);

    const ParticleConfig& config() const { return config_; }
    void setSeed(uint32_t seed) { rng_.seed(seed); }
    // Advances by dt seconds: ages, moves and emits.
    void update(float dt);
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    void resetSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    // Removes itself from its parent once stopped and empty.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }

    void onEnter() override;
    void cleanup() override;
    void draw(Renderer& r, const DrawState& state) override;

private:
    struct Particle {
        Vec2 pos, vel;
        float size, deltaSize;
        Color4F color, deltaColor;
        float timeLeft;
    };
    void emitOne();
    float rnd() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng_); }

    ParticleConfig config_;
    Texture2D::Ptr texture_;
    std::vector<Particle> particles_;
    std::mt19937 rng_{12345};
    float emitCarry_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    TimerId timer_ = kNoTimer;
};

}  // namespace yr
