/*
 * Chooses at most one object per call for a human seat to click and injects the click at a point
 * where hit-testing reaches it. Act waits out the client's cooldown and then looks, in fixed
 * order, at an advertisement, the suit dialog, the Remi player and the ordinary cards with the
 * alternative button; the first that applies takes the call. A capture spans several calls:
 * CapturePlan lists the names to click, and the client's PlannedClicks keeps those still to come.
 */
#include "sim/scripted_user.hpp"

#include <vector>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/clickable.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "engine/input/event_system.hpp"
#include "engine/input/input.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "games/game_base.hpp"
#include "rules/card.hpp"
#include "rules/pile.hpp"
#include "rules/tablanet/captures.hpp"
#include "sim/sim_client.hpp"
#include "ui/suit_dialog.hpp"

namespace Sim {

namespace {

constexpr int kCooldownFrames = 3;
// How often a varied user draws (or passes) while it could lay a card.
constexpr double kDrawAnywayChance = 0.2;
// How often a varied Tablanet user takes a capture its card has.
constexpr double kCaptureChance = 0.7;

// The order counts for a plain user, who takes the first suit that has a button, starting with
// Spade.
constexpr Cards::CardSuit kSuits[] = {Cards::CardSuit::Spade, Cards::CardSuit::Heart,
                                      Cards::CardSuit::Club, Cards::CardSuit::Diamond};

// A card is open to clicks just while it carries this component, so its presence serves as the
// test for a playable card.
bool Clickable(const Cards::Card* card) {
    return card->Owner().GetComponent<Cards::Clickable>() != nullptr;
}

double Chance(std::mt19937_64& random) {
    return std::uniform_real_distribution<double>(0, 1)(random);
}

template <class T>
T Pick(const std::vector<T>& from, std::mt19937_64& random) {
    // The list must not be empty, as size() - 1 would wrap around; callers check before they pick.
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

// The board cards a hand card captures, chosen at random among its captures, then the card:
// the clicks of a capture. Empty when the board offers no clicks (not Tablanet) or no capture.
std::vector<std::string> CapturePlan(Cards::Card& hand, const Cards::CardStack& board,
                                     std::mt19937_64& random) {
    // Filled in board order, so that bit i of a capture mask stands for board.Cards[i].
    Rules::Pile pile;
    for (const Cards::Card* card : board.Cards) {
        if (!Clickable(card))
            return {};
        pile.PushBack(Rules::MakeCard(card->Suit, card->Rank));
    }
    const std::vector<std::uint64_t> captures =
        Rules::Tablanet::Captures(Rules::MakeCard(hand.Suit, hand.Rank), pile);
    if (board.Cards.empty() || captures.empty())
        return {};
    const std::uint64_t mask = Pick(captures, random);
    std::vector<std::string> clicks;
    // A mask of binary 101 picks board cards 0 and 2; with the hand card added last, that makes
    // three clicks.
    for (std::size_t i = 0; i < board.Cards.size(); ++i)
        if (mask & (std::uint64_t{1} << i))
            clicks.push_back(board.Cards[i]->Owner().Name());
    clicks.push_back(hand.Owner().Name());
    return clicks;
}

}  // namespace

// Tries up to 21 points, the centre first and then others along three heights, because another
// object, such as an overlapping card, may cover part of the target. It asks the current engine's
// event system, so it has to run inside the client's engine scope.
std::optional<Platform::Vec2> ScriptedUser::PointOn(Platform::GameObject& target) {
    const Platform::RectTransform& transform = target.Transform();
    const auto rect = transform.LocalRect();
    static constexpr float fractions[] = {0.5f, 0.2f, 0.8f, 0.1f, 0.35f, 0.65f, 0.9f};
    for (float fy : {0.5f, 0.25f, 0.75f}) {
        for (float fx : fractions) {
            const Platform::Vec3 world =
                transform.LocalToWorld({rect.x + rect.width * fx, rect.y + rect.height * fy, 0});
            if (Platform::EventSystem::Current().Raycast({world.x, world.y}) == &target)
                return Platform::Vec2{world.x, world.y};
        }
    }
    return std::nullopt;
}

bool ScriptedUser::ClickOn(Platform::GameObject& target) {
    const std::optional<Platform::Vec2> at = PointOn(target);
    if (at)
        Platform::Input::InjectClick(at->x, at->y);
    return at.has_value();
}

void ScriptedUser::Act(SimClient& client, bool cardsToo, std::mt19937_64* variety) {
    // Counts calls, not time: a cooldown of 3 skips the next three calls, and the fourth may act.
    if (client.Cooldown > 0) {
        --client.Cooldown;
        return;
    }
    // Finding objects, hit-testing and injecting input all work on the current engine, so the
    // whole choice runs inside this client's scope.
    client.In([&] {
        Platform::GameObject* target = nullptr;
        Games::GameBase* game = client.Game;
        Platform::GameObject* altButton = game != nullptr && game->AltActionButton != nullptr &&
                                                  game->AltActionButton->Owner().ActiveInHierarchy()
                                              ? &game->AltActionButton->Owner()
                                              : nullptr;
        // An advertisement shown between games covers the table until it is closed, and the
        // next game holds the human's timer until then: closed first, whatever the user plays.
        if (Platform::GameObject* ad = Platform::GameObject::Find("Interstitial")) {
            // If no button is found the target stays null and the call ends without a click; the
            // branches below are not tried while the advertisement exists.
            if (auto* close = ad->GetComponentInChildren<Platform::Button>())
                target = &close->Owner();
        } else if (UI::SuitDialog* dialog = UI::SuitDialog::Existing();
                   dialog && dialog->IsShown()) {
            std::vector<Platform::Button*> buttons;
            for (Cards::CardSuit suit : kSuits)
                if (Platform::Button* button = dialog->ButtonOf(suit))
                    buttons.push_back(button);
            if (!buttons.empty())
                target = &(variety ? Pick(buttons, *variety) : buttons.front())->Owner();
        } else if (const auto wait = cardsToo ? client.Remi.Act(client) : std::nullopt) {
            // A wait of 0 also ends the call here: the Remi player holds the turn without an input
            // left, and the ordinary script must not click in its place.
            client.Cooldown = *wait;
            return 0;
        } else if (cardsToo) {
            Core::Player* me = Core::RoomTable::Me();
            std::vector<Cards::Card*> playable;
            if (me != nullptr && me->Hand != nullptr)
                for (Cards::Card* card : me->Hand->Cards)
                    if (Clickable(card))
                        playable.push_back(card);
            // The rest of a capture under way, while its cards are still offered.
            while (target == nullptr && !client.PlannedClicks.empty()) {
                // A name that is gone or no longer clickable voids the whole plan, since the
                // remaining clicks belong to a capture that can't be completed as chosen. The user
                // then chooses afresh in this same call.
                Platform::GameObject* next =
                    Platform::GameObject::Find(client.PlannedClicks.front());
                client.PlannedClicks.erase(client.PlannedClicks.begin());
                if (next != nullptr && next->GetComponent<Cards::Clickable>() != nullptr)
                    target = next;
                else
                    client.PlannedClicks.clear();
            }
            // A planned click goes before a new choice; clicking some other card in the middle of
            // a capture would break it up.
            if (target != nullptr) {
            } else if (playable.empty()) {
                // May be null, in which case there is nothing to do and no cooldown is set.
                target = altButton;
            } else if (variety == nullptr) {
                target = &playable.front()->Owner();
            } else if (altButton != nullptr && Chance(*variety) < kDrawAnywayChance) {
                target = altButton;
            } else {
                Cards::Card* card = Pick(playable, *variety);
                std::vector<std::string> plan;
                // The generator advances only if the tests before it pass, so reordering these
                // conditions or adding a draw changes what a given seed plays.
                if (game != nullptr && game->Board != nullptr && Chance(*variety) < kCaptureChance)
                    plan = CapturePlan(*card, *game->Board, *variety);
                if (plan.empty()) {
                    target = &card->Owner();
                } else {
                    // For a plan of two board cards and the hand card, the first board card is
                    // clicked now and the other two names wait for later calls.
                    target = Platform::GameObject::Find(plan.front());
                    client.PlannedClicks.assign(plan.begin() + 1, plan.end());
                }
            }
        }
        if (target == nullptr)
            return 0;
        if (!ClickOn(*target))
            Platform::Log::Warning("scripted user: nothing hits " + target->Name());
        // Set after a miss as well, so a covered target is tried and logged again only after the
        // wait, not in each frame.
        client.Cooldown = kCooldownFrames;
        return 0;
    });
}

}  // namespace Sim
