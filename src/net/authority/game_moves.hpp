#pragma once

#include <optional>

#include "net/messages/move_message.hpp"
#include "rules/games.hpp"

namespace Net::Authority {

// The moves members send, per game: a message read as the rules core's move (nothing when it
// is no move of the game), the message of a move, and the move a human's run-out turn time
// makes.
template <class G>
struct GameMoves;

template <>
struct GameMoves<Rules::CrazyEightsGame> {
    static std::optional<Rules::CrazyEights::Move> Read(const Messages::MoveMessage& message,
                                                        const Rules::CrazyEights::Position& p);
    static Rules::CrazyEights::Move TimeOut(const Rules::CrazyEights::Position& p,
                                            Rules::BotContext& bots);
    // The message of a move the seat on turn makes in `p`.
    static Messages::MoveMessage Write(const Rules::CrazyEights::Move& move,
                                       const Rules::CrazyEights::Position& p);
};

template <>
struct GameMoves<Rules::MaumauGame> {
    static std::optional<Rules::Maumau::Move> Read(const Messages::MoveMessage& message,
                                                   const Rules::Maumau::Position& p);
    static Rules::Maumau::Move TimeOut(const Rules::Maumau::Position& p, Rules::BotContext& bots);
    // The message of a move the seat on turn makes in `p`.
    static Messages::MoveMessage Write(const Rules::Maumau::Move& move,
                                       const Rules::Maumau::Position& p);
};

template <>
struct GameMoves<Rules::SevensGame> {
    static std::optional<Rules::Sevens::Move> Read(const Messages::MoveMessage& message,
                                                   const Rules::Sevens::Position& p);
    static Rules::Sevens::Move TimeOut(const Rules::Sevens::Position& p, Rules::BotContext& bots);
    // The message of a move the seat on turn makes in `p`.
    static Messages::MoveMessage Write(const Rules::Sevens::Move& move,
                                       const Rules::Sevens::Position& p);
};

template <>
struct GameMoves<Rules::TablanetGame> {
    static std::optional<Rules::Tablanet::Move> Read(const Messages::MoveMessage& message,
                                                     const Rules::Tablanet::Position& p);
    static Rules::Tablanet::Move TimeOut(const Rules::Tablanet::Position& p,
                                         Rules::BotContext& bots);
    // The message of a move the seat on turn makes in `p`.
    static Messages::MoveMessage Write(const Rules::Tablanet::Move& move,
                                       const Rules::Tablanet::Position& p);
};

template <>
struct GameMoves<Rules::RemiGame> {
    static std::optional<Rules::Remi::Move> Read(const Messages::MoveMessage& message,
                                                 const Rules::Remi::Position& p);
    static Rules::Remi::Move TimeOut(const Rules::Remi::Position& p, Rules::BotContext& bots);
    // The message of a move the seat on turn makes in `p`.
    static Messages::MoveMessage Write(const Rules::Remi::Move& move,
                                       const Rules::Remi::Position& p);
};

}  // namespace Net::Authority
