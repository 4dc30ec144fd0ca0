#pragma once

#include <exception>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "net/authority/game_moves.hpp"
#include "net/messages/move_message.hpp"
#include "rules/games.hpp"
#include "rules/room_value.hpp"

namespace Games {

// What the client of a room the server runs asks a game's rules: who decides at a whole room
// (every pile's cards named, the unseen ones anyhow), and the moves a seat may send there. The
// unseen cards do not change either: a seat's moves depend on its own hand and the open table.
class ServedRules {
  public:
    virtual ~ServedRules() = default;
    // Every card of the game's deck, by name.
    virtual const std::vector<std::string>& DeckNames() const = 0;
    // The seat on turn in a decision state; nothing between decisions or for no position.
    virtual std::optional<int> Deciding(const Rules::RoomProperties& whole, int players) const = 0;
    // The moves the seat on turn may make, as the messages that make them.
    virtual std::vector<Net::Messages::MoveMessage> Moves(const Rules::RoomProperties& whole,
                                                          int players) const = 0;
    // The move the turn timer makes when the seat on turn lets its time run out.
    virtual std::optional<Net::Messages::MoveMessage> TimeOut(const Rules::RoomProperties& whole,
                                                              int players) const = 0;
};

// The rules of the game face G (Rules::CrazyEightsGame, ...).
template <class G>
class ServedRulesOf final : public ServedRules {
  public:
    const std::vector<std::string>& DeckNames() const override {
        static const auto names = std::get<std::vector<std::string>>(G::InitialRoom().at("Deck"));
        return names;
    }

    std::optional<int> Deciding(const Rules::RoomProperties& whole, int players) const override {
        const auto position = Read(whole, players);
        if (!position || !G::Decides(*position))
            return std::nullopt;
        return position->current;
    }

    std::vector<Net::Messages::MoveMessage> Moves(const Rules::RoomProperties& whole,
                                                  int players) const override {
        std::vector<Net::Messages::MoveMessage> moves;
        const auto position = Read(whole, players);
        if (!position || !G::Decides(*position))
            return moves;
        for (const auto& move : G::Legal(*position))
            moves.push_back(Net::Authority::GameMoves<G>::Write(move, *position));
        return moves;
    }

    std::optional<Net::Messages::MoveMessage> TimeOut(const Rules::RoomProperties& whole,
                                                      int players) const override {
        const auto position = Read(whole, players);
        if (!position || !G::Decides(*position))
            return std::nullopt;
        Rules::BotContext bots(1);
        return Net::Authority::GameMoves<G>::Write(
            Net::Authority::GameMoves<G>::TimeOut(*position, bots), *position);
    }

  private:
    static std::optional<typename G::Position> Read(const Rules::RoomProperties& whole,
                                                    int players) {
        try {
            return G::FromRoom(whole, players);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
};

}  // namespace Games
