/*
 * Puts a row of test buttons on its root node and runs what they start: an offline login from
 * canned data, a model view and a memory view. The offline tap schedules offlineLogin, which
 * builds the scene, map, hero and a crowd of test players through calls to the main game, and then
 * createSkillTestView. The crowd's ids are kept in userTable, which setRenderLevel walks to show
 * or hide them. noMapLogin is a shorter way into the game, fed by a role login message in place of
 * the canned data. Delayed and tapped callbacks check alive_ before they use the object.
 */
#include "src/test/TestEntry.h"

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/native/VisibleRect.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRGameSimulator.h"
#include "src/LoginGameDef.h"
#include "src/LoginWorld.h"
#include "src/actionEvent/RoleLoginMessage.h"
#include "src/config/ConfigMgr.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/res/ResManager.h"
#include "src/scene/SceneManager.h"
#include "src/test/SkillShowTestView.h"
#include "src/test/TestData.h"
#include "src/test/TestGlue.h"
#include "src/test/TestMemAnalyzeMgr.h"
#include "src/test/TestMemInfoView.h"
#include "src/test/TestModelView.h"
#include "src/test/TestRules.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"
#include "src/utils/PropertyDictionary.h"

using namespace yr;

bool G_memAnalyzeFlag = false;
TestEntry* TestEntry::Instance = nullptr;

namespace {

MainGameCalls& game() {
    return TestGlue::game();
}

// Does nothing when there is no event system.
void fire(const std::string& name, const ValueList& args = {}) {
    if (GlobalEventSystem) GlobalEventSystem->Fire(name, args);
}
// A main-game event name, fired only while GameEvent holds it.
void fireGameName(const char* name, const ValueList& args = {}) {
    if (auto n = GameEvent::lookup(name)) fire(*n, args);
}

// Flattens the table to key, value, key, value. A table with gold 5 and level 3 gives level, 3,
// gold, 5, because level comes first in kKeys. Stored keys that are absent are skipped, not filled
// in.
Value flat(const PropertyTable& props) {
    // In the stored key order, so the main game sees the same table on every run.
    Value::List out;
    for (const char* key : TestData::kKeys) {
        auto it = props.find(key);
        if (it == props.end()) continue;
        out.emplace_back(key);
        out.push_back(it->second);
    }
    // Keys outside the stored set follow at the end, so properties from a login message are not
    // lost.
    for (const auto& [k, v] : props) {
        bool stored = false;
        for (const char* key : TestData::kKeys) stored = stored || k == key;
        if (stored) continue;
        out.emplace_back(k);
        out.push_back(v);
    }
    return Value(out);
}

// A missing or non-numeric property counts as 0.
int cell(const Value& v) {
    return v.isNumber() ? int(v.asInt()) : 0;
}

constexpr const char* kPlists[] = {
    "ui/ui_common/ui_common_other.plist",  "ui/ui_new_all/ui_common_line0.plist",
    "ui/ui_common/ui_control_other.plist", "ui/ui_common/ui_control_tab.plist",
    "ui/ui_common/ui_control_btn.plist",
};

// An offset in cells from the hero, with the model and its scale.
struct Player {
    int dx, dy, model;
    double scale;
};
// Entry i is dressed with the table kTables[i + 1], as kTables[0] is the hero's own.
constexpr Player kPlayers[] = {
    {-12, 0, 1042, 1.11}, {-20, 0, 1042, 1.11}, {-12, 20, 1043, 1.25}, {-20, 20, 1043, 1.25}};

void enterWithHero(const Value& id, const PropertyTable& props) {
    Value x = PropertyDictionary::get_positionX(props),
          y = PropertyDictionary::get_positionY(props);
    game().call(MainGameOp::createHero, {id, flat(props), x, y});
}

}  // namespace

bool testEntryWanted() {
    return YRGameConfig::getInstance()->getTestMarkersEnabled();
}

// rows_ must be filled before initTestBtn, which makes a button for each row. The two views are
// registered under their keys here so that openModelView and openMemInfoView can show them by key.
TestEntry::TestEntry() {
    rootNode = Node::create();
    rootNode->setName("testEntry");
    Instance = this;
    rows_ = {
        {"testEntryOffline", "单机", "单机", &TestEntry::onOffLineClick},
        {"testEntryModel", "模型", "模型", &TestEntry::openModelView},
        {"testEntryMemInfo", "内存", "内存", &TestEntry::openMemInfoView},
    };
    initTestBtn();
    if (UIManager::Instance) {
        UIManager::Instance->registerUI(TestModelView::kKey,
                                        [] { return TestModelView::create(); });
        UIManager::Instance->registerUI(TestMemInfoView::kKey,
                                        [] { return TestMemInfoView::create(); });
    }
    testMem = std::make_unique<TestMemAnalyzeMgr>();
}

