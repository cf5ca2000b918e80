/*
 * Reads a JSON particle description and runs the effect as a node. The description becomes a
 * ParticleConfig, which together with a texture makes the system; onEnter starts a timer whose
 * update ages, removes and emits particles, and draw turns each one into a textured square. Free
 * particles are stored in world space from birth, relative ones in node space, and emitOne and
 * draw must agree on that.
 */
#include "platform/engine/ParticleSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextureCache.h"
#include "platform/render/Renderer.h"

namespace yr {
namespace {

using nlohmann::json;

// A white 16x16 dot built once and shared by systems without a picture. Alpha falls linearly from
// the centre: pixel (7, 7) is about 0.088 radii out and gets 232, while the corners lie beyond the
// radius and are clamped to 0.
Texture2D::Ptr defaultDot() {
    static Texture2D::Ptr dot = [] {
        const int n = 16;
        std::vector<uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f), dy = (y + 0.5f - n / 2.0f) / (n / 2.0f);
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                uint8_t* p = &px[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = uint8_t(a * 255);
            }
        return Texture2D::createFromPixels(n, n, px.data());
    }();
    return dot;
}

bool readFloat(const json& j, const char* key, float& out, std::string& err) {
    // A missing key is no error and leaves the default in out. The check must come first, since
    // operator[] on a const json needs the key to exist.
    if (!j.contains(key)) return true;
    if (!j[key].is_number()) {
        err = std::string("\"") + key + "\" is not a number";
        return false;
    }
    out = j[key].get<float>();
    return true;
}

bool readVec(const json& j, const char* key, Vec2& out, std::string& err) {
    if (!j.contains(key)) return true;
    const json& v = j[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        err = std::string("\"") + key + "\" is not [x, y]";
        return false;
    }
    out = Vec2(v[0].get<float>(), v[1].get<float>());
    return true;
}

bool readColor(const json& j, const char* key, Color4F& out, std::string& err) {
    if (!j.contains(key)) return true;
    const json& v = j[key];
    if (!v.is_array() || v.size() != 4 ||
        !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); })) {
        err = std::string("\"") + key + "\" is not [r, g, b, a]";
        return false;
    }
    out = Color4F{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    return true;
}

