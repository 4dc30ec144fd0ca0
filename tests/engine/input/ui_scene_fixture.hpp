#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/input/event_handlers.hpp"
#include "engine/input/input.hpp"
#include "engine/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"

namespace Platform::Testing {

// Records every pointer event its object receives as "<object>:<event>" into a shared log.
class PointerRecorder : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public BeginDragHandler,
                        public DragHandler,
                        public EndDragHandler,
                        public DropHandler {
  public:
    std::vector<std::string>* log = nullptr;
    // Like a dragged card: stops being hit while dragged so that the drop finds what lies under.
    bool hideWhileDragged = false;

    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override {
        if (hideWhileDragged)
            Owner().GetComponent<Image>()->SetRaycastTarget(false);
        Note("begin");
    }
    void OnDrag(PointerEventData& data) override {
        Owner().Transform().SetWorldPosition(data.World());
        Note("drag");
    }
    void OnEndDrag(PointerEventData&) override {
        if (hideWhileDragged)
            Owner().GetComponent<Image>()->SetRaycastTarget(true);
        Note("end");
    }
    void OnDrop(PointerEventData&) override { Note("drop"); }

  private:
    void Note(const char* what) {
        if (log)
            log->push_back(Owner().Name() + ":" + what);
    }
};

// One engine with a 1280 x 720 screen and a root canvas of the same size, so that canvas units,
// world units and screen pixels coincide.
class UiScene : public ::testing::Test {
  protected:
    Engine engine;
    EngineScope scope{engine};
    GameObject* canvas = nullptr;

    void SetUp() override {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
    }

    // Tears the scene down while the derived fixtures' members, which handlers write to, live.
    void TearDown() override { engine.GetScene().DestroyAll(); }

    void Frame() { engine.RunFrame(1.0f / 60); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // A w x h rectangle centred on a screen point, with an Image that can be hit.
    GameObject* Box(const std::string& name, GameObject* parent, Vec2 centre,
                    Vec2 size = {100, 100}, bool image = true) {
        GameObject* o = GameObject::Create(name, parent ? parent : canvas);
        o->Transform().SetSizeDelta(size);
        o->Transform().SetWorldPosition({centre.x, centre.y, 0});
        if (image)
            o->AddComponent<Image>();
        return o;
    }

    PointerRecorder* Record(GameObject* o, std::vector<std::string>& log) {
        auto* r = o->AddComponent<PointerRecorder>();
        r->log = &log;
        return r;
    }
};

}  // namespace Platform::Testing
