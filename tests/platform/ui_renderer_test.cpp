/*
 * Renders small UI scenes in a test window and checks the pixels that come out. A test places
 * boxes and flat images around known centres, calls Shot() and samples the returned picture by
 * position or counts the pixels of one colour in a rectangle. Layout and samples share one
 * coordinate system, 1280 x 720 with y pointing up, so an expected position follows directly from
 * a box's centre and size. Shot() goes through a PNG on disk, which means the screenshot path is
 * exercised as well. Source pictures and screenshots live in a directory of the test's own.
 */
#include "platform/sdl/ui_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "platform/sdl/font_set.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/sprite_source.hpp"
#include "platform/window_scene.hpp"

namespace Platform::Testing {
namespace {

class UiRendererTest : public WindowScene {
  protected:
    std::filesystem::path dir;

    void SetUp() override {
        WindowScene::SetUp();
        // Process id and test name together keep tests that run in parallel from overwriting each
        // other's frame.png.
        dir = std::filesystem::temp_directory_path() /
              ("cardroom-render-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The scene goes first, so the picture files stay in place for as long as it exists.
        WindowScene::TearDown();
        std::filesystem::remove_all(dir);
    }

    // A w x h PNG of one colour.
    std::filesystem::path SolidPng(const std::string& name, int w, int h, SDL_Color c) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        std::filesystem::path file = dir / (name + ".png");
        // Not a fatal check, so the surface below is freed even when saving fails.
        EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0);
        SDL_FreeSurface(s);
        return file;
    }

