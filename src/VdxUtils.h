#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The package vocabulary shared by the resource packages: names, version rule, the first-run
// copy and mounting.
namespace VdxUtils {

namespace PackageName {
inline constexpr const char* base = "base.vdx";
inline constexpr const char* extend = "extend.vdx";
}  // namespace PackageName

// Kind of the next update list. The value of `extend` is "extent", as the update list has it.
namespace DownloadKey {
inline constexpr const char* base = "base";
inline constexpr const char* extend = "extent";
inline constexpr const char* other = "other";
inline constexpr const char* extendAndPatch = "extendAndPatch";
inline constexpr const char* baseNeedDelete = "baseNeedDelete";
inline constexpr const char* extendNeedDelete = "extendNeedDelete";
}  // namespace DownloadKey

// Texture formats of packages by number; "pvr" is the default.
extern const std::map<int, std::string> VdxFormat;

// Extend packages and the role level from which each is needed.
struct LevelResRow {
    std::string name;
    std::string downloadKey;  // prefix of its fields in the resource version block
    int level;
};
extern const std::vector<LevelResRow> LevelRes;
// Mount order of each extend package (its row number in LevelRes).
extern const std::map<std::string, int> ExtendOrderList;
// Weights of the four version parts.
inline constexpr uint32_t versionTable[4] = {16777216, 65536, 256, 1};
inline constexpr const char* defaultVersion = "0.0.0.0";

// Variables: the version of each extend package as last mounted or queried, and the base
// package's version at the last loadVdx.
extern std::map<std::string, std::string> extendVersionList;
extern std::string baseVersionStr;

// Result of the first-run copy. CopyFailed: a copy did not complete (nothing is under the
// package's name that was not copied whole).
namespace CopyError {
inline constexpr int Success = 0;
inline constexpr int NoFile = 1;
inline constexpr int NoSpace = 2;
inline constexpr int CopyFailed = 3;
}  // namespace CopyError

// `AppVdxVer`, or "0.0.0.0" when it is unset.
std::string getAppResVersion();
// "a.b.c.d" (one to four whole parts 0..255; empty parts skipped, missing ones 0) -> number.
// Any other text has no number: nothing, with a log line.
std::optional<uint32_t> toVersionCount(const std::string& text);
// Number -> "a.b.c.d"; no number gives "".
std::string numberVersionToString(std::optional<uint32_t> n);
// The start-up "older" test: the number of current is strictly below the number of target (a
// text without a number is never older).
bool compareVersion(const std::string& current, const std::string& target);

struct PackVersion {
    std::string text;  // version text of subVersion ("0.0.0.0" when absent)
    uint32_t mainVersion = 0;
    uint32_t subVersion = 0;
};
// Asks the package manager, which also mounts the package.
PackVersion getPackVersion(const std::string& name);
bool needCopy();
bool needReadAppResources();
// The engine's file lookup of the relative name finds the file (the copy shipped with the app).
bool hasThisFile(const std::string& name);
// Rows whose package file exists in the storage folder.
std::vector<LevelResRow> allExistExtend();
// Rows whose level is at most `level` and whose extend is not there ("0.0.0.0").
std::vector<LevelResRow> getExtendPack(int level);
// "extend_0.1.7.0_pvr.vdx" -> "extend.vdx"; a name without "_" has none.
std::optional<std::string> tempNameToRealName(const std::string& name);
std::string getVdxFormatName(int n);

// The copy's callback: (CopyError, needed bytes, free bytes), exactly once.
using CopyCallback = std::function<void(int error, int64_t needed, int64_t freeBytes)>;
void copyResource(CopyCallback callback);
// Mounts the extends (last row first), then the base package; gives the base's version text.
std::string loadVdx();
// Mounts LevelRes rows count down to 1 (no count: all), count held between 1 and the rows.
void loadExtend(std::optional<int> count = std::nullopt);

// The text of the no-space box for `needed` bytes (texts 353 and 355, needed in MB).
std::string noSpaceText(int64_t needed);

// Tests: replaces the free-space query (nullptr: the storage folder's real free space).
void setFreeSpaceProbeForTest(std::function<int64_t()> probe);

// Tests: the variables back to their start values.
void resetState();

}  // namespace VdxUtils
