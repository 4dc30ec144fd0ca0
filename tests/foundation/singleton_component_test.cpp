/*
 * Exercises components of which Instance() hands out one per engine. The first call creates the
 * component, or adopts one already in the scene, and later calls return the same pointer until its
 * owner is destroyed, after which they return null. Instance() works on the current engine, so an
 * EngineScope has to be active before it is called. Tests that destroy the owner run a frame
 * before they ask again.
 */
#include "utils/singleton_component.hpp"
#include "utils/singleton_net_component.hpp"

#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/log_sink.hpp"

namespace {

namespace Probes {
// Counts its OnCreate calls, so a test can tell that the hook ran exactly once.
class Registry : public Utils::SingletonComponent<Registry> {
  public:
    int created = 0;

  protected:
    void OnCreate() override { ++created; }
};
}  // namespace Probes

class SingletonTest : public ::testing::Test {
  protected:
    SingletonTest() : scope(engine) {
        engine.LogSink().SetEcho(false);
        engine.LogSink().Capture(true);
    }
    // Members are built in this order and destroyed in reverse, so the engine exists before the
    // scope that takes it and outlives it.
    Platform::Engine engine;
    Platform::EngineScope scope;
};

TEST_F(SingletonTest, CreatesOneNamedSurvivingInstance) {
    Probes::Registry* first = Probes::Registry::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().Name(), "(singleton) Registry");
    EXPECT_TRUE(first->Owner().SurvivesScreenChange());
    EXPECT_EQ(first->created, 1);
    EXPECT_TRUE(engine.LogSink().Contains("[Singleton] Created"));

    engine.RunFrame(0.016f);
    EXPECT_EQ(Probes::Registry::Instance(), first);
    EXPECT_EQ(Platform::GameObject::FindObjectsOfType<Probes::Registry>().size(), 1u);

    engine.ClearScene();  // a screen change keeps it
    engine.RunFrame(0.016f);
    EXPECT_EQ(Probes::Registry::Instance(), first);
}

TEST_F(SingletonTest, ReusesAnInstanceAlreadyInTheScene) {
    auto* placed = Platform::GameObject::Create("Services");
    // Placed before the first Instance() call, on an object with an ordinary name, so the lookup
    // has something to adopt.
    auto* existing = placed->AddComponent<Probes::Registry>();
    EXPECT_EQ(Probes::Registry::Instance(), existing);
    EXPECT_TRUE(engine.LogSink().Contains("[Singleton] Using instance already created: Services"));
    // No object carries the generated name, so nothing was created beside the adopted component.
    EXPECT_EQ(Platform::GameObject::Find("(singleton) Registry"), nullptr);
}

TEST_F(SingletonTest, NothingAfterDestructionAndNoNewInstance) {
    Probes::Registry* first = Probes::Registry::Instance();
    Platform::GameObject::Destroy(&first->Owner());
    engine.RunFrame(0.016f);

    EXPECT_EQ(Probes::Registry::Instance(), nullptr);
    EXPECT_TRUE(engine.LogSink().Contains(
        "[Singleton] Instance 'Registry' already destroyed on application quit. Won't create "
        "again - returning null.",
        Platform::LogLevel::Warning));
    EXPECT_EQ(Platform::GameObject::FindObjectOfType<Probes::Registry>(), nullptr);
}

TEST_F(SingletonTest, EachEngineHasItsOwn) {
    Probes::Registry* mine = Probes::Registry::Instance();
    Platform::Engine other;
    other.LogSink().SetEcho(false);
    // From here to the end of the test the second engine is current, so the same static call must
    // give a different component.
    Platform::EngineScope otherScope(other);
    Probes::Registry* theirs = Probes::Registry::Instance();
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(&theirs->GetEngine(), &other);
}

}  // namespace

namespace {

class RoomProbe : public Utils::SingletonNetComponent<RoomProbe> {
  public:
    int joined = 0;
    void OnRoomJoined() override { ++joined; }
};

TEST(SingletonNetComponent, InstanceHearsTheRoomClientUntilDestroyed) {
    // The client is built before any engine exists. This works because the posting callback looks
    // up the current engine only when a task is posted.
    Net::RoomClient client(
        [](std::function<void()> task) { Platform::Engine::Current().Post(std::move(task)); },
        [](const Net::Dispatcher&) { return nullptr; });
    Platform::Engine engine;
    engine.LogSink().SetEcho(false);
    Platform::EngineScope scope(engine);
    client.SetOfflineMode(true);
    Net::CallbackComponent::InstallClient(&client);

    RoomProbe* probe = RoomProbe::Instance();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Owner().Name(), "(singleton) RoomProbe");
    client.CreateRoom(std::nullopt, {});
    // No frame has run since CreateRoom, so in offline mode the notification arrives within that
    // call.
    EXPECT_EQ(probe->joined, 1);
    client.LeaveRoom();

    // Destroyed, it stops listening (the base's moments still run) and is not re-created.
    Platform::GameObject::Destroy(&probe->Owner());
    engine.RunFrame(0.016f);
    client.CreateRoom(std::nullopt, {});
    EXPECT_EQ(RoomProbe::Instance(), nullptr);
}

}  // namespace
