#include <gtest/gtest.h>

#include "platform/native/YRLabel.h"
#include "platform/native/YRRichLabel.h"
#include "platform/native/YRScrollView.h"
#include "src/object/manager/NotifyManager.h"
#include "src/ui/login/NotifyView.h"
#include "tests/src/ScreenDriver.h"
#include "tests/src/ui/UITestScene.h"

namespace {

// A notice as the server sends it: its list entry and its content reply (texts form-encoded).
struct Notice {
    int id;
    int64_t beginOffsetMs;  // from now
    std::string name, title, content;
};

// The notice manager of a chosen server with its ready flag set: the board opens, through the
// manager, once every content reply has arrived.
class NotifyViewTest : public UITestScene {
  protected:
    void receive(const std::vector<Notice>& notices) {
        mgr.setReadyShow(true);
        mgr.requireServerNotifyUrlList("1");
        std::string list = "[";
        for (const auto& n : notices) {
            if (list.size() > 1) list += ",";
            list += R"({"id":)" + std::to_string(n.id) + R"(,"beginTime":)" +
                    std::to_string(now * 1000 + n.beginOffsetMs) + R"(,"endTime":)" +
                    std::to_string(now * 1000 + 3600000) + R"(,"noticeType":"2"})";
        }
        mgr.handleNotifyUrlList(200, list + "]");
        for (const auto& n : notices)
            mgr.handleNotifyContents(200, R"({"id":)" + std::to_string(n.id) +
                                              R"(,"noticeName":")" + n.name +
                                              R"(","noticeTitle":")" + n.title +
                                              R"(","content":")" + n.content + R"("})");
    }
    size_t boards() const { return ui->getDialogRootNode()->getChildrenCount(); }
    static bool shownNamed(const std::string& name) { return screens::named(name) != nullptr; }
    static yr::YRLabel* label(const std::string& name) {
        return dynamic_cast<yr::YRLabel*>(screens::find(screens::runningRoot(), name, false));
    }

    int64_t now = 1'700'000'000;
    NotifyManager mgr{NotifyManager::Services{
        [](const std::string&, const std::string&) {},
        [] { return std::string("http://n/list?s={serverId}"); },
        [] { return std::string("http://n/c?id={id}"); }, [] { return std::string("7"); },
        [this] { return now; }, [](const std::string&, const std::string&) {},
        [](const std::string&) {}}};
};

// Tabs in start-time order for the notices with all three texts; the board opens on the last
// tab; a tab shows its own notice; server text stays plain text; the close button ends it.
TEST_F(NotifyViewTest, TabsForNoticesWithTheirTextsOpeningOnTheLast) {
    const std::string markup = "%3Cfont+color%3D%27%23ff0000%27%3Ered%3C%2Ffont%3E";
    receive({{7, -1000, "Third", "T3", "c3"},
             {5, -3000, "First", "T1", markup},
             {6, -2000, "Second", "", "c2"}});  // no title: no tab
    ASSERT_EQ(boards(), 1u);
    EXPECT_TRUE(shownNamed("notifyTab1"));
    EXPECT_FALSE(shownNamed("notifyTab2"));
    EXPECT_TRUE(shownNamed("notifyTab3"));
    EXPECT_TRUE(shownNamed("notifyTitle3"));
    EXPECT_TRUE(shownNamed("notifyText3"));
    EXPECT_FALSE(shownNamed("notifyTitle1"));
    // The last tab sits below the first in the column.
    EXPECT_LT(screens::centreOf(screens::named("notifyTab3")).y,
              screens::centreOf(screens::named("notifyTab1")).y);
    EXPECT_GT(screens::shoot("NotifyView"), 1);

    ASSERT_TRUE(screens::tap("notifyTab1"));
    EXPECT_TRUE(shownNamed("notifyTitle1"));
    EXPECT_FALSE(shownNamed("notifyTitle3"));
    EXPECT_FALSE(shownNamed("notifyText3"));
    yr::YRLabel* text = label("notifyText1");
    ASSERT_TRUE(text && shownNamed("notifyText1"));
    EXPECT_EQ(text->getString(), "<font color='#ff0000'>red</font>");
    EXPECT_EQ(dynamic_cast<yr::YRRichLabel*>(static_cast<yr::Node*>(text)), nullptr);

    // While shown the board claims every touch, also outside its box; after the close button
    // the screen below gets them again.
    auto below = yr::Layer::create();
    below->setContentSize({960, 640});
    int belowTouches = 0;
    below->registerScriptTouchHandler(
        [&belowTouches](const std::string& event, float, float) {
            belowTouches += event == "began";
            return true;
        },
        false, UIPriority::View, true);
    ui->getUIRootNode()->addChild(below);
    touches().tap(yr::Vec2(2, 2));
    EXPECT_EQ(belowTouches, 0);
    ASSERT_TRUE(screens::tap("notifyClose"));
    settle();
    EXPECT_EQ(boards(), 0u);
    EXPECT_FALSE(shownNamed("notifyTab1"));
    touches().tap(yr::Vec2(2, 2));
    EXPECT_EQ(belowTouches, 1);
}

