/*
 * Builds a small card table on a headless engine for tests of card behaviour. The fixture creates
 * the face sprites, a canvas and a component to run routines on; tests then make piles with fixed
 * slots and put cards in them. The pile records the calls it receives, so a test can check their
 * order as well as the result. RunUntilDone advances virtual time until a started move has ended.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards/card.hpp"
#include "cards/card_stack_port.hpp"
#include "core/sprites.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/headless_audio_backend.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/headless_driver.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace CardScene {

// A pile with fixed slots, standing in for the real pile component.
class SlotPile : public Platform::Component, public Cards::CardStackPort {
  public:
    bool shows = true;
    std::vector<Platform::GameObject*> slots;
    // Parallel to slots: taken[i] belongs to slots[i], so both must grow together, as in MakePile.
    std::vector<bool> taken;
    Platform::AudioSource* sound = nullptr;
    std::vector<std::string> calls;

    // Hands out the first free slot, or null when the pile is full. The call is logged either way.
    Platform::GameObject* ReserveSlot() override {
        calls.push_back("reserve");
        for (size_t i = 0; i < slots.size(); ++i) {
            if (!taken[i]) {
                taken[i] = true;
                return slots[i];
            }
        }
        return nullptr;
    }
    // A slot that isn't in this pile is logged but changes no flag.
    void ReleaseSlot(Platform::GameObject* slot) override {
        calls.push_back("release");
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i] == slot)
                taken[i] = false;
        }
    }
    // Turns the card to the pile's side before it is placed.
    void BeforeCardAdded(Cards::Card& card) override {
        calls.push_back("before");
        card.SetIsShown(shows);
    }
    bool ShowsCards() const override { return shows; }
    Platform::AudioSource* ArrivalSound() const override { return sound; }
    Platform::Component& StackComponent() override { return *this; }
    Cards::CardStack* AsStack() override { return nullptr; }
};

// Runs routines on behalf of the test.
class Runner : public Platform::Component {};

class Fixture : public ::testing::Test {
  protected:
    Fixture() : scope(engine) {
        engine.LogSink().SetEcho(false);
        engine.LogSink().Capture(true);
        sprites = Platform::GameObject::Create("Sprites")->AddComponent<Core::Sprites>();
        // The zero padding makes text order match number order: "card09" comes before "card10".
        // Card suit + 4 * rank finds its face at that index.
        for (int i = 0; i < 52; ++i) {
            // Names that sort into rank-major order.
            auto name = std::string(i < 10 ? "card0" : "card") + std::to_string(i);
            sprites->Cards.push_back(
                std::make_shared<Platform::Sprite>(Platform::Sprite{name, {}, {}}));
        }
        sprites->CardBack = std::make_shared<Platform::Sprite>(Platform::Sprite{"back", {}, {}});

        ui = Platform::GameObject::Create("Canvas");
        ui->AddComponent<Platform::Canvas>();
        runner = ui->AddComponent<Runner>();
    }

    // Each slot is 80 x 120 and turned by slotDegrees. The clip is named after the pile, so
    // "Board" plays "BoardSound" and a test can tell which pile made a sound.
    SlotPile* MakePile(const std::string& name, Platform::Vec2 at, int slotCount, bool shows,
                       float slotDegrees = 0) {
        auto* object = Platform::GameObject::Create(name, ui);
        object->Transform().SetAnchoredPosition(at);
        auto* pile = object->AddComponent<SlotPile>();
        pile->shows = shows;
        for (int i = 0; i < slotCount; ++i) {
            auto* slot = Platform::GameObject::Create(name + "Slot" + std::to_string(i), object);
            slot->Transform().SetSizeDelta({80, 120});
            slot->Transform().SetLocalRotation(Platform::Quat::FromEulerZ(slotDegrees));
            pile->slots.push_back(slot);
            pile->taken.push_back(false);
        }
        auto* source = object->AddComponent<Platform::AudioSource>();
        source->SetClip(
            std::make_shared<Platform::AudioClip>(Platform::AudioClip{name + "Sound", 0.2f}));
        pile->sound = source;
        return pile;
    }

    // A card made in its first slot of pile, as a pile does it.
    Cards::Card* MakeCard(const std::string& cardName, SlotPile& pile) {
        // Needs a free slot in the pile; a full one would give the card a null parent.
        auto* object = Platform::GameObject::Create(cardName, pile.ReserveSlot());
        // Kept inactive until the image and the stack are in place, so that activation finds both.
        object->SetActive(false);
        object->AddComponent<Platform::Image>();
        auto* card = object->AddComponent<Cards::Card>();
        card->SetStack(&pile);
        object->SetActive(true);
        pile.BeforeCardAdded(*card);
        object->Transform().ResetRect();
        // Forgets the calls made by this setup, so a test sees only those of its own move.
        pile.calls.clear();
        return card;
    }

    Platform::HeadlessAudioBackend& Audio() { return *Platform::Audio::Headless(); }

    // Frames of 1/60 s of virtual time until the handle is done; returns the engine time it took.
    double RunUntilDone(const Platform::RoutineHandle& handle, double maxSeconds = 10) {
        // Measures from the current time, so frames a test stepped earlier aren't included.
        const double start = engine.GetClock().Time();
        Platform::HeadlessDriver(engine).RunUntil([&] { return handle.Done(); }, maxSeconds);
        return engine.GetClock().Time() - start;
    }

    // Declared before scope, which refers to it; members are destroyed in reverse, so the engine
    // outlives the scope.
    Platform::Engine engine;
    Platform::EngineScope scope;
    Core::Sprites* sprites = nullptr;
    Platform::GameObject* ui = nullptr;
    Runner* runner = nullptr;
};

}  // namespace CardScene
