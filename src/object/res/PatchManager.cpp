#include "src/object/res/PatchManager.h"

#include <memory>

#include "platform/native/YRPackageManager.h"
#include "src/object/manager/StatisticsMgr.h"
#include "src/object/res/ResManager.h"

PatchManager* PatchManager::Instance = nullptr;

PatchManager::PatchManager() {
    Instance = this;
}

PatchManager::~PatchManager() {
    if (Instance == this) Instance = nullptr;
}

void PatchManager::startPatch(const std::vector<std::string>& names) {
    if (names.empty()) return;
    pathList = names;
    auto* packages = yr::YRPackageManager::Instance();
    for (const auto& n : names) packages->mergePackage(n);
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
    res->removePatch(names, std::move(done));
    res->clearPatchList();
    res->loadVdx();
}
