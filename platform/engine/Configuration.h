#pragma once

namespace yr {

// What the device's graphics support, as the update logic asks it.
class Configuration {
public:
    static Configuration& getInstance();
    // Our packages carry PNG data; compressed PVRTC textures are never used.
    bool supportsPVRTC() const { return false; }
    int getMaxTextureSize() const { return 8192; }
};

}  // namespace yr
