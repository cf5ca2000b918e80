// The version check, the update list and its download items, the extend probe and the
// extend-download reward of ResManager.
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/Configuration.h"
#include "platform/engine/Log.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRPackageManager.h"
#include "src/actionEvent/ActionEvents.h"
#include "src/common/GlobalFlags.h"
#include "src/config/LoginWords.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/res/ResManager.h"
#include "src/utils/JsonDecode.h"
#include "src/utils/stringUtils.h"

namespace {

using nlohmann::json;
// Stands in currentVersion for "no usable version yet" and is also sent as the version in a
// request. It is not a version text, so compareVersion answers false for it and checkResVersion
// has to test for it by equality.
constexpr const char* kMiniVerUpdate = "miniVerUpdate";
// The lowest level paserResJson uses to choose extend packages, whatever the hero's or the stored
// level is.
constexpr int kFirstExtendLevel = 30;
constexpr uint32_t kExtendCountLimit = 16777216;

// The search goes on behind the inserted text, so a replacement that contains the placeholder does
// not loop. The placeholder itself must not be empty, as an empty text is found everywhere.
std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

using Config::word;

// Gives null for a missing field and for one that is not a text. The pointer leads into the given
// object, so that object has to outlive it.
const json* textField(const json& o, const std::string& key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? &*it : nullptr;
}

}  // namespace

bool ResManager::isPlainName(const std::string& name) {
    // Two dots are refused anywhere, so "a..b" fails as well as "..". A zero byte is refused
    // because C path calls would end the name there.
    bool ok = !name.empty() && name != "." && name != ".." &&
              name.find_first_of("/\\") == std::string::npos &&
              name.find('\0') == std::string::npos && name.find("..") == std::string::npos;
    if (!ok)
        yr::log("update: refused a server name that is not one plain file name: \"" + name + "\"");
    return ok;
}

bool ResManager::isVersionText(const std::string& text) {
    bool ok = !stringUtils::split(text, ".").empty() && VdxUtils::toVersionCount(text).has_value();
    if (!ok) yr::log("update: refused a version that is not a version text: \"" + text + "\"");
    return ok;
}

std::string ResManager::getSupportFormat() {
    return yr::Configuration::getInstance().supportsPVRTC() ? "pvrtc4" : "pvr";
}

// ---- resource version block ----------------------------------------------------------------

bool ResManager::paserVersionData(const json& resVer) {
    // The whole block is checked into local maps first; the members change in the last three
    // assignments, after the last possible refusal. That is what keeps a half-read block from
    // mixing old URLs with new MD5s.
    auto refuse = [](const std::string& why) {
        yr::log("resVer refused: " + why);
        return false;
    };
    if (!resVer.is_object()) return refuse("not an object");
    const json* baseUrl = textField(resVer, "baseUrl");
    const json* version = textField(resVer, "version");
    if (!baseUrl || !version) return refuse("baseUrl or version missing or not a text");
    if (!isVersionText(version->get<std::string>())) return refuse("version");
    // The pvr record must hold an MD5 for base and for each level package, since
    // getServerPackageMD5 falls back to it when the device's own format has none.
    auto pvr = resVer.find("pvr");
    if (pvr == resVer.end() || !pvr->is_object() || !textField(*pvr, "baseMD5"))
        return refuse("pvr.baseMD5 missing or not a text");
    std::map<std::string, std::string> urls{{"base", baseUrl->get<std::string>()}};
    for (const auto& row : VdxUtils::LevelRes) {
        const json* url = textField(resVer, row.downloadKey + "Url");
        if (!url || !textField(*pvr, row.downloadKey + "MD5"))
            return refuse(row.downloadKey + "Url or its MD5 missing or not a text");
        urls[row.downloadKey] = url->get<std::string>();
    }
    std::map<std::string, std::map<std::string, std::string>> md5s;
    for (const auto& [n, format] : VdxUtils::VdxFormat) {
        auto rec = resVer.find(format);
        // A format the server leaves out is accepted here, but one that is present with a wrong
        // shape refuses the whole block.
        if (rec == resVer.end()) continue;
        if (!rec->is_object()) return refuse(format + " is not an object");
        for (const auto& [k, v] : rec->items()) {
            if (!v.is_string()) return refuse(format + "." + k + " is not a text");
            md5s[format][k] = v.get<std::string>();
        }
    }
    packageUrl = std::move(urls);
    packageVersion = version->get<std::string>();
    packageMD5 = std::move(md5s);
    return true;
}

