/*
 * Plays the entry scene frame by frame and checks when the splash, consent popup, services and
 * menu come up for each mix of seen introduction and stored consent. The entry fixture wires plain
 * named objects to a ScenarioHandler, so a test reads the handler's decisions from which objects
 * are active. Prefs must be written before Launch, and the tests then move time on with Frames or
 * a direct Tick. A second fixture registers no scene: its tests create objects in the current
 * world to check the first-time message, the tutorial pages and the keyboard layout on tablets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/PrefsKeys.h"
#include "game/flow/AdaptiveLayout.h"
#include "game/flow/FirstTimeMessage.h"
#include "game/flow/NetworkConsent.h"
#include "game/flow/ScenarioHandler.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/TutorialManager.h"
#include "game/flow/TutorialManagerVozarar.h"
#include "tests/support/ExpectLog.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Sixty ticks make one second of engine time, which is why the waits below are written as seconds
// times 60.
constexpr double kFrame = 1.0 / 60;

// Scene 0 with the handler and every object it switches; scene 1 is an empty stand-in.
class EntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        PlayerPrefs::SetBackend(nullptr);
        // The player's answer outlives a scene in static state as well as in prefs, so both are
        // reset here, or one test's consent would decide the next test's launch.
        NetworkConsent::Reset();
        // The builder runs at each load, so a second Launch refills the fixture's pointers with
        // the new scene's objects. It captures the fixture, so the scene must not be loaded once
        // the fixture is gone.
        engine::SceneManager::Register(SceneIndex::Entry, "entry", [this](engine::World& world) {
            auto object = [&](const char* name, bool active) {
                GameObject* o = world.CreateObject(name);
                o->SetActive(active);
                return o;
            };
            // As the scene is drawn: the splash and scenario up, the rest down.
            scenario = object("scenario", true);
            splash = object("splash", true);
            audio = object("audioSouce", true);
            popup = object("popUpPermission", false);
            ga = object("ga", false);
            anotherGa = object("anotherGa", false);
            cloud = object("cloudServices", false);
            tip = object("tip", false);
            // The handler's references are assigned after AddComponent has returned, so it cannot
            // rely on them any earlier than that.
            handler = world.CreateObject("ScenarioHandler")->AddComponent<ScenarioHandler>();
            handler->scenario = scenario;
            handler->splash = splash;
            handler->audioSouce = audio;
            handler->popUpPermission = popup;
            handler->ga = ga;
            handler->anotherGa = anotherGa;
            handler->cloudServices = cloud;
            handler->tip = tip;
        });
        engine::SceneManager::Register(SceneIndex::Menu, "menu",
                                       [](engine::World& world) { world.CreateObject("menu"); });
    }
    void TearDown() override {
        engine::Engine::Reset();
        PlayerPrefs::SetBackend(nullptr);
        NetworkConsent::Reset();
    }

    // Loads the scene at once and notes the time before a frame has run. Prefs and NetworkConsent
    // are left alone, so a second call acts as a relaunch over the same saved data.
    void Launch() {
        engine::SceneManager::LoadSceneNow(SceneIndex::Entry);
        launched = engine::Time::time;
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Engine::Tick(kFrame);
        }
    }
    // Seconds since the last Launch; measuring from there keeps the expected times independent of
    // where the engine clock stood at the load.
    double Since() const { return engine::Time::time - launched; }
    // True once all three objects are active, so a half-switched set still counts as off.
    bool ServicesOn() const {
        return ga->activeSelf() && anotherGa->activeSelf() && cloud->activeSelf();
    }
    bool InMenu() const { return engine::SceneManager::ActiveBuildIndex() == SceneIndex::Menu; }

    GameObject* scenario = nullptr;
    GameObject* splash = nullptr;
    GameObject* audio = nullptr;
    GameObject* popup = nullptr;
    GameObject* ga = nullptr;
    GameObject* anotherGa = nullptr;
    GameObject* cloud = nullptr;
    GameObject* tip = nullptr;
    ScenarioHandler* handler = nullptr;
    double launched = 0;
};

// One kind of launch, given by its two saved flags, with the expected moments in seconds after
// Launch. An empty popupAt means that the popup must not appear at all.
struct LaunchCase {
    const char* name;
    bool introSeen;
    bool consent;
    double splashAt;                // when the splash and tip come up
    std::optional<double> popupAt;  // when the consent popup comes up (then it is confirmed)
    double servicesAt;
    double menuAt;
};

class EntryTimeline : public EntryTest, public ::testing::WithParamInterface<LaunchCase> {};

// Records the first moment each thing is seen, answering the popup on the way, and compares the
// moments with the table after the loop. Expectations inside the loop cover what must hold at the
// instant of a change.
TEST_P(EntryTimeline, FollowsTheLaunchKindsSequence) {
    const LaunchCase& c = GetParam();
    if (c.introSeen) {
        PlayerPrefs::SetInt(PrefsKeys::kTutorial, 1);
    }
    if (c.consent) {
        PlayerPrefs::SetInt(PrefsKeys::kInternetGranted, 1);
    }
    Launch();
    // Checked before the first tick: loading alone must already have chosen between the scenario
    // with its sound and the splash.
    EXPECT_EQ(scenario->activeSelf(), !c.introSeen);
    EXPECT_EQ(audio->activeSelf(), !c.introSeen);
    EXPECT_EQ(splash->activeSelf(), c.introSeen);
    std::optional<double> splashAt, popupAt, servicesAt, menuAt;
    // With the introduction seen, the splash is up from the load, so its time is 0 and the checks
    // for a scenario-to-splash change further down are skipped.
    if (splash->activeSelf()) {
        splashAt = 0;
    }
    // The limit is 2400 frames, or 40 seconds, which leaves room after the latest expected menu at
    // 33.5 and still ends the loop if the menu never comes.
    for (int frame = 0; frame < 40 * 60 && !menuAt; ++frame) {
        // Looked at before the tick, so services that are on straight after the load are recorded
        // at 0.
        if (!servicesAt && ServicesOn()) {
            servicesAt = Since();
        }
        if (!popupAt && popup->activeSelf()) {
            popupAt = Since();
            EXPECT_FALSE(ServicesOn());
            // These 30 frames are the half second between popupAt and servicesAt in the table,
            // such as 30.5 and 31.0. The scene must wait for the answer however long it takes.
            Frames(30);  // the player reads it
            handler->PermissionOKBTN();
            EXPECT_FALSE(popup->activeSelf());
            // Back to the top without a tick, so that services switched on by the button are timed
            // at the press itself.
            continue;
        }
        engine::Engine::Tick(kFrame);
        // Tested ahead of the splash check, because the fixture's pointers belong to the entry
        // scene and must not be read once the menu has replaced it.
        if (InMenu()) {
            menuAt = Since();
            break;
        }
        if (!splashAt && splash->activeSelf()) {
            splashAt = Since();
            EXPECT_FALSE(scenario->activeSelf());
            EXPECT_TRUE(tip->activeSelf());
            EXPECT_TRUE(audio->activeSelf());  // the scenario's sound plays on
        }
    }
    // About 0.042 seconds, which absorbs a change being noticed a frame or two late and the
    // rounding of summed frame times.
    const double slack = 2.5 * kFrame;
    // The optionals are dereferenced below, so a missing moment has to end the test here.
    ASSERT_TRUE(splashAt && servicesAt && menuAt);
    EXPECT_NEAR(*splashAt, c.splashAt, slack);
    EXPECT_EQ(popupAt.has_value(), c.popupAt.has_value());
    if (popupAt && c.popupAt) {
        EXPECT_NEAR(*popupAt, *c.popupAt, slack);
    }
    EXPECT_NEAR(*servicesAt, c.servicesAt, slack);
    EXPECT_NEAR(*menuAt, c.menuAt, slack);
    // Holds for the launches that began with consent and for those that got it from the popup,
    // where pressing OK must have stored it.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kInternetGranted, 0), 1);
}

// With a popup, the player answers it half a second after it appears.
INSTANTIATE_TEST_SUITE_P(
    Launches, EntryTimeline,
    ::testing::Values(LaunchCase{"firstNoConsent", false, false, 27.5, 30.5, 31.0, 33.0},
                      LaunchCase{"laterWithConsent", true, true, 0, std::nullopt, 0, 3.0},
                      LaunchCase{"laterNoConsent", true, false, 0, 0, 0.5, 2.5},
                      LaunchCase{"firstWithConsent", false, true, 27.5, std::nullopt, 30.5, 33.5}),
    [](const auto& info) { return std::string(info.param.name); });

// Declining still leads to the menu after two seconds, but the refusal is kept for this run alone
// and nothing is written to prefs, which is what makes the next launch ask again.
TEST_F(EntryTest, NotNowGoesOnOfflineAndAsksAgainAtTheNextLaunch) {
    PlayerPrefs::SetInt(PrefsKeys::kTutorial, 1);
    Launch();
    Frames(1);
    ASSERT_TRUE(popup->activeSelf());
    EXPECT_EQ(handler->state(), ScenarioHandler::State::AwaitingConsent);
    handler->PermissionNotNowBTN();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(handler->state(), ScenarioHandler::State::Offline);
    // 122 frames: the two seconds up to the menu plus two frames of margin.
    Frames(static_cast<int>(2 * 60) + 2);
    EXPECT_TRUE(InMenu());
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefsKeys::kInternetGranted));
    EXPECT_FALSE(NetworkConsent::Allowed());
    EXPECT_TRUE(NetworkConsent::DeclinedThisRun());
    // The next launch asks again, and a yes then lets the network in.
    NetworkConsent::Reset();
    Launch();
    Frames(1);
    ASSERT_TRUE(popup->activeSelf());
    handler->PermissionOKBTN();
    EXPECT_TRUE(ServicesOn());
    EXPECT_TRUE(NetworkConsent::Allowed());
}

TEST_F(EntryTest, QuittingAtThePopupPlaysTheScenarioAgainAndSkipGoesToTheSplash) {
    Launch();
    // 31 seconds, just past the popup's expected arrival at 30.5 for a first launch without
    // consent.
    Frames(static_cast<int>(31 * 60));
    ASSERT_TRUE(popup->activeSelf());
    Launch();  // relaunched: the introduction was never marked as seen
    EXPECT_TRUE(scenario->activeSelf());
    EXPECT_EQ(handler->state(), ScenarioHandler::State::Scenario);
    // Skipping after one second shows that the splash follows the button and not the scenario's
    // own 27.5 seconds.
    Frames(60);
    handler->SkipScenarioBTN();
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_FALSE(scenario->activeSelf());
    EXPECT_EQ(handler->state(), ScenarioHandler::State::Splash);
    // After a skip the popup still waits for the splash's three seconds, the same gap as between
    // 27.5 and 30.5 in the table.
    Frames(static_cast<int>(3 * 60) + 2);
    EXPECT_TRUE(popup->activeSelf());
    handler->PermissionOKBTN();
    handler->PermissionOKBTN();  // a second press changes nothing
    Frames(static_cast<int>(2 * 60) + 2);
    EXPECT_TRUE(InMenu());
}

class SceneObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        PlayerPrefs::SetBackend(nullptr);
        (void)engine::Log::TakeCaptured();
    }
    void TearDown() override {
        engine::Engine::Reset();
        PlayerPrefs::SetBackend(nullptr);
        // The tablet test leaves a 1600 by 2560 screen behind, so a phone's size and density are
        // put back for whatever runs next.
        engine::Application::SetScreen(1080, 2400, 400);
    }
    // Looked up at each call and not kept, since tests reset the engine in the middle of their
    // bodies.
    static engine::World& world() { return engine::World::Current(); }
};

// Creates the message twice over the same prefs: the first creation must show the panel and the
// second must not. Without a panel the introduction still has to be marked as seen, with an error
// logged.
TEST_F(SceneObjectsTest, TheFirstTimeMessageMarksTheIntroductionAsSeen) {
    struct Case {
        bool withPanel;
        bool shownFirst;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        std::optional<testing_support::ExpectLog> noPanel;
        if (!c.withPanel) {
            noPanel.emplace(engine::LogLevel::Error,
                            "FirstTimeMessage: no message panel is assigned");
        }
        // Each case starts with the flag unset; between the two creations the store is kept, as
        // the second one depends on it.
        PlayerPrefs::SetBackend(nullptr);
        std::vector<bool> shown;
        for (int creation = 0; creation < 2; ++creation) {
            engine::Engine::Reset();
            GameObject* panel = world().CreateObject("message");
            GameObject* holder = world().CreateObject("first");
            // The holder stays inactive while the component is added and its panel assigned, so
            // that activating it lets the component start with the panel in place.
            holder->SetActive(false);
            auto* message = holder->AddComponent<FirstTimeMessage>();
            if (c.withPanel) {
                message->messageContainer = panel;
            }
            holder->SetActive(true);
            shown.push_back(panel->activeSelf());
        }
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kTutorial, 0), 1);
        if (c.withPanel) {
            EXPECT_EQ(shown, (std::vector<bool>{true, false}));
        } else {
            bool error = false;
            for (const auto& line : engine::Log::TakeCaptured()) {
                error = error || (line.level == engine::LogLevel::Error &&
                                  line.text.find("no message panel") != std::string::npos);
            }
            EXPECT_TRUE(error);
        }
    }
}

TEST_F(SceneObjectsTest, EachTutorialPageButtonLeavesExactlyItsPageShown) {
    GameObject* panel = world().CreateObject("T");
    auto* tutorial = panel->AddComponent<TutorialManager>();
    std::vector<GameObject*> pages;
    for (int i = 1; i <= 6; ++i) {
        pages.push_back(world().CreateObject("T" + std::to_string(i), panel));
        pages.back()->SetActive(i == 1);
    }
    tutorial->T = panel;
    tutorial->T1 = pages[0];
    tutorial->T2 = pages[1];
    tutorial->T3 = pages[2];
    tutorial->T4 = pages[3];
    tutorial->T5 = pages[4];
    tutorial->T6 = pages[5];
    // The order jumps forwards and backwards, 4, 2, 6, 3, 5, so a button that hid just the
    // neighbouring page would leave a wrong one showing.
    const std::pair<void (TutorialManager::*)(), int> buttons[] = {{&TutorialManager::T4Show, 4},
                                                                   {&TutorialManager::T2Show, 2},
                                                                   {&TutorialManager::T6Show, 6},
                                                                   {&TutorialManager::T3Show, 3},
                                                                   {&TutorialManager::T5Show, 5}};
    for (const auto& [show, page] : buttons) {
        (tutorial->*show)();
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(pages[i]->activeSelf(), i + 1 == page) << "after T" << page << "Show";
        }
    }
    tutorial->TOff();
    EXPECT_FALSE(panel->activeSelf());
    // Here the component sits on the very object it switches off.
    GameObject* record = world().CreateObject("recordT");
    auto* vozarar = record->AddComponent<TutorialManagerVozarar>();
    vozarar->T = record;
    vozarar->TOff();
    EXPECT_FALSE(record->activeSelf());
}

TEST_F(SceneObjectsTest, OnlyLargeScreensOfTabletShapeGetTheSmallerKeyboard) {
    struct Case {
        int w, h;
        float dpi;
        bool tablet;
    };
    const Case cases[] = {
        {1080, 2400, 400, false}, {1200, 1920, 240, true},   {2400, 1080, 400, false},
        {1200, 1920, 0, false},   {1200, 1920, -160, false}, {1600, 2560, 320, true},
    };
    for (const Case& c : cases) {
        std::optional<testing_support::ExpectLog> noDensity;
        // Written as a negation so that zero and negative densities both count as none; the cases
        // with 0 and -160 take this path.
        if (!(c.dpi > 0)) {
            noDensity.emplace(engine::LogLevel::Warning,
                              "the screen reports no density; keeping the phone layout");
        }
        engine::Engine::Reset();
        engine::Application::SetScreen(c.w, c.h, c.dpi);
        GameObject* keyboard = world().CreateObject("keyboardPanel");
        keyboard->transform().SetAnchoredPosition({12, 300});
        keyboard->transform().SetSizeDelta({1000, 600});
        auto* layout = world().CreateObject("layout")->AddComponent<AdaptiveLayout>();
        layout->keyboardPanel = keyboard;
        // The layout acts in its first frame, after keyboardPanel has been assigned.
        engine::Engine::Tick(kFrame);
        EXPECT_EQ(AdaptiveLayout::IsTablet(c.w, c.h, c.dpi), c.tablet) << c.w << "x" << c.h;
        const auto& t = keyboard->transform();
        if (c.tablet) {
            // A tablet gets x scale 0.8, a new height and a raised position, while the z scale,
            // the x position and the width keep the values set above.
            EXPECT_FLOAT_EQ(t.localScale().x, 0.8f);
            EXPECT_FLOAT_EQ(t.localScale().z, 1);
            EXPECT_FLOAT_EQ(t.anchoredPosition().x, 12);
            EXPECT_FLOAT_EQ(t.anchoredPosition().y, 429);
            EXPECT_FLOAT_EQ(t.sizeDelta().x, 1000);
            EXPECT_FLOAT_EQ(t.sizeDelta().y, 430.8781f);
        } else {
            EXPECT_FLOAT_EQ(t.localScale().x, 1);
            EXPECT_FLOAT_EQ(t.anchoredPosition().y, 300);
        }
        // The diagonal is logged in every case, even when the screen reports no density.
        bool diagonalLine = false;
        for (const auto& line : engine::Log::TakeCaptured()) {
            diagonalLine = diagonalLine || line.text.starts_with("Diagonal Size: ");
        }
        EXPECT_TRUE(diagonalLine);
    }
    // The pixel diagonal divided by the density: the root of 1080² + 2400² is about 2632, and over
    // 400 that gives 6.58. For 1200 by 1920 it is about 2264, and over 240 that gives 9.43.
    EXPECT_NEAR(AdaptiveLayout::Diagonal(1080, 2400, 400), 6.58, 0.01);
    EXPECT_NEAR(AdaptiveLayout::Diagonal(1200, 1920, 240), 9.43, 0.01);
}

}  // namespace
}  // namespace game