// Dropping alive_ first turns button and timer callbacks into no-ops. The pending offline login is
// then unscheduled, and the skill view is released before the root node goes. Instance is cleared
// just when it still points here, so a newer entry keeps its place.
TestEntry::~TestEntry() {
    alive_.reset();
    if (delayId != kNoTimer) Director::getInstance().scheduler().unschedule(delayId);
    delayId = kNoTimer;
    testMem.reset();
    skillView.reset();
    if (rootNode) rootNode->removeFromParent();
    rootNode = nullptr;
    if (Instance == this) Instance = nullptr;
}

// A row whose button cannot be made is left out, and the others close up in the layout. Handlers
// hold the row's index and not its place in `buttons`, so a gap does not shift them.
void TestEntry::initTestBtn() {
    std::vector<Node::Ptr> buttons;
    float scale = VisibleRect::YRGetScale();
    for (size_t i = 0; i < rows_.size(); ++i) {
        auto b = createButtonWithFramename(RES(Value("btn_1_select.png")));
        if (!b) continue;
        b->setName(rows_[i].name);
        b->setTitleLabel(createLabelWithStringFontSizeColorAndDimension(
            rows_[i].offLabel, "Arial", float(FSIZE("Size2")) * scale, FCOLOR("ColorWhite1")));
        std::weak_ptr<bool> alive = alive_;
        b->addHandleOfControlEvent(
            [this, alive, i](ControlButton* sender, int) {
                if (alive.expired()) return;
                // Looked up by index at each tap, so rows_ must keep its order once the buttons
                // exist. The state is flipped before the label and the callback use it.
                Row& row = rows_[i];
                row.on = !row.on;
                if (auto* label = sender->getTitleLabel().get())
                    label->setString(row.on ? row.onLabel : row.offLabel);
                (this->*row.callback)(row.on);
            },
            kControlEventTouchUpInside);
        buttons.push_back(b);
    }
    G_layoutContainerNode(rootNode, buttons, 10);
}

// Two guards keep the login from running twice: delayId covers the wait, and offlineDone_ the time
// after it. The loading display is put up before the delay, and the work itself runs in the timer
// callback.
void TestEntry::onOffLineClick(bool) {
    log("TestEntry: stand-alone tapped");
    if (delayId != kNoTimer) return;
    if (offlineDone_) {
        log("TestEntry: the offline login has run already; tap ignored");
        return;
    }
    if (UIManager::Instance) UIManager::Instance->showLoadingHUD(kSpinnerSeconds);
    std::weak_ptr<bool> alive = alive_;
    delayId = Director::getInstance().scheduler().scheduleOnce(
        [this, alive] {
            if (alive.expired()) return;
            // The one-shot timer has fired, so its id is dropped before the work starts.
            // offlineDone_ is set before the login too, so a login that stops for lack of data
            // also counts as run.
            delayId = kNoTimer;
            offlineDone_ = true;
            offlineLogin();
            createSkillTestView();
        },
        kOfflineDelay);
}