// ---- version check ----------------------------------------------------------------------------

bool ResManager::checkResVersion() {
    auto base = VdxUtils::getPackVersion(VdxUtils::PackageName::base);
    yr::log("checkResVersion: base package " + base.text);
    bool win32 = YRGameConfig::getInstance()->getPlatform() == "win32";
    if (!Flags::_d_download && win32 && base.text == VdxUtils::defaultVersion) return false;
    // Both are reset before the first way out below, so a check that ends early leaves no key or
    // version from an earlier one.
    downloadkey = VdxUtils::DownloadKey::other;
    currentVersion = kMiniVerUpdate;
    auto server = services_.selectedServer ? services_.selectedServer() : std::nullopt;
    if (!server) {
        yr::log("checkResVersion: no selected server");
        return false;
    }
    std::string r =
        server->resourceVer.isString() ? server->resourceVer.asString() : VdxUtils::defaultVersion;
    int64_t m = server->mainVer.isNumber() ? server->mainVer.asInt() : 0;
    int64_t baseMain = base.mainVersion;
    std::string b = base.text;
    // The debug flags replace the values compared below, not the packages or the stored server
    // data.
    if (Flags::_d_download) {
        baseMain = Flags::_d_mainVer;
        b = Flags::_d_curVer;
        if (!Flags::_d_hotVer.empty()) r = Flags::_d_hotVer;
    }
    baseVersion = b;
    // A newer main version on the server outranks the other cases: base is replaced whole, and
    // currentVersion stays at kMiniVerUpdate.
    if (m > baseMain) {
        downloadkey = VdxUtils::DownloadKey::baseNeedDelete;
        return true;
    }
    if (b == VdxUtils::defaultVersion) {
        downloadkey = VdxUtils::DownloadKey::base;
    } else {
        bool completeUpdate = false;
        std::optional<VdxUtils::PackVersion> oldest;
        for (const auto& row : VdxUtils::LevelRes) {
            auto v = VdxUtils::getPackVersion(row.name);
            // hasLevelRes and hasfullExtend read this list, so their answers are as fresh as the
            // last check that came this far.
            VdxUtils::extendVersionList[row.name] = v.text;
            if (static_cast<int64_t>(v.mainVersion) < m) completeUpdate = true;
            // Finds the extend with the lowest sub version; those at 0 or from the limit up take
            // no part. With none left, the base version alone decides.
            if (v.subVersion > 0 && v.subVersion < kExtendCountLimit &&
                (!oldest || v.subVersion < oldest->subVersion))
                oldest = v;
        }
        if (!oldest) {
            currentVersion = b;
        } else if (completeUpdate) {
            downloadkey = VdxUtils::DownloadKey::extendNeedDelete;
            return true;
        } else {
            currentVersion = compareVersion(b, oldest->text) ? oldest->text : b;
        }
    }
    return currentVersion == kMiniVerUpdate || compareVersion(r, currentVersion);
}

// ---- update list ------------------------------------------------------------------------------

void ResManager::requestUpdateRes(const std::string& serverId,
                                  const std::optional<std::string>& version,
                                  const std::optional<std::string>& key, const std::string& tag) {
    std::string url = services_.resourceCheckUrl ? services_.resourceCheckUrl() : "";
    size_t brace = url.find('{');
    if (brace == std::string::npos) {
        yr::log("requestUpdateRes: the resource check template has no \"{\"; no request");
        if (services_.tip) services_.tip(word(341));
        return;
    }
    // The server id goes in front of the first placeholder: with id 7, "check/{resourceVer}"
    // becomes "check/7/{resourceVer}". This has to happen before the replacements below, which
    // remove the braces it is found by.
    url = url.substr(0, brace) + YRGameHelper::urlEncode(serverId) + "/" + url.substr(brace);
    url = replaceAll(url, "{resourceVer}", version.value_or(currentVersion));
    url = replaceAll(url, "{format}", getSupportFormat());
    // paserResJson takes the key from this member when the reply arrives, so it has to be set
    // before the request goes out.
    if (key) downloadkey = *key;
    yr::log("requestUpdateRes key=" + downloadkey + " url=" + url.substr(0, url.find('?')));
    if (services_.httpGet) services_.httpGet(url, tag);
}

