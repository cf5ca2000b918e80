/*
 * Builds the role creation screen and runs it: six heads to choose from, the figure and
 * description of the chosen one, a name box with random proposals, and the create and back
 * buttons. The constructor assembles the parts in a fixed order, since later parts read what
 * earlier ones stored. After that, touches on the heads go through touchHandlerabc to ClickBtn,
 * which updates the choice, the name and the figure. The chosen index runs from 1 to kRows, with 0
 * treated as no choice, and the tables and head arrays are read at index - 1. createRole checks
 * the name and passes the chosen row to the login manager.
 */
#include "src/ui/login/CreateNewRoleView/CreateNewRoleView.h"

#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/VisibleRect.h"
#include "platform/native/YRGameAnalyzer.h"
#include "src/LoginGameDef.h"
#include "src/LoginWorld.h"
#include "src/config/ConfigMgr.h"
#include "src/config/LoginWords.h"
#include "src/data/KeywordFilter.h"
#include "src/data/userName/UserNameData.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/guaji/LoginGuajiMgr.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginUi.h"
#include "src/object/manager/StatisticsMgr.h"
#include "src/ui/MessageBox.h"
#include "src/ui/UIControl.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"
#include "src/utils/RandomSource.h"

using namespace yr;

// The row order is shared by the model table below, the head arrays and the layout, where row i
// stands in column i % 2 on line i / 2. The captions in buildPanel follow the same three lines, so
// a reordered row must be moved in all of these places.
const std::array<CreateNewRoleView::ProfessionGenderRow, CreateNewRoleView::kRows>
    CreateNewRoleView::ProfessionGender_Table = {{
        {1, 1, "login_main_headManWarior.png"},
        {1, 2, "login_main_headFemanWarior.png"},
        {2, 1, "login_main_headManMagic.png"},
        {2, 2, "login_main_headFemanMagic.png"},
        {3, 1, "login_main_headManDaoshi.png"},
        {3, 2, "login_main_headFemanDaoshi.png"},
    }};

// Must stay row for row in step with the table above: the same index picks the head there and the
// figure here. Only the figure differs between the two rows of a profession.
const std::array<CreateNewRoleView::ModelRow, CreateNewRoleView::kRows>
    CreateNewRoleView::ProfessionGenderModel_Table = {{
        {"ui_cr_zhanshi_nan.png", "role_fontWarior.png", "ui_font_zsjs.png"},
        {"ui_cr_zhanshi_nv.png", "role_fontWarior.png", "ui_font_zsjs.png"},
        {"ui_cr_fashi_nan.png", "role_fontMagic.png", "ui_font_fsjs.png"},
        {"ui_cr_fashi_nv.png", "role_fontMagic.png", "ui_font_fsjs.png"},
        {"ui_cr_daoshi_nan.png", "role_fontDaoshi.png", "ui_font_dsjs.png"},
        {"ui_cr_daoshi_nv.png", "role_fontDaoshi.png", "ui_font_dsjs.png"},
    }};

namespace {

constexpr float kPanelW = 310, kPanelH = 485;
// The line gap is used for heads, captions and separators alike, so changing it moves all three
// together.
constexpr float kHeadColumnGap = 120, kHeadLineGap = 133;

// Gives null while there is no login world, so each caller tests the result before using it.
LoginManager* loginManager() {
    return LoginWorld::Instance ? LoginWorld::Instance->getLoginManager() : nullptr;
}

using Config::word;

void tip(int id) {
    if (UIManager::Instance) UIManager::Instance->showSystemTips(TipsMessage(word(id)));
}

void rel(Node* node, const Node* target, int flags, Vec2 offset = {}, bool scaleOffset = true) {
    VisibleRect::relativePosition(node, target, flags, offset, scaleOffset);
}

// The draw counts from 1, so 1 is taken off: a list of three gives 1, 2 or 3 and reads entry 0, 1
// or 2. An empty list returns the static empty string, which is static because the function
// returns a reference.
const std::string& pick(const std::vector<std::string>& list) {
    static const std::string none;
    if (list.empty()) return none;
    return list[size_t(RandomSource::draw(1, int(list.size())) - 1)];
}

}  // namespace

