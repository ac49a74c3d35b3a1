/*
 * Checks the order in which the engine calls its components, from Awake to OnDestroy, and what
 * creating, activating, renaming, moving and destroying objects does to them. Components log their
 * callbacks, often into one shared list, and each test builds a small world or scene, ticks frames
 * and compares the log. Awake comes at once on an active object, Start waits for the next frame,
 * and destruction and ordinary scene loads wait for the end of a frame. Many tests therefore look
 * at the state both before and after a Tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Shared by all recorders, whichever object or scene they belong to, so that the order between
// them shows. It outlives the single test and has to be emptied for each one.
std::vector<std::string> calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}

protected:
    void Awake() override { calls.push_back("Awake " + tag_); }
    void Start() override { calls.push_back("Start " + tag_); }
    void Update() override {
        // Only the first Update is logged, so a test may run further frames without adding entries
        // to the expected list.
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
        // Emptied after the reset, so that anything old recorders might log during the reset is
        // gone too.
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
    // Loads at once instead of at the end of a frame: all Awakes have run when this returns, while
    // the Starts wait for the Tick.
    SceneManager::LoadSceneNow(50);
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake a", "Awake b", "Awake c"}));
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Awake a", "Awake b", "Awake c", "Start a", "Start b",
                                        "Start c", "Update a", "Update b", "Update c"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForActivation) {
    GameObject* object = World::Current().CreateObject("sleeper");
    // Has to come before AddComponent, because on an active object the component would get its
    // Awake right there.
    object->SetActive(false);
    object->AddComponent<Recorder>("s");
    Engine::Tick(1.0 / 60);
    EXPECT_TRUE(calls.empty());
    // Awake runs inside this call, before it returns, but Start still waits for the next frame.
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
    // Added to an active object, it has already had its Awake; only being disabled keeps it out of
    // the log below.
    auto* off = object->AddComponent<Recorder>("off");
    off->SetEnabled(false);
    GameObject* child = World::Current().CreateObject("child", object);
    child->AddComponent<Recorder>("child");
    calls.clear();
    object->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"Again a"})) << "not the disabled, not children";
    calls.clear();
    // Neither the real deactivation nor the repeated one logs anything; "Again" belongs to
    // activation alone.
    object->SetActive(false);
    object->SetActive(false);
    EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndClearsRefs) {
    GameObject* object = World::Current().CreateObject("doomed");
    auto* recorder = object->AddComponent<Recorder>("d");
    // A Ref turns empty when its target is destroyed, so the test can ask about the object after
    // the frame in which the raw pointers become invalid.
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

TEST_F(LifecycleTest, ObjectsAreFoundByNameInCreationOrderThroughRenamesAndDestruction) {
    World& world = World::Current();
    GameObject* first = world.CreateObject("key");
    GameObject* parent = world.CreateObject("row");
    GameObject* second = world.CreateObject("key", parent);
    GameObject* other = world.CreateObject("label");
    EXPECT_EQ(world.ObjectsNamed("key"), (std::vector<GameObject*>{first, second}));
    EXPECT_TRUE(world.ObjectsNamed("nothing").empty());

    // A rename moves it, to its place in creation order among its new namesakes.
    other->SetName("key");
    // The index must drop the old name as well as add the new one, or first would still be listed
    // under "key".
    first->SetName("old key");
    EXPECT_EQ(world.ObjectsNamed("key"), (std::vector<GameObject*>{second, other}));
    EXPECT_EQ(world.ObjectsNamed("old key"), (std::vector<GameObject*>{first}));
    EXPECT_TRUE(world.ObjectsNamed("label").empty());
    // Renamed last but created first, it returns to the front of the list: the order follows
    // creation, not the time of the rename.
    first->SetName("key");
    EXPECT_EQ(world.ObjectsNamed("key"), (std::vector<GameObject*>{first, second, other}));
    EXPECT_EQ(world.FindObject("key"), first);

    // Destroyed objects stay until the frame ends, marked; then they are gone from the index.
    world.Destroy(parent);
    world.Destroy(first);
    // ObjectsNamed still lists the doomed objects, so callers must check IsDestroyPending, while
    // FindObject skips them. Here first is doomed directly and second through its parent, which
    // leaves other as the one found.
    EXPECT_EQ(world.ObjectsNamed("key").size(), 3u);
    EXPECT_TRUE(second->IsDestroyPending());
    EXPECT_EQ(world.FindObject("key"), other);
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(world.ObjectsNamed("key"), (std::vector<GameObject*>{other}));
    EXPECT_TRUE(world.ObjectsNamed("row").empty());
    EXPECT_EQ(world.FindObject("row"), nullptr);
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsEveryAncestorThroughSetActiveAndSetParent) {
    World& world = World::Current();
    GameObject* root = world.CreateObject("root");
    GameObject* middle = world.CreateObject("middle", root);
    GameObject* leaf = world.CreateObject("leaf", middle);
    GameObject* other = world.CreateObject("other");
    // Gives the flags in the order root, middle, leaf, other, so each expected list below reads
    // from the top of the tree down.
    auto active = [&] {
        return std::vector<bool>{root->activeInHierarchy(), middle->activeInHierarchy(),
                                 leaf->activeInHierarchy(), other->activeInHierarchy()};
    };
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true, true}));
    middle->SetActive(false);
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false, true}));
    root->SetActive(false);
    // An object's own flag and its state in the hierarchy are separate: middle is switched on
    // again here, but it only becomes active once it leaves the inactive root.
    middle->SetActive(true);  // still under an inactive root
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false, true}));
    GameObject* born = world.CreateObject("born", leaf);
    EXPECT_FALSE(born->activeInHierarchy()) << "made under an inactive parent";
    // The whole branch moves along: leaf and born become active with middle, though nothing was
    // called on them, because other is active and root no longer counts.
    middle->SetParent(other);
    EXPECT_EQ(active(), (std::vector<bool>{false, true, true, true}));
    EXPECT_TRUE(born->activeInHierarchy());
    other->SetActive(false);
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false, false}));
    // Without a parent only its own flag decides, and that was never switched off. So leaf, and
    // born below it, are active although other is not.
    leaf->SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_TRUE(born->activeInHierarchy());
}

// Counts every callback and logs the order of one frame's phases.
class Phases : public Component {
public:
    int awakes = 0, starts = 0, fixedUpdates = 0, updates = 0;
    std::vector<std::string> order;

protected:
    void Awake() override { ++awakes; }
    void Start() override {
        ++starts;
        order.push_back("Start");
        // Runs at once up to its first wait and resumes no earlier than the next frame, which is
        // why the first frame's phases contain no "routine".
        StartCoroutine(EveryFrame());
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        order.push_back("FixedUpdate");
    }
    void Update() override {
        ++updates;
        order.push_back("Update");
    }
    void LateUpdate() override { order.push_back("LateUpdate"); }

private:
    Task EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            order.push_back("routine");
        }
    }
};

TEST_F(LifecycleTest, AwakeAndStartRunOnceEachAcrossDeactivation) {
    GameObject* object = World::Current().CreateObject("phases");
    auto* phases = object->AddComponent<Phases>();
    Engine::Tick(1.0 / 60);
    object->SetActive(false);
    // This frame must add no Update: the two expected ones come from the frames before and after
    // it.
    Engine::Tick(1.0 / 60);
    object->SetActive(true);
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(phases->awakes, 1);
    EXPECT_EQ(phases->starts, 1);
    EXPECT_EQ(phases->updates, 2) << "no Update while inactive";
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstFixedUpdateAndUpdateThenRoutinesThenLateUpdate) {
    auto* phases = World::Current().CreateObject("phases")->AddComponent<Phases>();
    // A frame as long as the fixed tick gives exactly one FixedUpdate, so each phase appears once
    // per frame in the expected order.
    Engine::Tick(0.02);
    Engine::Tick(0.02);
    EXPECT_EQ(phases->order,
              (std::vector<std::string>{"Start", "FixedUpdate", "Update", "LateUpdate",
                                        "FixedUpdate", "Update", "routine", "LateUpdate"}));
}

// Frame lengths against the fixed ticks they must give (0.02 s each, carried across frames).
TEST_F(LifecycleTest, FixedUpdateRunsOncePerFixedTickOfGameTimeUpdateOncePerFrame) {
    struct Case {
        double frame;
        int frames;
        float timeScale;
        int fixedUpdates;
    };
    // In the second case a 0.05 s frame holds two ticks of 0.02 s and leaves 0.01 s, with which
    // the next frame makes three. Four such frames are 0.2 s, so ten ticks; if the remainder were
    // dropped there would be only eight.
    const Case cases[] = {
        {0.02, 10, 1, 10},    // one tick a frame
        {0.05, 4, 1, 10},     // several ticks in a long frame, the remainder carried
        {0.01, 10, 1, 5},     // a tick every other short frame
        {0.02, 10, 0.5f, 5},  // game time, not real time
        {0.02, 10, 0, 0},     // a stopped clock ticks no more
    };
    for (const Case& c : cases) {
        // Each case needs a fresh world and clock, as a remainder of time from the case before
        // could shift the tick count. The time scale is set after the reset so that the reset
        // cannot overwrite it.
        Engine::Reset();
        Time::timeScale = c.timeScale;
        auto* phases = World::Current().CreateObject("phases")->AddComponent<Phases>();
        for (int i = 0; i < c.frames; ++i) {
            Engine::Tick(c.frame);
        }
        EXPECT_EQ(phases->fixedUpdates, c.fixedUpdates) << c.frame << " x" << c.frames;
        // Update does not depend on the time scale: even with the clock stopped it runs once in
        // each frame.
        EXPECT_EQ(phases->updates, c.frames) << c.frame;
    }
}

// Classes that define the per-frame phases in each way a game class may: the world walks a
// phase only over the classes that define it, so none of these may be left out.
class OnlyStarts : public Component {
protected:
    // Start is not one of the per-frame phases, so this class is expected to have none, yet its
    // Start must still be called.
    void Start() override { calls.push_back("Start"); }
};
class PrivateFixed : public Component {
private:
    // Being private here must not hide the override from the detection, nor keep the engine from
    // calling it through the base class.
    void FixedUpdate() override { calls.push_back("FixedUpdate private"); }
};
class PublicLate : public Component {
public:
    void LateUpdate() override { calls.push_back("LateUpdate public"); }
};
class BaseUpdate : public Component {
protected:
    void Update() override { calls.push_back("Update " + std::string(Tag())); }
    virtual const char* Tag() const { return "base"; }
};
// Overrides only Tag, not Update. The inherited Update has to count as its own phase, or objects
// of this class would silently never be updated.
class InheritsUpdate : public BaseUpdate {
protected:
    const char* Tag() const override { return "inherited"; }
};

TEST_F(LifecycleTest, EachPhaseWalksOnlyTheComponentsWhoseClassDefinesItInCreationOrder) {
    // The phases are worked out from the class alone, without an object. Phases overrides all
    // three per-frame callbacks and so must give kEveryPhase, while plain Component, whose
    // callbacks nobody has overridden, must give 0.
    struct Case {
        const char* name;
        std::uint8_t phases;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {"Component", Component::PhasesOf<Component>(), 0},
        {"OnlyStarts", Component::PhasesOf<OnlyStarts>(), 0},
        {"PrivateFixed", Component::PhasesOf<PrivateFixed>(), Component::kFixedUpdate},
        {"PublicLate", Component::PhasesOf<PublicLate>(), Component::kLateUpdate},
        {"BaseUpdate", Component::PhasesOf<BaseUpdate>(), Component::kUpdate},
        {"InheritsUpdate", Component::PhasesOf<InheritsUpdate>(), Component::kUpdate},
        {"Phases", Component::PhasesOf<Phases>(), Component::kEveryPhase},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.phases, c.expected) << c.name;
    }

    World& world = World::Current();
    world.CreateObject("starts")->AddComponent<OnlyStarts>();
    world.CreateObject("fixed")->AddComponent<PrivateFixed>();
    world.CreateObject("late")->AddComponent<PublicLate>();
    world.CreateObject("inherited")->AddComponent<InheritsUpdate>();
    GameObject* doomed = world.CreateObject("base");
    doomed->AddComponent<BaseUpdate>();
    Engine::Tick(0.02);
    // Sorted by phase first and by creation within a phase: "inherited" comes before "base"
    // because its object was made earlier.
    EXPECT_EQ(calls, (std::vector<std::string>{"Start", "FixedUpdate private", "Update inherited",
                                               "Update base", "LateUpdate public"}));
    // A destroyed one leaves its phases' walks with the frame that destroyed it.
    world.Destroy(doomed);
    // The destruction is carried out at the end of this frame, so its log is thrown away and only
    // the frame after it is checked.
    Engine::Tick(0.02);
    calls.clear();
    Engine::Tick(0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"FixedUpdate private", "Update inherited",
                                               "LateUpdate public"}));
}

// Nothing can derive from a final class, so comparing the exact type is enough to find it. It
// still has a base with an Update, and a search for BaseUpdate must find it too.
class FinalUpdate final : public BaseUpdate {};
class FinalOther final : public Component {};

TEST_F(LifecycleTest, ComponentsAreFoundAsTheirExactFinalClassOrThroughACastToAnyOther) {
    World& world = World::Current();
    GameObject* parent = world.CreateObject("parent");
    auto* base = parent->AddComponent<BaseUpdate>();
    auto* leaf = parent->AddComponent<FinalUpdate>();
    auto* other = parent->AddComponent<FinalOther>();
    GameObject* child = world.CreateObject("child", parent);
    auto* childLeaf = child->AddComponent<FinalUpdate>();

    EXPECT_EQ(parent->GetComponent<FinalUpdate>(), leaf);
    EXPECT_EQ(parent->GetComponent<FinalOther>(), other);
    // A const in the requested type must not make the exact comparison fail.
    EXPECT_EQ(parent->GetComponent<const FinalOther>(), other);
    EXPECT_EQ(parent->GetComponent<BaseUpdate>(), base);  // the first, by a cast
    // The child has no plain BaseUpdate, so its FinalUpdate is the match, found as a derived
    // class.
    EXPECT_EQ(child->GetComponent<BaseUpdate>(), childLeaf);
    EXPECT_EQ(child->GetComponent<FinalOther>(), nullptr);
    // Two final classes are never taken for each other.
    EXPECT_EQ(leaf->As<FinalOther>(), nullptr);
    // Asks through a pointer to the const base, so the answer has to come from the object's real
    // class and not from the static type.
    EXPECT_EQ(static_cast<const Component*>(other)->As<FinalUpdate>(), nullptr);
    EXPECT_EQ(static_cast<const Component*>(other)->As<FinalOther>(), other);
    // The search includes the object it starts from, whose own component comes before the child's.
    EXPECT_EQ(parent->GetComponentsInChildren<FinalUpdate>(),
              (std::vector<FinalUpdate*>{leaf, childLeaf}));
}

TEST_F(LifecycleTest, OnDestroyRunsInCreationOrderForEveryDoomedComponent) {
    World& world = World::Current();
    GameObject* parent = world.CreateObject("parent");
    parent->AddComponent<Recorder>("p1");
    GameObject* child = world.CreateObject("child", parent);
    child->AddComponent<Recorder>("c");
    // Added after the child's component, so "p2" must follow "c" in the log: the order is that of
    // the components, not of object after object.
    parent->AddComponent<Recorder>("p2");
    GameObject* other = world.CreateObject("other");
    other->AddComponent<Recorder>("o");
    Engine::Tick(1.0 / 60);
    calls.clear();
    // Queued child-first and other-first: the order of the calls must not matter.
    world.Destroy(other);
    world.Destroy(parent);
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"OnDestroy p1", "OnDestroy c", "OnDestroy p2",
                                               "OnDestroy o"}));
}

TEST_F(LifecycleTest, OnDestroyOnlyForComponentsThatHadTheirAwake) {
    GameObject* object = World::Current().CreateObject("never woken");
    object->SetActive(false);
    object->AddComponent<Recorder>("n");
    // The object was never active, so its component never had an Awake; destroying it must not
    // bring a lone OnDestroy, which would clean up what was never set up.
    World::Current().Destroy(object);
    Engine::Tick(1.0 / 60);
    EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, SceneLoadHappensAtTheEndOfTheFrameOldOnDestroyBeforeNewAwake) {
    SceneManager::Register(
        52, "first", [](World& world) { world.CreateObject("a")->AddComponent<Recorder>("old"); });
    SceneManager::Register(53, "second", [](World& world) {
        world.CreateObject("b")->AddComponent<Recorder>("new1");
        world.CreateObject("c")->AddComponent<Recorder>("new2");
    });
    SceneManager::LoadSceneNow(52);
    Engine::Tick(1.0 / 60);
    calls.clear();
    // Only requests the load; the old scene lives on through the rest of the next frame, unlike
    // with LoadSceneNow.
    SceneManager::LoadScene(53);
    EXPECT_TRUE(calls.empty()) << "nothing happens before the end of the frame";
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"OnDestroy old", "Awake new1", "Awake new2"}));
    // The new components were woken at the end of the previous frame, so their Start and first
    // Update come only in this one.
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"OnDestroy old", "Awake new1", "Awake new2", "Start new1",
                                        "Start new2", "Update new1", "Update new2"}));
}

TEST_F(LifecycleTest, SceneLoadedIsRaisedAfterTheSceneIsBuiltAndAwoken) {
    SceneManager::Register(54, "announced", [](World& world) {
        world.CreateObject("a")->AddComponent<Recorder>("a");
        // Logged after the component was added and yet before its Awake, which shows that Awakes
        // are held back until the scene's builder has returned.
        calls.push_back("built");
    });
    // sceneLoaded is shared by all tests; the scoped connection takes this handler away when the
    // test ends, so later loads do not log through it.
    ScopedConnection loaded = SceneManager::sceneLoaded.Subscribe(
        [](int index) { calls.push_back("loaded " + std::to_string(index)); });
    SceneManager::LoadSceneNow(54);
    EXPECT_EQ(calls, (std::vector<std::string>{"built", "Awake a", "loaded 54"}));
}

TEST_F(LifecycleTest, ALongStallCountsAsAtMostTheLongestFrame) {
    // Game time advances only by the cap of kMaxDeltaTime, while real time takes the full five
    // seconds.
    Engine::Tick(5);
    EXPECT_DOUBLE_EQ(Time::time, Engine::kMaxDeltaTime);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup, 5);
}

TEST_F(LifecycleTest, CompletionsPostedToTheMainThreadRunBeforePendingStarts) {
    World::Current().CreateObject("late")->AddComponent<Recorder>("l");
    // The recorder's Awake ran when it was added; clearing drops that entry and leaves only what
    // the frames log.
    calls.clear();
    MainThreadQueue::Post([] {
        calls.push_back("posted");
        // Posted while the queue is being emptied, this must wait for the next frame; otherwise
        // work that keeps posting itself could hold up the frame forever.
        MainThreadQueue::Post([] { calls.push_back("posted while draining"); });
    });
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"posted", "Start l", "Update l"}));
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(calls.back(), "posted while draining") << "work posted while draining runs next time";
}

// A controller with a static single instance that listens to a static event, as the game's
// per-mode controllers do.
class Controller : public Component {
public:
    // Static, so it outlives any scene. As a Ref it turns empty when its controller is destroyed,
    // which frees the slot for the next scene's controller.
    static inline Ref<Controller> instance;
    static inline Signal<int> changed;
    std::vector<int> seen;

protected:
    // The first controller to wake takes the slot; one that finds it taken is removed, as the
    // "duplicate" object below shows.
    void Awake() override { SingleInstance::Claim(instance, this); }
    void Start() override {
        // The handler captures this, so it must not outlive the component. The static signal does,
        // which is why the connection is kept in a member that disconnects when the component is
        // destroyed.
        connection_ = changed.Subscribe([this](int v) { seen.push_back(v); });
    }

private:
    ScopedConnection connection_;
};

TEST_F(LifecycleTest, SceneLoadedAgainGetsFreshInstancesAndOnlyNewHandlers) {
    SceneManager::Register(51, "controllers", [](World& world) {
        // Created first and therefore woken first, this one gets the slot and the other has to go.
        world.CreateObject("controller")->AddComponent<Controller>();
        world.CreateObject("duplicate")->AddComponent<Controller>();
    });
    SceneManager::LoadSceneNow(51);
    Engine::Tick(1.0 / 60);
    Ref<Controller> first = Controller::instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject().name(), "controller");
    EXPECT_EQ(World::Current().FindObject("duplicate"), nullptr) << "the later one removes itself";
    EXPECT_EQ(Controller::changed.ListenerCount(), 1u);

    // The old controller must be gone before the new one wakes, or the new one would find the slot
    // taken and remove itself.
    SceneManager::LoadScene(51);
    Engine::Tick(1.0 / 60);  // the load happens at the end of this frame
    EXPECT_FALSE(first) << "the old instance died with its scene";
    ASSERT_TRUE(Controller::instance) << "the new scene's controller took the slot";
    // Zero and not one, because the new controller has had its Awake but subscribes in Start,
    // which waits for the next frame.
    EXPECT_EQ(Controller::changed.ListenerCount(), 0u) << "the old handler left with its owner";
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Controller::changed.ListenerCount(), 1u);
    Controller::changed.Raise(7);
    // A single 7 shows that the new controller subscribed exactly once.
    EXPECT_EQ(Controller::instance->seen, std::vector<int>{7});
}

}  // namespace
}  // namespace engine
