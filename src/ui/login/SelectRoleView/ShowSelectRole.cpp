/*
 * Shows three role figures as a carousel and turns touches into drags, turns and taps. A figure's
 * tag is its role index and stays with it, while its place in heroModelList is the slot it stands
 * in: 1 centre, 2 left, 3 right. A drag goes through runMove, and its end leads to runAsCicle,
 * ClickDown or runBack. rotate changes the slots and Click together, which keeps Click equal to
 * the centre figure's tag. isPlayAction holds off further turns until the wrapping figure has
 * faded in.
 */
#include "src/ui/login/SelectRoleView/ShowSelectRole.h"

#include <cmath>

#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/native/VisibleRect.h"
#include "src/LoginWorld.h"
#include "src/config/ConfigMgr.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/entity/LoginRoleObject.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginUi.h"
#include "src/ui/UIFactory.h"
#include "src/ui/UIManager.h"
#include "src/ui/login/SelectRoleView/SelectRoleView.h"
#include "src/utils/TextFormat.h"

using namespace yr;

namespace {

LoginManager* loginManager() {
    return LoginWorld::Instance ? LoginWorld::Instance->getLoginManager() : nullptr;
}

// Indices run from 1 to 3 here. Null means no login manager or no role at that index.
LoginHeroList::RolePtr roleAt(int index) {
    auto* lm = loginManager();
    return lm ? lm->getLoginHeroObj(Value(index)) : nullptr;
}

// An empty string stands for a word that could not be had.
std::string mainGameWord(int id) {
    auto w = MainGameCalls::current().first(MainGameOp::word, {Value(id)});
    return w ? w->toString() : std::string();
}

}  // namespace

// Entry order is slot order: centre, left, right.
const std::array<Vec2, 3> ShowSelectRole::HeroOffsetPos_Table = {
    Vec2(0, -30), Vec2(-G_RoleOffsetX, -G_RoleMoveY), Vec2(G_RoleOffsetX, -G_RoleMoveY)};

const std::array<ShowSelectRole::FigureRow, 6> ShowSelectRole::ProfessionGender_Table = {{
    {1, 1, "ui_cr_zhanshi_nan.png", "role_fontWarior.png"},
    {1, 2, "ui_cr_zhanshi_nv.png", "role_fontWarior.png"},
    {2, 1, "ui_cr_fashi_nan.png", "role_fontMagic.png"},
    {2, 2, "ui_cr_fashi_nv.png", "role_fontMagic.png"},
    {3, 1, "ui_cr_daoshi_nan.png", "role_fontDaoshi.png"},
    {3, 2, "ui_cr_daoshi_nv.png", "role_fontDaoshi.png"},
}};

// Profession 2 with gender 1 gives ui_cr_fashi_nan.png and role_fontMagic.png. No role, or a pair
// without a row, gives the empty figure and no title, which showScrollView takes as the sign to
// add no plate.
ShowSelectRole::ModelPicture ShowSelectRole::getModelSpriteName(const LoginRoleObject* role) {
    if (role)
        for (const auto& row : ProfessionGender_Table)
            if (role->getProfession() == Value(row.profession) &&
                role->getGender() == Value(row.gender))
                return {row.figure, std::string(row.title)};
    return {kEmptyFigure, std::nullopt};
}

// With no rebirth level or count, level 57 gives 57 followed by word 10063. With rebirth level 12
// and count 2, word 26512 is filled with 12 and then 2.
std::string ShowSelectRole::levelText(const LoginRoleObject& role) {
    // Without a rebirth row the role's own level shows.
    Value lv = role.getRebirthLevel();
    if (lv.isNil()) lv = role.getLevel();
    if (lv.isNil()) lv = Value(0);
    Value n = role.getRebirthCount();
    if (n.isNumber() && n.asReal() > 0) return formatText(mainGameWord(26512), {lv, n});
    return lv.toString() + mainGameWord(10063);
}

