/*
 * Checks the components that put translations on labels and dropdowns. A test builds objects under
 * the canvas and usually runs a frame, which gives the components their first translation; after
 * that LoadLanguage refreshes the registered ones at once, without another frame. The key comes
 * from the object name, the label's own text or the dropdown option, depending on the component.
 * The last test covers the upper-casing by itself and needs no engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/text.hpp"
#include "localization/text_case.hpp"
#include "localization/translatable_dropdown.hpp"
#include "localization/translatable_test.hpp"
#include "localization/translatable_text.hpp"
#include "localization/translatable_text2.hpp"
#include "localization/translate.hpp"
#include "localization_fixture.hpp"

namespace {

using Localization::Translate;
using L = Translate::Language;
using T = Translate::Translation;

class Labels : public LocalizationTesting::Client {
  protected:
    Platform::Text* Label(const std::string& name, const std::string& text = "scene text") {
        auto* label = Platform::GameObject::Create(name, canvas)->AddComponent<Platform::Text>();
        label->SetText(text);
        return label;
    }
    // IsUpperCase is set before any frame runs, so the first translation already uses it.
    Localization::TranslatableText* Translated(const std::string& name, bool upper = false) {
        auto* t = Label(name)->Owner().AddComponent<Localization::TranslatableText>();
        t->IsUpperCase = upper;
        return t;
    }
};

TEST_F(Labels, UpperCaseLabelFollowsTheLanguage) {
    Localization::TranslatableText* sound = Translated("SoundLabel", true);
    Localization::TranslatableText* create = Translated("CreateRoomLabel");
    Frames();
    EXPECT_EQ(sound->Label()->GetText(), "SOUND");
    EXPECT_EQ(create->Label()->GetText(), "Create Room");

    Translate::Instance()->LoadLanguage(L::Slovene);
    EXPECT_EQ(sound->Label()->GetText(), "ZVOK");
    EXPECT_EQ(create->Label()->GetText(), "Ustvari sobo");

    Translate::Instance()->LoadLanguage(L::SerboCroatian);
    // A label made after the language was loaded keeps its scene text until a frame has run. The
    // space at the end of the expected text belongs to the translation.
    EXPECT_EQ(Translated("LanguageLabel", true)->Label()->GetText(), "scene text");
    Frames();
    EXPECT_EQ(
        Platform::GameObject::Find("LanguageLabel")->GetComponent<Platform::Text>()->GetText(),
        "SRPSKOHRVATSKI ");
}

// The name is cut at its last "Label" and the part before it must be an exact key name.
// "PlayLabel2" gives Play, "SoundLabelLabel" gives "SoundLabel", which is no key, and "LabelSound"
// leaves nothing. Case counts, so "soundLabel" fails. A key without any text, such as Inviting, is
// still found.
TEST_F(Labels, KeyComesFromTheNameBeforeTheLastLabel) {
    const std::vector<std::pair<const char*, std::optional<T>>> cases = {
        {"CreateRoomLabel", T::CreateRoom}, {"PlayLabel2", T::Play}, {"LabelSound", std::nullopt},
        {"SoundLabelLabel", std::nullopt},  {"Sound", std::nullopt}, {"soundLabel", std::nullopt},
        {"InvitingLabel", T::Inviting},
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ(Localization::TranslatableText::KeyFromObjectName(name), key) << name;
}

// "Title" has no "Label" to cut at, and "ScoreLabel" yields "Score", which is not a key. Both must
// survive the first frames and a change of language.
TEST_F(Labels, LabelsWithoutAKeyAreLeftAlone) {
    Localization::TranslatableText* plain = Translated("Title");
    Localization::TranslatableText* unknown = Translated("ScoreLabel");
    Frames(2);
    Translate::Instance()->LoadLanguage(L::Romanian);
    EXPECT_FALSE(plain->Translation);
    EXPECT_EQ(plain->Label()->GetText(), "scene text");
    EXPECT_EQ(unknown->Label()->GetText(), "scene text");
}

TEST_F(Labels, DisabledTranslationKeepsTheTextItWasGiven) {
    Localization::TranslatableText* confirm = Translated("ConfirmLabel", true);
    Frames();
    // A disabled component is passed over by the refresh, so code can put its own text on the
    // label without losing it at the next change of language.
    confirm->SetEnabled(false);
    confirm->Label()->SetText("LEAVE");
    Translate::Instance()->LoadLanguage(L::Slovene);
    EXPECT_EQ(confirm->Label()->GetText(), "LEAVE");
}

TEST_F(Labels, DestroyedLabelDoesNotStopTheRefresh) {
    Localization::TranslatableText* first = Translated("YesLabel");
    Localization::TranslatableText* doomed = Translated("NoLabel");
    Localization::TranslatableText* last = Translated("CloseLabel");
    Frames();
    // The label goes, its translation stays registered.
    Platform::GameObject::Destroy(doomed->Label());
    Frames();
    Translate::Instance()->LoadLanguage(L::Slovene);
    EXPECT_EQ(first->Label()->GetText(), "Da");
    EXPECT_EQ(last->Label()->GetText(), "Zapri");
}

// This component reads the key from the label's text, so the object names do not matter. The text
// has to be a whole key name: "Leave" is one, "Leave the room" is not. Once translated, the label
// no longer holds its key and stays Slovene when English is loaded.
TEST_F(Labels, SecondKindTranslatesItsKeyTextOnce) {
    Translate::Instance()->LoadLanguage(L::Slovene);
    Platform::Text* leave = Label("Any", "Leave");
    leave->Owner().AddComponent<Localization::TranslatableText2>();
    Platform::Text* junk = Label("Other", "Leave the room");
    junk->Owner().AddComponent<Localization::TranslatableText2>();
    Frames();
    EXPECT_EQ(leave->GetText(), "Zapusti");
    EXPECT_EQ(junk->GetText(), "Leave the room");
    Translate::Instance()->LoadLanguage(L::English);
    EXPECT_EQ(leave->GetText(), "Zapusti");
}

// The options hold key names and stay untouched; only the caption is translated. It follows both a
// new value and a new language without a frame in between. SpeedNormal reads "Slow" in English.
TEST_F(Labels, DropdownCaptionShowsTheChosenKeyInTheCurrentLanguage) {
    auto* object = Platform::GameObject::Create("SpeedDropdown", canvas);
    auto* dropdown = object->AddComponent<Platform::Dropdown>();
    Platform::Text* caption = Label("Caption");
    caption->Owner().SetParent(object, false);
    dropdown->SetCaptionText(caption);
    dropdown->SetOptions({"SpeedNormal", "SpeedFast"});
    object->AddComponent<Localization::TranslatableDropdown>();
    Frames();
    EXPECT_EQ(caption->GetText(), "Slow");

    dropdown->SetValue(1);
    EXPECT_EQ(caption->GetText(), "Fast");
    Translate::Instance()->LoadLanguage(L::Slovene);
    EXPECT_EQ(caption->GetText(), "hitra");
    EXPECT_EQ(dropdown->Options(), (std::vector<std::string>{"SpeedNormal", "SpeedFast"}));
}

// The check does its work as it is added, with no frame run, so it must come after the labels it
// looks at. It also finds inactive objects, and it ignores names without "Label", such as "Score".
TEST_F(Labels, DevelopmentCheckListsUntranslatedLabels) {
    Label("OrphanLabel");
    Label("Score");
    Translated("RoomNameLabel");
    Translated("MysteryLabel");
    auto* hidden = Label("HiddenLabel");
    hidden->Owner().SetActive(false);
    Platform::GameObject::Create("Check")->AddComponent<Localization::TranslatableTest>();

    auto& log = engine.LogSink();
    EXPECT_TRUE(log.Contains("Label without TranslatableText: OrphanLabel"));
    EXPECT_TRUE(log.Contains("Label without TranslatableText: HiddenLabel"));
    EXPECT_FALSE(log.Contains(": Score"));
    EXPECT_FALSE(log.Contains("RoomNameLabel"));
    EXPECT_TRUE(log.Contains("TranslatableText without a translation key: MysteryLabel"));
}

// Covers letters where a fixed offset between the cases would go wrong: ÿ becomes Ÿ in another
// block, ı becomes a plain I, and ÷, ß, ŉ and ĸ stay as they are. Bytes that are not valid UTF-8,
// here a lone \xff and a cut-off \xc3, are copied unchanged. That literal is split because "b"
// would otherwise be read as part of the hex escape.
TEST(TextCase, UpperCasesOurLatinLetters) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"zvok", "ZVOK"},
        {"slovenščina", "SLOVENŠČINA"},
        {"čšžćđ", "ČŠŽĆĐ"},
        {"română", "ROMÂNĂ"},
        {"ăâîșț şţ", "ĂÂÎȘȚ ŞŢ"},
        {"ĺľńň źżž", "ĹĽŃŇ ŹŻŽ"},
        {"àéöøþ ÿ", "ÀÉÖØÞ Ÿ"},
        {"ı÷ß", "I÷ß"},
        {"ŉ ĸ", "ŉ ĸ"},
        {"ČŠŽ 1.", "ČŠŽ 1."},
        {"a\xff"
         "b\xc3",
         "A\xff"
         "B\xc3"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Localization::TextCase::ToUpper(in), out) << in;
}

}  // namespace
