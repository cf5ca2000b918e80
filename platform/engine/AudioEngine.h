#pragma once
#include <map>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

namespace yr {

// Background music and sound effects. The device opens on first use; without an audio device
// (headless runs) every call is silent and harmless, and the volumes are still remembered.
// A file that cannot be found or decoded gives one log line, never a failure of the caller.
// Files are found through FileUtils, so mounted packages serve them too. Volumes run from 0 to 1
// (callers on a 0..100 scale divide by 100). Main thread only.
class AudioEngine {
  public:
    static AudioEngine& getInstance();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Opens the device when it is not open yet; false when there is none.
    bool isAvailable();

    // Stops what plays and starts the file; without `loop` it plays once.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // Returns the effect's id (for stopEffect), -1 when nothing plays.
    int playEffect(const std::string& path, bool loop = false);
    void stopEffect(int id);
    void stopAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // Closes the device and frees every sound (the host at exit; tests).
    void shutdown();

  private:
    AudioEngine() = default;
    bool open();
    Mix_Chunk* loadEffect(const std::string& path);

    bool opened_ = false;
    bool triedOpen_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    _Mix_Music* music_ = nullptr;
    std::string musicData_;  // the music decoder reads from this while it plays
    bool musicPaused_ = false;
    std::map<std::string, Mix_Chunk*> effects_;
};

}  // namespace yr
