/*
 * Copies the shipped packages into place when needed, mounts and remounts them, runs the main
 * game's entry script and compares version texts. resourceInit unmounts the packages, starts the
 * copy and answers its callers one scheduled step after the copy ends; bCopying and copyWaiters_
 * hold that state in between. reloadVdx chooses what to mount from the names that changed. Step
 * reports and the map reload go through two replaceable hooks shared by the whole process.
 */
#include "src/object/res/ResManager.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/YRPackageManager.h"
#include "platform/native/YRScriptManager.h"
#include "src/common/GlobalFlags.h"
#include "src/utils/stringUtils.h"

ResManager* ResManager::Instance = nullptr;

namespace {

// The function object is a local static, created on first use, so it can be set or asked from
// another file's static initialisation. mapReloadHook works the same way.
std::function<void(int)>& stepReporter() {
    static std::function<void(int)> fn;
    return fn;
}

std::function<void()>& mapReloadHook() {
    static std::function<void()> fn;
    return fn;
}

// The parts of a version text as numbers; nothing when a part is not a whole number.
std::optional<std::vector<uint64_t>> versionParts(const std::string& text) {
    std::vector<uint64_t> out;
    for (const auto& p : stringUtils::split(text, ".")) {
        // Eighteen digits always fit into uint64_t, so stoull below cannot overflow; a sign or a
        // letter is refused by the digit test.
        if (p.size() > 18 || p.find_first_not_of("0123456789") != std::string::npos) {
            yr::log("version text has a part that is not a number: \"" + text + "\"");
            return std::nullopt;
        }
        out.push_back(std::stoull(p));
    }
    return out;
}

}  // namespace

void ResManager::setStepReporter(std::function<void(int)> reporter) {
    stepReporter() = std::move(reporter);
}

void ResManager::setMapReloadHook(std::function<void()> hook) {
    mapReloadHook() = std::move(hook);
}

void ResManager::reportStep(int step) {
    if (stepReporter())
        stepReporter()(step);
    else
        yr::log("step " + std::to_string(step));
}

bool ResManager::resourceInit(InitCallback callback) {
    if (bCopying) {
        // One copy at a time: a second caller waits for the running copy's outcome.
        yr::log("resourceInit: a copy is running; waiting for it");
        if (callback) copyWaiters_.push_back(std::move(callback));
        return true;
    }
    if (!VdxUtils::needCopy()) {
        if (callback) callback(std::nullopt);
        return false;
    }
    reportStep(kStepStartCopyRes);
    bCopying = true;
    yr::YRPackageManager::Instance()->releaseLoadPackage();
    copyWaiters_.clear();
    if (callback) copyWaiters_.push_back(std::move(callback));
    // A manager gone before the copy ends hears nothing of it.
    std::weak_ptr<bool> alive = alive_;
    VdxUtils::copyResource([this, alive](int error, int64_t needed, int64_t freeBytes) {
        if (alive.expired()) return;
        if (error == VdxUtils::CopyError::Success || error == VdxUtils::CopyError::NoFile)
            bInitSuccess = true;
        // The rest runs on the next frame, on the main thread.
        yr::Director::getInstance().scheduler().scheduleOnce(
            [this, alive, error, needed, freeBytes] {
                // The manager may go between the copy's end and this scheduled call, so the test
                // is repeated before members are touched.
                if (alive.expired()) return;
                reportStep(kStepCopyResFinish);
                bCopying = false;
                CopyOutcome out{error, std::nullopt, std::nullopt};
                if (error == VdxUtils::CopyError::NoSpace) {
                    out.needed = needed;
                    out.freeBytes = freeBytes;
                }
                // The list is moved out and bCopying is already clear, so a waiter may call
                // resourceInit again without changing the vector being walked.
                auto waiters = std::move(copyWaiters_);
                copyWaiters_.clear();
                for (auto& w : waiters) w(out);
            },
            0.0f);
    });
    return true;
}

std::string ResManager::loadVdx() {
    return VdxUtils::loadVdx();
}

void ResManager::releaseVdx() {
    yr::YRPackageManager::Instance()->releaseLoadPackage();
}

void ResManager::reloadVdx(const std::vector<std::string>& names) {
    // Extends go before base: with base and two extends of order 1 and 2 in the names, only the
    // first branch runs, with 2. Names that are neither base nor a listed extend leave the mounts
    // as they are.
    int highest = 0;
    bool base = false;
    for (const auto& n : names) {
        if (n == VdxUtils::PackageName::base) base = true;
        if (n.find("extend") == std::string::npos) continue;
        auto it = VdxUtils::ExtendOrderList.find(n);
        if (it != VdxUtils::ExtendOrderList.end()) highest = std::max(highest, it->second);
    }
    auto* packages = yr::YRPackageManager::Instance();
    if (highest > 0) {
        packages->releaseLoadPackage();
        VdxUtils::loadExtend(highest);
        VdxUtils::getPackVersion(VdxUtils::PackageName::base);
        if (mapReloadHook()) mapReloadHook()();
    } else if (base) {
        packages->releaseLoadPackage();
        yr::YRScriptManager::shareScriptManager()->setVdxSupport(true);
        VdxUtils::getPackVersion(VdxUtils::PackageName::base);
    }
}

void ResManager::loadScript() {
    if (loadMainScript) return;
    yr::log(std::string("loadScript: running the main game entry ") +
            yr::YRScriptManager::kMainEntry);
    yr::YRScriptManager::shareScriptManager()->runScript(yr::YRScriptManager::kMainEntry);
    loadMainScript = true;
}

bool ResManager::compareVersion(const std::string& first, const std::string& second) {
    auto a = versionParts(first);
    auto b = versionParts(second);
    // An unreadable or empty version gives false, so false means "not known to be newer" and not
    // "older or equal".
    if (!a || !b || a->empty() || b->empty()) return false;
    size_t common = std::min(a->size(), b->size());
    for (size_t i = 0; i < common; ++i) {
        if ((*a)[i] > (*b)[i]) return true;
        if ((*a)[i] < (*b)[i]) return false;
    }
    // Parts compare as numbers, so 1.10 is newer than 1.9. With equal common parts, 1.2 is not
    // newer than 1.2.1, 1.2.0 is not newer than 1.2, but 1.2.1 is.
    if (a->size() <= b->size()) return false;
    // The first has extra parts: newer when any of them is above 0.
    return std::any_of(a->begin() + static_cast<long>(common), a->end(),
                       [](uint64_t p) { return p > 0; });
}
