/*
 * Reports facts about the machine and keeps a persistent random id. getUUid looks in the memory
 * cache, then in the id file, and makes and stores a new id only if neither gives a valid one. One
 * mutex guards the cache and the file step together, so two threads asking at once get the same
 * id.
 */
#include "platform/native/YRDeviceInfo.h"

#include <sodium.h>
#include <sys/utsname.h>

#include <fstream>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/native/FileWorker.h"
#include "platform/native/YRGameHelper.h"

namespace {

std::mutex idMu;
std::string cachedId;
std::string cachedFolder;

bool validId(const std::string& s) {
    // 16 random bytes written as hex give 32 digits; an empty, cut or foreign file fails here and
    // leads to a new id.
    if (s.size() != 32) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return line;
}

}  // namespace

std::string YRDeviceInfo::getUUid() {
    std::lock_guard<std::mutex> lock(idMu);
    std::string folder = YRGameHelper::getExtStoragePath();
    // The cache holds for one folder only; when the storage path changes, the id is read or made
    // again there.
    if (!cachedId.empty() && folder == cachedFolder) return cachedId;
    std::string path = folder + "device-id";
    std::string id = firstLine(path);
    if (!validId(id)) {
        unsigned char raw[16];
        randombytes_buf(raw, sizeof raw);
        // 32 digits and the closing NUL that sodium_bin2hex writes.
        char hex[33];
        sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
        id = hex;
        std::string err = yr::writeFileAtomic(path, id + "\n");
        // A failed write is only logged: the id still serves from the cache for this run, but a
        // later run will make another.
        if (!err.empty()) yr::log("YRDeviceInfo: device id not kept: " + err);
    }
    cachedId = id;
    cachedFolder = folder;
    return id;
}

void YRDeviceInfo::forgetCachedId() {
    std::lock_guard<std::mutex> lock(idMu);
    // An empty id is enough to force a new read, so cachedFolder may stay.
    cachedId.clear();
}

std::string YRDeviceInfo::getCarrier() { return ""; }

std::string YRDeviceInfo::getModel() {
    struct utsname u {};
    if (::uname(&u) != 0) return "desktop";
    return std::string(u.sysname) + " " + u.machine;
}

std::string YRDeviceInfo::getManuFactuer() {
    std::string vendor = firstLine("/sys/class/dmi/id/sys_vendor");
    return vendor.empty() ? "unknown" : vendor;
}

std::string YRDeviceInfo::getSystemVer() {
    struct utsname u {};
    if (::uname(&u) != 0) return "";
    return u.release;
}

double YRDeviceInfo::getDensity() { return 1.0; }

int YRDeviceInfo::getDensityDpi() { return 160; }
