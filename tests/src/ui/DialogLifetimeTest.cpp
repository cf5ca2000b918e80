#include <gtest/gtest.h>

#include <any>

#include "platform/native/YRGamePresenter.h"
#include "src/scene/SceneManager.h"
#include "src/ui/MessageBox.h"
#include "src/ui/utils/EditBoxDialog.h"
#include "src/ui/utils/PopupMenu.h"
#include "src/ui/utils/PromptBox/BasePromptBox.h"
#include "tests/src/ui/UITestScene.h"

using yr::Size;
using yr::Value;

namespace {

// A plain dialog-layer view (kept alive by its root, as the manager's own plain views are) whose
// close hook calls a callback.
class HookedView : public LoginBaseUI {
  public:
    std::optional<bool> onCloseBtnClick() override {
        if (onClose) onClose();
        return true;
    }
    std::function<void()> onClose;
};

// One dialog, opened with a callback. The trigger is what the player does to run the callback.
// Nothing here holds the dialog object itself, not even weakly (a weak pointer would keep its
// storage and hide a use after free from the sanitizer): its root, which it releases as it is
// destroyed, tells when it is gone.
struct Opened {
    std::function<void()> trigger;
    std::function<void()> closeOwn;  // the dialog's own way to close (run by its callback)
    std::function<void()> openNew;   // opens a new dialog of the same kind
    std::weak_ptr<yr::Node> root;
    bool openNewShowsItAgain = false;  // the dialog of a key opened again is the same one
};

// The UI roots on the login scene of the real scene manager, so a callback can switch scenes.
class DialogLifetimeTest : public UITestScene {
  protected:
    void SetUp() override {
        UITestScene::SetUp();
        for (const auto& root :
             {ui->getGameRootNode(), ui->getUIRootNode(), ui->getDialogRootNode()})
            root->removeFromParentAndCleanup(false);
        YRGamePresenter::shared()->reset();
        SceneManager::resetCurrentName();
        scenes = std::make_unique<SceneManager>();
        scenes->initLoginScene();
        SceneManager::switchTo(SceneIdentify::LoginScene);
        ui->registerUI("EditBoxDialog", [] { return EditBoxDialog::create(); });
    }
    void TearDown() override {
        YRGamePresenter::shared()->reset();
        scenes.reset();
        SceneManager::resetCurrentName();
        UITestScene::TearDown();
    }
    // Back to the login scene with nothing shown.
    void cleanUp() {
        if (!SceneManager::isInLoginScene()) SceneManager::switchTo(SceneIdentify::LoginScene);
        ui->clear(false);
        ui->hidePopupMenu();
        ui->hideLoadingSence();
        ui->releaseAllUI();
        settle();
    }

    Opened messageBox(std::function<void()> cb, bool closeButton) {
        auto box = showMsgBox(std::string("要继续吗？"), E_MSG_BT_ID::ID_OK);
        box->setNotify([cb](const Value&, const std::string&, int) { cb(); });
        yr::ControlButton::Ptr button = closeButton ? box->btnClose : box->getBtns()[0].obj;
        return {[this, button] { tapOn(button.get()); }, [b = box.get()] { b->close(); },
                [] { showMsgBox(std::string("下一个")); }, box->getRootNode()};
    }
    Opened popupMenu(std::function<void()> cb) {
        auto open = [this](std::function<void(const Value&)> fn) {
            ui->showPopupMenu(Size(160, 100), {PopupMenuItem{"查看", 1, fn, Value(), false}});
        };
        open([cb](const Value&) { cb(); });
        PopupMenu* m = ui->getPopupMenu();
        auto label = m->labels[0];
        return {[this, label] { tapOn(label.get()); }, [this] { ui->hidePopupMenu(); },
                [open] { open([](const Value&) {}); }, m->getRootNode()};
    }
    Opened promptBox(int kind, std::function<void()> cb, bool autoClose) {
        BasePromptBox* box = ui->showPromptBox("Prompt", Value(kind));
        box->setCloseNodify([cb](const Value&) { cb(); });
        auto close = box->btnClose;
        std::function<void()> trigger = [this, close] { tapOn(close.get()); };
        if (autoClose)
            trigger = [this, box] {
                box->startAutoClose();
                advance(5);
            };
        return {trigger, [this] { ui->hideUI("Prompt"); },
                [this, kind] { ui->showPromptBox("Prompt2", Value(kind)); }, box->getRootNode()};
    }
    Opened quantityDialog(std::function<void()> cb) {
        ui->showEditBox(
            Value(1),
            [cb](const Value&, int, std::optional<long long>, const std::string&) { cb(); },
            Value(3));
        auto view = ui->getViewByName("EditBoxDialog");
        auto ok = static_cast<EditBoxDialog*>(view.get())->btnOk;
        Opened o{[this, ok] { tapOn(ok.get()); }, [this] { ui->releaseUI("EditBoxDialog"); },
                 [this] {
                     ui->showEditBox(
                         Value(2),
                         [](const Value&, int, std::optional<long long>, const std::string&) {},
                         Value(4));
                 },
                 view->getRootNode()};
        o.openNewShowsItAgain = true;
        return o;
    }
    Opened baseView(std::function<void()> cb) {
        auto open = [this](std::function<void()> fn) {
            auto v = std::make_shared<HookedView>();
            v->init(Size(400, 300));
            v->onClose = std::move(fn);
            LoginBaseUI::keepAliveByRoot(v);
            ui->showDialog(v->getRootNode(), 10);
            return v;
        };
        auto v = open(cb);
        auto close = v->btnClose;
        return {[this, close] { tapOn(close.get()); }, [w = v.get()] { w->close(); },
                [open] { open(nullptr); }, v->getRootNode()};
    }