CreateNewRoleView::Ptr CreateNewRoleView::create() {
    return std::make_shared<CreateNewRoleView>();
}

CreateNewRoleView::CreateNewRoleView() {
    viewName = "CreateNewRoleView";
    scale = VisibleRect::YRGetScale();
    Size visible = Director::getInstance().getVisibleSize();
    rootNode->setContentSize(visible);
    contentNode->setContentSize(visible);
    makeMeCenter();
    // Asked for before the name bar is built, since the first proposed name is already checked
    // against these keywords.
    GameData::Keyword().require();

    bg = createSpriteWithFileName(kBackground);
    if (bg) {
        bg->setName("createRoleBackground");
        G_setBigScale(bg);
        rootNode->addChild(bg, -1);
        rel(bg.get(), rootNode.get(), LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE);
    }
    buildPanel();
    buildHeads();
    buildDressing();
    // Needs the heads, which it recolours, so it follows buildHeads. It comes before buildNameBar
    // so that the first name is drawn once, there, with the gender already chosen.
    ClickBtn(1);
    buildNameBar();
    buildButtons();
    showRoleModel();
}

void CreateNewRoleView::onEnter(const yr::Value&) {
    if (LoginGuajiMgr::Instance) LoginGuajiMgr::Instance->doStep(viewName);
}

CreateNewRoleView::~CreateNewRoleView() {
    // Button and touch handlers capture this and can outlive the view. Expiring the token makes
    // them return before they touch it.
    expireAliveToken();
}

void CreateNewRoleView::buildPanel() {
    // Kept as a member because buildHeads asks it for the panel node again, so this method has to
    // run first.
    frame = std::make_shared<LoginBaseUI>();
    auto title = createSpriteWithFrameName(RES(Value("ui_font_cjjs.png")));
    frame->createVipFrame(Size(kPanelW, kPanelH), title);
    auto panel = frame->getRootNode();
    panel->setName("createRolePanel");
    rootNode->addChild(panel, 1);
    rel(panel.get(), rootNode.get(), LAYOUT_LEFT_INSIDE | LAYOUT_TOP_INSIDE, Vec2(50, -50));
    Size size = panel->getContentSize();
    if (auto detail = createScale9SpriteWithFrameName(RES(Value("role_detail_bg.png")))) {
        detail->setContentSize(Size(size.width - 45, detail->getContentSize().height));
        panel->addChild(detail);
        rel(detail.get(), panel.get(), LAYOUT_CENTER);
    }
    const char* captions[] = {"ui_font_zhanshi1.png", "ui_font_fashi1.png", "ui_font_daoshi1.png"};
    for (int line = 0; line < 3; ++line) {
        if (auto c = createSpriteWithFrameName(RES(Value(captions[line])))) {
            panel->addChild(c, 3);
            rel(c.get(), panel.get(), LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE,
                Vec2(0, -40 - kHeadLineGap * float(line)), false);
        }
        if (line == 0) continue;
        auto sep =
            createScale9SpriteWithFrameNameAndSize(RES(Value("com_scale_fenge.png")), Size(200, 2));
        if (!sep) continue;
        panel->addChild(sep, 3);
        rel(sep.get(), panel.get(), LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE,
            Vec2(0, -22 - kHeadLineGap * float(line)), false);
    }
}

