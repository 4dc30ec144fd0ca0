#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace Core {

// Direction of play over the players sorted by seat (Players[i] sits in seat i). Works for any
// holder with a Seat, given directly, through a pointer or through a Ref.
class SeatArithmetic {
  public:
    // The player after `player`: the next seat, seat 0 after the last.
    template <class P, class Q>
    static const P& Right(const std::vector<P>& players, const Q& player) {
        return At(players, SeatOf(player) + 1);
    }

    // The player before `player`.
    template <class P, class Q>
    static const P& Left(const std::vector<P>& players, const Q& player) {
        return At(players, SeatOf(player) + static_cast<long>(players.size()) - 1);
    }

  private:
    template <class Q>
    static long SeatOf(const Q& player) {
        if constexpr (requires { player.Seat(); }) {
            return static_cast<long>(player.Seat());
        } else if constexpr (requires { player.Seat; }) {
            return static_cast<long>(player.Seat);
        } else if constexpr (requires { player->Seat(); }) {
            return static_cast<long>(player->Seat());
        } else {
            return static_cast<long>(player->Seat);
        }
    }

    template <class P>
    static const P& At(const std::vector<P>& players, long index) {
        if (players.empty())
            throw std::out_of_range("no players to count seats over");
        const auto count = static_cast<long>(players.size());
        return players[static_cast<size_t>(((index % count) + count) % count)];
    }
};

}  // namespace Core