    std::unique_ptr<SceneManager> scenes;
};

// Whatever a dialog's callback does to the dialog layer or the scene, the dialog ends once,
// nothing touches it after it is let go, and it is freed.
TEST_F(DialogLifetimeTest, ACallbackMayCloseHideOrReplaceItsOwnDialog) {
    using Open = std::function<Opened(std::function<void()>)>;
    const std::vector<std::pair<const char*, Open>> dialogs = {
        {"message box button", [this](auto cb) { return messageBox(cb, false); }},
        {"message box close button", [this](auto cb) { return messageBox(cb, true); }},
        {"popup menu item", [this](auto cb) { return popupMenu(cb); }},
        {"describe prompt box", [this](auto cb) { return promptBox(1, cb, false); }},
        {"compare prompt box", [this](auto cb) { return promptBox(2, cb, false); }},
        {"weapon compare prompt box", [this](auto cb) { return promptBox(3, cb, false); }},
        {"equip describe prompt box", [this](auto cb) { return promptBox(4, cb, false); }},
        {"prompt box auto-close", [this](auto cb) { return promptBox(1, cb, true); }},
        {"quantity dialog OK", [this](auto cb) { return quantityDialog(cb); }},
        {"base view close button", [this](auto cb) { return baseView(cb); }},
    };
    enum Act { CloseOwn, EmptyDialogLayer, SwitchScene, OpenNew };
    const std::vector<std::pair<const char*, Act>> acts = {
        {"closes its own dialog", CloseOwn},
        {"empties the dialog layer", EmptyDialogLayer},
        {"switches scene", SwitchScene},
        {"opens a new one", OpenNew},
    };
    for (const auto& [dialog, open] : dialogs) {
        for (const auto& [what, act] : acts) {
            SCOPED_TRACE(std::string(dialog) + ", callback " + what);
            Opened o;
            int calls = 0;
            o = open([&, act = act] {
                ++calls;
                switch (act) {
                    case CloseOwn:
                        o.closeOwn();
                        break;
                    case EmptyDialogLayer:
                        ui->hideAllDialog();
                        break;
                    case SwitchScene:
                        SceneManager::switchTo(SceneIdentify::GameScene);
                        break;
                    case OpenNew:
                        o.openNew();
                        break;
                }
            });
            o.trigger();
            settle();
            EXPECT_EQ(calls, 1);
            bool shownAgain = act == OpenNew && o.openNewShowsItAgain;
            auto root = o.root.lock();
            EXPECT_EQ(root && root->getParent() && root->isRunning(), shownAgain);
            if (shownAgain) {
                EXPECT_TRUE(ui->isShowing("EditBoxDialog"));
            }
            root.reset();
            cleanUp();
            EXPECT_TRUE(o.root.expired());
            EXPECT_EQ(calls, 1);
        }
    }
}

TEST_F(DialogLifetimeTest, TheTextListIsFreedByItsOwnCloseButton) {
    ui->showTextList({"第一行", "第二行"});
    auto root = ui->getDialogRootNode()->getChildren().back();
    auto view = std::any_cast<LoginBaseUI::Ptr>(root->userData());
    std::weak_ptr<LoginBaseUI> weak = view;
    auto close = view->btnClose;
    view.reset();
    root.reset();
    tapOn(close.get());
    settle();
    EXPECT_EQ(ui->getDialogRootNode()->getChildrenCount(), 0u);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
