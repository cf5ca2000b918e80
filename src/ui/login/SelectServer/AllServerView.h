#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ControlButton.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Sprite.h"
#include "platform/native/YRScrollView.h"
#include "platform/native/YRTableView.h"
#include "src/object/server/ServerObject.h"
#include "src/ui/LoginBaseUI.h"
#include "src/ui/login/SelectServer/ServerItemNode.h"

class ServerMgr;

// The full server list: a page of recommended servers, the recent servers, and all servers in
// areas of ten, one tab per area (newest leftmost). A tap on a server logs in to it. Every entry
// brings the view to the current server list: the page is clamped, the list reloaded, the tabs
// rebuilt when the number of servers changed and the recent buttons refilled.
class AllServerView : public LoginBaseUI {
  public:
    using ServerPtr = std::shared_ptr<ServerObject>;
    static constexpr int serverPerArea = 10;
    static constexpr int CELL_TAG = 100;
    static constexpr int kItemTag = 100;
    static constexpr int kRecentBtnTag = 200;
    // A touch on the area strip picks a tab only when the finger moved at most this far.
    static constexpr float kTapSlop = 10;

    static std::shared_ptr<AllServerView> create();
    AllServerView();
    ~AllServerView() override;

    bool hasOnEnter() const override { return true; }
    void onEnter(const yr::Value& arg) override;

    void createRootNode();
    void createRecommendServer();
    void createRecentServer();
    void createServerDetail();
    void createServerArea();
    void createCloseBtn();

    void update();
    void updateBigArea(int areaCount);
    void updateRecentServer(const std::string& recentIds);
    void updateServerList();
    void updateContentSize(int areaCount);

    int getServerCount() const;
    int getAreaCount() const;
    int calculateItemCnt() const;
    yr::Node::Ptr createDetailCellItem(int index) const;
    yr::Node::Ptr createCellItem(int area);
    bool isTouchInBigArea(int area, float x, float y) const;
    yr::Scale9Sprite::Ptr getSelectFrame(yr::Size size);
    void addSelectFrametoParent(const yr::Node::Ptr& control);
    int getCurPage() const { return curPage; }

    int curPage = 1;
    ServerMgr* serverMgr = nullptr;
    yr::ControlButton::Ptr recommendBtn;
    yr::Sprite::Ptr recentLabel;
    yr::Node::Ptr noRecentLogin;
    std::map<int, ServerPtr> array;  // recent servers by their place (1 to 4)
    yr::Scale9Sprite::Ptr selectFrame;
    yr::YRScrollView::Ptr serverAreaScrollView;
    yr::Node::Ptr containerNode;
    yr::Sprite::Ptr leftArrow, rightArrow;
    yr::YRTableView::Ptr serverDetailTable;
    yr::Scale9Sprite::Ptr leftNodeBg, rightNodeBg;

  private:
    void selectPage(int page);
    void placeSelectFrame();
    yr::Node::Ptr tabFor(int area);
    void buildVisibleTabs();
    void onStripEvent(int event, yr::Vec2 viewPoint);
    void onListTap(yr::YRTableViewCell* cell, float x, float y);
    int areaServerCount(int area) const;
    ServerPtr recommendAt(int place) const;
    ServerPtr serverOfPage(int place) const;
    void back();

    yr::Size tabSize_;
    std::vector<yr::Node::Ptr> tabs_;  // by area number (index 0 unused)
    int tabsForServers_ = -1;          // the server count the tabs were built for
    bool stripTouchMoved_ = false;
    yr::Vec2 stripTouchStart_;
};