void ResManager::handleResUpdateList(int state, const std::string& body, const std::string& tag) {
    auto fail = [this](const std::string& text) {
        if (services_.tip) services_.tip(text);
        if (services_.leaveUpdateScreen) services_.leaveUpdateScreen();
    };
    // The text "null" is valid JSON and would pass the decoder, so it is caught here as a failed
    // list.
    if (state != 200 || body == "null") {
        fail(word(341));
        return;
    }
    JsonDecoded decoded = decodeJson(body);
    if (!decoded.value) {
        fail("Error:  " + decoded.error);
        return;
    }
    // First half of the extend download: the reply only has to decode, its content is not used.
    // The second request goes out under another tag, so its reply takes the path below and the two
    // do not loop.
    if (tag == "ExtendVersion") {
        downloadExtend(isSlient, VdxUtils::DownloadKey::extendAndPatch, packageVersion);
        return;
    }
    bool silent = tag == "ResUpdateSilent";
    if (!paserResJson(*decoded.value)) {
        fail(word(342));
        return;
    }
    // On wifi the download starts without a question; otherwise the player is asked, for a silent
    // update too.
    if (services_.network && services_.network() == YRGameHelper::kWifi) {
        if (services_.fire) services_.fire(GameEvent::EventDownload, {yr::Value(silent)});
        return;
    }
    showDownloadNotify(silent);
}

void ResManager::showDownloadNotify(bool silent) {
    if (!services_.askBox) return;
    services_.askBox(word(14000), [this, silent](int id) {
        if (id == 0) {
            if (services_.fire) services_.fire(GameEvent::EventDownload, {yr::Value(silent)});
        } else if (services_.leaveUpdateScreen) {
            services_.leaveUpdateScreen();
        }
    });
}

void ResManager::showDownloadMessage(const std::string& message, std::function<void()> f) {
    if (!services_.askBox) return;
    // Off wifi there are two questions, and f runs only when both are answered with id 0. The
    // inner box gets its own copy of f, so it does not depend on the first box's closure still
    // being there.
    services_.askBox(message, [this, f = std::move(f)](int id) {
        if (id != 0 || !f) return;
        if (services_.network && services_.network() == YRGameHelper::kWifi)
            f();
        else if (services_.askBox)
            services_.askBox(word(14000), [f](int again) {
                if (again == 0) f();
            });
    });
}

void ResManager::addPackageItem(const std::string& key) {
    auto url = packageUrl.find(key);
    if (url == packageUrl.end()) return;
    std::string format = getSupportFormat();
    DownloadItem item;
    item.url = replaceAll(replaceAll(url->second, "[resVer]", packageVersion), "[format]", format);
    item.md5 = getServerPackageMD5(key);
    item.name = key + "_" + packageVersion + "_" + format + ".vdx";
    item.package = true;
    // The name contains text from the server, so it is tested as a whole before it can become part
    // of a path.
    if (!isPlainName(item.name)) return;
    patchUrlList.push_back(std::move(item));
}

void ResManager::packExtend(int lvl, bool allPresent) {
    // With allPresent the level is not used: the extends already there are fetched again, whatever
    // the level.
    auto rows = allPresent ? VdxUtils::allExistExtend() : VdxUtils::getExtendPack(lvl);
    std::optional<std::string> key;
    int highest = 0;
    for (const auto& row : rows) {
        if (!packageUrl.count(row.downloadKey)) continue;
        addPackageItem(row.downloadKey);
        auto order = VdxUtils::ExtendOrderList.find(row.name);
        // The reward belongs to the package of the highest order in the list: for orders 1 and 2
        // the key is the second one's name, in whatever order the rows come.
        if (order != VdxUtils::ExtendOrderList.end() && order->second > highest) {
            highest = order->second;
            key = row.name;
        }
    }
    rewardKey = key;
    // A reward from an earlier list is dropped first. Afterwards an unset reward means no key or
    // no table, while an empty list means the table has no row for the key.
    reward.reset();
    if (!key || !services_.resDownloadRewards) return;
    auto rows2 = services_.resDownloadRewards(*key);
    if (!rows2) return;
    reward.emplace();
    for (auto [refId, number] : *rows2) {
        // Gold ids lose their prefix, so "item_gold" becomes "gold"; other ids stay as they are.
        if (contains(refId, "gold")) refId = replaceAll(refId, "item_", "");
        reward->emplace_back(refId, number);
    }
}

