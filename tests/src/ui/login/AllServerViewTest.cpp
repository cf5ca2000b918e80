#include "tests/src/ui/login/ServerScreensFixture.h"

namespace {

namespace Key = Config::UserDefaultKey;

class AllServerViewTest : public ServerScreensTest {
  protected:
    AllServerView* open(int n, const std::vector<int>& recommended = {}) {
        list(numberedServers(n, recommended));
        return fresh<AllServerView>("AllServerView");
    }
    AllServerView* view() {
        return dynamic_cast<AllServerView*>(ui->getViewByName("AllServerView").get());
    }
    // Captions of the built tabs from left to right.
    std::vector<std::string> tabs() {
        std::vector<std::pair<float, std::string>> found;
        for (const auto& t : view()->containerNode->getChildren())
            found.emplace_back(t->getPositionX(), textUnder(t.get(), "areaCaption"));
        std::sort(found.begin(), found.end());
        std::vector<std::string> out;
        for (auto& f : found) out.push_back(f.second);
        return out;
    }
    // The names in the list's rows, a row per entry ("" for a row without servers).
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        auto& table = *view()->serverDetailTable;
        for (int r = 0; r < table.numberOfCells(); ++r) {
            auto cell = table.cellAtIndex(r);
            std::string line;
            for (int tag : {1, 2})
                if (auto e = cell
                                 ? screens::find(cell.get(), "serverItem_" + std::to_string(r + 1) +
                                                                 "_" + std::to_string(tag))
                                 : nullptr)
                    line += (line.empty() ? "" : " ") + textUnder(e);
            out.push_back(line);
        }
        return out;
    }
    std::string framedControl() {
        auto* p = view()->selectFrame ? view()->selectFrame->getParent() : nullptr;
        return p ? p->getName() : "<none>";
    }
};

// N servers give ceil(N/10) tabs (one for N = 0), newest leftmost; each area lists its servers
// from the highest show order down, two a row.
TEST_F(AllServerViewTest, TabsAndRowsFollowTheNumberOfServers) {
    struct Case {
        int n;
        std::vector<std::string> tabs;
        std::vector<std::string> newestRows;
        float containerTabs;
    };
    const Case cases[] = {
        {0, {"1-0区"}, {""}, 4},
        {10, {"1-10区"}, {"S10 S9", "S8 S7", "S6 S5", "S4 S3", "S2 S1"}, 4},
        {20, {"11-20区", "1-10区"}, {"S20 S19", "S18 S17", "S16 S15", "S14 S13", "S12 S11"}, 4},
        {23, {"21-23区", "11-20区", "1-10区"}, {"S23 S22", "S21"}, 4},
        {45,
         {"41-45区", "31-40区", "21-30区", "11-20区", "1-10区"},
         {"S45 S44", "S43 S42", "S41"},
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        auto* v = open(c.n);
        EXPECT_EQ(tabs(), c.tabs);
        EXPECT_FLOAT_EQ(v->serverAreaScrollView->getContainerSize().width, c.containerTabs * 206);
        EXPECT_EQ(rows(), std::vector<std::string>{""});  // page 1, no recommended server
        int newest = int(c.tabs.size());
        ASSERT_TRUE(screens::tap("areaTab" + std::to_string(newest)));
        EXPECT_EQ(v->getCurPage(), newest + 1);
        EXPECT_EQ(framedControl(), "areaTab" + std::to_string(newest));
        EXPECT_EQ(rows(), c.newestRows);
    }
}

TEST_F(AllServerViewTest, TheRecommendedPageListsTheRecommendedServersInOrder) {
    open(23, {5, 14, 9});
    EXPECT_EQ(rows(), (std::vector<std::string>{"S14 S9", "S5"}));
    EXPECT_EQ(framedControl(), "recommendBtn");
}

// Which server a tap logs into, by page and entry.
TEST_F(AllServerViewTest, ATapLogsIntoTheServerItShows) {
    struct Case {
        const char* page;
        const char* entry;
        int id;
    };
    const Case cases[] = {
        {"recommendBtn", "serverItem_1_1", 14}, {"recommendBtn", "serverItem_1_2", 9},
        {"recommendBtn", "serverItem_2_1", 5},  {"areaTab3", "serverItem_1_1", 23},
        {"areaTab3", "serverItem_1_2", 22},     {"areaTab3", "serverItem_2_1", 21},
        {"areaTab2", "serverItem_3_2", 15},     {"areaTab1", "serverItem_1_1", 10},
        {"areaTab1", "serverItem_5_2", 1},
    };
    auto* v = open(23, {5, 14, 9});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.entry);
        ASSERT_TRUE(screens::tap(c.page));
        int page = v->getCurPage();
        connects.clear();
        ASSERT_TRUE(screens::tap(c.entry));
        EXPECT_EQ(connects, std::vector<std::string>{"127.0.0.1:" + std::to_string(7000 + c.id) +
                                                     " " + std::to_string(c.id)});
        EXPECT_EQ(v->getCurPage(), page);
    }
}

