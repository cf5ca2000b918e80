#include "src/VdxUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/native/FileWorker.h"
#include "platform/native/PackageCopy.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRPackageManager.h"
#include "platform/native/YRScriptManager.h"
#include "src/AppVer.h"
#include "src/common/GlobalFlags.h"
#include "src/config/LoginWords.h"
#include "src/utils/TextFormat.h"

namespace VdxUtils {

// Keys start at 1, while getVdxFormatName takes a number starting at 0 and adds one.
const std::map<int, std::string> VdxFormat = {{1, "pvr"}, {2, "pvrtc4"}};
const std::vector<LevelResRow> LevelRes = {{"extend.vdx", "extend", 30}};
const std::map<std::string, int> ExtendOrderList = {{"extend.vdx", 1}};

std::map<std::string, std::string> extendVersionList;
std::string baseVersionStr;

namespace {

// Every row starts at the default version, which getExtendPack takes to mean that the package is
// not there.
std::map<std::string, std::string> initialExtendVersions() {
    std::map<std::string, std::string> m;
    for (const auto& row : LevelRes) m[row.name] = defaultVersion;
    return m;
}

// Must stay below LevelRes and extendVersionList: objects in one source file are initialised in
// the order of their definitions, and this constructor uses both.
struct Init {
    Init() { extendVersionList = initialExtendVersions(); }
} init;

std::function<int64_t()>& freeSpaceProbe() {
    static std::function<int64_t()> probe;
    return probe;
}

int64_t freeSpace() {
    if (freeSpaceProbe()) return freeSpaceProbe()();
    return YRGameHelper::getRomFreeSpace();
}

std::string storageFile(const std::string& name) {
    std::string dir = YRGameHelper::getExtStoragePath();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + name;
}

// A missing file, or a path that is not a regular file, counts as 0 bytes, so copyResource then
// counts the whole package as needed.
int64_t storageFileSize(const std::string& name) {
    struct stat st{};
    if (::stat(storageFile(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<int64_t>(st.st_size);
}

// True when the package counts for the first-run copy: shipped, and its stored copy older.
bool packageNeedsCopy(const std::string& name) {
    if (!hasThisFile(name)) {
        yr::log("needCopy: " + name + " is not shipped with the app");
        return false;
    }
    PackVersion v = getPackVersion(name);
    bool older = compareVersion(v.text, getAppResVersion());
    yr::log("needCopy: " + name + " stored " + v.text + ", app " + getAppResVersion() +
            (older ? ": copy" : ": no copy"));
    return older;
}

}  // namespace

void setFreeSpaceProbeForTest(std::function<int64_t()> probe) {
    freeSpaceProbe() = std::move(probe);
}

std::string getAppResVersion() {
    std::string v = AppVer::AppVdxVer;
    return v.empty() ? std::string(defaultVersion) : v;
}

// Reads the parts from left to right into fixed slots, so "1.2.3" fills 1, 2, 3, 0 and gives
// 16777216 + 131072 + 768 = 16909056.
std::optional<uint32_t> toVersionCount(const std::string& text) {
    uint32_t parts[4] = {0, 0, 0, 0};
    int n = 0;
    size_t i = 0;
    bool good = true;
    // The bound includes text.size() so that an empty text or a trailing dot ends in an empty
    // part; i then moves past the end and the loop stops.
    while (i <= text.size() && good) {
        size_t end = text.find('.', i);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(i, end - i);
        i = end + 1;
        if (part.empty()) continue;  // empty parts are skipped, as split drops them
        // A fifth part is refused before it could be written outside the array. The length and
        // digit tests come before stoul, which would throw on a part without digits or one too
        // large.
        if (n == 4 || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) {
            good = false;
            break;
        }
        unsigned v = static_cast<unsigned>(std::stoul(part));
        if (v > 255) {
            good = false;
            break;
        }
        parts[n++] = v;
    }
    if (!good || n == 0) {
        yr::log("version text has no number: \"" + text + "\"");
        return std::nullopt;
    }
    // With each part at most 255 the sum is at most 4294967295, which just fits in uint32_t.
    return parts[0] * versionTable[0] + parts[1] * versionTable[1] + parts[2] * versionTable[2] +
           parts[3] * versionTable[3];
}

std::string numberVersionToString(std::optional<uint32_t> n) {
    if (!n) return "";
    uint32_t v = *n;
    return std::to_string(v / versionTable[0]) + "." + std::to_string(v / versionTable[1] % 256) +
           "." + std::to_string(v % 65536 / 256) + "." + std::to_string(v % 256);
}

bool compareVersion(const std::string& current, const std::string& target) {
    auto a = toVersionCount(current);
    auto b = toVersionCount(target);
    return a && b && *a < *b;
}

PackVersion getPackVersion(const std::string& name) {
    yr::PackageVersion v = yr::YRPackageManager::Instance()->addPackageName(name);
    return {numberVersionToString(v.subVersion), v.mainVersion, v.subVersion};
}

bool needCopy() {
    bool base = packageNeedsCopy(PackageName::base);
    bool extend = false;
    // Extend is asked about only when base needs no copy, so in the other case this function does
    // not mount it either.
    if (!base) extend = packageNeedsCopy(PackageName::extend);
    bool result = base || extend || Flags::_d_download;
    if (Flags::_d_download) yr::log("needCopy: download test switch set");
    yr::log(std::string("needCopy: ") + (result ? "true" : "false"));
    return result;
}

// Unlike needCopy, this does not ask whether base is shipped with the app, nor does it look at the
// download switch.
bool needReadAppResources() {
    PackVersion v = getPackVersion(PackageName::base);
    bool older = compareVersion(v.text, getAppResVersion());
    if (older)
        yr::log("needReadAppResources: stored base " + v.text + " is older than " +
                getAppResVersion());
    return older;
}

bool hasThisFile(const std::string& name) { return yr::FileUtils::getInstance().isFileExist(name); }

// Looks in the storage folder directly and not through the engine's file lookup, so a copy found
// only by that lookup does not count.
std::vector<LevelResRow> allExistExtend() {
    std::vector<LevelResRow> out;
    for (const auto& row : LevelRes) {
        struct stat st{};
        if (::stat(storageFile(row.name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            out.push_back(row);
    }
    return out;
}

std::vector<LevelResRow> getExtendPack(int level) {
    std::vector<LevelResRow> out;
    for (const auto& row : LevelRes) {
        auto it = extendVersionList.find(row.name);
        if (row.level <= level && it != extendVersionList.end() && it->second == defaultVersion)
            out.push_back(row);
    }
    return out;
}

std::optional<std::string> tempNameToRealName(const std::string& name) {
    size_t pos = name.find('_');
    if (pos == std::string::npos) return std::nullopt;
    return name.substr(0, pos) + ".vdx";
}

std::string getVdxFormatName(int n) {
    // 0 gives "pvr" and 1 gives "pvrtc4"; any other number, negative ones included, falls back to
    // "pvr".
    auto it = VdxFormat.find(n + 1);
    return (n >= 0 && n <= 1 && it != VdxFormat.end()) ? it->second : "pvr";
}

// Lists the shipped packages, compares the growth in size with the free space, then queues one job
// per package. The two early exits call the callback before this function returns; otherwise the
// last job to finish calls it.
void copyResource(CopyCallback callback) {
    std::vector<std::string> list;
    if (hasThisFile(PackageName::base)) list.push_back(PackageName::base);
    for (const auto& row : LevelRes)
        if (hasThisFile(row.name)) list.push_back(row.name);

    auto& files = yr::FileUtils::getInstance();
    int64_t needed = 0;
    // Only growth counts: a package of 100 bytes over a stored copy of 60 adds 40, and a larger
    // stored copy gives a negative term.
    for (const auto& name : list) needed += files.getFileSize(name) - storageFileSize(name);
    int64_t freeBytes = freeSpace();
    if (needed > freeBytes) {
        yr::log("copyResource: need " + std::to_string(needed) + " bytes, " +
                std::to_string(freeBytes) + " free");
        callback(CopyError::NoSpace, needed, freeBytes);
        return;
    }
    if (list.empty()) {
        callback(CopyError::NoFile, needed, freeBytes);
        return;
    }
    struct State {
        size_t left;
        bool failed = false;
        CopyCallback callback;
    };
    // The counter starts at the full number of files before any job is queued, so an early finish
    // cannot bring it to zero too soon.
    auto state = std::make_shared<State>(State{list.size(), false, std::move(callback)});
    for (const auto& name : list) {
        std::string from = files.fullPathForFilename(name);
        std::string to = storageFile(name);
        // Shared by the copy step and the completion step of one file, and kept alive by both
        // after this function returns. An empty text means success.
        auto error = std::make_shared<std::string>();
        yr::FileWorker::instance().run(
            [from, to, error] { *error = yr::copyPackageFile(from, to); },
            [state, error, name, needed, freeBytes] {
                if (!error->empty()) {
                    yr::log("copyResource: " + name + " failed: " + *error);
                    state->failed = true;
                }
                // A failed file does not stop the others; the last completion reports for all. The
                // counter is a plain number, so completions must not run at the same time.
                if (--state->left == 0)
                    state->callback(state->failed ? CopyError::CopyFailed : CopyError::Success,
                                    needed, freeBytes);
            });
    }
}

void loadExtend(std::optional<int> count) {
    int rows = static_cast<int>(LevelRes.size());
    // A count of 0 becomes 1, and one above the row count becomes the row count. LevelRes must
    // keep at least one row, as std::clamp needs its lower bound not above the upper.
    int top = count ? std::clamp(*count, 1, rows) : rows;
    for (int i = top; i >= 1; --i) {
        const auto& row = LevelRes[i - 1];
        extendVersionList[row.name] = getPackVersion(row.name).text;
    }
}

std::string loadVdx() {
    loadExtend();
    PackVersion base = getPackVersion(PackageName::base);
    // Either version being nonzero is taken as base being present. Support is only switched on
    // here; a later call without base leaves it as it was.
    if (base.mainVersion != 0 || base.subVersion != 0)
        yr::YRScriptManager::shareScriptManager()->setVdxSupport(true);
    baseVersionStr = base.text;
    return baseVersionStr;
}

std::string noSpaceText(int64_t needed) {
    std::string format = Config::LoginWords[353] + Config::LoginWords[355];
    // 1048576 bytes make one MB, so 5242880 is passed to the format as 5.0.
    return formatText(format, {yr::Value(static_cast<double>(needed) / 1048576.0)});
}

void resetState() {
    extendVersionList = initialExtendVersions();
    baseVersionStr.clear();
}

}  // namespace VdxUtils
