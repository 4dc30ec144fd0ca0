/*
 * Drives an InputField with injected clicks, text and keys, and checks its text, focus and events.
 * The fixture wires a label and a placeholder to the field and collects both events in vectors, so
 * a test can compare the whole history at once. Type and Press inject their input and then run a
 * frame, so the result can be checked on the next line.
 */
#include "engine/ui/input_field.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/event_system.hpp"
#include "engine/input/ui_scene_fixture.hpp"
#include "engine/ui/text.hpp"

namespace Platform::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class InputFieldTest : public UiScene {
  protected:
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes, ends;

    void SetUp() override {
        UiScene::SetUp();
        GameObject* o = Box("Name", nullptr, {400, 300}, {300, 60});
        field = o->AddComponent<InputField>();
        label = Box("Text", o, {400, 300}, {280, 50}, false)->AddComponent<Text>();
        placeholder = Box("Placeholder", o, {400, 300}, {280, 50}, false)->AddComponent<Text>();
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->OnValueChanged().Subscribe([this](const std::string& s) { changes.push_back(s); });
        field->OnEndEdit().Subscribe([this](const std::string& s) { ends.push_back(s); });
    }
    void Type(const std::string& s) {
        Input::InjectText(s);
        Frame();
    }
    void Press(Key k) {
        // Down and up go in before the same frame, so a whole key press is handled at once.
        Input::InjectKeyDown(k);
        Input::InjectKeyUp(k);
        Frame();
    }
};

TEST_F(InputFieldTest, TextGoesOnlyToTheFieldFocusedByATap) {
    Type("ignored");
    EXPECT_EQ(field->GetText(), "");
    EXPECT_FALSE(field->IsFocused());

    Input::InjectClick(400, 300);
    Frame();
    EXPECT_TRUE(field->IsFocused());
    Type("Ana");
    Type(" M");
    EXPECT_EQ(field->GetText(), "Ana M");
    EXPECT_EQ(label->GetText(), "Ana M");
    EXPECT_FALSE(placeholder->Enabled());
    // One change per Type call, not per letter: the letters of a call arrive together in one
    // frame.
    EXPECT_THAT(changes, ElementsAre("Ana", "Ana M"));
    EXPECT_THAT(ends, IsEmpty());
}

TEST_F(InputFieldTest, TapElsewhereOrEnterEndsEditing) {
    field->Focus();
    Type("room1");
    // Outside the field, which covers 250..550 by 270..330.
    Input::InjectClick(1000, 600);
    Frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(ends, ElementsAre("room1"));
    Type("x");
    EXPECT_EQ(field->GetText(), "room1");

    field->Focus();
    Press(Key::Enter);
    EXPECT_FALSE(field->IsFocused());
    // The second edit changed nothing, yet its end is still reported.
    EXPECT_THAT(ends, ElementsAre("room1", "room1"));
}

TEST_F(InputFieldTest, CharacterLimitCountsLettersNotBytes) {
    field->SetCharacterLimit(5);
    field->Focus();
    Type("čšž");  // three letters, six bytes
    // Three letters are in, so two of these fit under the limit of five and the x is cut off.
    Type("ćđx");
    EXPECT_EQ(field->GetText(), "čšžćđ");
    EXPECT_THAT(changes, ElementsAre("čšž", "čšžćđ"));

    Press(Key::Backspace);
    EXPECT_EQ(field->GetText(), "čšžć");
    Type("ab");
    EXPECT_EQ(field->GetText(), "čšžća");

    // Text set from code obeys the same limit: nine letters become five.
    field->SetText("Ljubljana");
    EXPECT_EQ(field->GetText(), "Ljubl");
}

TEST_F(InputFieldTest, BackspaceRemovesWholeLettersAndStopsWhenEmpty) {
    field->Focus();
    Type("a€č");
    Press(Key::Backspace);
    Press(Key::Backspace);
    EXPECT_EQ(field->GetText(), "a");
    Press(Key::Backspace);
    // The text is already empty here, so this press adds no entry to changes.
    Press(Key::Backspace);
    EXPECT_EQ(field->GetText(), "");
    EXPECT_THAT(changes, ElementsAre("a€č", "a€", "a", ""));
    EXPECT_TRUE(placeholder->Enabled());
}

TEST_F(InputFieldTest, ControlCharactersAndBrokenBytesAreDropped) {
    field->Focus();
    // The literal is split because \x takes every hex digit that follows, so the c would join the
    // \x01. 0xff never occurs in UTF-8, and 0xc4 opens a two-byte letter whose second byte does
    // not come.
    Type(
        "a\nb\x01"
        "c\xff\xc4");
    EXPECT_EQ(field->GetText(), "abc");
}

TEST_F(InputFieldTest, SettingTextNotifiesLikeTyping) {
    field->SetText("Guest12");
    field->SetText("Guest12");
    // The label still follows the text; just the event is left out.
    field->SetTextWithoutNotify("quiet");
    EXPECT_THAT(changes, ElementsAre("Guest12"));
    EXPECT_EQ(label->GetText(), "quiet");
}

TEST_F(InputFieldTest, HidingTheFocusedFieldEndsEditing) {
    field->Focus();
    Type("abc");
    // No frame runs before the checks, so the edit has to end within SetActive itself.
    field->Owner().SetActive(false);
    EXPECT_THAT(ends, ElementsAre("abc"));
    EXPECT_EQ(EventSystem::Current().Selected(), nullptr);
}

}  // namespace
}  // namespace Platform::Testing
