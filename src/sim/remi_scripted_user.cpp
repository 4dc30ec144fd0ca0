/*
 * Turns one turn at the Remi table into a short queue of injected inputs and hands them out one
 * per call. Act makes sure that the local player is on turn with clickable cards, has Plan refill
 * the queue when the room's step differs from the one last planned, and passes the next input to
 * Carry. The queue holds card names and meld indexes rather than pointers, so Carry looks the
 * objects up again at the moment of the input. Plan and Carry cast the client's game unchecked and
 * rely on the checks in Act.
 */
#include "sim/remi_scripted_user.hpp"

#include <optional>

#include "cards/card.hpp"
#include "cards/card_stack.hpp"
#include "cards/clickable.hpp"
#include "core/player.hpp"
#include "core/room_table.hpp"
#include "engine/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "games/remi/game.hpp"
#include "sim/scripted_user.hpp"
#include "sim/sim_client.hpp"

namespace Sim {

namespace {

using Games::Remi::Game;
using Games::Remi::Melds;

constexpr int kClickFrames = 3;
// Platform::Input::InjectDrag's frames, and one more.
constexpr int kDragFrames = 8;

// Searches the hand as it is now, so a card that has left it since the planning gives null instead
// of a stale pointer.
Cards::Card* InHand(const std::string& name) {
    Core::Player* me = Core::RoomTable::Me();
    if (me == nullptr || me->Hand == nullptr)
        return nullptr;
    for (Cards::Card* card : me->Hand->Cards)
        if (card->Owner().Name() == name)
            return card;
    return nullptr;
}

}  // namespace

// Nothing and 0 mean different things to the caller: nothing hands the moment back to its plain
// script, while 0 says that the turn belongs here but no input is left, so the script must not
// click either.
std::optional<int> RemiScriptedUser::Act(SimClient& client) {
    auto* game = dynamic_cast<Game*>(client.Game);
    Core::Player* me = Core::RoomTable::Me();
    if (game == nullptr || me == nullptr || me->Hand == nullptr || game->CurrentPlayer != me ||
        me->Hand->Cards.empty())
        return std::nullopt;
    // In Play the hand's cards answer clicks; in Take only the deck's and the board's do.
    if (me->Hand->Cards.front()->Owner().GetComponent<Cards::Clickable>() == nullptr)
        return std::nullopt;
    const Net::Room* room = client.CurrentRoom();
    // Without a room the step is -1, which is also where _plannedAt starts, so a fresh user plans
    // nothing and answers 0.
    const int step = room != nullptr ? Games::GameBase::GetInt(room->properties, "step", -1) : -1;
    // The step is noted before planning, so a play that ran out or was given up is not planned
    // again until the step changes.
    if (step != _plannedAt) {
        _plannedAt = step;
        Plan(client);
    }
    if (_next >= _inputs.size())
        return 0;
    // _next moves on before the input is carried out: each input is tried once, whether or not it
    // lands.
    const Input& input = _inputs[_next++];
    if (!Carry(client, input))
        _next = _inputs.size();  // the rest of the play waits for the timer
    // A click is on its way in the next frame, a drag takes a few more.
    return input.kind == Input::Kind::Drag ? kDragFrames : kClickFrames;
}

// With both a meld and a lay-off at hand, the odds are 1/2 for the meld, 1/4 for the lay-off and
// 1/4 for a plain discard.
void RemiScriptedUser::Plan(SimClient& client) {
    auto& game = static_cast<Game&>(*client.Game);
    const auto& hand = Core::RoomTable::Me()->Hand->Cards;
    const std::vector<Games::Remi::MeldCard> faces = Games::FacesOf(hand);
    const std::optional<int> keep = game.BoardCardAt();
    const int size = static_cast<int>(hand.size());
    // Emptied first, so the early return below for a hand without a discard leaves no inputs of
    // the step before.
    _inputs.clear();
    _next = 0;

    std::vector<std::vector<int>> melds;
    if (game.MeldCount() < Game::kMaxMelds)
        for (const std::vector<int>& at : Melds::MeldsIn(faces))
            if (Melds::LeavesADiscard(size, at, keep))
                melds.push_back(at);
    std::vector<std::pair<int, int>> layOffs;  // hand card, meld
    // A card that fits two melds is entered twice and so is twice as likely to be picked as one
    // that fits a single meld.
    for (int i = 0; i < size; ++i)
        for (int m = 0; m < game.MeldCount(); ++m)
            if (Melds::LayOff(Games::FacesOf(game.Melds[static_cast<std::size_t>(m)]->Cards),
                              faces[static_cast<std::size_t>(i)]) &&
                Melds::LeavesADiscard(size, std::vector<int>{i}, keep))
                layOffs.emplace_back(i, m);
    auto name = [&](int i) { return hand[static_cast<std::size_t>(i)]->Owner().Name(); };
    // The count must be at least 1, as count - 1 would wrap around for 0; the callers test their
    // list for emptiness first.
    auto pick = [&](std::size_t count) {
        return static_cast<std::size_t>(
            std::uniform_int_distribution<std::size_t>(0, count - 1)(_random));
    };
    // Half the time a meld when there is one, else half the time a lay-off.
    if (!melds.empty() && _random() % 2 == 0) {
        // A meld of hand cards 0, 3 and 4 becomes three clicks that select them and then the
        // button press, four inputs in all.
        for (int i : melds[pick(melds.size())])
            _inputs.push_back({Input::Kind::Click, name(i), -1});
        _inputs.push_back({Input::Kind::Meld, {}, -1});
        return;
    }
    if (!layOffs.empty() && _random() % 2 == 0) {
        const auto [card, meld] = layOffs[pick(layOffs.size())];
        _inputs.push_back({Input::Kind::Drag, name(card), meld});
        return;
    }
    std::vector<int> discards;
    // keep is a hand index; when it is empty it equals no i, and the whole hand may be discarded.
    for (int i = 0; i < size; ++i)
        if (keep != i)
            discards.push_back(i);
    if (discards.empty())
        return;
    const std::string card = name(discards[pick(discards.size())]);
    // Selected, then clicked again as the only selected card: onto the board.
    _inputs.push_back({Input::Kind::Click, card, -1});
    _inputs.push_back({Input::Kind::Click, card, -1});
}

// Answers false when the input could not be injected, which makes Act drop the rest of the play.
bool RemiScriptedUser::Carry(SimClient& client, const Input& input) {
    Cards::Card* card = input.card.empty() ? nullptr : InHand(input.card);
    switch (input.kind) {
        case Input::Kind::Click:
            return card != nullptr && ScriptedUser::ClickOn(card->Owner());
        case Input::Kind::Meld: {
            Platform::Button* button = client.Game->AltActionButton;
            return button != nullptr && button->Owner().ActiveInHierarchy() &&
                   ScriptedUser::ClickOn(button->Owner());
        }
        case Input::Kind::Drag: {
            auto& game = static_cast<Game&>(*client.Game);
            // The meld index dates from the planning, so it is held against the melds on the table
            // now.
            if (card == nullptr || input.meld >= static_cast<int>(game.Melds.size()))
                return false;
            // Both ends need a point that hit-testing gives to them; with either one covered no
            // drag is started.
            const auto from = ScriptedUser::PointOn(card->Owner());
            const auto to =
                ScriptedUser::PointOn(game.Melds[static_cast<std::size_t>(input.meld)]->Owner());
            if (!from || !to)
                return false;
            Platform::Input::InjectDrag(*from, *to);
            return true;
        }
    }
    return false;
}

}  // namespace Sim
