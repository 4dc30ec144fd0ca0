/*
 * Holds one button and one picture for each suit and shows or hides the panel around them. When
 * the scene supplies neither a panel nor a spade button, creation builds the whole set and leaves
 * it hidden. The component's own object stays active when there is a panel to switch, which is why
 * showing turns on both objects but hiding turns off only the panel.
 */
#include "ui/suit_dialog.hpp"

#include <string>

#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "ui/style.hpp"

namespace UI {

SuitDialog* SuitDialog::Existing() {
    return Found();
}

Platform::Button* SuitDialog::ButtonOf(Cards::CardSuit suit) const {
    switch (suit) {
        case Cards::CardSuit::Club:
            return ClubButton;
        case Cards::CardSuit::Diamond:
            return DiamondButton;
        case Cards::CardSuit::Heart:
            return HeartButton;
        case Cards::CardSuit::Spade:
            return SpadeButton;
    }
    // Reached only by a value outside the four suits, so callers that cast a number must expect
    // null.
    return nullptr;
}

Platform::Image* SuitDialog::ImageOf(Cards::CardSuit suit) const {
    switch (suit) {
        case Cards::CardSuit::Club:
            return ClubImage;
        case Cards::CardSuit::Diamond:
            return DiamondImage;
        case Cards::CardSuit::Heart:
            return HeartImage;
        case Cards::CardSuit::Spade:
            return SpadeImage;
    }
    return nullptr;
}

void SuitDialog::OnCreate() {
    // These two stand for the whole set: a scene that fills in either one must supply the other
    // references too, as nothing is built then.
    if (Panel == nullptr && SpadeButton == nullptr)
        BuildDefaultPanel();
}

void SuitDialog::BuildDefaultPanel() {
    Platform::GameObject& self = Owner();
    // Made as a root of its own, it needs a canvas to take pointer events, above the table.
    if (Platform::Canvas::RootOf(self) == nullptr)
        self.AddComponent<Platform::Canvas>()->SetSortingOrder(10);
    Panel = Platform::GameObject::Create("SuitPanel", &self);
    Panel->Transform().SetSizeDelta({460, 140});
    // A light card-table white behind the suits: the dark and the red ones both read on it.
    Style::Round(*Panel->AddComponent<Platform::Image>(), Style::Page);
    struct Entry {
        const char* name;
        Platform::Button** button;
        Platform::Image** image;
    };
    // The entries point at the member fields, so the loop below fills the fields themselves. Their
    // order is the order on screen, left to right.
    const Entry entries[] = {{"Spade", &SpadeButton, &SpadeImage},
                             {"Heart", &HeartButton, &HeartImage},
                             {"Club", &ClubButton, &ClubImage},
                             {"Diamond", &DiamondButton, &DiamondImage}};
    // Four buttons 100 wide at steps of 110 have their centres at -165, -55, 55 and 165. The row
    // spans 430 and leaves 15 on each side of the 460 panel.
    float x = -165;
    for (const Entry& entry : entries) {
        auto* object = Platform::GameObject::Create(std::string(entry.name) + "Button", Panel);
        object->Transform().SetAnchoredPosition({x, 0});
        object->Transform().SetSizeDelta({100, 100});
        *entry.image = object->AddComponent<Platform::Image>();
        // The renderer draws the picture of this name (the suit symbols of the card art).
        (*entry.image)
            ->SetSprite(std::make_shared<Platform::Sprite>(
                Platform::Sprite{std::string("suit-") + entry.name, {100, 100}, nullptr}));
        (*entry.image)->SetPreserveAspect(true);
        *entry.button = object->AddComponent<Platform::Button>();
        x += 110;
    }
    Panel->SetActive(false);
}

void SuitDialog::Show() {
    Owner().SetAsLastSibling();
    Owner().SetActive(true);
    if (Panel != nullptr)
        Panel->SetActive(true);
}

void SuitDialog::Hide() {
    if (Panel != nullptr)
        Panel->SetActive(false);
    else
        Owner().SetActive(false);
}

bool SuitDialog::IsShown() const {
    if (!Owner().ActiveInHierarchy())
        return false;
    // Without a panel the owner's own state decides, matching what hiding switches off in that
    // case.
    return Panel == nullptr || Panel->ActiveInHierarchy();
}

}  // namespace UI
