#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"

namespace engine {
namespace {

std::vector<std::string> calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}

protected:
    void Awake() override { calls.push_back("Awake " + tag_); }
    void Start() override { calls.push_back("Start " + tag_); }
    void Update() override {
        if (updates_++ == 0) {
            calls.push_back("Update " + tag_);
        }
    }
    void OnDestroy() override { calls.push_back("OnDestroy " + tag_); }
    void OnActivatedAgain() override { calls.push_back("Again " + tag_); }

private:
    std::string tag_;
    int updates_ = 0;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        calls.clear();
    }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(LifecycleTest, AwakesAllInCreationOrderThenStartsAllBeforeAnyUpdate) {
    SceneManager::Register(50, "lifecycle", [](World& world) {
        GameObject* root = world.CreateObject("root");
        root->AddComponent<Recorder>("a");
        world.CreateObject("child", root)->AddComponent<Recorder>("b");
        world.CreateObject("other")->AddComponent<Recorder>("c");
    });
    SceneManager::LoadSceneNow(50);
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake a", "Awake b", "Awake c"}));
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Awake a", "Awake b", "Awake c", "Start a", "Start b",
                                        "Start c", "Update a", "Update b", "Update c"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForActivation) {
    GameObject* object = World::Current().CreateObject("sleeper");
    object->SetActive(false);
    object->AddComponent<Recorder>("s");
    Engine::Tick(1.0 / 60);
    EXPECT_TRUE(calls.empty());
    object->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake s"}));
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake s", "Start s", "Update s"}));
}

TEST_F(LifecycleTest, ActivatingAnActiveObjectTellsItsAwakeEnabledComponentsOnly) {
    GameObject* object = World::Current().CreateObject("panel");
    object->SetActive(false);
    object->AddComponent<Recorder>("a");
    object->SetActive(true);  // a real activation: Awake, not "again"
    auto* off = object->AddComponent<Recorder>("off");
    off->SetEnabled(false);
    GameObject* child = World::Current().CreateObject("child", object);
    child->AddComponent<Recorder>("child");
    calls.clear();
    object->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"Again a"})) << "not the disabled, not children";
    calls.clear();
    object->SetActive(false);
    object->SetActive(false);
    EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndClearsRefs) {
    GameObject* object = World::Current().CreateObject("doomed");
    auto* recorder = object->AddComponent<Recorder>("d");
    Ref<GameObject> objectRef(object);
    Ref<Recorder> componentRef(recorder);
    Engine::Tick(1.0 / 60);
    World::Current().Destroy(object);
    EXPECT_TRUE(objectRef) << "destruction is deferred";
    EXPECT_EQ(World::Current().FindObject("doomed"), nullptr) << "a doomed object is not found";
    Engine::Tick(1.0 / 60);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(calls.back(), "OnDestroy d");
}

// A controller with a static single instance that listens to a static event, as the game's
// per-mode controllers do.
class Controller : public Component {
public:
    static inline Ref<Controller> instance;
    static inline Event<int> changed;
    std::vector<int> seen;

protected:
    void Awake() override { SingleInstance::Claim(instance, this); }
    void Start() override {
        connection_ = changed.Subscribe([this](int v) { seen.push_back(v); });
    }

private:
    ScopedConnection connection_;
};

TEST_F(LifecycleTest, SceneLoadedAgainGetsFreshInstancesAndOnlyNewHandlers) {
    SceneManager::Register(51, "controllers", [](World& world) {
        world.CreateObject("controller")->AddComponent<Controller>();
        world.CreateObject("duplicate")->AddComponent<Controller>();
    });
    SceneManager::LoadSceneNow(51);
    Engine::Tick(1.0 / 60);
    Ref<Controller> first = Controller::instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject().name, "controller");
    EXPECT_EQ(World::Current().FindObject("duplicate"), nullptr) << "the later one removes itself";
    EXPECT_EQ(Controller::changed.ListenerCount(), 1u);

    SceneManager::LoadScene(51);
    Engine::Tick(1.0 / 60);  // the load happens at the end of this frame
    EXPECT_FALSE(first) << "the old instance died with its scene";
    ASSERT_TRUE(Controller::instance) << "the new scene's controller took the slot";
    EXPECT_EQ(Controller::changed.ListenerCount(), 0u) << "the old handler left with its owner";
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Controller::changed.ListenerCount(), 1u);
    Controller::changed.Raise(7);
    EXPECT_EQ(Controller::instance->seen, std::vector<int>{7});
}

}  // namespace
}  // namespace engine
