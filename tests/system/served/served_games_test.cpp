// Whole games in rooms the server runs: the clients show what their seats are shown and send
// their humans' moves; the server deals, plays the bots and makes every transition.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/text.hpp"
#include "localization/translate.hpp"
#include "system/served/served_world.hpp"
#include "ui/dialogs/popup.hpp"

namespace {

using ServedWorld::Names;
using ServedWorld::Strings;

template <class TGame>
class ServedGames : public ServedWorld::Fixture<TGame> {};

using Games = ::testing::Types<::Games::CrazyEights::Game, ::Games::Maumau::Game>;
TYPED_TEST_SUITE(ServedGames, Games);

TYPED_TEST(ServedGames, TwoHumansAndTwoBotsPlayAWholeGameTheServerDeals) {
    auto& a = this->AddClient("a");
    auto& b = this->AddClient("b");
    this->StartRoom({&a, &b}, this->Served(4));
    ASSERT_NE(this->TableOf(a), nullptr) << "the room is one the server runs";
    ASSERT_NE(this->TableOf(b), nullptr);

    ASSERT_TRUE(this->RunUntil([&] { return this->Ended(a) && this->Ended(b); }, 1500));
    EXPECT_GT(this->turns["a"], 0);
    EXPECT_GT(this->turns["b"], 0);
    EXPECT_GT(this->backsInFlight, 0) << "a card from a hidden hand flies face down";

    // The seed comes with the end; the winner's point is the server's.
    const auto end = std::find_if(a.heard.begin(), a.heard.end(), [](const Net::PropertySet& w) {
        return w.contains("seed") && w.at("seed").Kind() == Net::ValueKind::Int;
    });
    ASSERT_NE(end, a.heard.end());
    int winners = 0;
    a.In([&] {
        for (Core::Player* p : Core::RoomTable::Players()) {
            EXPECT_EQ(p->Points,
                      std::max(0, this->Int(a.Props(), Core::Player::PropPoints(p->Seat))));
            winners += p->Points == 1;
        }
        return 0;
    });
    EXPECT_EQ(winners, 1);
    // The server deals the next game by itself.
    const std::size_t ended = static_cast<std::size_t>(end - a.heard.begin());
    EXPECT_TRUE(this->RunUntil(
        [&] {
            for (std::size_t i = ended + 1; i < a.heard.size(); ++i)
                if (auto hand = a.heard[i].find("Hand0");
                    hand != a.heard[i].end() &&
                    hand->second.Kind() == Net::ValueKind::StringArray &&
                    hand->second.AsStrings().size() == 5)
                    return true;
            return false;
        },
        30));
}

// Whether the popup's text is drawn where a player sees it: shown, inside its panel, in a
// colour that stands out from the panel's.
void ExpectNoticeShown(const std::string& text) {
    const auto popups = Platform::GameObject::FindObjectsOfType<UI::Popup>();
    ASSERT_EQ(popups.size(), 1u);
    const UI::Popup& popup = *popups[0];
    const Platform::Text* label = popup.Label.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), text);
    EXPECT_TRUE(label->Owner().ActiveInHierarchy());
    const Platform::RectTransform& box = label->Owner().Transform();
    const auto rect = box.LocalRect();
    for (const Platform::Vec3 corner :
         {box.LocalToWorld({rect.x, rect.y, 0}),
          box.LocalToWorld({rect.x + rect.width, rect.y + rect.height, 0})})
        EXPECT_TRUE(popup.Transform().ContainsWorldPoint({corner.x, corner.y}))
            << "the text lies inside its panel";
    const auto* panel = popup.Owner().GetComponent<Platform::Image>();
    ASSERT_NE(panel, nullptr);
    const auto light = [](Platform::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    EXPECT_GT(std::abs(light(label->EffectiveColor()) - light(panel->EffectiveColor())), 0.4f)
        << "the text stands out";
}

// Out of turn, then on its turn with a card that may not be laid: each time the notice shows,
// nothing changes and the card is back in the hand.
TYPED_TEST(ServedGames, ARefusedMoveShowsTheNoticeAndTheCardGoesBackToTheHand) {
    this->playing = false;
    auto& a = this->AddClient("a");
    auto& b = this->AddClient("b");
    this->StartRoom({&a, &b}, this->Served(2));
    struct Case {
        const char* what;
        decltype(&a) waiting;  // the client whose turn comes first
    };
    for (const Case& c : {Case{"out of turn", &b}, Case{"a card that does not fit", &a}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(this->RunUntil(
            [&] {
                ::Games::ServedTable* table = this->TableOf(*c.waiting);
                return table != nullptr && !table->Offered().empty();
            },
            60));
        const std::size_t heard = a.heard.size();
        const Strings offered = a.In([&] {
            Strings cards;
            for (const auto& move : this->TableOf(a)->Offered())
                if (move.card)
                    cards.push_back(*move.card);
            return cards;
        });
        std::string laid;
        a.In([&] {
            // A card the turn does not offer, dragged onto the board and let go there.
            for (Cards::Card* card : Core::RoomTable::Me()->Hand->Cards)
                if (std::find(offered.begin(), offered.end(), card->Owner().Name()) ==
                    offered.end())
                    laid = card->Owner().Name();
            ASSERT_FALSE(laid.empty());
            Cards::Card* card = ::Games::GameBase::GetCard(laid);
            card->Owner().SetParent(&a.game->Board->Owner(), true);
            Net::Messages::MoveMessage move;
            move.step = a.Props().at("step").AsInt();
            move.kind = "drop";
            move.card = laid;
            this->TableOf(a)->Send(move, card);
        });
        ASSERT_TRUE(this->RunUntil(
            [&] {
                return a.In(
                    [] { return !Platform::GameObject::FindObjectsOfType<UI::Popup>().empty(); });
            },
            5));
        a.In([&] {
            using Localization::Translate;
            ExpectNoticeShown(Translate::Get(Translate::Translation::ErrIllegalMove));
        });
        this->RunFor(1);
        EXPECT_EQ(a.heard.size(), heard) << "nothing changed";
        a.In([&] {
            Cards::CardStack* hand = Core::RoomTable::Me()->Hand;
            Cards::Card* card = ::Games::GameBase::GetCard(laid);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->Stack(), hand);
            bool home = false;
            for (const Platform::GameObject* at = card->Owner().Parent(); at != nullptr && !home;
                 at = at->Parent())
                home = at == &hand->Owner();
            EXPECT_TRUE(home) << "the card lies in the hand again";
            EXPECT_EQ(Net::Value(Names(hand)),
                      a.Props().at("Hand" + std::to_string(Core::RoomTable::Me()->Seat)));
        });
        this->RunFor(UI::Popup::DefaultVisibleTime);
    }
    // The turn is still a's to play: it is offered again after the refusal.
    EXPECT_FALSE(this->TableOf(a)->Offered().empty());
}

}  // namespace
