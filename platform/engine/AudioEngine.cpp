#include "platform/engine/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"

namespace yr {
namespace {

int mixVolume(float v) {
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

float clampVolume(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// Reads a sound file through the file utilities (disk or mounted package).
bool readSound(const std::string& path, std::string& bytes) {
    auto data = FileUtils::getInstance().getStringFromFile(path);
    if (!data) {
        log("AudioEngine: no sound file " + path);
        return false;
    }
    bytes = std::move(*data);
    return true;
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine a;
    return a;
}

AudioEngine::~AudioEngine() {
    shutdown();
}

bool AudioEngine::open() {
    if (opened_) return true;
    if (triedOpen_) return false;
    triedOpen_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(std::string("AudioEngine: no audio (") + SDL_GetError() + "), sound is off");
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        log(std::string("AudioEngine: no audio device (") + Mix_GetError() + "), sound is off");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);  // what is missing shows up as a load failure
    opened_ = true;
    Mix_VolumeMusic(mixVolume(musicVolume_));
    Mix_Volume(-1, mixVolume(effectsVolume_));
    return true;
}

bool AudioEngine::isAvailable() {
    return open();
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!open()) return;
    stopBackgroundMusic();
    if (!readSound(path, musicData_)) return;
    SDL_RWops* rw = SDL_RWFromConstMem(musicData_.data(), static_cast<int>(musicData_.size()));
    music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music_) {
        log("AudioEngine: cannot decode music " + path + ": " + Mix_GetError());
        musicData_.clear();
        return;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0)
        log("AudioEngine: cannot play music " + path + ": " + Mix_GetError());
}

void AudioEngine::stopBackgroundMusic() {
    musicPaused_ = false;
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicData_.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    if (!music_) return;
    Mix_PauseMusic();
    musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    if (!music_) return;
    Mix_ResumeMusic();
    musicPaused_ = false;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return opened_ && music_ && !musicPaused_ && Mix_PlayingMusic() != 0;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (opened_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

Mix_Chunk* AudioEngine::loadEffect(const std::string& path) {
    if (auto it = effects_.find(path); it != effects_.end()) return it->second;
    std::string bytes;
    if (!readSound(path, bytes)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Decoded at once, so the bytes may go; the stream is closed here (a failed load would
    // leave it open otherwise).
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!chunk) {
        log("AudioEngine: cannot decode effect " + path + ": " + Mix_GetError());
        return nullptr;
    }
    effects_[path] = chunk;
    return chunk;
}

int AudioEngine::playEffect(const std::string& path, bool loop) {
    if (!open()) return -1;
    Mix_Chunk* chunk = loadEffect(path);
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        log("AudioEngine: no free channel for " + path);
        return -1;
    }
    Mix_Volume(channel, mixVolume(effectsVolume_));
    return channel;
}

void AudioEngine::stopEffect(int id) {
    if (opened_ && id >= 0) Mix_HaltChannel(id);
}

void AudioEngine::stopAllEffects() {
    if (opened_) Mix_HaltChannel(-1);
}

void AudioEngine::preloadEffect(const std::string& path) {
    if (open()) loadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    auto it = effects_.find(path);
    if (it == effects_.end()) return;
    // A chunk must not be freed while a channel plays it.
    for (int ch = 0, n = Mix_AllocateChannels(-1); ch < n; ++ch)
        if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second);
    effects_.erase(it);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (opened_) Mix_Volume(-1, mixVolume(effectsVolume_));
}

void AudioEngine::shutdown() {
    if (opened_) {
        stopBackgroundMusic();
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : effects_) Mix_FreeChunk(chunk);
        effects_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    opened_ = false;
    triedOpen_ = false;
}

}  // namespace yr
