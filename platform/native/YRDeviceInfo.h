#pragma once
#include <string>

// Device information. The device id is a random id made once and kept under the data folder
// ("device-id"), never a hardware serial.
class YRDeviceInfo {
public:
    static std::string getUUid();
    static std::string getCarrier();     // "" on the desktop
    static std::string getModel();       // e.g. "Linux x86_64"
    static std::string getManuFactuer(); // the machine vendor when the system tells it
    static std::string getSystemVer();   // kernel release
    static double getDensity();          // 1.0 on the desktop
    static int getDensityDpi();          // 160 on the desktop
    // Tests: forget the id read so far (the file stays).
    static void forgetCachedId();
};
