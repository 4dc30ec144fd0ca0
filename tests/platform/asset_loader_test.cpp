/*
 * Checks what the SDL asset loader returns, first for the installed art, then for a temporary
 * directory with files left out on purpose, and last the step that draws emoji pictures to disk.
 * The fixture needs the installed art even for the second case, which copies its cards from there.
 * Log lines are captured during setup, so a test can ask afterwards which warnings a load
 * produced. Results are compared by sprite name, pixel size and the list of missing names.
 */
#include "platform/sdl/asset_loader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/engine.hpp"
#include "platform/sdl/sdl_library.hpp"
#include "platform/sdl/sprite_source.hpp"

namespace Platform::Testing {
namespace {

namespace fs = std::filesystem;

bool Has(const std::vector<SpriteRef>& sprites, const std::string& name) {
    return std::any_of(sprites.begin(), sprites.end(),
                       [&](const SpriteRef& s) { return s->name == name; });
}

class AssetLoaderTest : public ::testing::Test {
  protected:
    Engine engine;
    // Must stay below engine: members are built in order and destroyed in reverse, so the scope
    // never outlives the engine it refers to.
    EngineScope scope{engine};
    fs::path art = Sdl::AssetLoader::DefaultArtDirectory();

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a machine without art
        // reports this one message.
        ASSERT_TRUE(fs::exists(art / "cards" / "back.png"))
            << "no art in " << art << ": run scripts/setup";
        engine.LogSink().Capture(true);
    }
};

TEST_F(AssetLoaderTest, InstalledArtHasFacesInRankMajorOrderFlagsGiftsAndAvatars) {
    Sdl::AssetSet set = Sdl::AssetLoader().Load();
    // The streamed front() is evaluated only when the check fails, that is, when the list has at
    // least one entry.
    EXPECT_TRUE(set.missing.empty()) << set.missing.front();

    ASSERT_EQ(set.cards.size(), 52u);
    EXPECT_EQ(set.cards[0]->name, "00_2_club");
    EXPECT_EQ(set.cards[3]->name, "03_2_spade");  // spade two: suit 3 + 4 * rank 0
    EXPECT_EQ(set.cards[4]->name, "04_3_club");
    EXPECT_EQ(set.cards[51]->name, "51_ace_spade");
    // The registry sorts by name; that must keep the same order.
    auto sorted = set.cards;
    // The zero-padded prefix makes text order equal index order; unpadded, "10_" would sort before
    // "2_".
    std::sort(sorted.begin(), sorted.end(),
              [](const SpriteRef& a, const SpriteRef& b) { return a->name < b->name; });
    EXPECT_EQ(sorted, set.cards);
    for (const SpriteRef& card : set.cards) {
        EXPECT_EQ(card->pixelSize.x, 180) << card->name;
        EXPECT_GT(card->pixelSize.y, 200) << card->name;
    }
    ASSERT_NE(set.cardBack, nullptr);
    EXPECT_EQ(set.cardBack->name, "back");
    // A non-null back proves little, since a missing one is replaced by a placeholder; the file
    // behind it must exist too.
    EXPECT_TRUE(fs::exists(Sdl::SpriteSource::Of(*set.cardBack)->file));

    EXPECT_TRUE(Has(set.countries, "Iceland"));
    EXPECT_TRUE(Has(set.countries, "Slovenia"));
    EXPECT_TRUE(Has(set.countries, "South Korea")) << "the common name where there is one";
    EXPECT_GT(set.countries.size(), 200u);

    EXPECT_GE(set.gifts.size(), 8u);
    for (const char* gift :
         {"50_pie_slice", "50_cup_straw", "50_ice_cream_cone_neapolitan", "300_hamburger"})
        EXPECT_TRUE(Has(set.gifts, gift)) << gift;
    for (const SpriteRef& gift : set.gifts) {
        // The digits before the first underscore must parse as a number: "50_pie_slice" is cut at
        // 2 and gives 50. Later underscores belong to the rest of the name.
        std::size_t cut = gift->name.find('_');
        ASSERT_NE(cut, std::string::npos) << gift->name;
        EXPECT_NO_THROW((void)std::stoi(gift->name.substr(0, cut))) << gift->name;
        EXPECT_GT(gift->pixelSize.x, 100) << gift->name;
    }
    EXPECT_GE(set.avatars.size(), 8u);
    EXPECT_TRUE(Has(set.avatars, "fox"));
    EXPECT_TRUE(Has(set.avatars, "cat_face"));

    EXPECT_GE(set.loops.size(), 2u);
    for (const char* sound : {"slide.wav", "click.wav"})
        EXPECT_TRUE(fs::exists(set.soundDirectory / sound)) << sound;
}

TEST_F(AssetLoaderTest, MissingFilesGivePlaceholdersAndLogLinesNeverAThrow) {
    fs::path dir = fs::temp_directory_path() / ("cardroom-assets-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(dir);
    fs::create_directories(dir / "cards");
    for (int i = 0; i < 52; ++i) {
        if (i != 5)
            fs::copy_file(art / "cards" / (Sdl::AssetLoader::CardName(i) + ".png"),
                          dir / "cards" / (Sdl::AssetLoader::CardName(i) + ".png"));
    }
    // No back, no flags, no sounds, and an emoji font that is not there.
    Sdl::AssetSet set = Sdl::AssetLoader(dir, dir / "sounds", dir / "no-font.ttf").Load();

    // The gap is filled rather than skipped, so index 5 is still the three of diamonds (suit 1 + 4
    // * rank 1) and later cards keep their places.
    ASSERT_EQ(set.cards.size(), 52u);
    EXPECT_EQ(set.cards[5]->name, "05_3_diamond");
    ASSERT_NE(set.cardBack, nullptr);
    EXPECT_TRUE(set.countries.empty());
    EXPECT_NE(std::find(set.missing.begin(), set.missing.end(), "05_3_diamond"), set.missing.end());
    EXPECT_NE(std::find(set.missing.begin(), set.missing.end(), "back"), set.missing.end());
    // The neighbour was copied, so only names that are really absent may be reported.
    EXPECT_EQ(std::count(set.missing.begin(), set.missing.end(), "04_3_club"), 0);
    EXPECT_TRUE(engine.LogSink().Contains("05_3_diamond", LogLevel::Warning));
    EXPECT_TRUE(engine.LogSink().Contains("emoji font", LogLevel::Warning));
    // Avatars and gifts are still listed, each one drawn as a placeholder.
    EXPECT_EQ(set.gifts.size(), Sdl::EmojiPictures::Gifts().size());
    fs::remove_all(dir);
}

TEST_F(AssetLoaderTest, EmojiPicturesAreDrawnOnceIntoTheirDirectory) {
    fs::path dir = fs::temp_directory_path() / ("cardroom-emoji-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::vector<Sdl::EmojiPictures::Entry> two{{"300_hamburger", "\U0001F354"},
                                               {"fox", "\U0001F98A"}};
    {
        Sdl::SdlImaging imaging;
        // The first call draws both pictures and returns 2; the second finds their files and
        // returns 0.
        EXPECT_EQ(Sdl::EmojiPictures::RenderMissing(two, dir), 2);
        EXPECT_EQ(Sdl::EmojiPictures::RenderMissing(two, dir), 0);
    }
    auto hamburger = Sdl::SpriteSource::Make("300_hamburger", dir / "300_hamburger.png");
    EXPECT_EQ(hamburger->pixelSize.x, 136);
    EXPECT_EQ(hamburger->pixelSize.y, 128);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Platform::Testing