// The recent column in one pass: an unknown id is taken out of the store (only while servers
// are listed), a damaged entry (no "=", a key other than "serverid") empties both lists and ends
// the column; buttons not filled go. Entered in order on one living view.
TEST_F(AllServerViewTest, TheRecentColumnReadsTheStoreOnce) {
    struct Case {
        const char* stored;
        int servers;
        std::vector<std::string> buttons;
        const char* storedAfter;
        bool damaged;  // both stored lists emptied
    };
    const Case cases[] = {
        {"serverid=5&serverid=19&serverid=2&", 8, {"S5", "S2"}, "serverid=5&serverid=2&", false},
        {"serverid=1&serverid=2&serverid=3&serverid=4&",
         8,
         {"S1", "S2", "S3", "S4"},
         "serverid=1&serverid=2&serverid=3&serverid=4&",
         false},
        {"foo=3&", 8, {}, "", true},
        {"serverid=5&abc&serverid=2&", 8, {"S5"}, "", true},
        {"serverid=5&srv=19&", 8, {"S5"}, "", true},
        {"serverid=19&", 8, {}, "", false},
        {"serverid=&", 8, {}, "", false},
        {"", 8, {}, "", false},
        {"serverid=5&", 0, {}, "serverid=5&", false},
    };
    list(numberedServers(8));
    fresh<AllServerView>("AllServerView");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        list(numberedServers(c.servers));
        store = {{Key::Recent_Id, c.stored}, {Key::Recent_Server, "ip=127.0.0.1,port=7001&"}};
        reenter("AllServerView");
        std::vector<std::string> shown;
        for (int place = 1; place <= 5; ++place)
            if (auto* b = screens::named("recentBtn" + std::to_string(place)))
                shown.push_back(textUnder(b));
        EXPECT_EQ(shown, c.buttons);
        EXPECT_EQ(store[Key::Recent_Id], c.storedAfter);
        EXPECT_EQ(store[Key::Recent_Server], c.damaged ? "" : "ip=127.0.0.1,port=7001&");
        int noRecord = 0;
        for (const auto& n : view()->getRootNode()->getChildren())
            noRecord += n->getName() == "noRecentLogin";
        EXPECT_EQ(noRecord, c.buttons.empty() ? 1 : 0);
    }
    // A recent button logs into its server.
    list(numberedServers(8));
    store = {{Key::Recent_Id, "serverid=6&"}};
    reenter("AllServerView");
    connects.clear();
    ASSERT_TRUE(screens::tap("recentBtn1"));
    EXPECT_EQ(connects, std::vector<std::string>{"127.0.0.1:7006 6"});
}

// A new, shorter list while the view lives: the page is clamped to the last area, the tabs and
// rows follow the new list, the selection frame moves to the current tab, and a tap logs into the
// server shown (at its new address).
TEST_F(AllServerViewTest, AShorterListWhileTheViewLives) {
    store[Key::Recent_Id] = "serverid=23&serverid=22&serverid=4&";
    auto* v = open(23);
    ASSERT_TRUE(screens::tap("areaTab3"));
    ASSERT_EQ(rows(), (std::vector<std::string>{"S23 S22", "S21"}));
    auto frame = v->selectFrame;

    list(numberedServers(12, {}, "T", 8000));
    reenter("AllServerView");
    EXPECT_EQ(v->getCurPage(), 3);
    EXPECT_EQ(tabs(), (std::vector<std::string>{"11-12区", "1-10区"}));
    EXPECT_EQ(v->selectFrame, frame);
    EXPECT_EQ(framedControl(), "areaTab2");
    EXPECT_EQ(rows(), std::vector<std::string>{"T12 T11"});
    EXPECT_EQ(store[Key::Recent_Id], "serverid=4&");
    EXPECT_TRUE(screens::named("recentBtn1"));
    EXPECT_FALSE(screens::named("recentBtn2"));
    connects.clear();
    ASSERT_TRUE(screens::tap("serverItem_1_1"));
    EXPECT_EQ(connects, std::vector<std::string>{"127.0.0.1:8012 12"});

    // Same number of areas, more servers: the newest tab's caption follows.
    list(numberedServers(15, {}, "U", 9000));
    reenter("AllServerView");
    EXPECT_EQ(tabs(), (std::vector<std::string>{"11-15区", "1-10区"}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"U15 U14", "U13 U12", "U11"}));
}

// A finger dragged across the strip scrolls it and keeps the page; a touch that moves a few
// points still picks its tab.
TEST_F(AllServerViewTest, ADragAcrossTheStripKeepsThePage) {
    auto* v = open(45);
    float before = v->containerNode->getPositionX();
    ASSERT_TRUE(screens::drag("areaTab4", -150, 0));
    advance(1.0);
    EXPECT_EQ(v->getCurPage(), 1);
    EXPECT_EQ(framedControl(), "recommendBtn");
    EXPECT_LT(v->containerNode->getPositionX(), before);
    ASSERT_TRUE(screens::drag("areaTab2", 6, 0));
    EXPECT_EQ(v->getCurPage(), 3);
    EXPECT_EQ(framedControl(), "areaTab2");
}

TEST_F(AllServerViewTest, TheShotIsNotBlank) {
    store[Key::Recent_Id] = "serverid=7&";
    open(23, {5, 14, 9});
    EXPECT_GT(screens::shoot("AllServerView"), 4);
}

}  // namespace