// Clamps before the cast, because varied or faded colours can leave 0..1; adding 0.5 rounds, so
// 0.5 becomes 128.
uint8_t channel(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

ParticleConfigParse parseParticleConfig(std::string_view text) {
    // With exceptions turned off, bad JSON yields a discarded value instead of a throw.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return {std::nullopt, "not a JSON object"};
    ParticleConfig c;
    std::string err;
    float maxP = float(c.maxParticles);
    // The chain stops at the first bad key, so err names that one.
    bool ok = readFloat(j, "maxParticles", maxP, err) &&
              readFloat(j, "emissionRate", c.emissionRate, err) &&
              readFloat(j, "duration", c.duration, err) && readFloat(j, "life", c.life, err) &&
              readFloat(j, "lifeVar", c.lifeVar, err) && readFloat(j, "speed", c.speed, err) &&
              readFloat(j, "speedVar", c.speedVar, err) && readFloat(j, "angle", c.angle, err) &&
              readFloat(j, "angleVar", c.angleVar, err) &&
              readFloat(j, "startSize", c.startSize, err) &&
              readFloat(j, "startSizeVar", c.startSizeVar, err) &&
              readFloat(j, "endSize", c.endSize, err) && readVec(j, "gravity", c.gravity, err) &&
              readVec(j, "positionVar", c.positionVar, err) &&
              readColor(j, "startColor", c.startColor, err) &&
              readColor(j, "startColorVar", c.startColorVar, err) &&
              readColor(j, "endColor", c.endColor, err) &&
              readColor(j, "endColorVar", c.endColorVar, err);
    if (!ok) return {std::nullopt, err};
    // Checked as a float before the cast to int, which drops a fraction: 2.9 becomes 2.
    if (maxP < 1 || maxP > 100000) return {std::nullopt, "\"maxParticles\" out of range"};
    c.maxParticles = int(maxP);
    if (c.emissionRate < 0 || c.life < 0) return {std::nullopt, "negative rate or life"};
    if (j.contains("texture")) {
        if (!j["texture"].is_string()) return {std::nullopt, "\"texture\" is not a text"};
        c.texture = j["texture"].get<std::string>();
    }
    if (j.contains("positionType")) {
        std::string t = j["positionType"].is_string() ? j["positionType"].get<std::string>() : "";
        if (t != "relative" && t != "free")
            return {std::nullopt, "\"positionType\" is not \"relative\" or \"free\""};
        c.relative = t == "relative";
    }
    return {std::move(c), ""};
}

ParticleSystem::Ptr ParticleSystem::create(const std::string& descriptionFile) {
    auto& fu = FileUtils::getInstance();
    std::string full = fu.fullPathForFilename(descriptionFile);
    auto text = full.empty() ? std::nullopt : fu.getStringFromFile(full);
    if (!text) {
        log("[ERROR] ParticleSystem: not found: " + descriptionFile);
        return nullptr;
    }
    ParticleConfigParse p = parseParticleConfig(*text);
    if (!p.config) {
        log("[ERROR] ParticleSystem: bad description " + descriptionFile + ": " + p.error);
        return nullptr;
    }
    if (!p.config->texture.empty()) {
        // The picture is looked for beside the description first: for "fx/a.json" with texture
        // "dot.png" that is "fx/dot.png". If it is not there, the name stays as written and is
        // left to the texture cache.
        auto slash = full.find_last_of('/');
        std::string beside = slash == std::string::npos ? "" : full.substr(0, slash + 1);
        if (!fu.isFileExist(beside + p.config->texture)) beside.clear();
        p.config->texture = beside + p.config->texture;
    }
    return createWithConfig(*p.config);
}

ParticleSystem::Ptr ParticleSystem::createWithConfig(const ParticleConfig& config) {
    Texture2D::Ptr tex = config.texture.empty()
                             ? defaultDot()
                             : TextureCache::getInstance().addImage(config.texture);
    if (!tex) {
        log("[ERROR] ParticleSystem: picture not loaded: " + config.texture);
        return nullptr;
    }
    auto ps = std::make_shared<ParticleSystem>();
    ps->config_ = config;
    ps->texture_ = std::move(tex);
    // update stops emitting at this count, so adding particles does not reallocate.
    ps->particles_.reserve(size_t(config.maxParticles));
    return ps;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // A node that was detached without cleanup still has its timer, only paused; the test prevents
    // a second one, which would run the effect at double speed.
    if (timer_ == kNoTimer) timer_ = schedule([this](float dt) { update(dt); }, 0);
}

void ParticleSystem::cleanup() {
    if (timer_ != kNoTimer) unschedule(timer_);
    // Forgetting the id lets a later onEnter schedule a new timer.
    timer_ = kNoTimer;
    Node::cleanup();
}

void ParticleSystem::emitOne() {
    const ParticleConfig& c = config_;
    Particle p;
    p.pos = Vec2(c.positionVar.x * rnd(), c.positionVar.y * rnd());
    // Free particles take their world place now, so they stay behind when the node moves.
    if (!c.relative) p.pos = convertToWorldSpace(p.pos);
    float angle = (c.angle + c.angleVar * rnd()) * float(std::numbers::pi) / 180.0f;
    float speed = c.speed + c.speedVar * rnd();
    p.vel = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    p.timeLeft = std::max(0.0f, c.life + c.lifeVar * rnd());
    // Keeps the divisions below finite when the life comes out as 0; such a particle goes at the
    // next update.
    float life = std::max(p.timeLeft, 1e-6f);
    p.size = std::max(0.0f, c.startSize + c.startSizeVar * rnd());
    // A negative endSize means the particle keeps its starting size. Otherwise size changes evenly
    // over its life: from 10 to 0 in 2 seconds gives -5 per second.
    float end = c.endSize < 0 ? p.size : c.endSize;
    p.deltaSize = (end - p.size) / life;
    auto vary = [&](const Color4F& base, const Color4F& var) {
        return Color4F{base.r + var.r * rnd(), base.g + var.g * rnd(), base.b + var.b * rnd(),
                       base.a + var.a * rnd()};
    };
    p.color = vary(c.startColor, c.startColorVar);
    // The end colour is varied once at birth and stored only as a rate of change per second.
    Color4F e = vary(c.endColor, c.endColorVar);
    p.deltaColor = Color4F{(e.r - p.color.r) / life, (e.g - p.color.g) / life,
                           (e.b - p.color.b) / life, (e.a - p.color.a) / life};
    particles_.push_back(p);
}

// Moves and removes old particles before emitting, so new ones are not aged in the frame of their
// birth and places freed in this step can be filled at once.
void ParticleSystem::update(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.timeLeft -= dt;
        // Velocity changes before position, so gravity already acts on this step's movement.
        p.vel = p.vel + config_.gravity * dt;
        p.pos = p.pos + p.vel * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.color.r += p.deltaColor.r * dt, p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt, p.color.a += p.deltaColor.a * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.timeLeft <= 0; });
    if (active_) {
        elapsed_ += dt;
        // A rate of 0 means one that roughly keeps the system full: 200 particles with a life of 2
        // seconds give 100 per second. The lower limit avoids dividing by 0.
        float rate = config_.emissionRate > 0
                         ? config_.emissionRate
                         : float(config_.maxParticles) / std::max(config_.life, 1e-3f);
        // Carries the fraction over between frames: at 50 per second and a step of 0.05, 2.5 are
        // due, two are emitted and 0.5 stays for the next frame.
        emitCarry_ += rate * dt;
        while (emitCarry_ >= 1 && int(particles_.size()) < config_.maxParticles) {
            emitOne();
            emitCarry_ -= 1;
        }
        // While full, the debt is dropped; otherwise it would pile up and burst out as soon as
        // particles die.
        if (int(particles_.size()) >= config_.maxParticles) emitCarry_ = 0;
        // A negative duration never ends; 0 stops after the first step that emits.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) active_ = false;
    }
    markDirty();
    // Waits for the last particle to fade after emission has ended. Removal also cleans up, which
    // unschedules the timer from onEnter.
    if (!active_ && particles_.empty() && autoRemove_) removeFromParent();
}

void ParticleSystem::stopSystem() {
    // Only emission stops; living particles finish their course.
    active_ = false;
    emitCarry_ = 0;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    active_ = true;
    elapsed_ = 0;
    emitCarry_ = 0;
    markDirty();
}

void ParticleSystem::draw(Renderer& r, const DrawState& state) {
    if (particles_.empty()) return;
    TextureDraw d;
    d.texture = texture_.get();
    d.source = Rect(Vec2(), texture_->getContentSize());
    // Free particles already hold world positions, so the node's transform must not be applied to
    // them again. The inherited opacity is still used below, on alpha only.
    d.transform = config_.relative ? state.transform : AffineTransform::identity();
    for (const auto& p : particles_) {
        float h = p.size / 2;
        // The position is the centre of the square: size 10 at (50, 50) covers 45 to 55 on both
        // axes.
        d.local = Rect(p.pos.x - h, p.pos.y - h, p.size, p.size);
        d.color = Color4B{channel(p.color.r), channel(p.color.g), channel(p.color.b),
                          channel(p.color.a * state.opacity)};
        r.drawTexture(d);
    }
}

}  // namespace yr