void CreateNewRoleView::buildHeads() {
    auto panel = frame->getRootNode();
    Size size = panel->getContentSize();
    for (int i = 0; i < kRows; ++i) {
        int column = i % 2, line = i / 2;
        auto back = createSpriteWithFrameName(RES(Value("ui_cr_btn_touxiang.png")));
        auto head = createSpriteWithFrameName(RES(Value(ProfessionGender_Table[size_t(i)].head)));
        // If either picture is missing, the slot stays empty in all three arrays and no touch
        // handler is registered for it. The column and line come from i, so the other heads keep
        // their places.
        if (!back || !head) continue;
        back->setName("roleHeadBg" + std::to_string(i + 1));
        head->setName("roleHeadSprite" + std::to_string(i + 1));
        back->setPosition(size.width / 2 + (column ? 0.5f : -0.5f) * kHeadColumnGap,
                          size.height - 115 - kHeadLineGap * float(line));
        panel->addChild(back, 4);
        back->addChild(head);
        Size b = back->getContentSize();
        head->setPosition(b.width / 2 + (column ? 1.0f : -1.0f), b.height / 2 + 2);
        // Touches are tested against this layer, a sibling of the head, so the touch area keeps
        // its size while the press animation scales the head.
        auto layer = Layer::create();
        layer->setName("roleHead" + std::to_string(i + 1));
        layer->setContentSize(b);
        back->addChild(layer);
        ProfessionGenderBtnBg[size_t(i)] = back;
        ProfessionGenderBtn[size_t(i)] = head;
        menuLayer[size_t(i)] = layer;
        registerAttackTouchHandler(layer, i + 1,
                                   [this](const std::string& e, float x, float y, int index) {
                                       return touchHandlerabc(e, x, y, index);
                                   });
    }
}

void CreateNewRoleView::buildDressing() {
    Size visible = Director::getInstance().getVisibleSize();
    struct Still {
        float sx, sy, rotation;
        int flags;
        Vec2 offset;
    };
    const Still stills[] = {
        {5, 3, 0, LAYOUT_LEFT_INSIDE | LAYOUT_BOTTOM_INSIDE, Vec2(-350, -100)},
        {4, 2, 85, LAYOUT_RIGHT_INSIDE | LAYOUT_BOTTOM_INSIDE, Vec2(200, 0)},
    };
    // The start poses are set here, while the movement is added separately by playFogAction. A fog
    // sprite that fails to load leaves a null entry, which both loops skip.
    for (size_t k = 0; k < 2; ++k) {
        fog[k] = createSpriteWithFileName(kFog);
        if (!fog[k]) continue;
        fog[k]->setScaleX(stills[k].sx);
        fog[k]->setScaleY(stills[k].sy);
        fog[k]->setRotation(stills[k].rotation);
        rootNode->addChild(fog[k]);
        rel(fog[k].get(), rootNode.get(), stills[k].flags, stills[k].offset);
    }
    if (auto band = createScale9SpriteWithFrameNameAndSize(
            RES(Value("login_squares_roleBlackTransit.png")), Size(visible.width, 97))) {
        rootNode->addChild(band);
        rel(band.get(), rootNode.get(), LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE);
    }
}

void CreateNewRoleView::buildNameBar() {
    if (auto strip = createSpriteByCopy(RES(Value("ui_cr_bottom.png")))) {
        rootNode->addChild(strip, 2);
        rel(strip.get(), rootNode.get(), LAYOUT_LEFT_INSIDE | LAYOUT_BOTTOM_INSIDE);
    }
    pRoleNameEdit = createEditBoxWithSizeAndBackground(Size(200, 45),
                                                       RES(Value("login_squares_roleNameBg.png")));
    // Without an edit box there is no proposed name and no random button. createRole then works
    // with an empty name.
    if (!pRoleNameEdit) return;
    pRoleNameEdit->setName("roleNameEdit");
    pRoleNameEdit->setScale(scale);
    rootNode->addChild(pRoleNameEdit, 3);
    rel(pRoleNameEdit.get(), rootNode.get(), LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE, Vec2(0, 32));
    for (int side = 0; side < 2; ++side) {
        auto ornament = createSpriteWithFrameName(RES(Value("ui_name_c.png")));
        if (!ornament) continue;
        // One picture serves both ends of the box: it is mirrored for the right side.
        ornament->setFlippedX(side == 1);
        pRoleNameEdit->addChild(ornament);
        rel(ornament.get(), pRoleNameEdit.get(),
            (side == 0 ? LAYOUT_LEFT_OUTSIDE : LAYOUT_RIGHT_OUTSIDE) | LAYOUT_CENTER_Y, {}, false);
    }
    setHeroName();
    randomBtn = button("ui_cr_btn_random.png", "randomNameBtn", [this] { setHeroName(); });
    if (randomBtn) {
        randomBtn->setTag(eButtonCreateRoleRandomTag);
        rel(randomBtn.get(), pRoleNameEdit.get(), LAYOUT_RIGHT_OUTSIDE | LAYOUT_CENTER_Y,
            Vec2(25, 0));
    }
}

