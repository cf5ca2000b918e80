/*
 * Creates the widgets of the interface from frame names, file names and configured styles. Frame
 * names go through frameOf(), which has the atlas loaded before the lookup; sprites and
 * stretchable sprites build on it, and buttons, edit fields and progress bars build on those in
 * turn. A missing picture mostly comes back as a null pointer instead of an error, and the larger
 * functions pass it on, so callers have to test the result.
 */
#include "src/ui/UIFactory.h"

#include <cmath>

#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelAtlas.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/native/VisibleRect.h"
#include "src/config/ConfigMgr.h"

// When true, a name not found among the frames is tried as an image file; when false, it gives
// null.
bool _DEBUG_IMAGE = false;

using namespace yr;

namespace {
// A listed frame's atlas is loaded on first use, through its row in the image table.
SpriteFrame::Ptr frameOf(const std::string& name) {
    // This has to come before the lookup, or the first request for a frame would miss an atlas
    // that is not loaded yet.
    ConfigMgr::doCheckPlist(yr::Value(name));
    return SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}
}  // namespace

// A wanted size is reached by scaling, and the content size stays that of the picture: a 50 x 20
// frame asked for at 100 x 20 gets scale 2 across and 1 down.
Sprite::Ptr createSpriteWithFrameName(const std::string& frameName, std::optional<Size> size) {
    Sprite::Ptr s;
    if (auto f = frameOf(frameName))
        s = Sprite::createWithSpriteFrame(f);
    else if (_DEBUG_IMAGE && !frameName.empty())
        s = Sprite::create(frameName);
    if (!s) return nullptr;
    if (size) {
        Size own = s->getContentSize();
        // A side of zero length is left unscaled, which avoids a division by zero.
        if (own.width > 0) s->setScaleX(size->width / own.width);
        if (own.height > 0) s->setScaleY(size->height / own.height);
    }
    return s;
}

Sprite::Ptr createSpriteWithFileName(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    return Sprite::create(fileName);
}

// Lays copies of one frame side by side, enough to cover the window width and at least one copy
// more.
Node::Ptr createSpriteByCopy(const std::string& frameName, int /*direction*/) {
    auto f = frameOf(frameName);
    if (!f) return nullptr;
    float w = f->originalSize.width, h = f->originalSize.height;
    if (!(w > 0)) return nullptr;  // a frame of no width cannot tile
    float W = Director::getInstance().getWinSize().width;
    // With a window of 960 and a frame of 100, q is 10.6, not whole, so it becomes 11.6 and gives
    // 11 copies. With a window of 800, q is exactly 9 and gives 9.
    float q = W / w + 1;
    if (q != std::floor(q)) q += 1;
    auto node = Node::create();
    int copies = int(std::floor(q));
    for (int i = 1; i <= copies; ++i) {
        auto s = Sprite::createWithSpriteFrame(f);
        s->setPosition((i - 1) * w, h / 2);
        node->addChild(s);
    }
    node->setContentSize(Size(q * w, h));
    return node;
}

// Without dimensions the label keeps its own measured size, which MessageBox uses to decide
// whether a text must wrap.
YRLabel::Ptr createLabelWithStringFontSizeColorAndDimension(const std::string& text,
                                                            const std::string& font, float fontSize,
                                                            Color3B color,
                                                            std::optional<Size> dimensions) {
    auto l = YRLabel::create(text, font, fontSize, color);
    if (l && dimensions) l->setDimensions(*dimensions);
    return l;
}

// The style holds names for size and colour, which are looked up in the configuration on each
// call, so a label does not follow a style changed later.
YRLabel::Ptr createLabelWithConfig(const LabelConfig& config, const std::string& text,
                                   std::optional<Size> dimensions) {
    return createLabelWithStringFontSizeColorAndDimension(
        text, config.font, float(FSIZE(config.size)), FCOLOR(config.color), dimensions);
}

// The label starts empty; the size only sets its dimensions, and the caller appends the text.
YRRichLabel::Ptr createRichLabel(std::optional<Size> size) {
    auto l = YRRichLabel::create();
    if (size) l->setDimensions(*size);
    return l;
}

YRRichLabel::Ptr createRichLabelWithRichText(const std::string& markup) {
    auto l = YRRichLabel::create();
    l->appendFormatText(markup);
    return l;
}

