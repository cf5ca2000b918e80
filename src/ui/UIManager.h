/*
 * Declares the draw orders, touch priorities, small message structs and the manager that puts
 * views, dialogs, tips and main-game components on screen. Views are addressed by a string key:
 * one map holds the registered creators, one the view instances, one the records of views on show
 * and one the settings for each key. Dialog calls take nodes directly instead of keys. The
 * main-game part is separate and works on a vector of components, whose last entry is the top.
 * Callers reach all of this through the static Instance pointer or, for the virtual calls, through
 * SceneUI.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Value.h"
#include "src/LoginGameDef.h"
#include "src/object/tips/TipsManager.h"
#include "src/scene/SceneUI.h"
#include "src/ui/LoginBaseUI.h"

namespace E_DialogZOrder {
// A higher number is drawn above a lower one, so Tips (30) covers ReConnectDlg (20). The default z
// of showDialog is 0, which ranks a dialog shown without a z with ReviveDlg.
inline constexpr int ReviveDlg = 0;
inline constexpr int HeroActiveState = 10;
inline constexpr int ReConnectDlg = 20;
inline constexpr int Tips = 30;
}  // namespace E_DialogZOrder
namespace E_GameRootNodeOder {
inline constexpr int PluckRootNode = 10;
}
// Touch priorities (a lower number is asked first).
namespace UIPriority {
// The View, Control and UI values differ by just one step, so a handler at Control (-128) is asked
// before one at View (-127) and after one at UI (-129). A new value placed among them needs the
// whole row shifted.
inline constexpr int GameScene = -50;
inline constexpr int MainButton = -60;
inline constexpr int View = -127;
inline constexpr int Control = -128;
inline constexpr int UI = -129;
inline constexpr int LoadingHUD = -300;
}  // namespace UIPriority

class SystemTips;
class SystemTipsWithItem;
class LoadingHUD;
class LoadingSence;
class PopupMenu;
class BasePromptBox;
class MessageBoxWithEdit;
class EditBoxDialog;

// What showSystemTips takes: a plain text or a list of coloured words.
struct TipsMessage {
    // The constructors are not explicit, so a caller can pass a literal, a string or a word list
    // straight to showSystemTips. The pointer must not be null, because std::string cannot be
    // built from a null pointer.
    TipsMessage(const char* text) : isText(true), text(text) {}
    TipsMessage(std::string text) : isText(true), text(std::move(text)) {}
    TipsMessage(std::vector<TipWord> words) : words(std::move(words)) {}
    // Tells which of the two fields below is filled. The word-list constructor leaves it false,
    // and both text constructors set it.
    bool isText = false;
    std::string text;
    std::vector<TipWord> words;
};

// One popup menu item.
struct PopupMenuItem {
    std::string lable;
    int id = 0;
    std::function<void(const yr::Value& arg)> callback;
    // Has the type that callback takes, so one function can serve several items that differ only
    // in this value.
    yr::Value arg;
    bool disable = false;
};

// Buttons of a message box: a label text or a frame name, and the id reported when pressed.
struct MsgButton {
    // The struct is filled by position, as in {word(10043), 0}, so the order of the two fields is
    // part of its use.
    std::string text;
    int id = 0;
};

// The one object through which every view is shown and hidden; owns the three root layers, the
// view registry, the view stack with its relayering rule and touch blocker, and the dialog layer.
class UIManager : public SceneUI {
  public:
    using Creator = std::function<LoginBaseUI::Ptr()>;
    struct ViewRecord {
        // A shared pointer, so a view stays alive as long as its record does, even when no other
        // map holds it.
        LoginBaseUI::Ptr obj;
        yr::Value pos;  // an E_ViewPos value or the text "pos_left"
        int level = 0;
    };
    struct ViewConfig {
        // Both flags start false, so an entry that the map creates on first access asks for
        // neither behaviour.
        bool deleteOnExit = false;
        bool preload = false;
    };

    UIManager();
    // The destructor needs its body in the source file: the unique_ptr members point to classes
    // that are only forward-declared here, and deleting them needs the complete types.
    ~UIManager() override;
    // A plain pointer that can be null, so code that may run without a manager tests it first, as
    // the role creation view does.
    static UIManager* Instance;
    // Start-up: a new manager (stored in Instance) with its roots.
    static UIManager* New();
    // Tests: drop the manager and everything it holds.
    static void destroy();

    void initAll();
    yr::Node::Ptr getGameRootNode() override { return m_pGameRootNode; }
    yr::Node::Ptr getUIRootNode() override { return m_pUIRootNode; }
    yr::Node::Ptr getDialogRootNode() override { return m_pDialogRootNode; }

    void registerUI(const std::string& key, Creator creator);
    LoginBaseUI::Ptr createUI(const std::string& key);
    LoginBaseUI::Ptr getViewByName(const std::string& key) const;
    bool isShowing(const std::string& key) const;
    // Returns the live map, not a copy. An entry erased while a caller loops over it invalidates
    // the iterator standing on that entry, so collect the keys first if the loop body may remove
    // views.
    const std::map<std::string, ViewRecord>& getShowingViews() const { return uiInShow; }
    std::optional<yr::Value> getViewPositon(const std::string& key) const;
    yr::Node::Ptr getUIByTag(int tag) const;
    yr::Node::Ptr getDialogUIByTag(int tag) const;
    bool isDeleteOnExit(const std::string& key) const;
    void setDeleteOnExit(const std::string& key, bool flag);
    bool isPreload(const std::string& key) const;

    void showUI(const std::string& key,
                const yr::Value& option = yr::Value(int(E_ShowOption::eRejectOther)),
                const yr::Value& arg = {});
    // Option has no default here on purpose of overload choice: with one, showUI(key) would match
    // both versions and fail to compile. As it stands, that call takes the version above with
    // eRejectOther.
    void showUI(const std::string& key, E_ShowOption option, const yr::Value& arg = {}) {
        showUI(key, yr::Value(int(option)), arg);
    }
    void hideUI(const std::string& key);
    void hideAllUI();
    void releaseUI(const std::string& key);
    void releaseAllUI();
    void moveViewByName(const std::string& key, const yr::Value& pos,
                        std::optional<bool> animated = std::nullopt);
    void updateViewLevel();

    void showDialog(const yr::Node::Ptr& node, int z = 0,
                    std::optional<yr::Vec2> offset = std::nullopt);
    void hideDialog(const yr::Node::Ptr& node);
    void hideAllDialog();
    void clear(bool detach) override;

    // Tips, spinner, cover and the other dialog-layer services.
    void showSystemTips(const std::optional<TipsMessage>& msg,
                        std::optional<int> kind = std::nullopt,
                        std::optional<float> fontSize = std::nullopt,
                        std::optional<float> duration = std::nullopt,
                        std::optional<yr::Size> viewSize = std::nullopt);
    void clearSystemTips();
    void ShowTipsWithItem(const std::string& itemRefId, int count = 1);
    // Returns the spinner it shows (not owned: the manager keeps it).
    LoadingHUD* showLoadingHUD(float delay, const yr::Node::Ptr& parent = nullptr,
                               std::function<void()> onEnd = nullptr,
                               std::optional<yr::Rect> touchArea = std::nullopt);
    void hideLoadingHUD();
    void showLoadingTips(const std::string& text, float duration);
    void hideLoadingTips();
    void showLoadingSence(float delay) override;
    void hideLoadingSence();
    void showMsgBoxWithEdit(const std::optional<std::string>& title, const yr::Value& arg,
                            std::function<void(const yr::Value&, const std::string&, int)> notify,
                            const std::optional<std::vector<MsgButton>>& buttons,
                            const std::optional<std::string>& editText = std::nullopt,
                            std::optional<float> editTextSize = std::nullopt);
    using EditNotify = std::function<void(const yr::Value& arg, int kind,
                                          std::optional<long long> num, const std::string& title)>;
    void showEditBox(const yr::Value& arg, EditNotify notify, const yr::Value& num,
                     const std::optional<std::string>& title = std::nullopt,
                     std::optional<long long> minNum = std::nullopt,
                     std::optional<long long> maxNum = std::nullopt);
    void showPopupMenu(yr::Size size, const std::vector<PopupMenuItem>& items,
                       const yr::Node::Ptr& parent = nullptr, yr::Vec2 point = {});
    void hidePopupMenu();
    BasePromptBox* showPromptBox(const std::string& key, const yr::Value& kind,
                                 bool showButton = false);
    void showTextList(const std::vector<std::string>& texts);

    // Main-view stack of the main game (the login never calls these).
    class MainComponent {
      public:
        virtual ~MainComponent() = default;
        virtual std::string getType() const = 0;
        virtual yr::Node::Ptr getRootNode() const = 0;
    };
    using ComponentCreator =
        std::function<std::shared_ptr<MainComponent>(const std::vector<yr::Value>& args)>;
    struct MainView {
        // Each MainView creates its own root through this initializer, so two of them do not share
        // a node.
        yr::Node::Ptr root = yr::Node::create();
        std::map<std::string, std::shared_ptr<MainComponent>> byType;
    };
    void showGameRootNode(const std::optional<std::string>& name,
                          const std::function<std::shared_ptr<MainView>()>& create,
                          const std::vector<ComponentCreator>& components = {});
    // The pointer is not owned by the caller: it is null while no main view is held and dangles
    // once gameMainView is replaced or reset.
    MainView* getMainView() const { return gameMainView.get(); }
    std::shared_ptr<MainComponent> show(const ComponentCreator& component,
                                        const std::vector<yr::Value>& args = {});
    size_t getUiCount() const { return uis.size(); }
    // The stack's instances, bottom first.
    std::vector<std::shared_ptr<MainComponent>> components() const {
        // The result is a snapshot holding shared pointers. A caller can close components while
        // walking it, and each one stays alive until the snapshot is gone.
        std::vector<std::shared_ptr<MainComponent>> out;
        for (const auto& [inst, make] : uis) out.push_back(inst);
        return out;
    }
    std::shared_ptr<MainComponent> getUIByType(const std::string& type) const;
    std::shared_ptr<MainComponent> getTopUI() const;
    void closeUI(const std::shared_ptr<MainComponent>& component);
    void closeTopUI();
    void closeUIByType(const std::string& type);
    void reopenUI(const std::shared_ptr<MainComponent>& component);
    void reopen();
    void closeAllUI();
    void showWnd(const yr::Node::Ptr& node);
    void hideWnd(const yr::Node::Ptr& node);

    // The login world's tips manager; before the login world exists (tests, the demo) one of
    // the UI manager's own.
    TipsManager* tipsManager();

    // Tests and the demo read these.
    SystemTips* getSystemTips() const { return tips.get(); }
    // This getter and its neighbours hand out plain pointers that stay null until the object
    // exists. The manager keeps ownership, so they must not be deleted or stored beyond its
    // lifetime.
    LoadingHUD* getLoadingHUD() const { return loadingHUD.get(); }
    LoadingSence* getLoadingSence() const { return loadingScene.get(); }
    PopupMenu* getPopupMenu() const { return popupMenu.get(); }
    int getMaxUILevel() const { return maxUILevel; }

  private:
    void place(const LoginBaseUI::Ptr& view, const yr::Value& option, ViewRecord& record);
    void hideOne(const std::string& key);
    bool isShownAs(const std::string& key, const LoginBaseUI::Ptr& view) const;
    void moveRoot(const yr::Node::Ptr& root, const yr::Value& pos, bool animated);

    // Members are destroyed in reverse order, so whatever the destructor body has not yet released
    // goes in this sequence: tips, popup and cover objects, then the views, and the three roots
    // last. Moving the roots down would turn that round.
    yr::Node::Ptr m_pGameRootNode;
    std::shared_ptr<yr::Layer> m_pUIRootNode;
    std::shared_ptr<yr::Layer> m_pDialogRootNode;
    std::map<std::string, Creator> uiCreateList;
    std::map<std::string, LoginBaseUI::Ptr> uiList;
    std::map<std::string, ViewRecord> uiInShow;
    std::map<std::string, ViewConfig> viewConfig;
    int maxUILevel = 0;
    std::shared_ptr<MainView> gameMainView;
    // Pairs each component with a creator. The order is meaningful: the front is the bottom of the
    // stack and the back is the top, which components() relies on.
    std::vector<std::pair<std::shared_ptr<MainComponent>, ComponentCreator>> uis;
    std::unique_ptr<SystemTips> tips;
    std::unique_ptr<LoadingHUD> loadingHUD;
    std::unique_ptr<LoadingSence> loadingScene;
    std::shared_ptr<PopupMenu> popupMenu;
    yr::Node::Ptr tipsLabel;
    std::unique_ptr<TipsManager> ownTips_;
    std::vector<std::unique_ptr<SystemTipsWithItem>> itemTips_;
};