    // Draws a frame, writes it as a PNG and reads the PNG back.
    std::unique_ptr<Pixels> Shot() {
        Frame();
        renderer->Draw();
        // Later shots in the same test overwrite this file; earlier ones survive only as the
        // Pixels already returned.
        std::filesystem::path file = dir / "frame.png";
        window->SaveScreenshot(file);
        SDL_Surface* loaded = IMG_Load(file.c_str());
        EXPECT_NE(loaded, nullptr) << IMG_GetError();
        // The PNG may load in another pixel layout, so it is brought to one fixed format before it
        // is sampled.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        return std::make_unique<Pixels>(argb);
    }
};

TEST_F(UiRendererTest, TestSceneLandsWithTheRightColoursInTheRightPlaces) {
    // A 2:1 picture kept in shape inside a square: a band across the middle.
    auto* picture = Box("Picture", nullptr, {200, 600}, {200, 200})->AddComponent<Image>();
    picture->SetSprite(
        Sdl::SpriteSource::Make("green", SolidPng("green", 40, 20, {0, 255, 0, 255})));
    picture->SetPreserveAspect(true);
    // Colour times tint, and a half-transparent group over white.
    Flat("Tinted", nullptr, {500, 600}, {100, 100}, {0.2f, 0.4f, 1, 1})->SetTint({1, 0.5f, 1, 1});
    GameObject* group = Box("Group", nullptr, {500, 400}, {100, 100});
    group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Flat("Faded", group, {500, 400}, {100, 100}, {1, 1, 1, 1});
    // A bar turned upright.
    Flat("Bar", nullptr, {1100, 600}, {200, 40}, {1, 0, 0, 1})
        ->Owner()
        .Transform()
        .SetLocalRotation(Quat::FromEulerZ(90));
    // A scroll view: a large blue content seen through a 200 x 100 mask.
    GameObject* viewport = Box("Viewport", nullptr, {300, 150}, {200, 100});
    // The image gives the mask its shape. Its red must not show, because the mask graphic is
    // switched off, yet it still has to clip.
    viewport->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    viewport->AddComponent<Mask>()->SetShowMaskGraphic(false);
    GameObject* content = Box("Content", viewport, {300, 150}, {400, 400});
    content->AddComponent<Image>()->SetColor({0, 0, 1, 1});
    viewport->AddComponent<ScrollRect>()->SetContent(content);

    auto px = Shot();
    ASSERT_EQ(px->Width(), 1280);
    ASSERT_EQ(px->Height(), 720);
    auto lit = [](SDL_Color c) { return c.r + c.g + c.b > 30; };
    // The shapes should light about 68000 pixels, so the bound catches an empty frame without
    // depending on exact edges.
    EXPECT_GT(px->Count(0, 0, 1280, 720, lit), 20000) << "the frame is blank";

    EXPECT_TRUE(Near(px->At(200, 600), 0, 255, 0));
    // 40 x 20 fitted into 200 x 200 becomes 200 x 100, covering y 550 to 650. The point at 680 is
    // inside the box but above that band.
    EXPECT_TRUE(Near(px->At(200, 680), 0, 0, 0)) << "preserve-aspect left the square's top empty";
    // Colour and tint multiply per channel: 0.2 * 1 and 0.4 * 0.5 both give 0.2, which is 51 of
    // 255.
    EXPECT_TRUE(Near(px->At(500, 600), 51, 51, 255));
    // The child is opaque white, so the grey comes from the group's alpha alone, blended over the
    // black background.
    EXPECT_TRUE(Near(px->At(500, 400), 128, 128, 128));
    // Turned by 90 degrees, the 200 x 40 bar covers x 1080 to 1120 and y 500 to 700. Unturned it
    // would have reached x 1200, which the next check rules out.
    EXPECT_TRUE(Near(px->At(1100, 680), 255, 0, 0)) << "the turned bar reaches up";
    EXPECT_TRUE(Near(px->At(1180, 600), 0, 0, 0)) << "and no longer sideways";
    EXPECT_TRUE(Near(px->At(300, 150), 0, 0, 255));
    // The mask covers x 200 to 400 and y 100 to 200. This point and the next lie within the 400 x
    // 400 content but outside the mask.
    EXPECT_TRUE(Near(px->At(300, 230), 0, 0, 0)) << "content outside the mask is clipped";
    EXPECT_TRUE(Near(px->At(450, 150), 0, 0, 0));
}

TEST_F(UiRendererTest, RadialFillAtAQuarterCoversTheQuarterAfterItsOrigin) {
    struct Case {
        Image::FillOrigin origin;
        bool clockwise;
        Vec2 filled;  // offset from the centre of the one quadrant that is lit
    };
    // The fill starts at the origin and sweeps in the given direction: from the top, clockwise
    // lights the upper right quadrant and counter-clockwise the upper left.
    const Case cases[] = {
        {Image::FillOrigin::Top, true, {50, 50}},
        {Image::FillOrigin::Top, false, {-50, 50}},
        {Image::FillOrigin::Right, true, {50, -50}},
        {Image::FillOrigin::Bottom, true, {-50, -50}},
    };
    auto* ring = Flat("Ring", nullptr, {640, 360}, {200, 200}, {1, 1, 0, 1});
    ring->SetType(Image::Type::Filled);
    ring->SetFillAmount(0.25f);
    auto yellow = [](SDL_Color c) { return c.r > 200 && c.g > 200 && c.b < 50; };
    for (const Case& c : cases) {
        ring->SetFillOrigin(c.origin);
        ring->SetFillClockwise(c.clockwise);
        auto px = Shot();
        int lit = px->Count(540, 260, 200, 200, yellow);
        // A quarter of 200 x 200 is 10000 pixels; the tolerance allows for blended edges.
        EXPECT_NEAR(lit, 10000, 400) << "origin " << static_cast<int>(c.origin);
        EXPECT_TRUE(
            yellow(px->At(640 + static_cast<int>(c.filled.x), 360 + static_cast<int>(c.filled.y))));
        // The opposite quadrant must stay dark, so a fill of the right size in the wrong place
        // fails.
        EXPECT_FALSE(
            yellow(px->At(640 - static_cast<int>(c.filled.x), 360 + static_cast<int>(c.filled.y))));
    }
    // The last case left the origin at the bottom, clockwise. 0.6 of a turn is 216 degrees: half
    // the square, 20000 pixels, plus a 36 degree wedge of 100 * 100 * tan(36°) / 2, about 3630.
    ring->SetFillAmount(0.6f);
    // Past the half: the bottom-left wedge up to 36 degrees beyond the bottom.
    EXPECT_NEAR(Shot()->Count(540, 260, 200, 200, yellow), 23630, 600);
}

TEST_F(UiRendererTest, TextDrawsTheSouthSlavicAndRomanianLetters) {
    const std::string letters = "čćžšđ ăâîșț";
    auto* text = Box("Label", nullptr, {640, 360}, {600, 100})->AddComponent<Text>();
    text->SetText(letters);
    text->SetFontSize(48);
    text->SetColor({1, 0.5f, 0, 1});
    text->SetAlignment(Alignment::MiddleLeft);

    auto px = Shot();
    auto orange = [](SDL_Color c) { return c.r > 200 && c.g > 80 && c.g < 175 && c.b < 40; };
    EXPECT_GT(px->Count(340, 310, 600, 100, orange), 1500);
    // The label is 600 wide around x 640, so its box starts at 340; this strip is its first 40
    // pixels.
    EXPECT_GT(px->Count(340, 310, 40, 100, orange), 50) << "left aligned: ink at the left edge";
    EXPECT_EQ(px->Count(0, 0, 330, 720, orange), 0);

    Sdl::FontSet fonts;
    for (bool bold : {false, true}) {
        // Ink alone does not prove the letters are there, since a font can draw a box for a
        // missing glyph. Both weights are therefore asked for the code points directly.
        TTF_Font* font = fonts.Get(24, bold);
        ASSERT_NE(font, nullptr);
        for (Uint32 letter :
             {0x10Du, 0x107u, 0x17Eu, 0x161u, 0x111u, 0x103u, 0xE2u, 0xEEu, 0x219u, 0x21Bu})
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, letter)) << std::hex << letter;
    }
}

TEST_F(UiRendererTest, CardReparentedToTheCanvasWhileDraggedIsDrawnOverThePile) {
    GameObject* pile = Box("Pile", nullptr, {900, 150}, {100, 100});
    Image* card = Flat("Card", pile, {900, 150}, {100, 100}, {1, 0, 0, 1});
    Flat("Other", pile, {900, 150}, {100, 100}, {0, 1, 1, 1});
    // Later siblings draw over earlier ones, so Other hides the card at first.
    EXPECT_TRUE(Near(Shot()->At(900, 150), 0, 255, 255));

    card->Owner().SetParent(canvas, true);
    // Sampled at the same point, so the card must keep its place on screen as well as come out on
    // top.
    EXPECT_TRUE(Near(Shot()->At(900, 150), 255, 0, 0));
}

