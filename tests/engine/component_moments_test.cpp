/*
 * Pins the order in which components receive their moments as objects are created, activated,
 * moved, run and destroyed. Recorder components append entries such as "a.OnFrame" to a shared
 * log, which the tests compare with an expected sequence or count. Clearing the log between steps
 * keeps a comparison to one step. Times passed to RunFrame add up, and a fixed tick falls due each
 * 0.02 seconds.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/recorder.hpp"
#include "engine/scene.hpp"

using namespace Platform;
using EngineTest::Recorder;
using Moments = std::vector<std::string>;

namespace {

class ComponentMoments : public ::testing::Test {
  protected:
    // Capturing lets a test search the engine's log for reported errors. Members are initialised
    // in declaration order, so the engine exists before scope refers to it.
    ComponentMoments() : scope(engine) { engine.LogSink().Capture(true); }

    // root > a > a1, root > b ; each with a Recorder
    void BuildTree() {
        root = GameObject::Create("root");
        a = GameObject::Create("a", root);
        a1 = GameObject::Create("a1", a);
        b = GameObject::Create("b", root);
        for (GameObject* o : {root, a, a1, b})
            o->AddComponent<Recorder>(log);
        // Drops the creation and activation entries, so tests start with an active tree and an
        // empty log.
        log.clear();
    }

    Moments log;  // outlives the engine, which records its shutdown here
    Engine engine;
    EngineScope scope;
    GameObject* root = nullptr;
    GameObject* a = nullptr;
    GameObject* a1 = nullptr;
    GameObject* b = nullptr;
};

TEST_F(ComponentMoments, FullLifeOfANestedTreeInOrder) {
    root = GameObject::Create("root");
    // Deactivated before the children exist, so nothing in the tree is active when the recorders
    // are added.
    root->SetActive(false);
    a = GameObject::Create("a", root);
    a1 = GameObject::Create("a1", a);
    b = GameObject::Create("b", root);
    for (GameObject* o : {root, a, a1, b})
        o->AddComponent<Recorder>(log);
    EXPECT_TRUE(log.empty()) << "an inactive object's components wait for its activation";

    root->SetActive(true);
    // Parents come before children, and a's subtree is finished before b; each component gets
    // OnActivate directly after its own OnCreate.
    EXPECT_EQ(log, (Moments{"root.OnCreate", "root.OnActivate", "a.OnCreate", "a.OnActivate",
                            "a1.OnCreate", "a1.OnActivate", "b.OnCreate", "b.OnActivate"}));

    log.clear();
    engine.RunFrame(0.01f);
    // Each kind of moment runs over the whole tree before the next kind starts.
    EXPECT_EQ(log,
              (Moments{"root.OnFirstFrame", "a.OnFirstFrame", "a1.OnFirstFrame", "b.OnFirstFrame",
                       "root.OnFrame", "a.OnFrame", "a1.OnFrame", "b.OnFrame", "root.OnAfterFrame",
                       "a.OnAfterFrame", "a1.OnAfterFrame", "b.OnAfterFrame"}));

    log.clear();
    engine.RunFrame(0.01f);  // 0.02 s in: the first fixed tick
    EXPECT_EQ(log,
              (Moments{"root.OnFixedTick", "a.OnFixedTick", "a1.OnFixedTick", "b.OnFixedTick",
                       "root.OnFrame", "a.OnFrame", "a1.OnFrame", "b.OnFrame", "root.OnAfterFrame",
                       "a.OnAfterFrame", "a1.OnAfterFrame", "b.OnAfterFrame"}));

    log.clear();
    root->SetActive(false);
    // Deactivation goes in the reverse order, so children hear of it before their parents.
    EXPECT_EQ(
        log, (Moments{"b.OnDeactivate", "a1.OnDeactivate", "a.OnDeactivate", "root.OnDeactivate"}));

    log.clear();
    root->SetActive(true);
    // The total is now 0.025 seconds and the next tick falls due at 0.04, so no OnFixedTick
    // appears.
    engine.RunFrame(0.005f);
    EXPECT_EQ(log,
              (Moments{"root.OnActivate", "a.OnActivate", "a1.OnActivate", "b.OnActivate",
                       "root.OnFrame", "a.OnFrame", "a1.OnFrame", "b.OnFrame", "root.OnAfterFrame",
                       "a.OnAfterFrame", "a1.OnAfterFrame", "b.OnAfterFrame"}))
        << "OnCreate and OnFirstFrame happen once only";

    log.clear();
    GameObject::Destroy(root);
    EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
    engine.RunFrame(0.005f);
    // Objects marked for destruction get no more frame moments, and every OnDeactivate comes
    // before the first OnDestroyed.
    EXPECT_EQ(log,
              (Moments{"b.OnDeactivate", "a1.OnDeactivate", "a.OnDeactivate", "root.OnDeactivate",
                       "b.OnDestroyed", "a1.OnDestroyed", "a.OnDestroyed", "root.OnDestroyed"}));
    EXPECT_TRUE(engine.GetScene().Roots().empty());
}

TEST_F(ComponentMoments, DisablingAndEnablingAComponent) {
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<Recorder>(log);
    r->SetEnabled(false);
    engine.RunFrame(0.005f);
    // The frame adds nothing: a disabled component has its OnFirstFrame held back until it is
    // enabled again.
    EXPECT_EQ(log, (Moments{"o.OnCreate", "o.OnActivate", "o.OnDeactivate"}));
    log.clear();
    r->SetEnabled(true);
    engine.RunFrame(0.005f);
    EXPECT_EQ(log, (Moments{"o.OnActivate", "o.OnFirstFrame", "o.OnFrame", "o.OnAfterFrame"}));
}

// A component gets the per-frame moments of the handlers it derives from and no others; one
// with none still has its first frame, and a handler keeps its moments across a reactivation.
TEST_F(ComponentMoments, PerFrameMomentsAreThoseOfTheHandlersAComponentDerivesFrom) {
    struct Idle : Component {
        explicit Idle(Moments& out) : out(out) {}
        void OnFirstFrame() override { out.push_back("idle.OnFirstFrame"); }
        Moments& out;
    };
    struct Framed : Component, FrameHandler {
        explicit Framed(Moments& out) : out(out) {}
        void OnFrame() override { out.push_back("framed.OnFrame"); }
        Moments& out;
    };
    struct Ticked : Component, FixedTickHandler, AfterFrameHandler {
        explicit Ticked(Moments& out) : out(out) {}
        void OnFixedTick() override { out.push_back("ticked.OnFixedTick"); }
        void OnAfterFrame() override { out.push_back("ticked.OnAfterFrame"); }
        Moments& out;
    };
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Idle>(log);
    o->AddComponent<Framed>(log);
    o->AddComponent<Ticked>(log);
    // A first frame of 0.02 seconds already contains a tick, and OnFirstFrame comes ahead of it.
    engine.RunFrame(0.02f);
    EXPECT_EQ(log, (Moments{"idle.OnFirstFrame", "ticked.OnFixedTick", "framed.OnFrame",
                            "ticked.OnAfterFrame"}));
    log.clear();
    o->SetActive(false);
    o->SetActive(true);
    engine.RunFrame(0.02f);
    EXPECT_EQ(log, (Moments{"ticked.OnFixedTick", "framed.OnFrame", "ticked.OnAfterFrame"}));
}

TEST_F(ComponentMoments, MovingUnderAnInactiveParentDeactivates) {
    BuildTree();
    a->SetActive(false);
    log.clear();
    // b is still active itself, but an inactive parent is enough to deactivate it.
    b->SetParent(a);
    EXPECT_EQ(log, (Moments{"b.OnDeactivate"}));
    log.clear();
    b->SetParent(nullptr);
    EXPECT_EQ(log, (Moments{"b.OnActivate"}));
}

TEST_F(ComponentMoments, HandlersMayChangeTheTreeWhileItIsWalked) {
    BuildTree();
    // Uses up the tree's OnFirstFrame moments, which would otherwise mix into the log below.
    engine.RunFrame(0.005f);
    log.clear();
    // a's OnFrame destroys b (later in the same walk) and adds a new component on a1.
    bool done = false;
    a->GetComponent<Recorder>()->actions["OnFrame"] = [&](Recorder&) {
        // Later frames must not destroy b or add a component again.
        if (std::exchange(done, true))
            return;
        GameObject::Destroy(b);
        a1->AddComponent<Recorder>(log);
    };
    engine.RunFrame(0.005f);
    // b gets no OnFrame although it is destroyed only at the end of the frame. The new component
    // on a1 is created and activated inside a's OnFrame but joins the frame moments a frame later,
    // so a1.OnFrame appears once.
    EXPECT_EQ(log, (Moments{"root.OnFrame", "a.OnFrame", "a1.OnCreate", "a1.OnActivate",
                            "a1.OnFrame", "root.OnAfterFrame", "a.OnAfterFrame", "a1.OnAfterFrame",
                            "b.OnDeactivate", "b.OnDestroyed"}));
    log.clear();
    engine.RunFrame(0.005f);
    // a1 now has two recorders; the older one had its OnFirstFrame before the log was cleared.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a1.OnFrame"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a1.OnFirstFrame"), 1);
}

TEST_F(ComponentMoments, ActivationHandlerDeactivatingASiblingIsRespected) {
    BuildTree();
    root->SetActive(false);
    log.clear();
    a->GetComponent<Recorder>()->actions["OnActivate"] = [&](Recorder&) { b->SetActive(false); };
    root->SetActive(true);
    // b has no entry: it was switched off before the walk reached it, so there was nothing to
    // deactivate either.
    EXPECT_EQ(log, (Moments{"root.OnActivate", "a.OnActivate", "a1.OnActivate"}));
}

TEST_F(ComponentMoments, ExceptionInAMomentIsLoggedAndEndsOnlyThatCall) {
    BuildTree();
    a->GetComponent<Recorder>()->throwIn = "OnFrame";
    engine.RunFrame(0.01f);
    engine.RunFrame(0.01f);
    // b follows a in the walk, so its two entries show that the walk went on; a's OnAfterFrame
    // shows that a stays in use.
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.OnFrame"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.OnAfterFrame"), 2);
    EXPECT_TRUE(engine.LogSink().Contains("EngineTest::Recorder.OnFrame", LogLevel::Error));
    EXPECT_TRUE(engine.LogSink().Contains("boom in OnFrame", LogLevel::Error));
}

TEST_F(ComponentMoments, PauseReachesActiveComponentsOnly) {
    BuildTree();
    b->SetActive(false);
    log.clear();
    engine.Pause(true);
    EXPECT_EQ(log, (Moments{"root.OnPause(true)", "a.OnPause(true)", "a1.OnPause(true)"}));
    EXPECT_TRUE(engine.Paused());
}

TEST_F(ComponentMoments, ComponentDestroyedAloneLeavesItsObject) {
    BuildTree();
    auto* r = a->GetComponent<Recorder>();
    Ref<Recorder> ref(r);
    r->DestroySelf();
    // The reference and GetComponent lose the component at once, while OnDestroyed waits for the
    // next frame.
    EXPECT_FALSE(ref);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(log.empty());
    engine.RunFrame(0.01f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.OnDestroyed"), 1);
    EXPECT_TRUE(a->Components().empty());
    EXPECT_TRUE(a->IsAlive());
}

TEST_F(ComponentMoments, EngineShutdownDestroysEverything) {
    Moments out;
    {
        Engine other;
        EngineScope inner(other);
        GameObject* keep = GameObject::Create("keep");
        // Surviving a screen change does not spare the object from engine shutdown.
        keep->SetSurvivesScreenChange(true);
        keep->AddComponent<Recorder>(out);
    }
    // No frame was run, so no frame moments appear. The log is declared outside the block to
    // outlive the engine whose shutdown writes to it.
    EXPECT_EQ(out, (Moments{"keep.OnCreate", "keep.OnActivate", "keep.OnDeactivate",
                            "keep.OnDestroyed"}));
}

}  // namespace
