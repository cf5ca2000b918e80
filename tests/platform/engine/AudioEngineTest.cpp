/*
 * Checks the sound engine and the shared-library loader with real files and SDL's own audio
 * drivers. The fixture writes a playable WAV and an undecodable file into a temporary resource
 * root, and shuts the engine singleton down before and after each of its tests. A test sets
 * SDL_AUDIODRIVER first and only then makes the call that opens the device, so the order of those
 * two steps decides which driver is used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/AudioEngine.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/SharedLibrary.h"

namespace yr {
namespace {

namespace fs = std::filesystem;

// Low byte first, as WAV fields are little-endian: 0x5622 goes out as 22 56.
void put16(std::string& s, uint16_t v) {
    s.append({char(v & 0xff), char(v >> 8)});
}
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}

// A second of a quiet 440 Hz tone as 16-bit mono PCM WAV.
std::string toneWav() {
    const uint32_t rate = 22050, samples = rate;
    std::string s = "RIFF";
    // The RIFF size counts the bytes after itself: 36 of header plus 44100 of samples is 44136.
    put32(s, 36 + samples * 2);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, 1);
    put32(s, rate);
    // Bytes per second: 22050 mono samples of 2 bytes make 44100. This has to agree with the block
    // size of 2 and the 16 bits per sample written next.
    put32(s, rate * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, samples * 2);
    // 0.1254 is the phase step in radians, 2 * pi * 440 / 22050. Negative samples go through
    // int16_t first, because converting a negative double straight to an unsigned type is
    // undefined.
    for (uint32_t i = 0; i < samples; ++i)
        put16(s, static_cast<uint16_t>(static_cast<int16_t>(800 * std::sin(i * 0.1254))));
    return s;
}

class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the template must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/audio-XXXXXX";
        dir = std::string(mkdtemp(tmpl)) + "/";
        fs::create_directories(dir + "music");
        std::ofstream(dir + "music/login.wav", std::ios::binary) << toneWav();
        std::ofstream(dir + "music/broken.mp3", std::ios::binary) << "not a sound";
        FileUtils::getInstance().reset();
        FileUtils::getInstance().setResourceRoot(dir);
        // Closes whatever an earlier test left open, so the engine opens again under the driver
        // this test names.
        audio().shutdown();
    }
    void TearDown() override {
        audio().shutdown();
        // The environment belongs to the whole process, so a driver left set here would carry over
        // into later tests.
        unsetenv("SDL_AUDIODRIVER");
        FileUtils::getInstance().reset();
        fs::remove_all(dir);
    }
    AudioEngine& audio() { return AudioEngine::getInstance(); }
    std::string dir;
};

// Linux lists the files mapped into the process in /proc/self/maps. A substring match is enough,
// so the version suffix of the library name does not matter.
bool mapped(const std::string& soname) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(soname) != std::string::npos) return true;
    return false;
}

// The mixer is loaded by the first sound, not by start-up; a missing file loads nothing.
TEST_F(AudioEngineTest, MixerIsLoadedOnlyWhenASoundFirstPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(mapped("libSDL2_mixer")) << "linked at start-up";
    audio().playBackgroundMusic("music/none.mp3");
    EXPECT_FALSE(mapped("libSDL2_mixer"));
    audio().playBackgroundMusic("music/login.wav");
    EXPECT_TRUE(mapped("libSDL2_mixer"));
}

TEST(SharedLibraryTest, MissingLibraryOrSymbolIsAnErrorNamingIt) {
    SharedLibrary none;
    EXPECT_FALSE(none.open("libno-such-library.so.7"));
    EXPECT_FALSE(none.error().empty());
    SharedLibrary m;
    ASSERT_TRUE(m.open("libm.so.6"));
    double (*cosine)(double) = nullptr;
    void (*absent)() = nullptr;
    EXPECT_TRUE(m.bind(cosine, "cos"));
    EXPECT_EQ(cosine(0.0), 1.0);
    // One call can bind several pointers. "cos" resolves and the second name does not, so the call
    // as a whole fails and the error names the symbol that was missing.
    EXPECT_FALSE(m.bind(cosine, "cos", absent, "no_such_symbol_here"));
    EXPECT_EQ(m.error(), "missing symbol no_such_symbol_here");
    EXPECT_EQ(absent, nullptr);
}

TEST_F(AudioEngineTest, MusicAndEffectsOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Asking for availability comes after setenv, since the answer depends on the driver.
    if (!audio().isAvailable()) GTEST_SKIP() << "this SDL build has no dummy audio driver";
    audio().playBackgroundMusic("music/login.wav");
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    // Paused music counts as not playing, just like stopped music.
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic("music/login.wav", true);  // replaces the first
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    int id = audio().playEffect("music/login.wav");
    EXPECT_GE(id, 0);
    // The remaining calls have no result to check. They show that stopping, unloading and then
    // stopping everything again runs through without a crash.
    audio().stopEffect(id);
    audio().unloadEffect("music/login.wav");
    audio().stopAllEffects();
}

TEST_F(AudioEngineTest, MissingOrUndecodableFilesOnlyLog) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!audio().isAvailable()) GTEST_SKIP() << "this SDL build has no dummy audio driver";
    LogCapture logs;
    audio().playBackgroundMusic("music/none.mp3");
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(logs.contains("AudioEngine: no sound file music/none.mp3"));
    // This file exists, so it passes the lookup and fails at decoding, which gives a different log
    // line from the missing file above.
    audio().playBackgroundMusic("music/broken.mp3");
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(logs.contains("cannot decode music music/broken.mp3"));
    EXPECT_EQ(audio().playEffect("sfx/none.wav"), -1);
    EXPECT_EQ(audio().playEffect("music/broken.mp3"), -1);
}

TEST_F(AudioEngineTest, WithoutADeviceEverythingIsSilentAndVolumesAreKept) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Capturing starts before isAvailable, the first call here that can log that sound is off.
    LogCapture logs;
    EXPECT_FALSE(audio().isAvailable());
    EXPECT_TRUE(logs.contains("sound is off"));
    audio().playBackgroundMusic("music/login.wav");
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().playEffect("music/login.wav"), -1);
    // No effect was started in this test, so 3 is an id that was never handed out.
    audio().stopEffect(3);
    audio().stopAllEffects();
    audio().unloadEffect("music/login.wav");
    audio().stopBackgroundMusic();

    struct Case {
        float in, kept;
    };
    // Volumes are limited to 0..1 even with no device: -1 becomes 0 and 7 becomes 1. NAN compares
    // false with everything, so it needs its own case and ends as 0. The final 0.8 shows that a
    // normal value is still accepted afterwards.
    for (Case c : {Case{0.5f, 0.5f}, Case{-1, 0}, Case{7, 1}, Case{NAN, 0}, Case{0.8f, 0.8f}}) {
        audio().setBackgroundMusicVolume(c.in);
        audio().setEffectsVolume(c.in);
        EXPECT_EQ(audio().getBackgroundMusicVolume(), c.kept);
        EXPECT_EQ(audio().getEffectsVolume(), c.kept);
    }
}

}  // namespace
}  // namespace yr