void CreateNewRoleView::buildButtons() {
    enterGameBtn = button("ui_btn_cjjs.png", "createRoleBtn", [this] { createRole(); });
    if (enterGameBtn) {
        enterGameBtn->setScale(scale);
        rel(enterGameBtn.get(), rootNode.get(), LAYOUT_RIGHT_INSIDE | LAYOUT_BOTTOM_INSIDE,
            Vec2(-20, 32));
    }
    // Captures nothing and only fires an event, so leaving this screen is up to whoever listens
    // for it.
    backBtn = button("common_btn_fanhui.png", "createRoleBackBtn", [] {
        if (GlobalEventSystem) GlobalEventSystem->Fire(GameEvent::EVENT_SELECT_ROLE_UI);
    });
    if (backBtn) {
        backBtn->setScale(scale);
        rel(backBtn.get(), rootNode.get(), LAYOUT_RIGHT_INSIDE | LAYOUT_TOP_INSIDE, Vec2(-25, -15));
    }
}

// Returns null when the button cannot be created, so callers test the result before placing it.
// The button is already attached to the root; position and scale are left to the caller.
ControlButton::Ptr CreateNewRoleView::button(const char* frameName, const char* name,
                                             std::function<void()> fn) {
    auto b = createButtonWithFramename(RES(Value(frameName)), RES(Value(frameName)));
    if (!b) return nullptr;
    b->setName(name);
    rootNode->addChild(b, 4);
    b->addHandleOfControlEvent(
        [this, alive = aliveToken(), fn = std::move(fn)](ControlButton*, int) {
            // Has to come before fn, because fn may use the view, which no longer exists once the
            // token has expired.
            if (alive.expired()) return;
            callOut(fn);
        },
        kControlEventTouchUpInside);
    return b;
}

void CreateNewRoleView::registerAttackTouchHandler(
    const Node::Ptr& node, int index,
    std::function<bool(const std::string&, float, float, int)> func) {
    Director::getInstance().touchDispatcher().addScriptHandler(
        node.get(),
        [this, alive = aliveToken(), index, func = std::move(func)](const std::string& e, float x,
                                                                    float y) {
            if (alive.expired()) return false;
            // The callable given to callOut returns nothing, so the answer comes back through this
            // local. It stays false, leaving the touch unclaimed, if func does not run.
            bool claimed = false;
            callOut([&] { claimed = func(e, x, y, index); });
            return claimed;
        },
        false, UIPriority::Control, true);
}

// Returns true while the touch is inside the head, which claims it. The choice is made on release
// inside, so a player can slide off a head to cancel.
bool CreateNewRoleView::touchHandlerabc(const std::string& event, float x, float y, int index) {
    if (index < 1 || index > kRows) return false;
    const auto& layer = menuLayer[size_t(index - 1)];
    Node* parent = layer ? layer->getParent() : nullptr;
    if (!layer || !layer->isVisible() || !parent) return false;
    // The bounding box is in the parent's coordinates, so the point is converted to the parent's
    // space and not to the layer's own.
    Vec2 p = parent->convertToNodeSpace(Vec2(x, y));
    if (layer->getBoundingBox().containsPoint(p)) {
        if (event == "began") onHeadTouchBegan(index);
        if (event == "ended") {
            ClickBtn(index);
            onHeadTouchEnded(index);
        }
        return true;
    }
    // A touch released outside selects nothing but still brings the pressed head back to its size.
    if (event == "ended") onHeadTouchEnded(index);
    return false;
}

void CreateNewRoleView::onHeadTouchBegan(int index) {
    if (auto& head = ProfessionGenderBtn[size_t(index - 1)])
        head->runAction(ScaleTo::create(kHeadPressSeconds, kHeadPressScale));
}

void CreateNewRoleView::onHeadTouchEnded(int index) {
    // ScaleTo sets an absolute scale, so 1 must be the head's scale at rest. A head built with
    // another scale would change size after its first press.
    if (auto& head = ProfessionGenderBtn[size_t(index - 1)])
        head->runAction(ScaleTo::create(kHeadPressSeconds, 1));
}