// Missing cap insets are passed on as an empty rectangle. An empty name gives null at once,
// without a lookup.
Scale9Sprite::Ptr createScale9SpriteWithFrameName(const std::string& frameName,
                                                  std::optional<Rect> capInsets) {
    if (frameName.empty()) return nullptr;
    if (auto f = frameOf(frameName))
        return Scale9Sprite::createWithSpriteFrame(f, capInsets.value_or(Rect()));
    if (_DEBUG_IMAGE) return createScale9SpriteWithFileName(frameName, capInsets);
    return nullptr;
}

// Unlike the size of a plain sprite, this one is the preferred size and not a scale, so the caps
// are not stretched along with the middle.
Scale9Sprite::Ptr createScale9SpriteWithFrameNameAndSize(const std::string& frameName, Size size,
                                                         std::optional<Rect> capInsets) {
    auto s = createScale9SpriteWithFrameName(frameName, capInsets);
    if (s) s->setPreferredSize(Size(size.width, size.height));
    return s;
}

Scale9Sprite::Ptr createScale9SpriteWithFileName(const std::string& fileName,
                                                 std::optional<Rect> capInsets) {
    if (fileName.empty()) return nullptr;
    return Scale9Sprite::create(fileName, capInsets.value_or(Rect()));
}

// The size is the one before scaling: a button of 100 at a screen scale of 0.8 is drawn 80 wide.
// Callers that line buttons up must therefore measure the bounding box, as the message boxes do.
ControlButton::Ptr createButton(const Scale9Sprite::Ptr& normal, const Scale9Sprite::Ptr& selected,
                                std::optional<Size> size) {
    if (!normal) return nullptr;
    // With no size given, the button takes that of its normal picture.
    Size preferred = size ? *size : normal->getContentSize();
    auto b = ControlButton::create(normal);
    b->setPreferredSize(preferred);
    b->setAdjustBackgroundImage(false);
    b->setScale(VisibleRect::YRGetScale());
    if (selected) b->setBackgroundSpriteForState(selected, ControlState::Highlighted);
    return b;
}

// Only the normal picture is required. An absent name and a name without a picture are logged
// separately, and both give null.
ControlButton::Ptr createButtonWithFramename(const std::optional<std::string>& normalFrameName,
                                             const std::optional<std::string>& selectedFrameName,
                                             std::optional<Size> size) {
    if (!normalFrameName) {
        log("create Button Error:normalFrameName is nil");
        return nullptr;
    }
    auto normal = createScale9SpriteWithFrameName(*normalFrameName);
    if (!normal) {
        log("create Button Error:normalsprite is nil " + *normalFrameName);
        return nullptr;
    }
    // A selected picture that cannot be found is accepted silently; the button then has no special
    // look while pressed.
    auto selected =
        selectedFrameName ? createScale9SpriteWithFrameName(*selectedFrameName) : nullptr;
    return createButton(normal, selected, size);
}

// Works like createButtonWithFramename(), but reads the pictures from image files and not from
// atlas frames.
ControlButton::Ptr createButtonWithFilename(const std::optional<std::string>& normalFileName,
                                            const std::optional<std::string>& selectedFileName,
                                            std::optional<Size> size) {
    if (!normalFileName) {
        log("create Button Error:normalFileName is nil");
        return nullptr;
    }
    auto normal = createScale9SpriteWithFileName(*normalFileName);
    if (!normal) {
        log("create Button Error:normalsprite is nil");
        return nullptr;
    }
    auto selected = selectedFileName ? createScale9SpriteWithFileName(*selectedFileName) : nullptr;
    return createButton(normal, selected, size);
}

