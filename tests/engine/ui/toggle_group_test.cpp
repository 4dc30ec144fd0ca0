/*
 * Checks that toggles in a group keep at most one of them on, and that at least one stays on
 * unless switching off is allowed. Build makes a row of toggles and records each change as the
 * toggle's index with + or -, so the order of the events can be checked too. Taps go through
 * injected clicks and a frame, while SetIsOn acts at once.
 */
#include "engine/ui/toggle_group.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/ui_scene_fixture.hpp"
#include "engine/ui/toggle.hpp"

namespace Platform::Testing {
namespace {

using ::testing::ElementsAre;

class ToggleGroupTest : public UiScene {
  protected:
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> events;

    void Build(int count, bool allowSwitchOff) {
        group = GameObject::Create("Group", canvas)->AddComponent<ToggleGroup>();
        group->SetAllowSwitchOff(allowSwitchOff);
        for (int i = 0; i < count; ++i) {
            // The toggles stand at x = 200, 400, 600 and so on; Tap relies on the same formula.
            // They are not children of the group object: SetGroup alone makes them members.
            GameObject* o = Box("T" + std::to_string(i), nullptr, {200.0f + 200 * i, 300});
            auto* check = Box("Check", o, {200.0f + 200 * i, 300}, {50, 50});
            auto* t = o->AddComponent<Toggle>();
            t->SetGraphic(check->GetComponent<Image>());
            t->SetGroup(group);
            // The index is captured by value, since the loop variable is gone by the time an event
            // arrives.
            t->OnValueChanged().Subscribe(
                [this, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); });
            toggles.push_back(t);
        }
    }
    void Tap(int i) {
        Input::InjectClick(200.0f + 200 * i, 300);
        Frame();
    }
    std::vector<bool> States() const {
        std::vector<bool> s;
        for (Toggle* t : toggles)
            s.push_back(t->IsOn());
        return s;
    }
};

TEST_F(ToggleGroupTest, TappingOneTurnsTheOthersOff) {
    Build(3, false);
    Frame();  // the group turns the first on: one of many
    EXPECT_THAT(States(), ElementsAre(true, false, false));
    // Drops what the group's first choice recorded, so that only the tap is compared below.
    events.clear();

    Tap(2);
    EXPECT_THAT(States(), ElementsAre(false, false, true));
    // The old toggle reports off before the new one reports on.
    EXPECT_THAT(events, ElementsAre("0-", "2+"));
    EXPECT_FALSE(toggles[0]->CheckGraphic()->Enabled());
    EXPECT_TRUE(toggles[2]->CheckGraphic()->Enabled());

    // Setting a toggle from code turns the others off just as a tap does.
    toggles[1]->SetIsOn(true);
    EXPECT_THAT(States(), ElementsAre(false, true, false));
}

TEST_F(ToggleGroupTest, LastToggleOnStaysOnUnlessSwitchOffIsAllowed) {
    Build(2, false);
    Frame();
    Tap(0);  // tapping the one that is on
    EXPECT_THAT(States(), ElementsAre(true, false));
    // The group refuses this from code as well, not just by tapping.
    toggles[0]->SetIsOn(false);
    EXPECT_THAT(States(), ElementsAre(true, false));

    group->SetAllowSwitchOff(true);
    Tap(0);
    EXPECT_THAT(States(), ElementsAre(false, false));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleGroupTest, GroupAllowingSwitchOffStartsWithNoneOn) {
    // The same frame that turns on the first toggle of a strict group leaves these alone.
    Build(2, true);
    Frame();
    EXPECT_THAT(States(), ElementsAre(false, false));
}

TEST_F(ToggleGroupTest, ToggleWithoutGroupFlipsAndNotifiesOnlyOnChange) {
    GameObject* o = Box("Sound", nullptr, {640, 360});
    auto* t = o->AddComponent<Toggle>();
    std::vector<bool> seen;
    t->OnValueChanged().Subscribe([&](bool on) { seen.push_back(on); });
    // A new toggle is already off, so this is no change and no event.
    t->SetIsOn(false);
    t->SetIsOn(true);
    // Turns it off silently, so the click below turns it on again and gives the second true.
    t->SetIsOnWithoutNotify(false);
    Input::InjectClick(640, 360);
    Frame();
    EXPECT_THAT(seen, ElementsAre(true, true));
    EXPECT_TRUE(t->IsOn());
}

}  // namespace
}  // namespace Platform::Testing
