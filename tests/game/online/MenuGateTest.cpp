/*
 * Checks how the menu's daily entry follows the network date. MenuObjects builds a small menu
 * scene, and MenuGate registers it beside an empty daily scene and loads it with a scripted time
 * reply. WorldTimeAPI fetches the date, GameManager shows or hides its objects accordingly, and
 * GoToDaily either opens the daily scene or shows a popup for two seconds. A test must script the
 * time reply before LoadMenu(), because the first fetch starts with the scene.
 */
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "game/core/PrefsKeys.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneIndex.h"
#include "tests/game/online/OnlineFixture.h"

namespace game::testing {
namespace {

using engine::FakeHttpBackend;
using engine::PlayerPrefs;

// Must differ from SceneIndex::Daily, since the tests tell the two scenes apart by the active
// build index.
constexpr int kMenuScene = 73;

// The menu's daily side: the network-time component first, then the menu with its objects.
struct MenuObjects {
    // Static because Build is registered as a plain function with no object behind it. Each load
    // of the menu replaces it, so references from before a reload are out of date.
    static inline GameManager* gm = nullptr;

    static void Build(engine::World& world) {
        world.CreateObject("WorldTimeAPI")->AddComponent<WorldTimeAPI>();
        gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
        auto object = [&](const char* name, bool active) {
            engine::GameObject* o = world.CreateObject(name);
            o->SetActive(active);
            return o;
        };
        // The clouds and dailyTime start shown and the popups and retry start hidden, the reverse
        // of what several tests expect later, so a passing check proves that the menu changed
        // them.
        gm->cloudDovaveruzB4Levels = object("cloudDovaveruzB4Levels", true);
        gm->cloudVivezB4Daily = object("cloudVivezB4Daily", true);
        gm->dailyTime = object("dailyTime", true);
        gm->retryFetch = object("retryFetch", false);
        gm->popupNetError = object("popupNetError", false);
        gm->popupFetchError = object("popupFetchError", false);
        gm->popupReceived = object("popupReceived", false);
        gm->dailyButton = world.CreateObject("dailyButton")->AddComponent<engine::Button>();
        gm->retryAnim = gm->retryFetch->AddComponent<engine::Animator>();
    }
};

class MenuGate : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        engine::SceneManager::Register(kMenuScene, "menu", MenuObjects::Build);
        // Left empty because the tests only ask whether this scene became the active one.
        engine::SceneManager::Register(SceneIndex::Daily, "daily", [](engine::World&) {});
    }

    void LoadMenu() {
        engine::SceneManager::LoadSceneNow(kMenuScene);
        Frames(3);
    }
    void ReplyDate(const char* datetime) { http->ScriptBody(WorldTimeUrl(), TimeReply(datetime)); }
    void ReplyFailure() { http->ScriptConnectionError(WorldTimeUrl(), "Connection refused"); }

    static GameManager& gm() { return *MenuObjects::gm; }
    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object->activeSelf();
    }

    // dailyTime, retryFetch, dailyButton, popupNetError as the table has them.
    void ExpectRow(bool known) {
        // dailyTime is hidden in both states. The button works only with a known date, and the
        // retry object and network popup show only without one.
        EXPECT_FALSE(Shown(gm().dailyTime));
        EXPECT_EQ(Shown(gm().retryFetch), !known);
        EXPECT_EQ(gm().dailyButton->interactable(), known);
        EXPECT_EQ(Shown(gm().popupNetError), !known);
    }

    // Waits out a 2-second transition or popup (game time).
    static void TwoSeconds() { Frames(125); }
};

// Goes from failure to success and back to failure. The last fetch is started on WorldTimeAPI
// directly, so the menu has to react to the result and not to its own button.
TEST_F(MenuGate, TheDailyButtonAndTheNetworkPopupFollowTheLastFetch) {
    ReplyFailure();
    LoadMenu();
    EXPECT_FALSE(Shown(gm().cloudDovaveruzB4Levels));
    EXPECT_FALSE(Shown(gm().cloudVivezB4Daily));
    ExpectRow(false);

    ReplyDate("2024-05-11T10:00:00+03:30");
    gm().RetryFetching();
    EXPECT_EQ(gm().retryAnim->currentState(), "Rounding");
    Frames(3);
    ExpectRow(true);

    ReplyFailure();
    WorldTimeAPI::Instance->RetryGetDate();
    Frames(3);
    ExpectRow(false);
    // A failed fetch blocks the button but does not erase the date from the last good reply.
    EXPECT_EQ(WorldTimeAPI::GetCurrentDateString(), "05/11/2024");
    EXPECT_EQ(http->Requests().size(), 3u);
}