// Tells a short touch from a long one. Touch down starts a counting timer; once the limit is
// passed, a second timer calls onLongPress again and again until the touch ends. A touch released
// inside before that calls onPress instead.
ControlButton::Ptr createLongPressButton(const std::string& normalFrameName,
                                         const std::string& selectedFrameName,
                                         std::function<void()> onPress,
                                         std::function<void()> onLongPress) {
    auto b = createButtonWithFramename(normalFrameName, selectedFrameName);
    if (!b) return nullptr;
    // The handlers and timers below share this state, so it lives in a shared pointer that lasts
    // as long as one of them does.
    struct Hold {
        float counter = 0;
        TimerId counting = kNoTimer, repeating = kNoTimer;
        bool active = false;
    };
    auto hold = std::make_shared<Hold>();
    // A plain pointer, because a shared one captured by the button's own handlers would keep the
    // button alive for good.
    Node* owner = b.get();
    // Resetting both ids matters as much as stopping the timers: repeating == kNoTimer is the sign
    // that no long press has begun.
    auto stop = [hold] {
        auto& s = Director::getInstance().scheduler();
        s.unschedule(hold->counting);
        s.unschedule(hold->repeating);
        hold->counting = hold->repeating = kNoTimer;
    };
    b->addHandleOfControlEvent(
        [hold, owner, stop, onLongPress](ControlButton*, int) {
            // Timers left from an earlier touch end here, so two sets never run side by side.
            stop();
            hold->counter = 0;
            hold->active = true;
            auto& s = Director::getInstance().scheduler();
            hold->counting = s.schedule(
                [hold, owner, onLongPress](float) {
                    // The counter is not in seconds: it grows by 0.1 on every 0.05 s tick, so the
                    // limit is passed on the sixth tick, after about 0.3 s. The small 1e-4 absorbs
                    // rounding, so that five steps adding up to slightly more than 0.5 do not
                    // count.
                    hold->counter += 0.1f;
                    if (hold->counter > 0.5f + 1e-4f) {
                        auto& sch = Director::getInstance().scheduler();
                        // Counting ends before the repeating starts, otherwise the next tick would
                        // start another repeating timer.
                        sch.unschedule(hold->counting);
                        hold->counting = kNoTimer;
                        hold->repeating = sch.schedule(
                            [onLongPress](float) {
                                if (onLongPress) onLongPress();
                            },
                            0.05f, owner);
                    }
                },
                0.05f, owner);
        },
        kControlEventTouchDown);
    // One press per touch: only a short touch released inside presses; every other end (dragged
    // out, released outside, cancelled) only stops the timers.
    b->addHandleOfControlEvent(
        [hold, stop, onPress](ControlButton*, int) {
            // This has to be worked out before stop(), which sets repeating back to kNoTimer and
            // would make a long press look like a short one.
            bool press =
                hold->active && hold->counter <= 0.5f + 1e-4f && hold->repeating == kNoTimer;
            hold->active = false;
            stop();
            if (press && onPress) onPress();
        },
        kControlEventTouchUpInside);
    b->addHandleOfControlEvent(
        [hold, stop](ControlButton*, int) {
            // The flag stays false until the next touch down, so a finger that leaves the button,
            // comes back and lifts inside does not press.
            hold->active = false;
            stop();
        },
        kControlEventTouchDragOutside | kControlEventTouchDragExit | kControlEventTouchUpOutside |
            kControlEventTouchCancel);
    return b;
}

// Only a size with both sides zero is refused; one side of zero passes. A background name without
// a picture also gives null, but without a log line.
EditBox::Ptr createEditBoxWithSizeAndBackground(Size size,
                                                const std::optional<std::string>& background,
                                                std::optional<Rect> capInsets) {
    if ((size.width == 0 && size.height == 0) || !background) {
        log("createEditBoxWithSizeAndBackground failed. size or background is nil");
        return nullptr;
    }
    auto bg = createScale9SpriteWithFrameNameAndSize(*background, size, capInsets);
    if (!bg) return nullptr;
    return EditBox::create(size, bg);
}

YRScrollView::Ptr createScrollViewWithSize(Size viewSize) {
    return YRScrollView::create(viewSize);
}

YRTableView::Ptr createTableView(YRTableView::DataHandler handler, Size viewSize) {
    auto t = YRTableView::create(nullptr, viewSize);
    t->setDataHandler(std::move(handler));
    return t;
}

YRTabView::Ptr createTabView(const std::vector<ControlButton::Ptr>& buttons, float margin,
                             int direction) {
    return YRTabView::create(buttons, margin, direction);
}

YRCheckBox::Ptr createCheckButton(const std::string& normalFrame, const std::string& selectedFrame,
                                  const void* /*target*/, YRCheckBox::Action action) {
    auto c = YRCheckBox::create();
    c->initControl(normalFrame, selectedFrame, std::move(action));
    return c;
}

YRBaseControl::Ptr createRadioButton() {
    return YRBaseControl::create();
}

YRBagGridBox::Ptr createGridBox(int columns, Size slotSize, int slotCount, float margin) {
    auto g = YRBagGridBox::create();
    g->setLockImage(RES(yr::Value("bagBatch_iocnLock.png")));
    g->setColumns(columns);
    g->setSlotSize(slotSize);
    g->addSlots(slotCount);
    // One margin serves for the four edges and for the gaps between the slots.
    g->setMargins(margin, margin, margin, margin);
    g->setGaps(margin, margin);
    return g;
}