TEST_F(UiRendererTest, RootCanvasesDrawBySortingOrder) {
    GameObject* top = GameObject::Create("Top");
    top->AddComponent<CanvasScaler>();
    top->AddComponent<Canvas>()->SetSortingOrder(5);
    Flat("High", top, {640, 360}, {100, 100}, {0, 1, 0, 1});
    // Created after High, so creation order alone would put red on top; only the sorting order
    // keeps green there.
    Flat("Low", nullptr, {640, 360}, {100, 100}, {1, 0, 0, 1});
    EXPECT_TRUE(Near(Shot()->At(640, 360), 0, 255, 0));
}

TEST_F(UiRendererTest, UnknownPictureDrawsTheCheckerPlaceholderAndLogsOnce) {
    engine.LogSink().Capture(true);
    auto* image = Box("Suit", nullptr, {640, 360}, {256, 256})->AddComponent<Image>();
    // The sprite carries nothing but a name and a size, and that name has not been registered with
    // the renderer.
    image->SetSprite(std::make_shared<Sprite>(Sprite{"suit-Spade", {100, 100}, nullptr}));
    auto px = Shot();
    // A second frame with the same unknown sprite; it must not add another log line.
    Shot();
    auto magenta = [](SDL_Color c) { return Near(c, 255, 0, 255, 10); };
    auto grey = [](SDL_Color c) { return Near(c, 128, 128, 128, 10); };
    // The image covers 65536 pixels, so both checker colours have to fill a good part of it.
    EXPECT_GT(px->Count(512, 232, 256, 256, magenta), 10000);
    EXPECT_GT(px->Count(512, 232, 256, 256, grey), 10000);
    int lines = 0;
    for (const LogLine& line : engine.LogSink().Lines())
        lines += line.text.find("suit-Spade") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);

    // A sprite known by name finds its file.
    renderer->Textures().AddName("suit-Heart", SolidPng("heart", 8, 8, {255, 0, 0, 255}));
    image->SetSprite(std::make_shared<Sprite>(Sprite{"suit-Heart", {8, 8}, nullptr}));
    EXPECT_TRUE(Near(Shot()->At(640, 360), 255, 0, 0));
}

TEST_F(UiRendererTest, APictureDrawnLargerOrSmallerKeepsItsTintAndItsSeeThroughHalf) {
    // Left half opaque white, right half see-through, over a red panel.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    // Alpha 0 makes the whole picture see-through before the left half is painted over it.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    SDL_Rect left{0, 0, 20, 20};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    const std::filesystem::path file = dir / "half.png";
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
    Flat("Panel", nullptr, {640, 360}, {600, 300}, {1, 0, 0, 1});
    Image* picture = Flat("Picture", nullptr, {640, 360}, {200, 100}, {1, 1, 1, 1});
    picture->SetSprite(Sdl::SpriteSource::Make("half", file));
    struct Case {
        Vec2 size;
        Color tint;
        int r, g, b;  // the opaque half as drawn
    };
    // One picture is redrawn through all cases, so state left by the previous draw would show. The
    // last case repeats the first, after a half-transparent one; there, white at alpha 0.5 over
    // red gives 255, 128, 128.
    const Case cases[] = {
        {{200, 100}, {1, 1, 1, 1}, 255, 255, 255}, {{20, 10}, {1, 1, 1, 1}, 255, 255, 255},
        {{400, 200}, {0, 0, 1, 1}, 0, 0, 255},     {{200, 100}, {1, 1, 1, 0.5f}, 255, 128, 128},
        {{200, 100}, {1, 1, 1, 1}, 255, 255, 255},
    };
    for (const Case& c : cases) {
        picture->Owner().Transform().SetSizeDelta(c.size);
        picture->SetColor(c.tint);
        auto px = Shot();
        // For a width of 200, quarter is 50, the middle of either half, and beyond is 105, five
        // pixels outside the edge. Even the 400 x 200 case stays inside the 600 x 300 panel, so
        // red is expected all round.
        const int quarter = static_cast<int>(c.size.x / 4);
        const int beyond = static_cast<int>(c.size.x / 2) + 5;
        SCOPED_TRACE(std::to_string(static_cast<int>(c.size.x)) + " wide");
        EXPECT_TRUE(Near(px->At(640 - quarter, 360), c.r, c.g, c.b));
        EXPECT_TRUE(Near(px->At(640 + quarter, 360), 255, 0, 0)) << "the see-through half";
        EXPECT_TRUE(Near(px->At(640 - beyond, 360), 255, 0, 0)) << "left of the picture";
        EXPECT_TRUE(Near(px->At(640, 360 + static_cast<int>(c.size.y / 2) + 5), 255, 0, 0))
            << "above the picture";
    }
}

}  // namespace
}  // namespace Platform::Testing
