#include "engine/ui/text_height_fitter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/ui_scene_fixture.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_metrics.hpp"

namespace Platform::Testing {
namespace {

TEST(TextMetricsEstimate, WrapsWholeWordsAndCountsLinesAndParagraphs) {
    // Font size 20: letters 11 units wide, lines 24 units apart; 110 units hold 10 letters.
    struct Case {
        std::string text;
        float wrap;
        int lines;
    } cases[] = {
        {"", 110, 0},
        {"one", 110, 1},
        {"one two", 110, 1},                // 7 letters
        {"one two three", 110, 2},          // "one two" / "three"
        {"one\n\ntwo", 110, 3},             // an empty line between paragraphs
        {"abcdefghijklmnopqrstu", 110, 3},  // a word longer than a line takes lines of its own
        {"čćžšđčćžšđ čćž", 110, 2},         // letters, not bytes
        {"one two three", 0, 1},            // no wrapping
    };
    for (const Case& c : cases) {
        const Vec2 size = TextMetrics::Estimate(c.text, 20, c.wrap);
        EXPECT_FLOAT_EQ(size.y, 24.0f * static_cast<float>(c.lines)) << c.text;
        if (c.wrap > 0) {
            EXPECT_LE(size.x, c.wrap) << c.text;
        }
    }
}

// A 300 x 200 viewport at (500..800, 300..500) whose content is one long text.
class FittedText : public UiScene {
  protected:
    GameObject* viewport = nullptr;
    Text* text = nullptr;
    TextHeightFitter* fitter = nullptr;
    ScrollRect* scroll = nullptr;

    void SetUp() override {
        UiScene::SetUp();
        viewport = Box("Viewport", nullptr, {650, 400}, {300, 200});
        viewport->AddComponent<Mask>();
        GameObject* content = GameObject::Create("Text", viewport);
        RectTransform& t = content->Transform();
        t.SetAnchorMin({0, 1});
        t.SetAnchorMax({1, 1});
        t.SetPivot({0.5f, 1});
        t.SetSizeDelta({0, 10});
        text = content->AddComponent<Text>();
        text->SetFontSize(20);
        fitter = content->AddComponent<TextHeightFitter>();
        fitter->SetBottomMargin(6);
        scroll = viewport->AddComponent<ScrollRect>();
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->SetScrollSensitivity(50);
    }
    float Height() const { return text->Owner().Transform().Size().y; }
    float Offset() const { return text->Owner().Transform().AnchoredPosition().y; }
};

TEST_F(FittedText, FollowsItsTextSoThatTheLastLineCanBeScrolledTo) {
    // 30 paragraphs of one line each: far taller than the viewport.
    std::string lines;
    for (int i = 0; i < 30; ++i)
        lines += (i ? "\n" : "") + std::string("line ") + std::to_string(i);
    text->SetText(lines);
    Frame();
    EXPECT_FLOAT_EQ(Height(), 30 * 24 + 6);
    EXPECT_FLOAT_EQ(Offset(), 0) << "starts with its first line at the top";

    Input::InjectPointerMove(650, 400);
    Input::InjectWheel(0, -100);
    Frame();
    EXPECT_FLOAT_EQ(Offset(), Height() - 200) << "the last line reaches the bottom, no further";

    // A shorter text (another language) shrinks the content, and the scroll range with it.
    text->SetText("one line");
    Frame();
    EXPECT_FLOAT_EQ(Height(), 24 + 6);
}

TEST_F(FittedText, UsesTheInstalledMeasureAtTheObjectsWidth) {
    std::vector<float> widths;
    TextMetrics::Install(engine, [&](const std::string&, int fontSize, bool, float wrap) {
        widths.push_back(wrap);
        return Vec2{wrap, static_cast<float>(fontSize) * 40};
    });
    text->SetText("measured by the font");
    Frame();
    EXPECT_FLOAT_EQ(Height(), 20 * 40 + 6);
    Frames(3);
    EXPECT_EQ(widths, std::vector<float>{300}) << "an unchanged text is measured once";
    viewport->Transform().SetSizeDelta({250, 200});
    Frame();
    EXPECT_EQ(widths, (std::vector<float>{300, 250}));
}

}  // namespace
}  // namespace Platform::Testing