void CreateNewRoleView::ClickBtn(int index) {
    if (index < 1 || index > kRows) return;
    // Read before the index is overwritten, to see whether the gender changes. Going from row 1 to
    // 3 keeps gender 1 and the name, while going from 1 to 2 draws a new one if the text is still
    // the proposed name.
    int oldGender = CilckProfessionGender
                        ? ProfessionGender_Table[size_t(CilckProfessionGender - 1)].gender
                        : 0;
    // Set before setHeroName can run, because getRandomString takes the gender from it.
    CilckProfessionGender = index;
    // A proposed name the player has not edited follows the gender; it passes the keywords too.
    if (oldGender != ProfessionGender_Table[size_t(index - 1)].gender && pRoleNameEdit &&
        pRoleNameEdit->getText() == randomName)
        setHeroName();
    // All heads are greyed and then one is coloured, so the previous choice need not be known and
    // a repeated click gives the same result.
    for (size_t i = 0; i < kRows; ++i)
        UIControl::SpriteSetGray(ProfessionGenderBtn[i].get(), ProfessionGenderBtnBg[i].get());
    UIControl::SpriteSetColor(ProfessionGenderBtn[size_t(index - 1)].get(),
                              ProfessionGenderBtnBg[size_t(index - 1)].get());
    showRoleModel();
}

std::string CreateNewRoleView::getRandomString() {
    const auto& surnames = GameData::familyName().require();
    const auto& male = GameData::maleName().require();
    const auto& female = GameData::femaleName().require();
    bool isFemale = CilckProfessionGender &&
                    ProfessionGender_Table[size_t(CilckProfessionGender - 1)].gender == 2;
    // Drawn in a statement of its own because C++ does not fix which operand of + is evaluated
    // first. This keeps the surname the first draw, so the same sequence of draws gives the same
    // name.
    std::string surname = pick(surnames);
    return surname + pick(isFemale ? female : male);
}

bool CreateNewRoleView::isKeyWord(const std::string& name) {
    // The leading :: selects the free function. Without it the lookup would stop at this
    // one-argument member and the call would not compile.
    return ::isKeyWord(name, GameData::Keyword().require());
}

std::string CreateNewRoleView::setHeroName() {
    std::string name;
    bool found = false;
    // The limit keeps the loop from running forever when the lists yield only names with a
    // keyword. The last rejected name is cleared below, so it does not reach the box.
    for (int draw = 0; draw < kMaxNameDraws && !found; ++draw) {
        name = getRandomString();
        found = !isKeyWord(name);
    }
    if (!found) {
        // Static, so the message is logged once per run of the program and not once per view.
        static bool logged = false;
        if (!logged)
            yr::log("role creation: " + std::to_string(kMaxNameDraws) +
                    " random names all hold a keyword; the name is left empty");
        logged = true;
        name.clear();
    }
    if (pRoleNameEdit) pRoleNameEdit->setText(name);
    // Has to match the text just put in the box, since ClickBtn compares the two to tell whether
    // the player has edited the name. After a failed draw both are empty, so a change of gender
    // tries again.
    randomName = name;
    return name;
}

const CreateNewRoleView::ModelRow& CreateNewRoleView::getMoedelSpriteName(int index) const {
    // The clamp keeps the lookup inside the table: 0 reads the first row and 9 reads the sixth.
    return ProfessionGenderModel_Table[size_t(std::clamp(index, 1, kRows) - 1)];
}

