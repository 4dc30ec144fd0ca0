#include "sim/scripted_user.hpp"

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
#include "sim/sim_client.hpp"
#include "ui/suit_dialog.hpp"

namespace Sim {

namespace {

constexpr int kCooldownFrames = 3;

}  // namespace

bool ScriptedUser::ClickOn(Platform::GameObject& target) {
    const Platform::RectTransform& transform = target.Transform();
    const auto rect = transform.LocalRect();
    static constexpr float fractions[] = {0.5f, 0.2f, 0.8f, 0.1f, 0.35f, 0.65f, 0.9f};
    for (float fy : {0.5f, 0.25f, 0.75f}) {
        for (float fx : fractions) {
            const Platform::Vec3 world =
                transform.LocalToWorld({rect.x + rect.width * fx, rect.y + rect.height * fy, 0});
            Platform::GameObject* hit =
                Platform::EventSystem::Current().Raycast({world.x, world.y});
            if (hit == &target) {
                Platform::Input::InjectClick(world.x, world.y);
                return true;
            }
        }
    }
    return false;
}

void ScriptedUser::Act(SimClient& client, bool cardsToo) {
    if (client.Cooldown > 0) {
        --client.Cooldown;
        return;
    }
    client.In([&] {
        Platform::GameObject* target = nullptr;
        // An advertisement shown between games covers the table until it is closed, and the
        // next game holds the human's timer until then: closed first, whatever the user plays.
        if (Platform::GameObject* ad = Platform::GameObject::Find("Interstitial")) {
            if (auto* close = ad->GetComponentInChildren<Platform::Button>())
                target = &close->Owner();
        } else if (UI::SuitDialog* dialog = UI::SuitDialog::Existing();
                   dialog && dialog->IsShown()) {
            for (Cards::CardSuit suit : {Cards::CardSuit::Spade, Cards::CardSuit::Heart,
                                         Cards::CardSuit::Club, Cards::CardSuit::Diamond}) {
                if (Platform::Button* button = dialog->ButtonOf(suit)) {
                    target = &button->Owner();
                    break;
                }
            }
        } else if (cardsToo) {
            Core::Player* me = Core::RoomTable::Me();
            if (me != nullptr && me->Hand != nullptr) {
                for (Cards::Card* card : me->Hand->Cards) {
                    if (card->Owner().GetComponent<Cards::Clickable>() != nullptr) {
                        target = &card->Owner();
                        break;
                    }
                }
            }
            Games::GameBase* game = client.Game;
            if (target == nullptr && game != nullptr && game->AltActionButton != nullptr &&
                game->AltActionButton->Owner().ActiveInHierarchy())
                target = &game->AltActionButton->Owner();
        }
        if (target == nullptr)
            return 0;
        if (!ClickOn(*target))
            Platform::Log::Warning("scripted user: nothing hits " + target->Name());
        client.Cooldown = kCooldownFrames;
        return 0;
    });
}

}  // namespace Sim
