/*
 * Drives text boxes the way a window would: taps give focus, typed text goes to whichever box is
 * being edited, and return or a touch elsewhere ends it. Focus and the keyboard hook are static in
 * EditBox, so typing names no box and at most one receives it. The fixture records box events with
 * their text, and each opening and closing of the keyboard.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ControlTestScene.h"
#include "platform/engine/DesktopHost.h"
#include "platform/engine/Director.h"
#include "platform/engine/EditBox.h"
#include "platform/engine/TouchDispatcher.h"

namespace yr {
namespace {

class EditBoxTest : public ControlTestScene {
  protected:
    void SetUp() override {
        ControlTestScene::SetUp();
        EditBox::setKeyboardHook([this](bool open, EditBox*) { keyboard.push_back(open); });
    }
    // The hook is static and captures this fixture, so it is cleared before the fixture goes away.
    void TearDown() override {
        EditBox::setKeyboardHook(nullptr);
        ControlTestScene::TearDown();
    }
    // A 200 x 40 box centred at (300, 300), logging its events.
    EditBox::Ptr box() {
        auto b = EditBox::create({200, 40}, Scale9Sprite::create());
        b->setPosition(300, 300);
        // Stores the event with the text at that moment, for example "changed:ab", so the order
        // and the content are checked together.
        b->registerScriptEditBoxHandler([this](const std::string& ev, EditBox* sender) {
            events.push_back(ev + ":" + sender->getText());
        });
        scene->addChild(b);
        return b;
    }
    std::vector<std::string> events;
    std::vector<bool> keyboard;
};

TEST_F(EditBoxTest, TapEditsTypedTextAndReturnEnds) {
    auto b = box();
    EXPECT_FALSE(EditBox::insertText("lost"));  // nothing is being edited
    touches().tap({300, 300});
    ASSERT_TRUE(b->isEditing());
    EXPECT_TRUE(EditBox::insertText("ab"));
    EXPECT_TRUE(EditBox::deleteBackward());
    // The newline is dropped and does not end editing: the text becomes "ac" and the box goes on
    // until enter().
    hostTextInput().text("c\n");  // as the window's text events bring it
    b->setText("by code");        // no "changed" for text set by code
    hostTextInput().enter();      // the window's return key
    EXPECT_FALSE(b->isEditing());
    EXPECT_EQ(events, (std::vector<std::string>{"began:", "changed:ab", "changed:a", "changed:ac",
                                                "ended:by code", "return:by code"}));
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
}

TEST_F(EditBoxTest, PasswordShowsDotsAndMaxLengthCountsCharacters) {
    auto b = box();
    b->setInputFlag(EditBoxInputFlag::Password);
    b->setMaxLength(5);
    // The placeholder stays readable in password mode, as dots replace only entered text.
    b->setPlaceHolder("密码");
    EXPECT_EQ(b->displayedText(), "密码");
    b->openKeyboard();
    EditBox::insertText("密码12");
    // Four characters are in and the limit is 5, so only the "3" fits. The two Chinese characters
    // count as one each, not as three bytes.
    EditBox::insertText("3456");
    EXPECT_EQ(b->getText(), "密码123");
    std::string dots;
    for (int i = 0; i < 5; ++i) dots += EditText::kDot;
    EXPECT_EQ(b->displayedText(), dots);
    EXPECT_EQ(b->getTextLabel()->getString(), dots);
    EXPECT_EQ(b->getTextLabel()->getString().find("密"), std::string::npos);
    // The dots were display only, so another flag brings the real text back.
    b->setInputFlag(EditBoxInputFlag::Sensitive);
    EXPECT_EQ(b->getTextLabel()->getString(), "密码123");
}

TEST_F(EditBoxTest, TouchElsewhereEndsEditingAndOnlyOneBoxEdits) {
    auto a = box();
    auto b = box();
    // Both boxes start at the same place. They must be apart for a tap to tell them from each
    // other.
    b->setPosition(300, 100);
    touches().tap({300, 300});
    EXPECT_TRUE(a->isEditing());
    touches().tap({300, 100});  // the other box takes over
    EXPECT_FALSE(a->isEditing());
    EXPECT_TRUE(b->isEditing());
    EditBox::insertText("x");
    EXPECT_EQ(a->getText(), "");
    EXPECT_EQ(b->getText(), "x");
    touches().tap({800, 600});  // empty screen
    EXPECT_EQ(EditBox::focused(), nullptr);
    a->setEnabled(false);
    touches().tap({300, 300});
    EXPECT_FALSE(a->isEditing());
    // A box removed while edited stops being the target of typing.
    b->openKeyboard();
    // The test still holds b, so it is the removal from the scene, not destruction, that ends the
    // editing.
    b->removeFromParent();
    EXPECT_FALSE(EditBox::insertText("y"));
    // A box cannot be made without a background: create returns null.
    EXPECT_EQ(EditBox::create({10, 10}, nullptr), nullptr);
}

}  // namespace
}  // namespace yr