// Plays the steps of a login without a server. The order matters: modules are loaded before calls
// are made on the world, the map before the hero is put on it, and the hero exists before the
// events that announce it.
void TestEntry::offlineLogin() {
    YRGameSimulator::sharedGameSimulator()->enableTcpCommService();
    if (ResManager::Instance) ResManager::Instance->loadScript();
    for (const char* m : {"game.world.GameWorld", "login.utils.PropertyDictionary",
                          "login.utils.PropertyBlockReader", "game.test.SkillShowManager",
                          "game.test.SkillEffect", TestGlue::kDataModule})
        game().call(MainGameOp::loadModule, {Value(m)});
    // Read before the scene changes, so that without data the login resources stay and the method
    // can leave with just the loading display taken down.
    auto data = TestData::load(YRGameHelper::getExtStoragePath());
    if (!data) {
        log("TestEntry: no offline test data; offline login stopped");
        if (UIManager::Instance) UIManager::Instance->hideLoadingHUD();
        return;
    }
    game().call(TestGameOp::ensureWorld);
    if (LoginWorld::Instance && LoginWorld::Instance->getLoginManager())
        LoginWorld::Instance->getLoginManager()->deleteLoginRes();
    if (UIManager::Instance) UIManager::Instance->clearSystemTips();

    Value heroId(data->heroId);
    const PropertyTable& hero = data->table("const_testHeroPD");
    Value scene = PropertyDictionary::get_sceneRefId(hero);
    // The hero's cell is the base for the players placed below.
    int hx = cell(PropertyDictionary::get_positionX(hero)),
        hy = cell(PropertyDictionary::get_positionY(hero));
    SceneManager::switchTo("GameScene");
    game().call(MainGameOp::loadMap, {scene});
    enterWithHero(heroId, hero);
    game().call(MainGameOp::centreView);
    game().call(MainGameOp::enterMap);
    fire(GameEvent::EventHeroEnterGame);
    game().call(TestGameOp::offlineSettings, {heroId});
    // A missing HP reads as 0 and is treated as a dead hero too.
    if (cell(PropertyDictionary::get_HP(hero)) == 0) {
        fireGameName("EventReviveViewShow", {Value(true)});
        game().call(TestGameOp::heroDie);
    }
    // The frames are registered before the next events, so what those events open can find them.
    for (const char* plist : kPlists)
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist);
    fireGameName("EventHeroReady");
    fireGameName("EVENT_MAIN_UI");
    game().call(TestGameOp::requestOfflineLists);

    for (int i = 0; i < 4; ++i) {
        const Player& p = kPlayers[i];
        // For i = 0 this is testMonster_3_player1 with the properties of testData1, 12 cells below
        // the hero's x and on the same y.
        game().call(
            TestGameOp::createEntity,
            {Value("player"), Value("testMonster_3_player" + std::to_string(i + 1)), Value(1),
             Value("monster_23"), flat(data->table(TestData::kTables[size_t(i + 1)])),
             Value(hx + p.dx), Value(hy + p.dy), Value(p.model), Value(p.scale)});
    }
    userTable.clear();
    // Flattened once and shared by the whole grid, whose players all wear the hero's properties.
    Value heroProps = flat(hero);
    for (int j = 1; j <= TestRules::kGridRows; ++j)
        for (int i = 1; i <= TestRules::kGridColumns; ++i) {
            // Row 2, column 3 gets the id testMonster_3_23, the cell hx + 12, hy + 10 and the key
            // 203. The ids have at least two digits at the end, so they do not meet the
            // testMonster_3_1 to testMonster_3_5 of the skill view. The key sorts by row first as
            // long as a row has fewer than 100 columns.
            std::string id = "testMonster_3_" + std::to_string(j) + std::to_string(i);
            game().call(TestGameOp::createEntity,
                        {Value("player"), Value(id), Value(1), Value("monster_23"), heroProps,
                         Value(hx + 4 * i), Value(hy + 2 + 4 * j), Value(1030), Value(1.0)});
            game().call(TestGameOp::applyMofadun, {Value(id)});
            userTable[j * 100 + i] = id;
        }
}

// The table must exist before the list is built, or the reload is skipped. createPlayer needs a
// hero in the game, which is why this follows offlineLogin.
void TestEntry::createSkillTestView() {
    skillView = SkillShowTestView::create();
    skillView->initTableView();
    skillView->buildSkillList();
    skillView->initProfessionIdChoiceBar();
    skillView->initSkillUseBtn();
    skillView->createPlayer();
}

// Shows the first plan->shown grid players and hides the rest; a level without a plan changes
// nothing. Titles have three cases: unset leaves them alone, true turns them on for the shown
// players, and false turns them off for hidden ones as well. Before an offline login has filled
// userTable there is nothing to change.
void TestEntry::setRenderLevel(const std::string& level) {
    log("TestEntry: render level " + level);
    auto plan = TestRules::renderPlan(level);
    if (!plan) return;
    int n = 0;
    for (const auto& [position, id] : userTable) {  // row by row, columns within a row
        // With shown = 10 the tenth player is still shown and the eleventh is hidden.
        bool shown = ++n <= plan->shown;
        game().call(TestGameOp::setEntityShown, {Value(id), Value(shown)});
        if (plan->titles && shown)
            game().call(TestGameOp::setEntityTitleShown, {Value(id), Value(*plan->titles)});
        else if (plan->titles && !*plan->titles)
            game().call(TestGameOp::setEntityTitleShown, {Value(id), Value(false)});
    }
}

// A message that does not parse is dropped before the scene changes. Unlike offlineLogin, this
// loads no map, and the hero's cell comes from the message head and not from the properties.
void TestEntry::noMapLogin(iBinaryReader& reader) {
    auto parsed = parseRoleLoginHead(reader);
    if (!parsed.head) {
        log("TestEntry: noMapLogin message dropped: " + parsed.error);
        return;
    }
    const RoleLoginHead& h = *parsed.head;
    SceneManager::switchTo("GameScene");
    game().call(MainGameOp::createHero, {h.heroId, flat(h.props), h.cellX, h.cellY});
    game().call(MainGameOp::enterMap);
    fire(GameEvent::EventHeroEnterGame);
    fireGameName("EventHeroReady");
    game().call(TestGameOp::requestQuestList);
    fireGameName("EVENT_MAIN_UI");
}

void TestEntry::onOpenUITest(bool flag) {
    G_memAnalyzeFlag = flag;
}

// The on/off state is ignored, so each tap asks for the view, also the one that switches the row
// off.
void TestEntry::openModelView(bool) {
    if (UIManager::Instance) UIManager::Instance->showUI(TestModelView::kKey);
}

void TestEntry::openMemInfoView(bool) {
    if (UIManager::Instance) UIManager::Instance->showUI(TestMemInfoView::kKey);
}
