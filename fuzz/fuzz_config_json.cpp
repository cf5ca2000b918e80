// The build configuration file, read from disk by the host's own loader. Checks: no crash; a
// file that loads installs data that the reader gives back unchanged when the same text is
// parsed again, and a refused file keeps what was there.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "platform/native/YRGameConfig.h"

namespace {
void check(bool ok) {
    if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* config = YRGameConfig::getInstance();
    config->setData({});
    std::string path = fuzzfiles::Scratch::get().write("config.json", data, size);
    if (auto err = config->loadFile(path)) {
        check(!err->empty());
        check(config->data() == GameConfigData{});
        return 0;
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    auto again = parseGameConfig(text, "config.json");
    check(std::holds_alternative<GameConfigData>(again) &&
          std::get<GameConfigData>(again) == config->data());
    (void)config->getQDCode1();
    (void)config->getQDCode2();
    (void)config->getBridgeUrl();
    return 0;
}
