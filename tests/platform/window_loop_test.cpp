/*
 * Feeds made-up SDL events to the window loop and the input mapper and checks what comes out:
 * clicks, drags, screenshots, idle waits and presented frames. The loop tests empty SDL's queue,
 * push events or change the scene, and call Run with a frame limit. Where something must happen
 * between frames, the after-draw hook does it, so its effect belongs to a later frame.
 */
#include "platform/sdl/window_loop.hpp"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/input/ui_scene_fixture.hpp"
#include "engine/routine.hpp"
#include "engine/ui/button.hpp"
#include "platform/sdl/input_mapper.hpp"
#include "platform/window_scene.hpp"

namespace Platform::Testing {
namespace {

using ::testing::ElementsAre;

class WindowLoopTest : public WindowScene {
  protected:
    // Mouse events as the window sends them: window points, y down.
    void PushButton(Uint32 type, int x, int yUp) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window->Id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        // 720 is the window's height: a y-up 200 goes out as 520, and the mapper turns it back.
        e.button.y = 720 - yUp;
        SDL_PushEvent(&e);
    }
    void PushMotion(int x, int yUp) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window->Id();
        e.motion.x = x;
        e.motion.y = 720 - yUp;
        SDL_PushEvent(&e);
    }
    void Flush() { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }
};

