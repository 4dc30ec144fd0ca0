/*
 * Checks the view that lets a player look again at the trick just taken. The room resumes at the
 * end of a round with a full trick on the board, and the tests wait until the view has received
 * its cards before they touch it. One follows the view through opening, closing by itself and
 * closing by a second press; the other closes the scene while the view is open.
 */
#include <gtest/gtest.h>

#include <string>

#include "cards/card.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "games/sevens/states/state.hpp"
#include "system/sevens/sevens_world.hpp"
#include "ui/taken_cards_view.hpp"

namespace {

using Games::Sevens::States::State;
using SevensWorld::Client;
using SevensWorld::Strings;

// Keeps the order of the faces, so the result can be compared with the trick in the order it was
// played.
Strings NamesOf(const std::vector<UI::TakenCardsView::Face>& faces) {
    Strings names;
    for (const auto& face : faces)
        names.push_back(Cards::Card::Serialize(face.suit, face.rank));
    return names;
}

class SevensLastTrick : public SevensWorld::Fixture {
  protected:
    // Seat 1 led the Ace; its trick is taken when the room resumes.
    Client& ResumeAtRoundEnd(const Strings& trick) {
        Client& a = AddClient("a");
        a.human = Client::Human::Holds;
        Net::PropertySet game{{"first", 1},
                              {"current", 1},
                              {"last", 0},
                              {"Board", trick},
                              {"Deck", Strings{"1-8", "1-9", "1-10", "1-11"}},
                              {"Pile0", Strings{}},
                              {"Pile1", Strings{}}};
        // Each seat keeps one card and the stock holds four, so this trick does not end the game.
        for (int seat = 0; seat < 4; ++seat)
            game["Hand" + std::to_string(seat)] = Strings{"3-" + std::to_string(5 + seat)};
        CreateAndOpen(a, Resumed(4, static_cast<int>(State::RoundEnd), 30, game));
        return a;
    }
};

TEST_F(SevensLastTrick, TheTakenTrickShowsOnDemandForAMomentThenGoes) {
    const Strings trick{"0-12", "1-5", "2-8", "3-11"};
    Client& a = ResumeAtRoundEnd(trick);
    a.In([&] { ASSERT_NE(a.game->TakenCards, nullptr); });
    ASSERT_TRUE(
        RunUntil([&] { return a.In([&] { return !a.game->TakenCards->Cards().empty(); }); }, 5));

    a.In([&] {
        UI::TakenCardsView& view = *a.game->TakenCards;
        EXPECT_EQ(NamesOf(view.Cards()), trick);
        ASSERT_TRUE(view.ShowButton->IsInteractable());
        view.ShowButton->Press();
        ASSERT_TRUE(view.Showing());
        // One face per card of the trick, each its own picture; the other places empty.
        std::vector<std::string> shown;
        // Places that are switched off are skipped. A face without a sprite adds an empty name, so
        // two of them would count as equal pictures below.
        for (Platform::Image* slot : view.Slots)
            if (slot->Owner().ActiveSelf())
                shown.push_back(slot->GetSprite() ? slot->GetSprite()->name : "");
        ASSERT_EQ(shown.size(), trick.size());
        // Compares every pair once, six for a trick of four cards.
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t k = i + 1; k < shown.size(); ++k)
                EXPECT_NE(shown[i], shown[k]);
    });
    // The two waits bracket the closing: still open after 2.5 seconds, closed after 3.5.
    RunFor(2.5);
    a.In([&] { EXPECT_TRUE(a.game->TakenCards->Showing()) << "still there a moment on"; });
    RunFor(1);
    a.In([&] {
        EXPECT_FALSE(a.game->TakenCards->Showing()) << "back to the table";
        // A second look is always possible; a second tap closes it at once.
        a.game->TakenCards->ShowButton->Press();
        EXPECT_TRUE(a.game->TakenCards->Showing());
        a.game->TakenCards->ShowButton->Press();
        EXPECT_FALSE(a.game->TakenCards->Showing());
    });
}

TEST_F(SevensLastTrick, LeavingTheTableForgetsTheTrick) {
    Client& a = ResumeAtRoundEnd({"0-12", "1-5", "2-8", "3-11"});
    ASSERT_TRUE(
        RunUntil([&] { return a.In([&] { return !a.game->TakenCards->Cards().empty(); }); }, 5));
    a.In([&] {
        // Opened first, so that closing the scene has to hide the view as well as drop its cards.
        a.game->TakenCards->Show();
        a.scene.Close();
        EXPECT_TRUE(a.game->TakenCards->Cards().empty());
        EXPECT_FALSE(a.game->TakenCards->Showing());
        // With no trick to show, the button must not accept a press either.
        EXPECT_FALSE(a.game->TakenCards->ShowButton->Interactable());
    });
}

}  // namespace