bool ResManager::paserResJson(const json& j) {
    // The old items go first, so a reply that brings nothing usable leaves an empty list and the
    // result false.
    patchUrlList.clear();
    std::string format = getSupportFormat();
    std::optional<std::string> resUrlPath;
    if (j.is_object()) {
        if (const json* p = textField(j, "resUrlPath")) resUrlPath = p->get<std::string>();
    }
    int lvl = level;
    if (services_.heroLevel)
        if (auto h = services_.heroLevel()) lvl = static_cast<int>(*h);
    // A hero's level wins over the stored one, and either is raised to the first extend level: 12
    // becomes 30, 45 stays 45.
    lvl = std::max(lvl, kFirstExtendLevel);

    auto patches = [&] {
        if (!resUrlPath || !j.contains("resUpdate") || !j["resUpdate"].is_array()) {
            yr::log("update list: no resUrlPath or resUpdate; no patch items");
            return;
        }
        for (const auto& e : j["resUpdate"]) {
            const json* v = e.is_object() ? textField(e, "version") : nullptr;
            const json* md5 = e.is_object() ? textField(e, "md5") : nullptr;
            const json* name = e.is_object() ? textField(e, "resName") : nullptr;
            // One bad entry is skipped and the rest still count, unlike paserVersionData, where
            // one bad field refuses everything.
            if (!v || !md5 || !name) {
                yr::log("update list: an entry lacks version, md5 or resName; skipped");
                continue;
            }
            if (!isVersionText(v->get<std::string>()) || !isPlainName(name->get<std::string>()))
                continue;
            DownloadItem item;
            item.url = replaceAll(replaceAll(*resUrlPath, "[resVer]", v->get<std::string>()),
                                  "[format]", format) +
                       ".vdx";
            item.md5 = md5->get<std::string>();
            // The prefix makes the name relative to the storage folder, as needPatch uses it.
            // package stays false, which marks the item for merging.
            item.name = "download//" + name->get<std::string>();
            patchUrlList.push_back(std::move(item));
        }
    };
    auto deleting = [this](std::vector<std::string> names) {
        // Nothing is deleted while the list is read; the deletion is stored for the download side
        // to run. Once the last file has reported back, the callback clears itself and then calls
        // done.
        downloadCallBack = [this, names](Done done) {
            deleteFiles(names, [this, done] {
                downloadCallBack = nullptr;
                if (done) done();
            });
        };
    };

    // The key is kept in listKey because downloadkey goes back to "other" below; otherwise the
    // next plain list would be built with this one's key.
    listKey = downloadkey;
    const std::string& key = listKey;
    using namespace VdxUtils;
    // The exact keys are tested before the search for "extend", which would also catch any of them
    // that contains that word. A key matching nothing here is treated as base.
    if (key == DownloadKey::other) {
        patches();
    } else if (key == DownloadKey::extendAndPatch) {
        patches();
        packExtend(lvl, false);
    } else if (key == DownloadKey::baseNeedDelete) {
        addPackageItem("base");
        deleting({PackageName::base});
    } else if (key == DownloadKey::extendNeedDelete) {
        std::vector<std::string> names;
        for (const auto& row : allExistExtend()) names.push_back(row.name);
        packExtend(lvl, true);
        deleting(names);
    } else if (contains(key, "extent") || contains(key, "extend")) {
        packExtend(lvl, false);
    } else {
        addPackageItem("base");
    }
    downloadkey = DownloadKey::other;
    return !patchUrlList.empty();
}

std::string ResManager::getServerPackageMD5(const std::optional<std::string>& key) const {
    if (!key) return "";
    std::string field = *key + "MD5";
    // For key base this looks up "baseMD5", first in the device's format and then in pvr. The
    // fallback works per field, so a record that lacks just one package's MD5 still helps with the
    // others.
    auto pick = [&](const std::string& format) -> std::optional<std::string> {
        auto rec = packageMD5.find(format);
        if (rec == packageMD5.end()) return std::nullopt;
        auto f = rec->second.find(field);
        if (f == rec->second.end()) return std::nullopt;
        return f->second;
    };
    if (auto v = pick(getSupportFormat())) return *v;
    return pick("pvr").value_or("");
}

