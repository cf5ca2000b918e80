/*
 * Runs the merge of downloaded patch files and the clean-up after it. startPatch queues the names
 * with YRPackageManager, hooks up the registered callback and starts the merge; complete belongs
 * after it, finishes the package side, lets ResManager delete the patch files and mounts the
 * packages again. The names pass from one call to the other in pathList, so startPatch has to come
 * first.
 */
#include "src/object/res/PatchManager.h"

#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRPackageManager.h"
#include "src/object/manager/StatisticsMgr.h"
#include "src/object/res/ResManager.h"

PatchManager* PatchManager::Instance = nullptr;

namespace {

// Test marker: each merge waits before it renames its result into place (so that a test can kill
// the client there), then stops after a while as a kill there would.
constexpr const char* kMergeWaitMarker = "mergeWaitBeforeRename.key";
constexpr int kMergeWaitSeconds = 30;

void armMergeWaitMarker() {
    if (!YRGameConfig::getInstance()->getTestMarkersEnabled()) return;
    struct stat st {};
    if (::stat((YRGameHelper::getExtStoragePath() + kMergeWaitMarker).c_str(), &st) != 0) return;
    yr::setMergeBeforeRenameHookForTest([] {
        yr::log("test marker: the merge waits before its rename");
        std::this_thread::sleep_for(std::chrono::seconds(kMergeWaitSeconds));
        return false;
    });
}

}  // namespace

PatchManager::PatchManager() {
    Instance = this;
}

PatchManager::~PatchManager() {
    if (Instance == this) Instance = nullptr;
}

void PatchManager::startPatch(const std::vector<std::string>& names) {
    // With no names nothing starts and no step is reported, so a caller gets no merge events from
    // this call.
    if (names.empty()) return;
    pathList = names;
    auto* packages = yr::YRPackageManager::Instance();
    for (const auto& n : names) packages->mergePackage(n);
    armMergeWaitMarker();
    if (callback)
        packages->setPackageDelegateProtocl(std::make_unique<yr::YRPackageDelegate>(callback));
    packages->startMerge();
    ResManager::reportStep(GameStep::ResMergerStart);
}

void PatchManager::complete(std::function<void()> done) {
    ResManager::reportStep(GameStep::ResMergerFinish);
    yr::YRPackageManager::Instance()->completePackage();
    auto names = std::move(pathList);
    pathList.clear();
    auto* res = ResManager::Instance;
    if (!res) {
        if (done) done();
        return;
    }
    // Deleting unmounts the packages, so loadVdx has to come after it. When removePatch keeps the
    // files it calls done at once, ahead of the remount.
    res->removePatch(names, std::move(done));
    res->clearPatchList();
    res->loadVdx();
}
