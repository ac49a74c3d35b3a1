/*
 * Drives the rewarded-ad controller and the game-over interstitial against a simulated ad network,
 * with time advanced in frames. The fixture installs a HouseAdNetwork with a chosen load time,
 * watch time and fill, builds a small scene around it, and then each test presses buttons, lets
 * frames pass and closes ads by hand. What the network has to say arrives as events on a later
 * frame, so tests step a frame after Close before they check coins, popups or the next load. The
 * network is held outside the world, so it lives on when a scene is rebuilt, and the listener
 * counts rely on that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"
#include "engine/core/Utf.h"
#include "engine/core/WakeSchedule.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/Fa.h"
#include "game/core/PrefsKeys.h"
#include "game/economy/AdManager.h"
#include "game/economy/GameOverAdManager.h"
#include "game/economy/RewardManagerAd.h"
#include "game/flow/GameManagerLevels.h"
#include "game/services/AdNetwork.h"
#include "game/services/BuildSettings.h"
#include "game/services/HouseAdNetwork.h"
#include "tests/game/extras/ExtrasFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Seconds until a requested ad is ready. Tests wait 0.1 s longer, so they don't depend on the
// exact frame.
constexpr double kLoad = 1;
// Seconds an ad must stay open to earn the reward: closed after 2.1 s it pays, closed after 1 s it
// does not.
constexpr double kWatch = 2;

class AdsTest : public extras_test::ExtrasTest {
protected:
    void SetUp() override {
        ExtrasTest::SetUp();
        Use(HouseAdFill::Ok);
    }
    void TearDown() override {
        ExtrasTest::TearDown();
        // Comes after the base teardown, so whatever that still destroys can reach the network.
        AdNetwork::Set(nullptr);
    }

    // Ownership moves to AdNetwork; house is a plain pointer taken before the move, so a copy of
    // it must not be used once another network is set.
    void Use(HouseAdFill fill) {
        auto network = std::make_unique<HouseAdNetwork>(
            HouseAdSettings{.watchSeconds = kWatch, .fill = fill, .loadSeconds = kLoad});
        house = network.get();
        AdNetwork::Set(std::move(network));
    }

    // A scene with the ledger, the ad's coin pile and the ad controller with its popups.
    void BuildScene(int coins = 40) {
        // Stored before DataManager is created, because the tests expect data->coins to start from
        // this balance.
        PlayerPrefs::SetInt(PrefsKeys::kCoins, coins);
        data = world().CreateObject("DataManager")->AddComponent<DataManager>();
        GameObject* bar = world().CreateObject("coinBar");
        world().CreateObject("coinIcon", bar);
        counter = world().CreateObject("counter", bar)->AddComponent<engine::Text>();
        GameObject* heap = world().CreateObject("pileOfCoins");
        for (int i = 0; i < 4; ++i) {
            world().CreateObject("coin", heap);
        }
        auto* pile = world().CreateObject("RewardManagerAd")->AddComponent<RewardManagerAd>();
        pile->pileOfCoins = heap;
        pile->counter = counter;
        popupAd = world().CreateObject("popupAd");
        // Both popups start hidden, so one found open later was opened by the controller.
        popupAd->SetActive(false);
        popupAdBefore = world().CreateObject("popupAdBefore");
        popupAdBefore->SetActive(false);
        ads = world().CreateObject("AdManager")->AddComponent<AdManager>();
        ads->popupAd = popupAd;
        ads->popupAdBefore = popupAdBefore;
        Frames(1);
    }

    // Converts to whole frames at 60 a second; the added 0.5 makes the cast round to the nearest.
    // 1.1 s gives 66 frames, and 0.52 s gives 31.2, so 31.
    void WaitSeconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    static const std::string& Rewarded() { return BuildSettings::RewardedPlacementId(); }

    HouseAdNetwork* house = nullptr;
    // These point into the scene BuildScene made last. After Engine::Reset they must not be used
    // until the next build has set them again.
    DataManager* data = nullptr;
    engine::Text* counter = nullptr;
    GameObject* popupAd = nullptr;
    GameObject* popupAdBefore = nullptr;
    AdManager* ads = nullptr;
};

// The tutorial flag is stored at the press, not at the answer, so backing out still counts as
// having seen the explanation.
TEST_F(AdsTest, TheFirstPressOnlyExplainsAndTheNextGoesStraightToTheAd) {
    BuildScene();
    WaitSeconds(kLoad + 0.1);
    ASSERT_TRUE(house->IsLoaded(Rewarded()));
    ads->ShowB4Ad();
    EXPECT_TRUE(popupAdBefore->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kAdTutorial, 0), 1);  // stored at once
    EXPECT_FALSE(house->IsShowing());
    ads->BackButton();
    EXPECT_FALSE(popupAdBefore->activeSelf());
    ads->ShowB4Ad();
    EXPECT_FALSE(popupAdBefore->activeSelf());
    EXPECT_TRUE(house->IsShowing());
    EXPECT_EQ(house->ShowingPlacement(), Rewarded());
}

TEST_F(AdsTest, AnIdleWindowWakesWhenTheAdIsDueAndForTheNetworksEvents) {
    BuildScene();
    Frames(2);
    engine::Redraw::Take();
    const double due = engine::WakeSchedule::SecondsUntilDue();
    // At most three frames, 0.05 s, of the 1 s load have passed, so about 0.95 s remain, inside
    // the range from 0.9 to 1.
    EXPECT_GT(due, kLoad - 0.1) << "loading: nothing to do before it is ready";
    EXPECT_LE(due, kLoad);
    WaitSeconds(kLoad + 0.1);
    ASSERT_TRUE(house->IsLoaded(Rewarded()));
    engine::Redraw::Take();
    // With the ad loaded nothing is timed any more, so the schedule falls back to its idle value.
    EXPECT_DOUBLE_EQ(engine::WakeSchedule::SecondsUntilDue(), engine::WakeSchedule::kIdleSeconds);
    house->Show("no such placement");  // its error is delivered by the next poll
    // A waiting event makes a frame due at once; otherwise an idle window would deliver the error
    // late.
    EXPECT_EQ(engine::WakeSchedule::SecondsUntilDue(), 0);
}

// Covers both outcomes of the OK button. Before the load it leaves the popup open and starts
// nothing; once the load has closed the popup, the same call starts the ad.
TEST_F(AdsTest, TheExplanationClosesByItselfWhenAnAdLoadsWhileItIsOpen) {
    BuildScene();
    ads->ShowB4Ad();  // before the ad has loaded
    EXPECT_TRUE(popupAdBefore->activeSelf());
    ads->ShowB4AdOKBtn();  // nothing to show yet: silently nothing
    EXPECT_FALSE(house->IsShowing());
    EXPECT_TRUE(popupAdBefore->activeSelf());
    WaitSeconds(kLoad + 0.1);
    EXPECT_FALSE(popupAdBefore->activeSelf());
    ads->ShowB4AdOKBtn();
    EXPECT_TRUE(house->IsShowing());
}

TEST_F(AdsTest, ACompletedAdPaysFiveCoinsOnceAndCountsFromTheOldBalance) {
    BuildScene(40);
    // Marks the explanation as seen, so that ShowB4Ad goes straight to the ad.
    PlayerPrefs::SetInt(PrefsKeys::kAdTutorial, 1);
    WaitSeconds(kLoad + 0.1);
    ads->ShowB4Ad();
    ASSERT_TRUE(house->IsShowing());
    WaitSeconds(kWatch + 0.1);
    // The ad stays up when its time has run out. Payment waits for the closed event, so Close has
    // to follow.
    EXPECT_EQ(house->SecondsLeft(), 0);
    house->Close();
    EXPECT_EQ(data->coins, 40);  // the closed event comes in the next frame
    Frames(1);
    EXPECT_EQ(data->coins, 45);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kCoins, 0), 45);
    const auto lines = engine::Log::TakeCaptured();
    bool success = false;
    for (const auto& line : lines) {
        success = success || line.text == "Ad Success";
    }
    EXPECT_TRUE(success);
    // The ledger is paid first and the label follows: about half a second later it still reads 40,
    // and 1.5 s after that it has reached 45.
    WaitSeconds(0.52);
    EXPECT_EQ(counter->text(), Fa::faConvert(u"40"));
    WaitSeconds(1.5);
    EXPECT_EQ(counter->text(), Fa::faConvert(u"45"));
    // Checked again after the count-up, which must not pay a second time.
    EXPECT_EQ(data->coins, 45);
    EXPECT_FALSE(popupAd->activeSelf());
}

TEST_F(AdsTest, AnAdClosedEarlyShowsTheWatchAllPopupForThreeSecondsAndPaysNothing) {
    BuildScene(40);
    PlayerPrefs::SetInt(PrefsKeys::kAdTutorial, 1);
    WaitSeconds(kLoad + 0.1);
    ads->ShowB4Ad();
    // Half of the 2 s, so this close counts as early.
    WaitSeconds(kWatch / 2);
    EXPECT_GT(house->SecondsLeft(), 0);
    house->Close();
    Frames(1);
    EXPECT_EQ(data->coins, 40);
    EXPECT_TRUE(popupAd->activeSelf());
    // The popup must still be up after 2.9 s and gone after 3.1 s, which leaves 0.1 s of tolerance
    // on each side of three seconds.
    WaitSeconds(2.9);
    EXPECT_TRUE(popupAd->activeSelf());
    WaitSeconds(0.2);
    EXPECT_FALSE(popupAd->activeSelf());
    EXPECT_EQ(data->coins, 40);
}

TEST_F(AdsTest, TheNextAdLoadsAfterEachAdShown) {
    BuildScene();
    PlayerPrefs::SetInt(PrefsKeys::kAdTutorial, 1);
    for (int round = 0; round < 3; ++round) {
        WaitSeconds(kLoad + 0.1);
        ASSERT_TRUE(house->IsLoaded(Rewarded())) << round;
        ads->ShowB4Ad();
        WaitSeconds(kWatch + 0.1);
        house->Close();
        Frames(1);
        // The next load is already running one frame after the close, so each round needs just the
        // load wait at its top.
        EXPECT_EQ(house->StatusName(Rewarded()), "loading");
    }
    // Three ads paid once each: with 5 coins an ad, 40 becomes 55.
    EXPECT_EQ(data->coins, 40 + 3 * AdManager::kRewardCoins);
}

// One way of having no ad: name becomes the suffix of the test's name, and reason is the exact
// error text expected in the log for that fill.
struct FillCase {
    const char* name;
    HouseAdFill fill;
    const char* reason;
};

class AdFill : public AdsTest, public ::testing::WithParamInterface<FillCase> {};

// Without an ad the button does nothing (after the first explanation); the error is a debug line.
TEST_P(AdFill, WithoutAnAdThePressChangesNothing) {
    // Replaces the network from SetUp before the scene exists, so the controller's first load
    // already meets this fill.
    Use(GetParam().fill);
    BuildScene(40);
    PlayerPrefs::SetInt(PrefsKeys::kAdTutorial, 1);
    WaitSeconds(kLoad + 0.1);
    const auto lines = engine::Log::TakeCaptured();
    bool logged = false;
    for (const auto& line : lines) {
        logged = logged || line.text == "placement: " + Rewarded() + " error: " + GetParam().reason;
    }
    EXPECT_TRUE(logged);
    ads->ShowB4Ad();
    // Leaves time for a late event to do harm before the checks that nothing has changed.
    Frames(5);
    EXPECT_FALSE(house->IsShowing());
    EXPECT_FALSE(popupAdBefore->activeSelf());
    EXPECT_FALSE(popupAd->activeSelf());
    EXPECT_EQ(data->coins, 40);
}

// The lambda names the two runs "none" and "error"; googletest needs these suffixes to be unique
// and free of spaces, which is why the reason texts can't serve.
INSTANTIATE_TEST_SUITE_P(Fills, AdFill,
                         ::testing::Values(FillCase{"none", HouseAdFill::None, "no fill"},
                                           FillCase{"error", HouseAdFill::Error, "network error"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The controller's listener goes with it: after the scene was loaded several times, one
// completed ad still pays 5 coins once, and nothing runs on a controller that is gone.
TEST_F(AdsTest, ListenersGoWithTheirControllerSoOneAdPaysOnce) {
    PlayerPrefs::SetInt(PrefsKeys::kAdTutorial, 1);
    // Reset drops the scene but keeps the network and the tutorial flag. A listener that outlived
    // its controller would therefore add up, giving counts of 4 below instead of 1.
    for (int load = 0; load < 4; ++load) {
        engine::Engine::Reset();
        BuildScene(40);
    }
    EXPECT_EQ(house->onRewardedClosed.ListenerCount(), 1u);
    EXPECT_EQ(house->onRewardedLoaded.ListenerCount(), 1u);
    EXPECT_EQ(house->onError.ListenerCount(), 1u);
    WaitSeconds(kLoad + 0.1);
    ads->ShowB4Ad();
    WaitSeconds(kWatch + 0.1);
    house->Close();
    Frames(1);
    EXPECT_EQ(data->coins, 45);
    WaitSeconds(2);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kCoins, 0), 45);
    // A controller destroyed with an ad on screen hears nothing of its close.
    WaitSeconds(kLoad + 0.1);
    ads->ShowB4Ad();
    ASSERT_TRUE(house->IsShowing());
    // Removes the controller while its ad is on screen; the next frame completes the removal
    // before the listeners are counted.
    world().Destroy(&ads->gameObject());
    Frames(1);
    EXPECT_EQ(house->onRewardedClosed.ListenerCount(), 0u);
    EXPECT_EQ(house->onRewardedLoaded.ListenerCount(), 0u);
    EXPECT_EQ(house->onError.ListenerCount(), 0u);
    // The ad is watched to its end, so a listener left behind would pay and raise the balance to
    // 50.
    WaitSeconds(kWatch);
    house->Close();
    Frames(2);
    EXPECT_EQ(data->coins, 45);
}

// Needs just the levels state machine and the interstitial controller. BuildScene is not called
// here, so data, counter, ads and the popup pointers stay null.
class InterstitialTest : public AdsTest {
protected:
    void BuildLevels() {
        levels = world().CreateObject("GameManagerLevels")->AddComponent<GameManagerLevels>();
        interstitial = world().CreateObject("GameOverAdManager")->AddComponent<GameOverAdManager>();
        Frames(1);
    }
    static const std::string& Placement() { return BuildSettings::InterstitialPlacementId(); }

    GameManagerLevels* levels = nullptr;
    GameOverAdManager* interstitial = nullptr;
};

TEST_F(InterstitialTest, ALoadedInterstitialNeverEndsARoundBeingPlayed) {
    BuildLevels();
    levels->SetGameState(GameStateLevels::Game);
    // The load finishes while the round is running, so the loaded event arrives in state Game and
    // must leave it alone.
    WaitSeconds(kLoad + 0.1);
    ASSERT_TRUE(house->IsLoaded(Placement()));
    EXPECT_EQ(levels->gameState, GameStateLevels::Game);
    interstitial->ShowGameOverAd();  // mid-round: nothing
    EXPECT_FALSE(house->IsShowing());
    EXPECT_EQ(levels->gameState, GameStateLevels::Game);
}

TEST_F(InterstitialTest, LeavingAFinishedRoundShowsTheInterstitialAndGoesToTheLevelSelect) {
    BuildLevels();
    levels->SetGameState(GameStateLevels::Game);
    WaitSeconds(kLoad + 0.1);
    levels->SetGameState(GameStateLevels::Gameover);
    interstitial->ShowGameOverAd();
    EXPECT_TRUE(house->IsShowing());
    EXPECT_EQ(house->ShowingPlacement(), Placement());
    // The state changes as the ad appears, not when it closes, so the level select is already
    // there behind it.
    EXPECT_EQ(levels->gameState, GameStateLevels::Menu);
    // Closed without any wait: an interstitial has no reward to earn, and the next load starts all
    // the same.
    house->Close();
    Frames(1);
    EXPECT_EQ(house->StatusName(Placement()), "loading");
}

TEST_F(InterstitialTest, WithTheLevelsControllerGoneTheInterstitialStillShowsSafely) {
    BuildLevels();
    WaitSeconds(kLoad + 0.1);
    world().Destroy(&levels->gameObject());
    Frames(1);
    ASSERT_FALSE(GameManagerLevels::instance);
    // With no levels controller there is no round to protect and no state to change, so the ad is
    // shown directly.
    interstitial->ShowGameOverAd();
    EXPECT_TRUE(house->IsShowing());
}

}  // namespace
}  // namespace game