ShowSelectRole::ShowSelectRole(SelectRoleView* parent)
    : selectRoleView(parent), scale(VisibleRect::YRGetScale()) {
    Size visible = Director::getInstance().getVisibleSize();
    rootNode = Layer::create();
    rootNode->setName("roleCarousel");
    rootNode->setContentSize({visible.width, kLayerHeight});
    scrollNode = Layer::create();
    scrollNode->setName("roleScroll");
    scrollNode->setContentSize({visible.width, kLayerHeight});
    rootNode->addChild(scrollNode);
    VisibleRect::relativePosition(scrollNode.get(), rootNode.get(), LAYOUT_CENTER);
    // The figures must exist before the touch handler is registered, since the touch code uses
    // them without a null test.
    showScrollView();
    std::weak_ptr<bool> alive = alive_;
    scrollNode->registerScriptTouchHandler(
        [this, alive](const std::string& event, float x, float y) {
            return alive.lock() && touchHander(event, x, y);
        },
        false, UIPriority::Control, true);
    scrollNode->setTouchEnabled(true);
}

ShowSelectRole::~ShowSelectRole() {
    alive_.reset();
    scrollNode->unregisterScriptTouchHandler();
    // A fade's callback holds a raw this, so the figures' actions end with the carousel.
    for (const auto& fig : heroModelList)
        if (fig) fig->stopAllActions();
    rootNode->removeFromParent();
}

void ShowSelectRole::showScrollView() {
    for (int i = 1; i <= 3; ++i) {
        auto role = roleAt(i);
        ModelPicture pic = getModelSpriteName(role.get());
        auto fig = createSpriteWithFrameName(RES(Value(pic.figure)));
        // A blank sprite stands in for a missing frame, so heroModelList gets no null entry.
        if (!fig) fig = Sprite::create();
        fig->setTag(i);
        fig->setName("roleFigure" + std::to_string(i));
        fig->setScale(i == 1 ? scale : G_setScale * scale);
        if (i == 1) Click = 1;
        scrollNode->addChild(fig);
        VisibleRect::relativePosition(fig.get(), scrollNode.get(), LAYOUT_CENTER,
                                      HeroOffsetPos_Table[size_t(i - 1)]);
        // Home positions belong to the slots: a figure that changes slot travels to the new slot's
        // home.
        heroPosX[size_t(i - 1)] = fig->getPositionX();
        heroPosY[size_t(i - 1)] = fig->getPositionY();
        heroModelList[size_t(i - 1)] = fig;
        if (!role || !pic.title) continue;
        // Set before the plate is built, so RemoveRole can find the figure even if its plate or
        // labels could not be made.
        figureRoleId[size_t(i - 1)] = role->getCharacterId();
        auto plate = createSpriteWithFrameName(RES(Value(kPlate)));
        if (!plate) continue;
        plate->setName("rolePlate" + std::to_string(i));
        fig->addChild(plate);
        VisibleRect::relativePosition(plate.get(), fig.get(), LAYOUT_CENTER_X | LAYOUT_TOP_INSIDE,
                                      Vec2(-120, 10));
        if (auto title = createSpriteWithFrameName(RES(Value(*pic.title)))) {
            plate->addChild(title);
            VisibleRect::relativePosition(title.get(), plate.get(), LAYOUT_CENTER);
        }
        auto level = createLabelWithStringFontSizeColorAndDimension(
            levelText(*role), "Arial", float(FSIZE("Size5")), FCOLOR("ColorRed1"));
        auto name = createLabelWithStringFontSizeColorAndDimension(
            role->getName().toString(), "Arial", float(FSIZE("Size5")), FCOLOR("ColorGreen1"));
        if (!level || !name) continue;
        level->setName("roleLevel" + std::to_string(i));
        name->setName("roleName" + std::to_string(i));
        // As children of the figure, plate and labels move and scale with it, and emptyFigure
        // clears them in one call.
        fig->addChild(level);
        fig->addChild(name);
        // The level is placed first because the name is laid out from its right edge.
        VisibleRect::relativePosition(level.get(), plate.get(),
                                      LAYOUT_RIGHT_OUTSIDE | LAYOUT_TOP_INSIDE, Vec2(20, 0));
        VisibleRect::relativePosition(name.get(), level.get(),
                                      LAYOUT_RIGHT_OUTSIDE | LAYOUT_CENTER_Y, Vec2(10, 0));
    }
}

Value ShowSelectRole::getClickHeroId() const {
    auto role = roleAt(Click);
    return role ? role->getCharacterId() : Value();
}

// Asks the login manager, not the figures, so the buttons follow the manager's list as it is at
// the time of the call.
void ShowSelectRole::changeBtnState() {
    if (selectRoleView) selectRoleView->EventVisiableBtnfunc(roleAt(Click) != nullptr);
}