std::string ResManager::getPackageUrl(const std::optional<std::string>& key) const {
    if (!key) return "";
    auto it = packageUrl.find(*key);
    // Gives the template as the server sent it, with its placeholders still in place.
    return it == packageUrl.end() ? "" : it->second;
}

// ---- extend ---------------------------------------------------------------------------------

void ResManager::downloadExtend(bool isSilent, const std::optional<std::string>& key,
                                const std::optional<std::string>& version) {
    std::string k = key.value_or(VdxUtils::DownloadKey::extend);
    auto server = services_.selectedServer ? services_.selectedServer() : std::nullopt;
    if (!server) {
        yr::log("downloadExtend: no selected server");
        return;
    }
    // Without a version this is the first of two rounds: it asks under the ExtendVersion tag, and
    // the reply calls back in here with packageVersion. isSlient carries the silent choice across
    // the wait.
    if (!version) {
        isSlient = isSilent;
        requestUpdateRes(server->id, std::string(kMiniVerUpdate), k, "ExtendVersion");
        return;
    }
    std::string tag = isSilent ? "ResUpdateSilent" : "ResUpdateTag";
    std::string serverVer = server->resourceVer.isNil() ? "" : server->resourceVer.toString();
    if (serverVer != *version)
        requestUpdateRes(server->id, *version, k, tag);
    else
        requestUpdateRes(server->id, std::string(kMiniVerUpdate),
                         std::string(VdxUtils::DownloadKey::extend), tag);
}

bool ResManager::hasLevelRes(std::optional<int> lvl) const {
    if (Flags::_DEMBUG_NO_EXTEND) return true;
    int l = lvl.value_or(getLevel());
    for (const auto& row : VdxUtils::LevelRes) {
        // Packages above the level are not asked for: at level 35 one for level 40 may be missing.
        // A package that is not in the version list counts as missing.
        if (row.level > l) continue;
        auto it = VdxUtils::extendVersionList.find(row.name);
        if (it == VdxUtils::extendVersionList.end() || it->second == VdxUtils::defaultVersion)
            return false;
    }
    return true;
}

bool ResManager::hasfullExtend() const {
    // An empty version list gives true, since no entry is at the default version.
    return std::none_of(VdxUtils::extendVersionList.begin(), VdxUtils::extendVersionList.end(),
                        [](const auto& e) { return e.second == VdxUtils::defaultVersion; });
}

bool ResManager::needDownLoadExtend() const {
    bool platformOk = YRGameConfig::getInstance()->getPlatform() != "win32" || Flags::_DEBUG_EXTEND;
    if (!platformOk || !needExtend) return false;
    // Asks for the package's version directly instead of reading extendVersionList, so the answer
    // does not depend on an earlier checkResVersion.
    return VdxUtils::getPackVersion(VdxUtils::PackageName::extend).text == VdxUtils::defaultVersion;
}

// ---- reward ---------------------------------------------------------------------------------

void ResManager::requestCanGetReward() {
    if (services_.sendMessage)
        services_.sendMessage(ActionEvents::C2G_resDownloadCanGetReward, std::nullopt);
}

void ResManager::requestGetReward(const std::optional<std::string>& rewardId) {
    // Without an id nothing is sent, since an empty optional would go out as a message without a
    // body.
    if (rewardId && services_.sendMessage)
        services_.sendMessage(ActionEvents::C2G_resDownloadGetReward, rewardId);
}

void ResManager::setResRewardData(const std::vector<std::string>& names) {
    for (const auto& n : names) rewardList[n] = true;
    // Set for an empty list too: it records that the server has answered, not that there is a
    // reward. Names add up over calls, and none is switched off here.
    hasRewardFeedBack = true;
}

bool ResManager::canGetReward() const {
    // Needs both the server's answer and a key from packExtend, in either order of arrival. Both
    // sides use the package names of LevelRes, so the key can be looked up directly.
    if (!hasRewardFeedBack || !rewardKey) return false;
    auto it = rewardList.find(*rewardKey);
    return it != rewardList.end() && it->second;
}
