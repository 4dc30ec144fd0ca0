#pragma once

#include <vector>

#include "cards/card_rank.hpp"
#include "cards/card_suit.hpp"
#include "engine/component.hpp"
#include "localization/translate.hpp"

namespace Platform {
class Button;
class GameObject;
class Image;
}  // namespace Platform

namespace UI {

// The cards the rules let everyone see again: the last trick, the last capture. A button beside
// the table shows them face up over the board for ShowSeconds (a second tap hides them sooner);
// it can be used once there is something to show.
class TakenCardsView : public Platform::Component, public Platform::FrameHandler {
  public:
    struct Face {
        Cards::CardSuit suit;
        Cards::CardRank rank;
    };

    static constexpr int MaxCards = 12;
    double ShowSeconds = 3;

    Platform::Button* ShowButton = nullptr;
    Platform::GameObject* Panel = nullptr;
    std::vector<Platform::Image*> Slots;

    // Builds the button (named "<Key>Button", labelled by the key) in the upper left corner of
    // the screen, and the panel, hidden, over the board of `table`.
    static TakenCardsView* Build(Platform::GameObject& table,
                                 Localization::Translate::Translation key);

    // What was taken last, replacing what was before.
    void Remember(std::vector<Face> cards);
    // A new game: nothing to show yet.
    void Forget();
    void Show();
    void Hide();
    bool Showing() const;
    const std::vector<Face>& Cards() const { return _cards; }

  protected:
    void OnFrame() override;
    void OnDeactivate() override;

  private:
    std::vector<Face> _cards;
    double _hideAt = 0;
};

}  // namespace UI