// The sprite keeps its tag and slot, so the carousel still turns with three figures.
void ShowSelectRole::emptyFigure(const Sprite::Ptr& fig) {
    fig->removeAllChildren();
    fig->setSpriteFrame(RES(Value(kEmptyFigure)));
}

void ShowSelectRole::RemoveRole(const Value& heroId) {
    for (const auto& fig : heroModelList) {
        int tag = fig->getTag();
        if (tag < 1 || tag > 3) continue;
        // The tag, not the slot, leads to the id: after one left turn the centre figure has tag 3,
        // and its id is in figureRoleId[2].
        Value& id = figureRoleId[size_t(tag - 1)];
        if (id.isNil() || !(id == heroId)) continue;
        emptyFigure(fig);
        // A second call for the same role then matches nothing.
        id = Value();
    }
    changeBtnState();
}

bool ShowSelectRole::touchHander(const std::string& event, float x, float y) {
    Vec2 world(x, y);
    Vec2 p = scrollNode->convertToNodeSpace(world);
    if (event == "began") {
        point = p;
        touchBegun = true;
        dir = 0;
    } else if (event == "moved") {
        if (touchBegun) {
            // Worked out anew on each move, so sliding back to within kSwipe of the start calls
            // the swipe off.
            if (p.x < point.x - kSwipe)
                dir = LEFTDIR;
            else if (p.x > point.x + kSwipe)
                dir = RIGHTDIR;
            else
                dir = 0;
            // During a turn the direction is still noted, but the figures are left to their
            // running actions.
            if (!isPlayAction) runMove(p.x, p.y);
        }
    } else if (event == "ended") {
        if (dir != 0) {
            int d = dir;
            dir = 0;
            runAsCicle(d);
        } else if (p.x >= point.x - kTapTolerance && p.x <= point.x + kTapTolerance &&
                   p.y >= point.y - kTapTolerance && p.y <= point.y + kTapTolerance) {
            // The tap may close the screen and destroy this carousel: answer from a copy.
            Node* parent = scrollNode->getParent();
            bool claim =
                scrollNode->isVisible() && parent &&
                scrollNode->getBoundingBox().containsPoint(parent->convertToNodeSpace(world));
            ClickDown(p.x, p.y);
            return claim;
        } else {
            runBack();
        }
    } else {
        // Any other event, such as a cancelled touch, drops the swipe and sends the figures home.
        dir = 0;
        runBack();
    }
    Node* parent = scrollNode->getParent();
    return scrollNode->isVisible() && parent &&
           scrollNode->getBoundingBox().containsPoint(parent->convertToNodeSpace(world));
}

// Only kMoveTag is cleared. A fade has its own tag and keeps running, which matters because its
// end releases isPlayAction.
void ShowSelectRole::stopMoves(const Sprite::Ptr& fig) {
    while (fig->getActionByTag(kMoveTag)) fig->stopActionByTag(kMoveTag);
}

// For dx = 60 within range, h is 15 and grow 0.04: all three shift 60 to the right, the centre's y
// drops by 15 and the left figure's rises by 15, the centre shrinks to 0.96 and the left one grows
// by 0.04. Positions are set from home each time, so repeated moves do not add up.
void ShowSelectRole::runMove(float x, float /*y*/) {
    float dx = x - point.x;
    if (!(dx > -kDragRange && dx < kDragRange)) return;
    float h = std::fabs(dx) / 4;
    float grow = std::fabs(dx) / 1500;
    for (int slot = 1; slot <= 3; ++slot) {
        const auto& fig = figureAt(slot);
        stopMoves(fig);
        float v = slot == 1 ? -h : slot == 2 ? (dx < 0 ? 0 : h) : (dx > 0 ? 0 : h);
        fig->setPosition(homeOf(slot) + Vec2(dx, v));
    }
    figureAt(1)->setScale((1 - grow) * scale);
    figureAt(dx > 0 ? 2 : 3)->setScale((G_setScale + grow) * scale);
}

// Move and resize run together under one tag, so stopMoves ends both. toScale is multiplied by the
// UI scale.
void ShowSelectRole::moveTo(const Sprite::Ptr& fig, int slot, float toScale, float scaleTime) {
    stopMoves(fig);
    auto action = Spawn::create(MoveTo::create(kMoveTime, homeOf(slot)),
                                ScaleTo::create(scaleTime, toScale * scale));
    action->setTag(kMoveTag);
    fig->runAction(action);
}

