#pragma once

#include "engine/component.hpp"

namespace Platform {

class GameObject;

// Controls a whole subtree: opacity, whether its selectables take input and whether it can be
// hit at all. Groups multiply down the tree until one that ignores its parents.
class CanvasGroup : public Component {
  public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on);

    // The combined effect of the active groups on an object and its ancestors.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
    // Grows in the object's engine whenever a group's interactable or ignore-parents switch
    // changes or a group starts or stops taking part: with the scene's structure version it
    // tells when InteractableAt may answer differently.
    static unsigned long long InteractionVersion(const GameObject& object);

  protected:
    void OnActivate() override { NoteInteractionChange(); }
    void OnDeactivate() override { NoteInteractionChange(); }

  private:
    void NoteInteractionChange();

    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace Platform
