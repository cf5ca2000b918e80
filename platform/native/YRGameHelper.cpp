#include "platform/native/YRGameHelper.h"

#include <sodium.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/engine/CrashPoint.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/FileWorker.h"
#include "platform/native/Vdx.h"
#include "platform/native/YRGameConfig.h"

namespace {

std::mutex appCallbackMu;
YRGameHelper::AppCallback appCallback;

std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return withSlash(xdg) + "login-client/";
    const char* home = std::getenv("HOME");
    if (home && *home) return withSlash(home) + ".local/share/login-client/";
    return "/tmp/login-client-" + std::to_string(::getuid()) + "/";
}

}  // namespace

std::string YRGameHelper::getExtStoragePath() {
    const std::string& configured = YRGameConfig::getInstance()->getDataDir();
    std::string dir = configured.empty() ? defaultDataDir() : withSlash(configured);
    if (!isDirExist(dir) && !createDir(dir)) yr::log("YRGameHelper: cannot create " + dir);
    return dir;
}

int64_t YRGameHelper::getRomFreeSpace() {
    struct statvfs st {};
    if (::statvfs(getExtStoragePath().c_str(), &st) != 0) return 0;
    return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

bool YRGameHelper::isDirExist(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool YRGameHelper::createDir(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty() || isDirExist(partial)) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            yr::log("YRGameHelper: cannot create " + partial + ": " + std::strerror(errno));
            return false;
        }
    }
    return isDirExist(path);
}

void YRGameHelper::copyResouce(const std::string& from, const std::string& to, DoneFn fn) {
    yr::FileWorker::instance().run(
        [from, to] {
            std::string err = yr::copyFileAtomic(from, to);
            if (!err.empty()) yr::log("YRGameHelper: copy failed: " + err);
        },
        std::move(fn));
}

void YRGameHelper::moveFile(const std::string& from, const std::string& to, DoneFn fn) {
    yr::FileWorker::instance().run(
        [from, to] {
            yr::crashpoint::step();
            if (::rename(from.c_str(), to.c_str()) == 0) {
                yr::syncFolderOf(to);
                return;
            }
            if (errno != EXDEV) {
                yr::log("YRGameHelper: move failed: " + from + " -> " + to + ": " +
                        std::strerror(errno));
                return;
            }
            std::string err = yr::copyFileAtomic(from, to);
            if (!err.empty()) {
                yr::log("YRGameHelper: move failed: " + err);
                return;
            }
            yr::crashpoint::step();
            ::unlink(from.c_str());
        },
        std::move(fn));
}

void YRGameHelper::deleteFile(const std::string& path, DoneFn fn) {
    yr::FileWorker::instance().run(
        [path] {
            yr::crashpoint::step();
            if (::unlink(path.c_str()) != 0 && errno != ENOENT)
                yr::log("YRGameHelper: delete failed: " + path + ": " + std::strerror(errno));
            else
                yr::syncFolderOf(path);
        },
        std::move(fn));
}

void YRGameHelper::waitForFileWork() { yr::FileWorker::instance().waitIdle(); }

std::string YRGameHelper::getClientVersion() {
    return YRGameConfig::getInstance()->getClientVersion();
}

int YRGameHelper::getCurrentNetWork() { return kWifi; }

std::string YRGameHelper::urlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = 0;
        if (text[i] == '%' && i + 2 < text.size() &&
            yr::vdx::fromHex(text.substr(i + 1, 2), &byte, 1)) {
            out += char(byte);
            i += 2;
        } else {
            out += text[i];  // '+' and a '%' without two hex digits stay as they are
        }
    }
    return out;
}

std::string YRGameHelper::urlEncode(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string YRGameHelper::base64Encode(std::string_view text) {
    const int variant = sodium_base64_VARIANT_ORIGINAL;
    std::string out(sodium_base64_encoded_len(text.size(), variant), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                      text.size(), variant);
    out.resize(std::strlen(out.c_str()));
    return out;
}

void YRGameHelper::postEvent(const std::string& name, const std::string& text) {
    yr::log("YRGameHelper:postEvent " + name + " " + text);
}

void YRGameHelper::setAppCallback(AppCallback fn) {
    std::lock_guard<std::mutex> lock(appCallbackMu);
    appCallback = std::move(fn);
}

void YRGameHelper::updateClient(const std::string& url, const std::string& version, bool force) {
    auto q = url.find('?');
    yr::log("YRGameHelper:updateClient version=" + version + (force ? " forced" : "") +
            " url=" + url.substr(0, q) + " (no app store on the desktop)");
    yr::MainThreadQueue::instance().post([] {
        AppCallback fn;
        {
            std::lock_guard<std::mutex> lock(appCallbackMu);
            fn = appCallback;
        }
        if (fn) fn("appDownloadState", 3);
    });
}
