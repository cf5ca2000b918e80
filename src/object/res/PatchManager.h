#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "src/common/BaseObj.h"

// Merges downloaded patch files into the mounted packages, then tidies up and remounts. A
// singleton for the run, made first of the three update managers.
class PatchManager : public BaseObj {
  public:
    static PatchManager* Instance;
    using Handler = std::function<void(int event, int errorCode, int64_t current, int64_t total)>;

    PatchManager();
    ~PatchManager() override;
    PatchManager(const PatchManager&) = delete;
    PatchManager& operator=(const PatchManager&) = delete;

    void registerCallBack(Handler f) { callback = std::move(f); }
    void unregisterCallBack() { callback = nullptr; }
    bool hasCallBack() const { return static_cast<bool>(callback); }
    void startPatch(const std::vector<std::string>& names);
    void complete(std::function<void()> done);
    void stop() {}
    const std::vector<std::string>& getPathList() const { return pathList; }

  private:
    Handler callback;
    std::vector<std::string> pathList;
};
