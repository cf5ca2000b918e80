// needs: src/object/guaji/LoginGuajiFiles.cpp
// The test robot's myAuto.txt (and its output.txt), read from the data folder as the robot reads
// them at start, then updated after a run as the robot updates them. Input: the two files'
// texts cut at the first NUL byte. Checks: no crash; the slot read is 1 to 48; a rewritten
// myAuto.txt reads back with the same switch and recharge id and the next slot.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzWorld.h"
#include "src/object/guaji/LoginGuajiFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace Files = LoginGuajiFiles;
    using fuzzworld::check;
    auto& scratch = fuzzfiles::Scratch::get();
    auto texts = fuzzworld::parts(data, size, 2);
    texts.resize(2);
    std::string settingsPath = scratch.write(Files::kSettingsFile, texts[0]);
    std::string outputPath = scratch.write(Files::kOutputFile, texts[1]);
    Files::SettingsRead read = Files::readSettings(Files::readFile(settingsPath));
    const Files::Settings& s = read.settings;
    check(s.index >= 1 && s.index <= Files::kSlots);
    Files::Run run;
    run.slot = s.index;
    run.sdkInfo = R"({"sdkUserName":"tester","deviceId":"dev-1","ipAddr":"127.0.0.1","token":"x"})";
    run.roleName = "勇者";
    run.serverName = "本地一服";
    run.serverId = 1;
    Files::Update u =
        Files::update(Files::readFile(settingsPath), Files::readFile(outputPath), run);
    if (u.settings) {
        check(Files::replaceFile(settingsPath, *u.settings));
        Files::SettingsRead again = Files::readSettings(Files::readFile(settingsPath));
        check(again.settings.on == s.on && again.settings.index == s.index % Files::kSlots + 1);
        check(again.settings.rechargeId == s.rechargeId);
    }
    if (u.output) check(Files::replaceFile(outputPath, *u.output));
    return 0;
}