TEST_F(WindowLoopTest, PushedClickReachesAButton) {
    Sdl::WindowLoop loop(engine, *window, *renderer);
    auto* button = Flat("Button", nullptr, {300, 200}, {120, 60}, {1, 1, 1, 1})
                       ->Owner()
                       .AddComponent<Button>();
    int clicks = 0;
    button->OnClick().Subscribe([&] { ++clicks; });
    Flush();
    PushButton(SDL_MOUSEBUTTONDOWN, 300, 200);
    PushButton(SDL_MOUSEBUTTONUP, 300, 200);
    // The button is 120 wide around x = 300, so it ends at 360 and this pair must not count.
    PushButton(SDL_MOUSEBUTTONDOWN, 600, 200);  // beside it
    PushButton(SDL_MOUSEBUTTONUP, 600, 200);
    loop.Run(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowLoopTest, PushedDragMovesTheCardAndDropsItOnTheBoard) {
    Sdl::WindowLoop loop(engine, *window, *renderer);
    std::vector<std::string> log;
    GameObject* board = &Flat("Board", nullptr, {900, 400}, {300, 300}, {0, 1, 0, 1})->Owner();
    board->AddComponent<PointerRecorder>()->log = &log;
    GameObject* card = &Flat("Card", nullptr, {200, 200}, {100, 100}, {1, 0, 0, 1})->Owner();
    auto* recorder = card->AddComponent<PointerRecorder>();
    recorder->log = &log;
    recorder->hideWhileDragged = true;

    // One step of the gesture per frame, as a hand would make it.
    std::map<long long, std::function<void()>> script{
        {0, [&] { PushButton(SDL_MOUSEBUTTONDOWN, 200, 200); }},
        {1, [&] { PushMotion(400, 260); }},
        {2, [&] { PushMotion(700, 340); }},
        {3, [&] { PushMotion(900, 400); }},
        {4, [&] { PushButton(SDL_MOUSEBUTTONUP, 900, 400); }},
    };
    Flush();
    // The hook runs only after a frame is drawn, so the press that opens the gesture is queued by
    // hand before Run.
    script[0]();
    loop.SetAfterDraw([&] {
        // Looked up with find, since operator[] would add an empty function for a frame without a
        // step, and calling that throws.
        auto step = script.find(loop.FramesDrawn());
        if (step != script.end())
            step->second();
    });
    // More frames than steps, so that the release pushed last is still handled before the loop
    // ends.
    loop.Run(8);

    EXPECT_THAT(log, ElementsAre("Card:down", "Card:begin", "Card:drag", "Card:drag", "Card:drag",
                                 "Card:up", "Board:drop", "Card:end"));
    // Pressed at its centre (200, 200) and released at (900, 400), the card has moved by (700,
    // 200) and its centre ends under the pointer.
    Vec3 at = card->Transform().WorldPosition();
    EXPECT_NEAR(at.x, 900, 1);
    EXPECT_NEAR(at.y, 400, 1);
}

TEST_F(WindowLoopTest, CloseEndsTheLoopAndScreenshotIsWrittenOnTime) {
    Flat("Square", nullptr, {640, 360}, {100, 100}, {1, 1, 1, 1});
    {
        Sdl::WindowLoop loop(engine, *window, *renderer);
        Flush();
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        // The quit event is already waiting, so the loop ends before its first frame; 100 is only
        // an upper bound.
        loop.Run(100);
        EXPECT_EQ(loop.FramesDrawn(), 0);
    }
    // The process id keeps test programs running side by side from sharing a file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("cardroom-shot-" + std::to_string(::getpid()) + ".png");
    Sdl::WindowLoop loop(engine, *window, *renderer);
    loop.ScreenshotAt(file, 0.05);
    // The limit only keeps a loop that never takes its screenshot from running on; reaching it
    // fails the frame check below.
    loop.Run(1000);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_LT(loop.FramesDrawn(), 1000) << "the loop stops after the screenshot";
    EXPECT_GE(engine.GetClock().Time(), 0.05);
    std::filesystem::remove(file);
}

TEST_F(WindowLoopTest, WaitsForEventsOnlyWhileNothingAnimates) {
    Flush();
    {
        Sdl::WindowLoop loop(engine, *window, *renderer);
        loop.Run(3);
        // Nothing in the scene moves, so each of the three frames waits for events.
        EXPECT_EQ(loop.IdleWaits(), 3);
    }
    auto* owner = Flat("Spinner", nullptr, {640, 360}, {100, 100}, {1, 1, 1, 1});
    // Keep this lambda free of captures: the closure is a temporary that dies with the statement,
    // while the coroutine is resumed in later frames.
    owner->StartRoutine([]() -> Routine {
        for (;;)
            co_await Wait::NextFrame();
    }());
    // A fresh loop counts its waits from zero; the endless routine wants every frame, so none may
    // wait.
    Sdl::WindowLoop loop(engine, *window, *renderer);
    loop.Run(3);
    EXPECT_EQ(loop.IdleWaits(), 0);
}

TEST_F(WindowLoopTest, PresentsOnlyFramesThatDifferFromTheScreen) {
    Image* square = Flat("Square", nullptr, {640, 360}, {100, 100}, {1, 1, 1, 1});
    Flush();
    Sdl::WindowLoop loop(engine, *window, *renderer);
    int hooks = 0;
    std::vector<long long> presented;
    loop.SetAfterDraw([&] {
        ++hooks;
        switch (hooks) {
            case 3:  // a colour change moves no version counter of the tree
                square->SetColor({1, 0, 0, 1});
                break;
            // An exposure changes nothing in the scene, yet the window's content may be lost, so
            // the next frame has to be presented although it is the same picture.
            case 5: {
                SDL_Event exposed{};
                exposed.type = SDL_WINDOWEVENT;
                exposed.window.windowID = window->Id();
                exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
                SDL_PushEvent(&exposed);
                break;
            }
            case 7:
                square->Owner().Transform().SetLocalRotation(Quat::FromEulerZ(30));
                break;
        }
        // Read before this frame's own present, so a change shows two entries later: the colour
        // set in hook 3 is presented by frame 4 and first counted in hook 5.
        presented.push_back(loop.FramesPresented());
    });
    loop.Run(10);
    EXPECT_EQ(hooks, 10) << "the hook runs on every frame, presented or not";
    EXPECT_EQ(loop.FramesDrawn(), 10);
    // Counted before each frame's own present: the first frame, the recoloured one (frame 4),
    // the one after the exposure (frame 6) and the rotated one (frame 8).
    EXPECT_THAT(presented, ElementsAre(0, 1, 1, 1, 2, 2, 3, 3, 4, 4));
    // Still 4, as hook 10 read it, so the unchanged last frame was not presented either.
    EXPECT_EQ(loop.FramesPresented(), 4);
}

// The mapper alone: high-DPI scaling, the y flip, touch and keys.
TEST_F(WindowLoopTest, MapperScalesPointsFlipsYAndMapsKeysAndFingers) {
    Sdl::InputMapper mapper;
    // A 2560 x 1440 drawable at two pixels per point: the motion to (100, 20) becomes (200, 40)
    // from the top, and 1440 - 40 gives y = 1400.
    mapper.SetGeometry({2560, 1440}, {2, 2});
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 20;
    EXPECT_TRUE(mapper.Handle(e));
    Frame();
    EXPECT_EQ(Input::PointerPosition(), (Vec2{200, 1400}));

    // SDL_Event is a union, so it is cleared before another member is filled in.
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    // Finger positions are fractions of the window, so the point scale plays no part: 0.25 x 2560
    // = 640 and 1440 - 0.25 x 1440 = 1080.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    EXPECT_TRUE(mapper.Handle(e));
    e.tfinger.fingerId = 8;  // a second finger does not move the pointer
    e.tfinger.x = 0.9f;
    EXPECT_FALSE(mapper.Handle(e));
    Frame();
    EXPECT_EQ(Input::PointerPosition(), (Vec2{640, 1080}));

    struct KeyCase {
        SDL_Keycode sdl;
        std::optional<Key> key;
    };
    // Several SDL keys may share one engine key, and a key without a counterpart, such as a
    // letter, gives nullopt.
    const KeyCase keys[] = {{SDLK_ESCAPE, Key::Escape},       {SDLK_AC_BACK, Key::Escape},
                            {SDLK_RETURN, Key::Enter},        {SDLK_KP_ENTER, Key::Enter},
                            {SDLK_BACKSPACE, Key::Backspace}, {SDLK_LEFT, Key::Left},
                            {SDLK_DOWN, Key::Down},           {SDLK_a, std::nullopt}};
    for (const KeyCase& k : keys)
        EXPECT_EQ(Sdl::InputMapper::MapKey(k.sdl), k.key) << k.sdl;

    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_AC_BACK;
    EXPECT_TRUE(mapper.Handle(e));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
}

}  // namespace
}  // namespace Platform::Testing