// Both pictures are needed, and null comes back if either is missing. Opacity 128 of 255 makes the
// control about half transparent.
YRJoyRocker::Ptr createJoyRock(float radius, const std::string& knobFrame,
                               const std::string& baseFrame, bool follow) {
    auto knob = createSpriteWithFrameName(knobFrame);
    auto base = createSpriteWithFrameName(baseFrame);
    if (!knob || !base) return nullptr;
    auto j = YRJoyRocker::create(radius, knob, base, follow);
    j->setOpacity(128);
    return j;
}

// The parts are returned separately, and each can be null. Without a bar picture there is no bar,
// even if the background was made; a missing background does not prevent the bar.
ProgressBarParts createProgressBar(const std::string& backgroundFrame, const std::string& barFrame,
                                   Size size) {
    ProgressBarParts p;
    p.barSprite = createScale9SpriteWithFrameNameAndSize(barFrame, size);
    p.background = createScale9SpriteWithFrameNameAndSize(backgroundFrame, size);
    if (p.barSprite) p.bar = YRProgressBar::create(p.barSprite, size, p.background);
    return p;
}

// An art name without a font path gives null, not a label in some default font.
Node::Ptr createStyleTextLable(const std::string& text, const std::string& artName) {
    std::string path = ART_TEXT(artName);
    if (path.empty()) return nullptr;
    return LabelBMFont::create(text, path);
}

// Null means that the name or the number is absent. A name missing from the table does not end the
// call: the file and cell size are then whatever the lookups return for a null record.
Node::Ptr createAtlasNumber(const std::optional<std::string>& atlasName,
                            std::optional<long long> number) {
    if (!atlasName || !number) return nullptr;
    auto it = Config::AtlasImg.find(*atlasName);
    const Config::AtlasRecord* rec = it == Config::AtlasImg.end() ? nullptr : &it->second;
    std::string file = ATLIMG_NAME(rec);
    Config::AtlasSize cell = ATLIMG_SIZE(rec);
    // 48 is the character code of '0', so the atlas begins with that digit and '7' uses the eighth
    // cell.
    return LabelAtlas::create(std::to_string(*number), file, cell.width, cell.height, 48);
}

// The slider takes its size from the background, which is why a missing one ends the call here;
// createYRControlSlider() gets its size from the caller.
YRControlSlider::Ptr createControlSlider(const Scale9Sprite::Ptr& background,
                                         const Scale9Sprite::Ptr& progress,
                                         const Sprite::Ptr& thumb) {
    if (!background) return nullptr;
    return YRControlSlider::create(background, progress, thumb, background->getContentSize());
}

YRControlSlider::Ptr createYRControlSlider(const Scale9Sprite::Ptr& background,
                                           const Scale9Sprite::Ptr& progress,
                                           const Sprite::Ptr& thumb, Size size) {
    return YRControlSlider::create(background, progress, thumb, size);
}

// Builds a frame animation as a sequence of picture changes, each followed by a delay. Both
// indexes are included: 1 to 4 at 0.1 s gives eight steps lasting 0.4 s, with the last picture
// held for its delay too.
std::shared_ptr<FiniteTimeAction> createAnimate(const std::string& baseName, int lastIndex,
                                                float delayPerFrame, int firstIndex) {
    std::vector<FiniteTimeAction::Ptr> steps;
    for (int i = firstIndex; i <= lastIndex; ++i) {
        std::string name = RES(yr::Value(baseName + std::to_string(i) + ".png"));
        // The name is captured by value because the action runs long after this loop has ended. A
        // node that is not a sprite is left unchanged, and only the delays pass.
        steps.push_back(CallFuncN::create([name](Node* n) {
            if (auto* s = dynamic_cast<Sprite*>(n)) s->setSpriteFrame(name);
        }));
        steps.push_back(DelayTime::create(delayPerFrame));
    }
    // This happens when lastIndex is below firstIndex; the caller must test for null before
    // running the action.
    if (steps.empty()) return nullptr;
    return Sequence::create(std::move(steps));
}

Node::Ptr createBaseActorView(int /*modelId*/) {
    return nullptr;
}
Node::Ptr createPageIndicateView(int /*pageCount*/, int /*currentPage*/) {
    return nullptr;
}
