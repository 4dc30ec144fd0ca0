/*
 * Exercises the scene tree through GameObject: sibling order, reparenting, activation, component
 * lookup, name search and destruction. The fixture owns an engine and makes it the current one, so
 * the static calls such as Create and Find work on that engine's scene. Tests build a small tree,
 * change it, and read the result back through the parent, the scene's root list or a lookup.
 * Destruction has two stages: Destroy hides objects from lookups and Refs at once, and RunFrame
 * then finishes the job, so the order of these calls matters. The last test nests a second engine
 * to show that scenes, statics and clocks are kept per engine.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/time.hpp"

using namespace Platform;

namespace {

// The id tells the lookup tests which of several matching components was returned.
struct Marker : Component {
    int id = 0;
    explicit Marker(int i = 0) : id(i) {}
};
// Adds nothing of its own; it exists so that a lookup for Marker can be checked against a derived
// type.
struct Special : Marker {
    using Marker::Marker;
};

class GameObjects : public ::testing::Test {
  protected:
    GameObjects() : scope(engine) {}
    std::vector<std::string> Names(const std::vector<GameObject*>& list) {
        std::vector<std::string> names;
        for (auto* o : list)
            names.push_back(o->Name());
        return names;
    }
    // Must be declared before scope: members are built in this order and destroyed in reverse, so
    // the engine outlives the scope that refers to it.
    Engine engine;
    EngineScope scope;
};

TEST_F(GameObjects, SiblingOrder) {
    GameObject* p = GameObject::Create("p");
    for (auto n : {"a", "b", "c", "d"})
        GameObject::Create(n, p);
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(p->Children()), (V{"a", "b", "c", "d"}));

    struct Case {
        const char* child;
        int index;
        V expected;
    };
    // The index counts after the child has been taken out: moving d to 2 leaves a b c, then
    // inserts before c. Out-of-range values are clamped, so 99 means last and -5 means first.
    for (const Case& c :
         {Case{"d", 0, {"d", "a", "b", "c"}}, Case{"d", 2, {"a", "b", "d", "c"}},
          Case{"a", 99, {"b", "c", "d", "a"}}, Case{"c", -5, {"c", "a", "b", "d"}}}) {
        // start from a b c d each time
        for (auto n : {"a", "b", "c", "d"})
            p->FindChild(n)->SetAsLastSibling();
        p->FindChild(c.child)->SetSiblingIndex(c.index);
        EXPECT_EQ(Names(p->Children()), c.expected) << c.child << " -> " << c.index;
    }
    // The last case left c a b d, so b really has to move here.
    p->FindChild("b")->SetAsFirstSibling();
    EXPECT_EQ(p->FindChild("b")->GetSiblingIndex(), 0);

    GameObject* moved = p->FindChild("a");
    GameObject* other = GameObject::Create("other");
    moved->SetParent(other);
    EXPECT_EQ(Names(p->Children()).size(), 3u);
    EXPECT_EQ(other->GetChild(0), moved);
    EXPECT_EQ(Names(engine.GetScene().Roots()), (V{"p", "other"}));
}

TEST_F(GameObjects, ReparentingUnderOwnSubtreeIsRefused) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    // Either call would make a cycle in the tree. The checks below make sure that the refused
    // calls left both parents as they were.
    EXPECT_THROW(a->SetParent(b), std::logic_error);
    EXPECT_THROW(a->SetParent(a), std::logic_error);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(GameObjects, ActiveInHierarchyFollowsParents) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    a->SetActive(false);
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_FALSE(b->ActiveInHierarchy());
    // Being active in the hierarchy depends on the current parents, so b becomes active again on
    // leaving a, without a SetActive call of its own.
    b->SetParent(nullptr);
    EXPECT_TRUE(b->ActiveInHierarchy());
}

TEST_F(GameObjects, ComponentLookups) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root);
    GameObject* leaf = GameObject::Create("leaf", mid);
    GameObject* off = GameObject::Create("off", root);
    // Hides component 4 from lookups unless they are passed true for inactive objects.
    off->SetActive(false);
    root->AddComponent<Marker>(1);
    leaf->AddComponent<Special>(2);
    leaf->AddComponent<Marker>(3);
    off->AddComponent<Special>(4);

    EXPECT_EQ(leaf->GetComponent<Marker>()->id, 2) << "derived types match, first added wins";
    EXPECT_EQ(leaf->GetComponents<Marker>().size(), 2u);
    EXPECT_EQ(root->GetComponentInChildren<Special>()->id, 2);
    EXPECT_EQ(root->GetComponentsInChildren<Special>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Special>(true).size(), 2u);
    // The object on which the search starts is held to the same rule: off is itself inactive, so
    // its own component is skipped.
    EXPECT_EQ(off->GetComponentInChildren<Special>(), nullptr);
    EXPECT_EQ(off->GetComponentInChildren<Special>(true)->id, 4);
    // The search upwards begins at the object itself, so leaf finds its own 2. mid has no marker
    // and goes on to root's 1.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>()->id, 2);
    EXPECT_EQ(mid->GetComponentInParent<Marker>()->id, 1);

    EXPECT_EQ(GameObject::FindObjectOfType<Special>()->id, 2);
    EXPECT_EQ(GameObject::FindObjectsOfType<Special>().size(), 1u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Special>(true).size(), 2u);
}

TEST_F(GameObjects, FindSeesActiveLiveObjectsOnly) {
    GameObject* a = GameObject::Create("a");
    // Two levels below a, so Find has to look deeper than the roots.
    GameObject* deep = GameObject::Create("Deck", GameObject::Create("x", a));
    GameObject* hidden = GameObject::Create("Hidden", a);
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::Find("Deck"), deep);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    GameObject::Destroy(deep);
    EXPECT_EQ(GameObject::Find("Deck"), nullptr) << "a destroyed object is gone at once";
}

TEST_F(GameObjects, DestroyIsDeferredButRefsAreNullAtOnce) {
    GameObject* a = GameObject::Create("a");
    GameObject* child = GameObject::Create("child", a);
    Marker* m = child->AddComponent<Marker>(7);
    Ref<GameObject> refA(a), refChild(child);
    Ref<Marker> refM(m);

    // Only the root is passed, yet the Refs to its child and to the child's component must read as
    // null too.
    GameObject::Destroy(a);
    EXPECT_FALSE(refA);
    EXPECT_TRUE(refChild == nullptr);
    EXPECT_TRUE(refM == nullptr);
    // A dead Ref throws on access, while the raw pointer m still reads the old object until the
    // frame ends.
    EXPECT_THROW((void)refM->id, std::logic_error);
    EXPECT_EQ(m->id, 7) << "the memory lives until the end of the frame";
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), nullptr);
    EXPECT_TRUE(engine.GetScene().Roots().empty());

    GameObject::Destroy(a);  // twice is harmless
    // Completes the pending destruction. The raw pointers a, child and m must not be used after
    // this.
    engine.RunFrame(0.016f);
    EXPECT_FALSE(engine.GetScene().HasPendingDestruction());
}

TEST_F(GameObjects, ClearSceneKeepsSurvivors) {
    GameObject* keep = GameObject::Create("keep");
    GameObject* keptChild = GameObject::Create("kc", keep);
    keptChild->SetSurvivesScreenChange(true);  // marks its root
    GameObject* gone = GameObject::Create("gone");
    Ref<GameObject> refGone(gone), refKeep(keep);
    engine.ClearScene();
    engine.RunFrame(0.016f);
    EXPECT_FALSE(refGone);
    EXPECT_TRUE(refKeep);
    EXPECT_EQ(engine.GetScene().Roots().size(), 1u);
}

TEST_F(GameObjects, TwoEnginesKeepSeparateScenesAndStatics) {
    // Serves as the key into Statics; each engine has its own instance, which starts at 0.
    struct Counter {
        int value = 0;
    };
    GameObject::Create("mine")->AddComponent<Marker>(1);
    engine.Statics<Counter>().value = 5;
    Engine other;
    {
        // Makes other the current engine until the block closes, after which the static calls go
        // to engine again.
        EngineScope inner(other);
        EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), nullptr);
        EXPECT_EQ(GameObject::Find("mine"), nullptr);
        EXPECT_EQ(Engine::Current().Statics<Counter>().value, 0);
        GameObject::Create("theirs")->AddComponent<Marker>(2);
        other.RunFrame(1.0f);
        EXPECT_DOUBLE_EQ(Time::SinceStart(), 1.0);
    }
    // Only other has run a frame, so the clock of the outer engine still stands at zero.
    EXPECT_DOUBLE_EQ(Time::SinceStart(), 0.0);
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>()->id, 1);
    EXPECT_EQ(&Engine::Current(), &engine);
    EXPECT_EQ(engine.GetClock().FrameCount(), 0);
    EXPECT_EQ(other.GetClock().FrameCount(), 1);
}

}  // namespace
