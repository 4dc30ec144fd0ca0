#pragma once

namespace Games::Sevens {
class Game;
}

namespace Games::Sevens::States {

// Marks the controller as waiting in a decision state for as long as it lives.
class InPlayMark {
  public:
    explicit InPlayMark(Game& game);
    ~InPlayMark();
    InPlayMark(const InPlayMark&) = delete;
    InPlayMark& operator=(const InPlayMark&) = delete;

  private:
    Game& _game;
};

}  // namespace Games::Sevens::States
