#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Value.h"
#include "src/common/BaseObj.h"

// The notice types (texts).
namespace NotifyType {
inline constexpr const char* UpdateNotify = "1";
inline constexpr const char* CommonNotify = "2";
inline constexpr const char* MainTainNotify = "3";
inline constexpr const char* LoginNotify = "4";
}  // namespace NotifyType

// One notice: times in milliseconds since the epoch, texts decoded from the content reply.
// Its setId ignores a missing id.
class NotifyObj : public BaseObj {
  public:
    void setId(const yr::Value& v) override {
        if (!v.isNil()) BaseObj::setId(v);
    }
    void setStartTime(const yr::Value& v) {
        if (!v.isNil()) beginTime = v;
    }
    const yr::Value& getStartTime() const { return beginTime; }
    void setEndTime(const yr::Value& v) {
        if (!v.isNil()) endTime = v;
    }
    const yr::Value& getEndTime() const { return endTime; }
    void setType(const yr::Value& v) {
        if (!v.isNil()) notifyType = v;
    }
    const yr::Value& getType() const { return notifyType; }
    void setNotifyTitle(const yr::Value& v) {
        if (!v.isNil()) title = v;
    }
    const yr::Value& getNotifyTitle() const { return title; }
    void setNotifyName(const yr::Value& v) {
        if (!v.isNil()) name = v;
    }
    const yr::Value& getNotifyName() const { return name; }
    void setNotifyContent(const yr::Value& v) {
        if (!v.isNil()) content = v;
    }
    const yr::Value& getNotifyContent() const { return content; }
    void setNotifyVersion(const yr::Value& v) {
        if (!v.isNil()) version = v;
    }
    const yr::Value& getNotifyVersion() const { return version; }
    void setIsValid(bool v) { bValid = v; }
    bool getIsValid() const { return bValid; }

    yr::Value beginTime, endTime, notifyType, title, name, content, version;
    bool bValid = false;
};

// The notices of the chosen server: its list, the contents of the notices in force and a
// maintenance box for each maintenance notice of a server in maintenance. Each server choice is
// a cycle of its own: replies of an earlier cycle are dropped.
class NotifyManager {
  public:
    using NotifyPtr = std::shared_ptr<NotifyObj>;
    // The most notices taken from one list reply (each costs a content request); the rest are
    // dropped with a log line.
    static constexpr int kMaxNotices = 50;
    struct Services {
        std::function<void(const std::string& url, const std::string& tag)> post;
        std::function<std::string()> noticeListUrl;  // "" when the list had none
        std::function<std::string()> noticeUrl;
        std::function<std::string()> qdCode;  // group id of the reply, else channel code 1
        std::function<int64_t()> nowSeconds;
        std::function<void(const std::string& title, const std::string& text)> maintainBox;
        // The tip for a server in maintenance that publishes no maintenance notice.
        std::function<void(const std::string& text)> maintainTip;
    };
    NotifyManager();
    explicit NotifyManager(Services s);
    ~NotifyManager();
    NotifyManager(const NotifyManager&) = delete;
    NotifyManager& operator=(const NotifyManager&) = delete;

    void requireServerNotifyUrlList(const std::string& serverId);
    void handleNotifyUrlList(int status, const std::string& body);
    void requireNofifyContentById(const yr::Value& id);
    void handleNotifyContents(int status, const std::string& body);
    bool checkIsValidNotify(const NotifyObj& n) const;
    std::string getMaintainNotifyMsg(const NotifyObj& n) const;
    void showMaintainNotifyView(const NotifyObj& n);
    // A new notice board of the held notices on the dialog layer, claiming every touch.
    void showNotifyViewInLogin();
    NotifyPtr getNotifyById(const yr::Value& id) const;
    std::vector<NotifyPtr> getSortByStartTimeNotifyList() const;
    // A new list of the held notices in list order.
    std::vector<NotifyPtr> getSequenceNotifyList() const { return notifyList; }

    // "+" is a space, "%hh" (either case) the byte; other "%" stay. Invalid UTF-8 afterwards
    // is replaced by U+FFFD, so labels get valid text.
    static std::string unescape(std::string_view text);

    // Set for a chosen server in maintenance: its maintenance notices open boxes; when it has
    // none in force (or no notice list comes), a tip says that the server is in maintenance.
    void setNeedShowMaintainView(bool f);
    bool getNeedShowMaintainView() const { return showMaintain; }
    void setAppUpdate(bool f) { appUpdate = f; }
    bool getAppUpdate() const { return appUpdate; }
    void setBagUpdate(bool f) { bagUpdate = f; }
    bool getBagUpdate() const { return bagUpdate; }
    void setReadyShow(bool f) { readyShow = f; }
    bool getReadyShow() const { return readyShow; }
    void setFirstRoleLogin(bool f) { isFirstLogin = f; }
    bool getFirstRoleLogin() const { return isFirstLogin; }
    void setIsFirstShow(bool f) { isFirstShow = f; }
    bool getIsFirstShow() const { return isFirstShow; }
    int getTotalNumber() const { return tatleNotify; }
    int getHaveReceiveNumber() const { return haveReceive; }
    bool isHaveNotifyContent() const;
    // The reply tags of the current cycle.
    std::string listTag() const;
    std::string contentTag() const;

    std::vector<NotifyPtr> notifyList;
    bool showMaintain = false, appUpdate = false, bagUpdate = false, readyShow = false;
    bool isFirstLogin = false, isFirstShow = false;
    int tatleNotify = 0, haveReceive = 0;

  private:
    void removeValidNotifys();
    bool needShow();
    void route(bool on);
    void takeNotifyList(const std::string& body);
    void tipMaintenanceWithoutNotice();
    Services services_;
    bool listPending_ = false;
    uint64_t cycle_ = 0;
};