// No current notice, or notices of which none has all three texts: the frame alone.
TEST_F(NotifyViewTest, WithoutANoticeToTabTheBoardShowsItsEmptyFrame) {
    const std::vector<std::vector<Notice>> cases = {
        {},
        {{1, -2000, "A", "T", ""}, {2, -1000, "B", "", "c"}},
    };
    for (const auto& notices : cases) {
        SCOPED_TRACE(notices.size());
        ui->hideAllDialog();
        settle();
        if (notices.empty())
            mgr.showNotifyViewInLogin();  // the manager never opens it for an empty list
        else
            receive(notices);
        ASSERT_EQ(boards(), 1u);
        EXPECT_TRUE(shownNamed("notifyClose"));
        EXPECT_TRUE(shownNamed("notifyScroll"));
        for (const char* tab : {"notifyTab1", "notifyTab2", "notifyText1", "notifyText2"})
            EXPECT_FALSE(shownNamed(tab)) << tab;
    }
}

// A text taller than the scroll view opens at its first line and scrolls; a short one is placed
// at the top of a view-sized content.
TEST_F(NotifyViewTest, LongTextOpensAtItsFirstLineAndScrolls) {
    std::string longText;
    for (int i = 1; i <= 60; ++i) longText += "line+" + std::to_string(i) + "%0A";
    receive({{1, -2000, "Short", "S", "short"}, {2, -1000, "Long", "L", longText}});
    ASSERT_EQ(boards(), 1u);
    auto* scroll = dynamic_cast<yr::YRScrollView*>(screens::named("notifyScroll"));
    ASSERT_TRUE(scroll);
    yr::YRLabel* text = label("notifyText2");
    ASSERT_TRUE(text && shownNamed("notifyText2"));
    yr::Size view = scroll->getViewSize();
    float h = text->getBoundingBox().size.height;
    ASSERT_GT(h, view.height);
    EXPECT_FLOAT_EQ(scroll->getContainerSize().height, h);
    // The text's top edge is the view's top edge.
    auto worldTop = [](const yr::Node* n, float y) { return n->convertToWorldSpace({0, y}).y; };
    EXPECT_NEAR(worldTop(text, text->getContentSize().height), worldTop(scroll, view.height), 0.5);
    float before = scroll->getContentOffset().y;
    // A finger dragged up from the middle of the view (its content size is the container's).
    yr::Vec2 mid = scroll->convertToWorldSpace({view.width / 2, view.height / 2});
    touches().touchBegan(0, mid);
    for (int i = 1; i <= 4; ++i) touches().touchMoved(0, {mid.x, mid.y + 30.0f * float(i)});
    touches().touchEnded(0, {mid.x, mid.y + 120});
    advance(2);
    EXPECT_GT(scroll->getContentOffset().y, before + 50);

    ASSERT_TRUE(screens::tap("notifyTab1"));
    yr::YRLabel* shortText = label("notifyText1");
    ASSERT_TRUE(shortText && shownNamed("notifyText1"));
    EXPECT_FALSE(shownNamed("notifyText2"));
    EXPECT_EQ(scroll->getContainerSize(), view);
    EXPECT_NEAR(worldTop(shortText, shortText->getContentSize().height),
                worldTop(scroll, view.height), 0.5);
}

}  // namespace
