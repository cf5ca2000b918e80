#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Storage, files and app services of the native layer. Class-level calls on the main thread.
class YRGameHelper {
public:
    using DoneFn = std::function<void()>;
    // (tag, state): "appStatistics" 1 automatic / 2 manual; "appDownloadState" 1 started,
    // 2 finished, other failed.
    using AppCallback = std::function<void(const std::string& tag, int state)>;

    // Network types of getCurrentNetWork.
    static constexpr int kNone = 0;
    static constexpr int kWifi = 1;
    static constexpr int kMobile = 2;

    // The per-user data folder (the config's "dataDir", else $XDG_DATA_HOME/login-client/ or
    // ~/.local/share/login-client/), created on first use, always ending in "/".
    static std::string getExtStoragePath();
    // Free bytes of the file system holding the data folder; 0 when it cannot be read.
    static int64_t getRomFreeSpace();
    static bool isDirExist(const std::string& path);
    // Creates the folder and its missing parents; true when it exists afterwards.
    static bool createDir(const std::string& path);

    // Asynchronous on the file worker; fn() once when that file's operation has ended,
    // succeeded or not (a failure is logged), always on the main thread through the main-thread
    // queue. Operations run in the order they were asked for.
    // A copy writes a temporary file beside the target, fsyncs it and renames it over the
    // target, so no half file ever stands under the final name.
    static void copyResouce(const std::string& from, const std::string& to, DoneFn fn);
    // Renames, replacing the target; across file systems it copies as above, then deletes.
    static void moveFile(const std::string& from, const std::string& to, DoneFn fn);
    static void deleteFile(const std::string& path, DoneFn fn);
    // Blocks until every file operation asked for so far has ended and its fn is queued (tests,
    // shutdown). Does not run the fns: the main-thread queue does.
    static void waitForFileWork();

    // The app's version a.b.c.d (the config's "clientVersion").
    static std::string getClientVersion();
    // The desktop counts as wifi whenever it has a network.
    static int getCurrentNetWork();

    // Percent-decoding ("+" stays "+"); Base64 with padding.
    static std::string urlDecode(std::string_view text);
    static std::string base64Encode(std::string_view text);
    // Percent-encodes everything but letters, digits and "-._~" (values put into URLs).
    static std::string urlEncode(std::string_view text);

    // Analytics events of the app ("installSucess", "sendEmail", "openWebPage"); logged.
    static void postEvent(const std::string& name, const std::string& text);
    static void setAppCallback(AppCallback fn);
    // The desktop has no app store: logs the request and reports a failed download through the
    // app callback on the next drain of the main-thread queue.
    static void updateClient(const std::string& url, const std::string& version, bool force);
};
