#pragma once

#include "engine/object.hpp"
#include "engine/ui/button.hpp"

namespace Platform {
class Text;
}

namespace UI {

// A button of the one look: its picture takes the style's state tints (lit, pressed darker,
// disabled grey and faded) and its label fades with it when it cannot be used.
class StyledButton : public Platform::Button {
  public:
    // The caption; the first text below the button when left empty.
    Platform::Ref<Platform::Text> Label;

  protected:
    void OnCreate() override;
    void DoStateTransition(State state) override;
};

}  // namespace UI