// An open request counts neither as success nor as failure: the button is off, no error shows, and
// GoToDaily does nothing. The error row appears only once the held failure is released.
TEST_F(MenuGate, WhileTheFirstFetchRunsNeitherTheErrorPopupNorTheRetryShows) {
    http->SetDelivery(FakeHttpBackend::Delivery::Held);
    ReplyFailure();
    LoadMenu();
    Frames(30);
    EXPECT_FALSE(gm().dailyButton->interactable());
    EXPECT_FALSE(Shown(gm().retryFetch));
    EXPECT_FALSE(Shown(gm().popupNetError));
    gm().GoToDaily();
    // 125 frames of 1/60 s are about 2.08 s of game time, just past the two-second wait, so a
    // transition or popup that had begun would be over by now.
    TwoSeconds();
    EXPECT_FALSE(Shown(gm().popupFetchError));
    EXPECT_EQ(engine::SceneManager::ActiveBuildIndex(), kMenuScene);

    http->Release();
    Frames(3);
    ExpectRow(false);
}

// Opens the mode, comes back with today's date stored as attempted and is turned away, then gets
// in again on the next date.
TEST_F(MenuGate, TheDailyModeOpensOncePerNetworkDate) {
    ReplyDate("2024-05-11T10:00:00+03:30");
    PlayerPrefs::SetString(PrefsKeys::kNewSecretWord, "کتاب");
    LoadMenu();
    ASSERT_TRUE(Data::isFetchingOkay);

    // Never attempted: the default "05/10/2024" is another day.
    gm().GoToDaily();
    Frame();
    EXPECT_TRUE(Shown(gm().cloudVivezB4Daily));
    EXPECT_TRUE(Data::isInDaily);
    // Entering the mode copies the stored new secret word into the last one, which is why the test
    // puts a value there before loading the menu.
    EXPECT_EQ(PlayerPrefs::GetString(PrefsKeys::kLastSecretWord), "کتاب");
    TwoSeconds();
    EXPECT_EQ(engine::SceneManager::ActiveBuildIndex(), SceneIndex::Daily);

    // Back in the menu after one guess today: the already-played popup for two seconds.
    Data::isInDaily = false;
    PlayerPrefs::SetString(PrefsKeys::kLastDateAttempted, "05/11/2024");
    LoadMenu();
    gm().GoToDaily();
    Frame();
    EXPECT_TRUE(Shown(gm().popupReceived));
    EXPECT_FALSE(Shown(gm().cloudVivezB4Daily));
    TwoSeconds();
    EXPECT_FALSE(Shown(gm().popupReceived));
    EXPECT_EQ(engine::SceneManager::ActiveBuildIndex(), kMenuScene);
    EXPECT_FALSE(Data::isInDaily);

    // The next network date opens it again.
    ReplyDate("2024-05-12T00:00:01+03:30");
    gm().RetryFetching();
    Frames(3);
    gm().GoToDaily();
    TwoSeconds();
    EXPECT_EQ(engine::SceneManager::ActiveBuildIndex(), SceneIndex::Daily);
}

// The fetch error closes by itself after two seconds and leaves both the scene and Data::isInDaily
// as they were.
TEST_F(MenuGate, WithoutANetworkDateTheDailyButtonShowsTheFetchErrorForTwoSeconds) {
    ReplyFailure();
    LoadMenu();
    gm().GoToDaily();  // as if pressed in the tick before the button was disabled
    Frame();
    EXPECT_TRUE(Shown(gm().popupFetchError));
    EXPECT_TRUE(Shown(gm().retryFetch));
    TwoSeconds();
    EXPECT_FALSE(Shown(gm().popupFetchError));
    EXPECT_EQ(engine::SceneManager::ActiveBuildIndex(), kMenuScene);
    EXPECT_FALSE(Data::isInDaily);
}

// Nothing is stored as attempted here, so the default 05/10/2024 is compared. A network date of
// the same day matches it and gives the already-played popup.
TEST_F(MenuGate, OnTheDefaultDateTheModeCountsAsAlreadyPlayed) {
    ReplyDate("2024-05-10T12:00:00+03:30");
    LoadMenu();
    gm().GoToDaily();
    Frame();
    EXPECT_TRUE(Shown(gm().popupReceived));
    TwoSeconds();
    EXPECT_EQ(engine::SceneManager::ActiveBuildIndex(), kMenuScene);
}

}  // namespace
}  // namespace game::testing
