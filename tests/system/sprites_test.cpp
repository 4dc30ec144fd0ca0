/*
 * Tests the shared sprite registry: the order of the card faces, the look-ups by name and the
 * sorting of the arrays. The fixture supplies a filled registry, while the look-up test builds its
 * own so that it controls what is in the arrays when the look-ups are made.
 */
#include "core/sprites.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "card_scene_fixture.hpp"
#include "engine/log_sink.hpp"

namespace {

using Cards::CardRank;
using Cards::CardSuit;

Platform::SpriteRef Named(const std::string& name) {
    return std::make_shared<Platform::Sprite>(Platform::Sprite{name, {}, {}});
}

class SpritesTest : public CardScene::Fixture {};

TEST_F(SpritesTest, FacesAreRankMajor) {
    // The index is rank * 4 + suit, with the two as rank 0 and spades as suit 3: the two of spades
    // is 0 * 4 + 3 = 3, the ace 12 * 4 + 3 = 51.
    EXPECT_EQ(sprites->GetCard(CardSuit::Spade, CardRank::Two), sprites->Cards[3]);
    EXPECT_EQ(sprites->GetCard(CardSuit::Club, CardRank::Three), sprites->Cards[4]);
    EXPECT_EQ(sprites->GetCard(CardSuit::Spade, CardRank::Ace), sprites->Cards[51]);
    EXPECT_EQ(Core::Sprites::Instance(), sprites);
    EXPECT_EQ(Cards::CardFaces::Current(), sprites);
}

TEST_F(SpritesTest, NameLookups) {
    auto* object = Platform::GameObject::Create("Registry");
    // The object stays inactive while the arrays are filled; otherwise the look-ups would be built
    // from empty arrays.
    object->SetActive(false);
    auto* s = object->AddComponent<Core::Sprites>();
    s->Avatars = {Named("fox"), Named("owl")};
    s->Countries = {Named("si"), Named("rs")};
    s->Gifts = {Named("rose")};
    object->SetActive(true);  // the look-ups are built on creation

    EXPECT_EQ(s->GetAvatar("owl"), s->Avatars[1]);
    EXPECT_EQ(s->GetAvatar("cat"), nullptr);
    EXPECT_EQ(s->GetAvatar(""), nullptr);
    EXPECT_EQ(s->GetCountry("si"), s->Countries[0]);
    EXPECT_EQ(s->GetCountry("xx"), nullptr);
    EXPECT_EQ(s->GetGift("rose"), s->Gifts[0]);
    // A missing gift is an error, unlike a missing avatar or country, which gives null.
    EXPECT_THROW(s->GetGift("tulip"), std::out_of_range);
    EXPECT_THROW(s->GetGift(""), std::out_of_range);
}

TEST_F(SpritesTest, DoSortFramesSortsEveryArrayAndLogs) {
    sprites->Avatars = {Named("c"), Named("a"), Named("b")};
    sprites->Gifts = {Named("z"), Named("y")};
    std::swap(sprites->Cards[0], sprites->Cards[51]);
    // Taken after the swap, so this is the face that belongs at index 0 and must return there.
    const auto first = sprites->Cards[51];
    sprites->DoSortFrames();

    EXPECT_EQ(sprites->Avatars[0]->name, "a");
    EXPECT_EQ(sprites->Avatars[2]->name, "c");
    EXPECT_EQ(sprites->Gifts[0]->name, "y");
    EXPECT_EQ(sprites->Cards[0], first);
    EXPECT_TRUE(engine.LogSink().Contains("Sprites.frames have been sorted alphabetically."));
}

}  // namespace
