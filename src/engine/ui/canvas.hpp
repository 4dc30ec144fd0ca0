#pragma once

#include <vector>

#include "engine/component.hpp"

namespace Platform {

class GameObject;

// The root of a UI tree. A screen-space root canvas covers the screen: world units are screen
// pixels, and the canvas's own units are its reference units (scaled by its CanvasScaler).
// Root canvases are drawn and hit-tested by sorting order, higher on top; among equal orders
// the one activated later is on top. A canvas below another canvas is just part of that tree.
class Canvas : public Component, public FrameHandler {
  public:
    enum class RenderMode { ScreenSpace, WorldSpace };

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }

    bool IsRoot() const;
    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // Fits a screen-space root canvas to the current screen size.
    void FitToScreen();

    // Active root canvases of the current engine, bottom first (draw order).
    static std::vector<Canvas*> RootCanvases();
    // The outermost canvas above (or on) an object, or nullptr.
    static Canvas* RootOf(GameObject& object);

  protected:
    void OnActivate() override;
    void OnFrame() override;

  private:
    int _sortingOrder = 0;
    RenderMode _renderMode = RenderMode::ScreenSpace;
    long _activation = 0;  // order of the last activation among canvases
};

}  // namespace Platform
