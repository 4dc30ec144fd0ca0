/*
 * Checks that objects are built by running registered or inline factories, and that log lines
 * reach the sink of the engine current at the time. An object remembers the template it came from,
 * so instantiating it again runs the factory anew and does not copy its present state. Failures
 * give a null object and an error in the log, which the tests read back through the captured
 * lines. Both the template registry and the log sink belong to an engine, and nested scopes decide
 * which one is meant.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/templates.hpp"

using namespace Platform;

namespace {

struct Label : Component {
    std::string text;
};

class TemplatesTest : public ::testing::Test {
  protected:
    TemplatesTest() : scope(engine) {
        engine.LogSink().Capture(true);
        engine.LogSink().SetEcho(false);
        // The factory counts its calls in the fixture, so a test can tell a fresh build from a
        // copy. The fixture must outlive the registration, since the lambda holds its address.
        Templates::Register("Popup", [this](GameObject* parent) {
            ++built;
            GameObject* o = GameObject::Create("Popup", parent);
            GameObject::Create("Text", o)->AddComponent<Label>()->text = "hello";
            return o;
        });
    }
    Engine engine;
    EngineScope scope;
    int built = 0;
};

TEST_F(TemplatesTest, NamedTemplatesBuildFreshTreesThatRememberTheirTemplate) {
    GameObject* canvas = GameObject::Create("Canvas");
    EXPECT_TRUE(Templates::Has("Popup"));
    GameObject* first = Templates::Instantiate("Popup", canvas);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Parent(), canvas);
    // Changed after building, to show below that the second object does not take over this text.
    first->GetComponentInChildren<Label>()->text = "changed";

    GameObject* copy = GameObject::Instantiate(*first, canvas);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, first);
    // One call for the first object and one for the copy.
    EXPECT_EQ(built, 2);
    EXPECT_EQ(copy->GetComponentInChildren<Label>()->text, "hello") << "built afresh";
    EXPECT_EQ(copy->SourceTemplate().Name(), "Popup");
}

TEST_F(TemplatesTest, TemplateFieldsHoldFactoriesOrNames) {
    Template byName = Template::Named("Popup");
    Template inline_([](GameObject* parent) { return GameObject::Create("Card", parent); }, "Card");
    Template empty;
    EXPECT_TRUE(byName);
    EXPECT_FALSE(empty);
    EXPECT_EQ(byName.Instantiate()->Name(), "Popup");
    GameObject* card = inline_.Instantiate();
    // This template was never registered by name, yet the object can be built again, so it carries
    // the factory itself.
    EXPECT_EQ(GameObject::Instantiate(*card)->Name(), "Card");

    EXPECT_EQ(empty.Instantiate(), nullptr);
    EXPECT_EQ(Templates::Instantiate("Missing"), nullptr);
    EXPECT_TRUE(engine.LogSink().Contains("no template named \"Missing\"", LogLevel::Error));
    // An object made directly by Create has no factory to run, so there is nothing to build from.
    EXPECT_EQ(GameObject::Instantiate(*GameObject::Create("plain")), nullptr);
    EXPECT_TRUE(engine.LogSink().Contains("not made from a template", LogLevel::Error));
}

TEST_F(TemplatesTest, AFailingFactoryIsLogged) {
    Templates::Register(
        "Broken", [](GameObject*) -> GameObject* { throw std::runtime_error("missing sprite"); });
    // The exception stops at Instantiate: the caller gets null and the reason is in the log.
    EXPECT_EQ(Templates::Instantiate("Broken"), nullptr);
    EXPECT_TRUE(engine.LogSink().Contains("missing sprite", LogLevel::Error));
}

TEST_F(TemplatesTest, RegistriesArePerEngine) {
    Engine other;
    // The inner scope makes the other engine current, and "Popup" was registered only with the
    // fixture's.
    EngineScope inner(other);
    EXPECT_FALSE(Templates::Has("Popup"));
}

TEST(LogTest, LinesGoToTheCurrentEnginesSinkWithTheirLevel) {
    Engine a, b;
    a.LogSink().Capture(true);
    a.LogSink().SetEcho(false);
    b.LogSink().Capture(true);
    b.LogSink().SetEcho(false);
    {
        EngineScope scope(a);
        Log::Debug("state Play");
        Log::Warning("low on cards");
        {
            // Lines go to the innermost scope; when it ends, the enclosing engine is current again
            // and receives "back in a".
            EngineScope nested(b);
            Log::Error("from b");
        }
        Log::Info("back in a");
    }
    Log::Info("outside any engine goes to stderr");
    auto lines = a.LogSink().Lines();
    // Exactly three lines, so neither the nested one nor the one logged outside the scopes ended
    // up here.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Debug);
    EXPECT_EQ(lines[1].text, "low on cards");
    EXPECT_EQ(lines[2].text, "back in a");
    EXPECT_TRUE(a.LogSink().Contains("low on cards", LogLevel::Warning));
    // The text was logged at Debug, so a search at Info must not find it.
    EXPECT_FALSE(a.LogSink().Contains("state Play", LogLevel::Info));
    ASSERT_EQ(b.LogSink().Lines().size(), 1u);
    EXPECT_EQ(b.LogSink().Lines()[0].level, LogLevel::Error);
}

TEST(LogTest, NotCapturingKeepsNothing) {
    Engine e;
    e.LogSink().SetEcho(false);
    EngineScope scope(e);
    Log::Info("x");
    // Capture was never switched on, and keeping lines is off until it is.
    EXPECT_TRUE(e.LogSink().Lines().empty());
}

}  // namespace
