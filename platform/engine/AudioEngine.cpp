/*
 * Plays one music track and any number of cached effects through SDL_mixer, which is bound at run
 * time into a table of function pointers. Playing or preloading a sound goes through open(), which
 * loads the library, starts SDL audio and opens the device. The other calls check opened_, music_
 * or the effect cache first, because the table holds null pointers until loading succeeds. Volumes
 * are stored as 0 to 1 and converted when handed to the mixer.
 */
#include "platform/engine/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/SharedLibrary.h"

namespace yr {
namespace {

// The mixer and its codecs are loaded on the first sound, not at start-up: most runs of the
// login never play one, and the codecs alone are dozens of libraries.
struct Mixer {
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_GetChunk) GetChunk = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
};

Mixer g_mixer;

Mixer& mix() {
    return g_mixer;
}

// Loads the mixer once; false (logged once) when it is missing.
bool loadMixer() {
    // Never closed: the engine's own exit still calls into it.
    static auto* lib = new SharedLibrary;
    // The initialiser runs once per process, so a failed load is remembered and not tried again,
    // even after shutdown().
    static bool loaded = [] {
        // Binding fills a local table, which is copied to g_mixer only when every symbol was
        // found; a partial bind leaves the shared table untouched.
        Mixer m;
        if (!lib->open("libSDL2_mixer-2.0.so.0") ||
            !lib->bind(m.AllocateChannels, "Mix_AllocateChannels", m.CloseAudio, "Mix_CloseAudio",
                       m.FreeChunk, "Mix_FreeChunk", m.FreeMusic, "Mix_FreeMusic", m.GetChunk,
                       "Mix_GetChunk", m.HaltChannel, "Mix_HaltChannel", m.HaltMusic,
                       "Mix_HaltMusic", m.Init, "Mix_Init", m.LoadMUS_RW, "Mix_LoadMUS_RW",
                       m.LoadWAV_RW, "Mix_LoadWAV_RW", m.OpenAudio, "Mix_OpenAudio", m.PauseMusic,
                       "Mix_PauseMusic", m.PlayChannel, "Mix_PlayChannel", m.PlayMusic,
                       "Mix_PlayMusic", m.PlayingMusic, "Mix_PlayingMusic", m.Quit, "Mix_Quit",
                       m.ResumeMusic, "Mix_ResumeMusic", m.Volume, "Mix_Volume", m.VolumeMusic,
                       "Mix_VolumeMusic")) {
            log("AudioEngine: no sound mixer (" + lib->error() + "), sound is off");
            return false;
        }
        g_mixer = m;
        return true;
    }();
    return loaded;
}

// Maps 0..1 to the mixer's 0..128 with rounding: 0.5 gives 64, and 0.3 gives 38.4, so 38. The
// input must already be clamped.
int mixVolume(float v) {
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

// NaN needs its own test because std::clamp would pass it through, and rounding it to an integer
// has no defined result.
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
    // One failed attempt silences later calls without more log lines, until shutdown() resets the
    // flag.
    if (triedOpen_) return false;
    triedOpen_ = true;
    if (!loadMixer()) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(std::string("AudioEngine: no audio (") + SDL_GetError() + "), sound is off");
        return false;
    }
    if (mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        log(std::string("AudioEngine: no audio device (") + SDL_GetError() + "), sound is off");
        // Balances the SDL_InitSubSystem above, since SDL counts the references to each subsystem.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mix().Init(MIX_INIT_MP3 | MIX_INIT_OGG);  // what is missing shows up as a load failure
    opened_ = true;
    // Volumes set before the device opened take effect here. Channel -1 addresses all effect
    // channels.
    mix().VolumeMusic(mixVolume(musicVolume_));
    mix().Volume(-1, mixVolume(effectsVolume_));
    return true;
}

bool AudioEngine::isAvailable() {
    return open();
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    // The file first: a missing one never opens the device.
    std::string bytes;
    if (!readSound(path, bytes) || !open()) return;
    // The old track must be stopped before musicData_ is replaced, because its decoder still reads
    // from those bytes.
    stopBackgroundMusic();
    musicData_ = std::move(bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(musicData_.data(), static_cast<int>(musicData_.size()));
    // The 1 hands the stream to the mixer, which closes it. An empty file gives no stream at all
    // and ends in the decode error below.
    music_ = rw ? mix().LoadMUS_RW(rw, 1) : nullptr;
    if (!music_) {
        log("AudioEngine: cannot decode music " + path + ": " + SDL_GetError());
        musicData_.clear();
        return;
    }
    if (mix().PlayMusic(music_, loop ? -1 : 0) != 0)
        log("AudioEngine: cannot play music " + path + ": " + SDL_GetError());
}

// Order matters: halt, free the music, then drop the bytes it reads from. A non-null music_
// implies an open device, so the early return also keeps calls away from an unbound mixer.
void AudioEngine::stopBackgroundMusic() {
    musicPaused_ = false;
    if (!music_) return;
    mix().HaltMusic();
    mix().FreeMusic(music_);
    music_ = nullptr;
    musicData_.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    if (!music_) return;
    mix().PauseMusic();
    musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    if (!music_) return;
    mix().ResumeMusic();
    musicPaused_ = false;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    // The mixer still counts paused music as playing, hence the separate flag.
    return opened_ && music_ && !musicPaused_ && mix().PlayingMusic() != 0;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (opened_) mix().VolumeMusic(mixVolume(musicVolume_));
}

// Returns the decoded chunk cached under its path, loading it on first use. The device must be
// open, as decoding converts to its format. Failures are not cached, so a later call reads the
// file again. The cache owns the chunk; callers must not free it.
Mix_Chunk* AudioEngine::loadEffect(const std::string& path) {
    if (auto it = effects_.find(path); it != effects_.end()) return it->second;
    std::string bytes;
    if (!readSound(path, bytes)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Decoded at once, so the bytes may go; the stream is closed here (a failed load would
    // leave it open otherwise).
    Mix_Chunk* chunk = rw ? mix().LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!chunk) {
        log("AudioEngine: cannot decode effect " + path + ": " + SDL_GetError());
        return nullptr;
    }
    effects_[path] = chunk;
    return chunk;
}

int AudioEngine::playEffect(const std::string& path, bool loop) {
    if (!open()) return -1;
    Mix_Chunk* chunk = loadEffect(path);
    if (!chunk) return -1;
    // The first -1 asks for any free channel, the last one repeats without end. The channel number
    // becomes the effect's id, so it identifies this sound only while it holds the channel.
    int channel = mix().PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        log("AudioEngine: no free channel for " + path);
        return -1;
    }
    mix().Volume(channel, mixVolume(effectsVolume_));
    return channel;
}

void AudioEngine::stopEffect(int id) {
    // The id check matters because playEffect() returns -1 on failure, and the mixer would take -1
    // as every channel.
    if (opened_ && id >= 0) mix().HaltChannel(id);
}

void AudioEngine::stopAllEffects() {
    if (opened_) mix().HaltChannel(-1);
}

void AudioEngine::preloadEffect(const std::string& path) {
    if (open()) loadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    auto it = effects_.find(path);
    if (it == effects_.end()) return;
    // A chunk must not be freed while a channel plays it.
    for (int ch = 0, n = mix().AllocateChannels(-1); ch < n; ++ch)
        if (mix().GetChunk(ch) == it->second) mix().HaltChannel(ch);
    mix().FreeChunk(it->second);
    effects_.erase(it);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (opened_) mix().Volume(-1, mixVolume(effectsVolume_));
}

// Sounds are halted before their chunks are freed, and all of them are freed before the device
// closes. A second call only resets the flags. The volumes survive, and the next open() tries the
// device again.
void AudioEngine::shutdown() {
    if (opened_) {
        stopBackgroundMusic();
        mix().HaltChannel(-1);
        for (auto& [path, chunk] : effects_) mix().FreeChunk(chunk);
        effects_.clear();
        mix().CloseAudio();
        mix().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    opened_ = false;
    triedOpen_ = false;
}

}  // namespace yr