void CreateNewRoleView::showRoleModel() {
    if (!CilckProfessionGender) return;
    const ModelRow& row = getMoedelSpriteName(CilckProfessionGender);
    // The figure is created once and later only changes its frame, which keeps its node and scale.
    // If creation fails, the pointer stays null and the next call tries again.
    if (!roleModel) {
        roleModel = createSpriteWithFrameName(RES(Value(row.figure)));
        if (roleModel) {
            roleModel->setName("roleModel");
            roleModel->setScale(scale);
            rootNode->addChild(roleModel, 1);
            rel(roleModel.get(), rootNode.get(), LAYOUT_CENTER_X | LAYOUT_BOTTOM_INSIDE,
                Vec2(0, 30));
        }
    } else {
        roleModel->setSpriteFrame(RES(Value(row.figure)));
    }
    // The old description is removed before the new one is made, so a missing picture leaves none
    // instead of one that belongs to another profession.
    if (description) description->removeFromParent();
    description = createSpriteWithFrameName(RES(Value(row.description)));
    if (description) {
        description->setName("roleDescription");
        rootNode->addChild(description, 1);
        rel(description.get(), rootNode.get(), LAYOUT_RIGHT_INSIDE | LAYOUT_TOP_INSIDE,
            Vec2(-80, -40));
    }
}

void CreateNewRoleView::setNewGuidelinesBegin() {
    if (auto* lm = loginManager()) lm->setIsCreateNewRole(true);
}

void CreateNewRoleView::createRole() {
    if (!CilckProfessionGender) return tip(314);
    std::string name = pRoleNameEdit ? pRoleNameEdit->getText() : std::string();
    RoleNameVerdict verdict = checkRoleName(name, GameData::Keyword().require());
    // This verdict returns before the step is reported. The other rejected names, whether they end
    // in a box or a tip, pass the report first and are counted.
    if (verdict.kind == RoleNameVerdict::Tip && verdict.word == 329) return tip(329);
    if (LoginWorld::Instance && LoginWorld::Instance->getStatisticsMgr())
        LoginWorld::Instance->getStatisticsMgr()->requestStepStatistics(GameStep::CreateRoleFinish);
    if (verdict.kind == RoleNameVerdict::Box) {
        if (auto box = showMsgBox(word(verdict.word)))
            box->setBtns(std::vector<MsgButton>{{word(10043), 0}});
        return;
    }
    if (verdict.kind == RoleNameVerdict::Tip) return tip(verdict.word);
    // The index is at least 1 here because the first line of the method turned 0 away.
    const ProfessionGenderRow& row = ProfessionGender_Table[size_t(CilckProfessionGender - 1)];
    if (UIManager::Instance) UIManager::Instance->showLoadingSence(kCoverSeconds);
    if (auto* lm = loginManager())
        lm->requestCharactoCreate(row.profession, row.gender, Value(name));
    // Set right after the request is made and without looking at any result, so the flag says that
    // a creation was asked for, not that it succeeded.
    setNewGuidelinesBegin();
    if (auto id = MainGameCalls::current().first(MainGameOp::analyzeId, {Value("CreateRole")}))
        YRGameAnalyzer::logGameEvent(id->toString(), "roleName=" + name);
}

void CreateNewRoleView::moveBackGroundAction() {
    if (!bg) return;
    float visible = Director::getInstance().getVisibleSize().width;
    // Half of what the scaled picture extends beyond the screen. A picture 1000 wide at scale 1.5
    // on a 1200 screen gives (1500 - 1200) / 2 = 150; one narrower than the screen gives 0 and
    // stays still.
    float d = std::max(0.0f, (bg->getContentSize().width * bg->getScaleX() - visible) / 2);
    // The moves -d, 2d and -d add up to zero, so repeating them does not drift. The middle one
    // covers twice the distance in twice the time, which keeps the speed even.
    bg->runAction(RepeatForever::create(Sequence::create(MoveBy::create(40, Vec2(-d, 0)),
                                                         MoveBy::create(80, Vec2(2 * d, 0)),
                                                         MoveBy::create(40, Vec2(-d, 0)))));
}

void CreateNewRoleView::playFogAction() {
    float w = Director::getInstance().getVisibleSize().width;
    // Different times for the same distance set the two sprites apart: with a width of 1000, the
    // first moves 200 a second and the second about 154.
    const float crossSeconds[] = {10, 13};
    for (size_t k = 0; k < fog.size(); ++k) {
        if (!fog[k]) continue;
        // MoveBy is relative, so a second call without this would add another movement on top and
        // speed the fog up.
        fog[k]->stopAllActions();
        fog[k]->runAction(RepeatForever::create(MoveBy::create(crossSeconds[k], Vec2(-2 * w, 0))));
    }
}
