// The default wiring of the server manager to the user-default store and the build
// configuration (kept apart so that tests give their own).
#include "platform/engine/FileUtils.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "src/object/manager/ServerMgr.h"

namespace {

bool defaultWhitelist() {
    auto* cfg = YRGameConfig::getInstance();
    if (!cfg->getStringConfig("testMode").empty()) return true;
    if (!cfg->getTestMarkersEnabled()) return false;
    return yr::FileUtils::getInstance().isFileExist(YRGameHelper::getExtStoragePath() +
                                                    "/kestanTest.key");
}

}  // namespace

ServerMgr::ServerMgr()
    : ServerMgr(Services{
          [](const std::string& k) { return yr::UserDefault::getInstance().getStringForKey(k); },
          [](const std::string& k, const std::string& v) {
              yr::UserDefault::getInstance().setStringForKey(k, v);
          },
          [] { yr::UserDefault::getInstance().flush(); },
          defaultWhitelist,
          nullptr,
          nullptr,
          nullptr,
          nullptr,
      }) {}