// rotate updates the slots at once, so even in mid-turn this leads to the new homes, not the old
// ones.
void ShowSelectRole::runBack() {
    moveTo(figureAt(1), 1, 1, kRegrowTime);
    moveTo(figureAt(2), 2, G_setScale, kMoveTime);
    moveTo(figureAt(3), 3, G_setScale, kMoveTime);
}

void ShowSelectRole::runAsCicle(int direction) {
    if (direction == LEFTDIR)
        runLeft();
    else if (direction == RIGHTDIR)
        runRight();
    // The new centre slot may be empty where the old one was not.
    changeBtnState();
}

// The figure that wraps: jumps just outside one edge at side scale, moves to its new home and
// fades in; the end of the fade releases the lock.
void ShowSelectRole::wrapAround(const Sprite::Ptr& fig, int flag, int slot) {
    // A fade stopped here no longer releases isPlayAction; the one started below takes that over.
    stopMoves(fig);
    while (fig->getActionByTag(kFadeTag)) fig->stopActionByTag(kFadeTag);
    fig->setScale(G_setScale * scale);
    VisibleRect::relativePosition(fig.get(), scrollNode.get(), flag, Vec2(0, -G_RoleMoveY));
    // Must follow the jump, because MoveTo sets off from where the figure stands.
    moveTo(fig, slot, G_setScale, kMoveTime);
    fig->setOpacity(0);
    std::weak_ptr<bool> alive = alive_;
    auto fade = Sequence::create(FadeIn::create(kFadeTime), CallFunc::create([this, alive] {
                                     if (alive.lock()) isPlayAction = false;
                                 }));
    fade->setTag(kFadeTag);
    fig->runAction(fade);
}

// Left: the centre goes left, the right figure comes to the centre, the left one wraps round to
// the right. Right is the mirror image.
void ShowSelectRole::rotate(bool left) {
    // A turn asked for during another is dropped, not queued.
    if (isPlayAction) return;
    isPlayAction = true;
    int centreTo = left ? 2 : 3, wrapTo = left ? 3 : 2;
    // Copies, since the assignments below overwrite the slots they come from.
    auto centre = figureAt(1), incoming = figureAt(wrapTo), wrapping = figureAt(centreTo);
    moveTo(centre, centreTo, G_setScale, kMoveTime);
    moveTo(incoming, 1, 1, kMoveTime);
    heroModelList[0] = incoming;
    heroModelList[size_t(centreTo - 1)] = centre;
    heroModelList[size_t(wrapTo - 1)] = wrapping;
    wrapAround(wrapping, left ? LAYOUT_RIGHT_OUTSIDE : LAYOUT_LEFT_OUTSIDE, wrapTo);
    // From tags 1, 2, 3 in slot order, a left turn gives 3, 1, 2 and Click goes from 1 to 3; a
    // right turn gives 2, 3, 1 and Click becomes 2.
    Click = left ? (Click == 1 ? 3 : Click - 1) : (Click == 3 ? 1 : Click + 1);
}

void ShowSelectRole::runLeft() {
    rotate(true);
}

void ShowSelectRole::runRight() {
    rotate(false);
}

// Only x counts. A figure with a content width of 300 is hit within 50 of its middle; where two
// overlap, the higher slot wins, and a tap between figures does nothing.
void ShowSelectRole::ClickDown(float x, float /*y*/) {
    int hit = 0;
    for (int slot = 1; slot <= 3; ++slot) {
        const auto& fig = figureAt(slot);
        if (std::fabs(x - fig->getPositionX()) < fig->getContentSize().width / 6) hit = slot;
    }
    if (hit == 0) return;
    std::weak_ptr<bool> alive = alive_;
    if (hit == 1) {
        if (roleAt(figureAt(1)->getTag())) {
            if (selectRoleView) selectRoleView->EventEnterGame();
        } else if (GlobalEventSystem) {
            GlobalEventSystem->Fire(std::string(GameEvent::EventCreateRole));
        }
        // Entering or creating may have replaced this carousel.
        if (!alive.lock()) return;
    } else if (hit == 2) {
        // A right turn brings the left figure to the centre, and a left turn the right one.
        runRight();
    } else {
        runLeft();
    }
    changeBtnState();
}
