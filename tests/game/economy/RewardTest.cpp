/*
 * Checks the coin counter, the flying coin pile, the progress bar and the percentage label by
 * running them in a small hand-built world. PileScene and BarScene build the objects a test needs.
 * The test then triggers the component, steps 1/60 s frames through the fixture and reads back
 * texts, positions, captured logs and played sounds. The engine's log, sound list, clock scale and
 * preferences are shared global state, so the order of draining, seeding and restoring them
 * matters. A scene's fields have to be filled before its first frame.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Utf.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/Fa.h"
#include "game/core/PrefsKeys.h"
#include "game/economy/ProgressBar.h"
#include "game/economy/RewardManager.h"
#include "game/economy/RewardManagerAd.h"
#include "game/economy/TextUpdater.h"
#include "tests/game/extras/ExtrasFixture.h"
#include "tests/support/ExpectLog.h"

namespace game {
namespace {

using engine::GameObject;
using extras_test::ExtrasTest;

// Builds the expected label text with the same conversion for every number, so a mismatch points
// to a wrong value rather than to the shaping of digits.
std::u16string Shaped(int number) {
    return Fa::faConvert(engine::Utf::ToUtf16(std::to_string(number)));
}

// A coin pile of `coins` coins, a counter label whose parent's first child is its coin icon,
// and the ledger with `balance` coins.
template <class Pile>
struct PileScene {
    DataManager* data = nullptr;
    Pile* pile = nullptr;
    GameObject* icon = nullptr;
    engine::Text* counter = nullptr;
    std::vector<GameObject*> coins;

    // The balance goes into the store before the DataManager is added, so the component finds it
    // there whenever it reads. No frame runs in here; the caller runs the first one once all
    // fields are set.
    PileScene(engine::World& world, int coinCount, int balance, int capacity = 0) {
        engine::PlayerPrefs::SetInt(PrefsKeys::kCoins, balance);
        data = world.CreateObject("DataManager")->AddComponent<DataManager>();
        GameObject* bar = world.CreateObject("coinBar");
        // Created ahead of the counter because the icon has to be the bar's first child.
        icon = world.CreateObject("coinIcon", bar);
        counter = world.CreateObject("counter", bar)->AddComponent<engine::Text>();
        GameObject* heap = world.CreateObject("pileOfCoins");
        heap->SetActive(false);
        for (int i = 0; i < coinCount; ++i) {
            GameObject* coin = world.CreateObject("coin" + std::to_string(i), heap);
            // Each coin gets its own place and angle so that a mix-up between coins shows: coin 3
            // sits at (30, -60), turned by 45 and at half size.
            coin->transform().SetAnchoredPosition({10.0f * i, -20.0f * i});
            coin->transform().SetLocalRotation(15.0f * i);
            coin->transform().SetLocalScale({0.5f, 0.5f, 1});
            coins.push_back(coin);
        }
        pile = world.CreateObject("RewardManager")->AddComponent<Pile>();
        pile->pileOfCoins = heap;
        pile->counter = counter;
        // With the default of 0, the piles of 3 and 10 coins below still fly whole and log no
        // warning.
        pile->coinsAmount = capacity;
        auto* sound = world.CreateObject("coinSound")->AddComponent<engine::AudioSource>();
        sound->SetClip(engine::AudioClip::Get("coin"));
        pile->coinSound = sound;
    }
};

// The six values shown end at the new balance, so firstShown is that balance less 5. The level
// goes from 40 to 50 and shows 45 to 50; the ad goes from 40 to 45 and shows 40 to 45.
struct CountCase {
    const char* name;
    bool ad;         // the ad's pile: credited before the call; the level's: right after
    int credit;      // coins the win or the ad brings
    int firstShown;  // with 40 coins before the credit
};

class CoinCounter : public ExtrasTest, public ::testing::WithParamInterface<CountCase> {};

// The label counts six steps to the new balance: the first 0.5 s after the call, then after
// 0.05, 0.10, 0.15, 0.20 and 0.25 s more, all in real time even with the game paused. The coin
// sound plays once, as the count starts.
TEST_P(CoinCounter, CountsSixStepsToTheBalanceAtItsTimes) {
    const CountCase& c = GetParam();
    engine::Time::timeScale = 0;  // the count runs on the real clock
    std::vector<std::pair<std::u16string, double>> shown;
    std::vector<double> sounded;
    // Takes the scene as auto because the two piles give two unrelated PileScene types. Results go
    // into the vectors outside, which outlive the scene.
    auto run = [&](auto& scene) {
        // One frame lets the components start before the reference time is read; sounds played up
        // to then are thrown away.
        Frames(1);
        (void)engine::Audio::TakePlayed();
        const double called = engine::Time::unscaledTime;
        if (c.ad) {
            scene.data->AddCoins(c.credit);
            scene.pile->CountCoins();
        } else {
            scene.pile->CountCoins();
            scene.data->AddCoins(c.credit);
        }
        // Starting from the text already on the label means that only changes are recorded, not
        // what stood there before the count.
        std::u16string last = scene.counter->text();
        // 120 frames are 2 s, well past the last step at 1.25 s, so an extra seventh value or a
        // second sound would be caught too.
        for (int frame = 0; frame < 120; ++frame) {
            Frames(1);
            for (const auto& played : engine::Audio::TakePlayed()) {
                EXPECT_EQ(played.clip, "coin");
                sounded.push_back(engine::Time::unscaledTime - called);
            }
            if (scene.counter->text() != last) {
                last = scene.counter->text();
                shown.emplace_back(last, engine::Time::unscaledTime - called);
            }
        }
    };
    if (c.ad) {
        PileScene<RewardManagerAd> scene(world(), 10, 40);
        run(scene);
    } else {
        PileScene<RewardManager> scene(world(), 10, 40);
        run(scene);
    }
    // The scale is global, so it is put back before the ASSERT lines, which leave the test at once
    // when they fail.
    engine::Time::timeScale = 1;
    // Running sums of the waits: 0.5, then 0.5 + 0.05 = 0.55, then 0.55 + 0.10 = 0.65, and so on
    // up to 1.25.
    const double times[] = {0.5, 0.55, 0.65, 0.80, 1.00, 1.25};
    ASSERT_EQ(sounded.size(), 1u);
    EXPECT_NEAR(sounded[0], shown.at(0).second, 1e-9) << "with the first value";
    ASSERT_EQ(shown.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(shown[i].first, Shaped(c.firstShown + i)) << "step " << i;
        // A routine resumes in the first frame after its wait is over.
        EXPECT_GE(shown[i].second, times[i] - 1e-6) << "step " << i;
        // Two and a half frames, about 0.042 s, of slack. That is less than the shortest gap of
        // 0.05 s between steps, so a value cannot pass at its successor's time.
        EXPECT_LT(shown[i].second, times[i] + 2.5 / 60) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(LevelAndAd, CoinCounter,
                         ::testing::Values(CountCase{"level", false, 10, 45},
                                           CountCase{"ad", true, 5, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PileCase {
    const char* name;
    int coins;
    int capacity;
    std::size_t flown;  // coins that fly
    bool warned;
};

class CoinPile : public ExtrasTest, public ::testing::WithParamInterface<PileCase> {};

// Coins fly to the counter and shrink away; a pile smaller than its capacity flies what it has,
// and one larger than its capacity flies only as many as it can hold and says so.
TEST_P(CoinPile, FliesTheCoinsItHoldsToTheCounter) {
    const PileCase& c = GetParam();
    // Optional so that only the oversized pile expects the warning. It is set up before the scene
    // that causes the warning and lives until the test ends.
    std::optional<testing_support::ExpectLog> tooMany;
    if (c.warned) {
        tooMany.emplace(engine::LogLevel::Warning,
                        "RewardManager: the pile has " + std::to_string(c.coins) +
                            " coins but room for " + std::to_string(c.capacity) +
                            "; the others stay still");
    }
    PileScene<RewardManager> scene(world(), c.coins, 40, c.capacity);
    Frames(1);
    EXPECT_EQ(Logged(Warnings(), "room for"), c.warned);
    scene.pile->CountCoins();
    EXPECT_TRUE(scene.pile->pileOfCoins->activeSelf());
    const engine::Vec3 iconScale = scene.icon->transform().localScale();
    bool iconPulsed = false;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Frames(1);
        // The icon is back at its own size by the end, so the pulse has to be looked for in every
        // frame and remembered.
        iconPulsed = iconPulsed || scene.icon->transform().localScale().x > iconScale.x + 0.05f;
    }
    // Coins fly in index order: with 12 coins and a capacity of 10, coins 0 to 9 end at the shared
    // target, unturned and shrunk to nothing, while 10 and 11 keep their place and half size.
    for (std::size_t i = 0; i < scene.coins.size(); ++i) {
        const auto& t = scene.coins[i]->transform();
        if (i < c.flown) {
            EXPECT_NEAR(t.anchoredPosition().x, 420, 0.01) << i;
            EXPECT_NEAR(t.anchoredPosition().y, 842, 0.01) << i;
            EXPECT_NEAR(t.localScale().x, 0, 1e-4) << i;
            EXPECT_NEAR(t.localRotation(), 0, 0.01) << i;
        } else {
            EXPECT_NEAR(t.anchoredPosition().x, 10.0f * i, 1e-4) << i;
            EXPECT_NEAR(t.localScale().x, 0.5f, 1e-4) << i;
        }
    }
    // The pulse comes from arriving coins, so an empty pile must leave the icon alone.
    EXPECT_EQ(iconPulsed, c.flown > 0);
    EXPECT_NEAR(scene.icon->transform().localScale().x, iconScale.x, 1e-3);
    // Reset puts the coins back in place but leaves them shrunk.
    scene.pile->Reset();
    // Coin 3, for example, is back at y -60 and angle 45, yet its scale is still 0.
    for (std::size_t i = 0; i < c.flown; ++i) {
        EXPECT_NEAR(scene.coins[i]->transform().anchoredPosition().y, -20.0f * i, 1e-4);
        EXPECT_NEAR(scene.coins[i]->transform().localRotation(), 15.0f * i, 1e-4);
        EXPECT_NEAR(scene.coins[i]->transform().localScale().x, 0, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CoinPile,
                         ::testing::Values(PileCase{"full", 10, 0, 10, false},
                                           PileCase{"fewer", 3, 0, 3, false},
                                           PileCase{"empty", 0, 5, 0, false},
                                           PileCase{"more", 12, 10, 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExtrasTest, ASecondCoinPileOfAKindRemovesItself) {
    testing_support::ExpectLog noPile(engine::LogLevel::Warning, "ad: no pile of coins");
    PileScene<RewardManager> scene(world(), 2, 40);
    // The scene's pile was created first and keeps the instance, so this one is gone after the
    // next frame and its pointer must not be followed. The ad's pile has an instance of its own
    // and stays, although it has no coins and logs that.
    auto* second = world().CreateObject("second")->AddComponent<RewardManager>();
    auto* other = world().CreateObject("ad")->AddComponent<RewardManagerAd>();
    Frames(1);
    EXPECT_EQ(RewardManager::instance.get(), scene.pile);
    EXPECT_EQ(RewardManagerAd::instance.get(), other);
    (void)second;
    for (const auto& object : world().Objects()) {
        EXPECT_NE(object->name(), "second");
    }
}

// Records what the bar raises. The handlers capture this, so a scene has to stay where it was
// constructed and must not be copied or moved.
struct BarScene {
    ProgressBar* bar = nullptr;
    engine::Image* image = nullptr;
    std::vector<float> progress;
    int completed = 0;
    // The connections are declared after the data their handlers write to, so they are destroyed
    // before it.
    engine::ScopedConnection onProgress;
    engine::ScopedConnection onCompleted;

    BarScene(engine::World& world, engine::Image::Type type) {
        GameObject* object = world.CreateObject("loadingBar");
        image = object->AddComponent<engine::Image>();
        image->SetType(type);
        image->SetFillAmount(0);
        bar = object->AddComponent<ProgressBar>();
        bar->ProgressImage = image;
        onProgress = bar->OnProgress.Subscribe([this](float value) { progress.push_back(value); });
        onCompleted = bar->OnCompleted.Subscribe([this] { ++completed; });
    }
};

TEST_F(ExtrasTest, ProgressOutOfRangeIsClampedWithAWarningAndAnimatedInOneOverSpeed) {
    testing_support::ExpectLog clamped(
        engine::LogLevel::Warning,
        "Invalid progress passed, expected value is between 0 and 1, got 1.5. Clamping.");
    BarScene scene(world(), engine::Image::Type::Filled);
    Frames(1);
    scene.bar->SetProgress(1.5f);
    EXPECT_TRUE(Logged(Warnings(),
                       "Invalid progress passed, expected value is between 0 and 1, got 1.5. "
                       "Clamping."));
    // The target 1.5 became 1 and a full move takes 1 s, so 30 frames reach about 0.5. The 35
    // after that pass the end, at 65 frames in all.
    Frames(30);
    EXPECT_GT(scene.image->fillAmount(), 0.4f);
    EXPECT_LT(scene.image->fillAmount(), 0.6f);
    EXPECT_EQ(scene.completed, 0);
    Frames(35);
    EXPECT_FLOAT_EQ(scene.image->fillAmount(), 1);
    EXPECT_EQ(scene.completed, 1);
    ASSERT_FALSE(scene.progress.empty());
    EXPECT_FLOAT_EQ(scene.progress.back(), 1);
    for (std::size_t i = 1; i < scene.progress.size(); ++i) {
        EXPECT_GE(scene.progress[i], scene.progress[i - 1]);
    }
    // The same target again changes nothing and raises nothing.
    scene.progress.clear();
    scene.bar->SetProgress(1);
    Frames(10);
    EXPECT_TRUE(scene.progress.empty());
    EXPECT_EQ(scene.completed, 1);
    // Speed 2 takes half a second; a new target mid-course starts from where the fill is.
    scene.bar->SetProgress(0, 2);
    // A quarter of a second is half of the move from 1 down to 0, so the fill is near 0.5.
    Frames(15);
    const float reached = scene.image->fillAmount();
    EXPECT_GT(reached, 0.3f);
    EXPECT_LT(reached, 0.7f);
    scene.bar->SetProgress(1, 2);
    Frames(1);
    // Since reached lies between 0.3 and 0.7, staying within 0.05 of it rules out a jump to either
    // end.
    EXPECT_NEAR(scene.image->fillAmount(), reached, 0.05f);
    Frames(35);
    EXPECT_FLOAT_EQ(scene.image->fillAmount(), 1);
    EXPECT_EQ(scene.completed, 2);  // the interrupted run never completed
}

TEST_F(ExtrasTest, AProgressBarOnAnImageThatIsNotFilledDisablesItself) {
    testing_support::ExpectLog disabled(engine::LogLevel::Error,
                                        "loadingBar's ProgressImage is not of type \"Filled\"");
    BarScene scene(world(), engine::Image::Type::Simple);
    Frames(1);
    // Warnings() returns errors as well, as it leaves out only debug entries.
    EXPECT_TRUE(Logged(Warnings(),
                       "loadingBar's ProgressImage is not of type \"Filled\" so it cannot be used "
                       "as a progress bar. Disabling this Progress Bar."));
    EXPECT_FALSE(scene.bar->enabled());
    scene.bar->SetProgress(0.5f);
    // 70 frames are longer than the second a full move would take, so a bar that still ran would
    // show it.
    Frames(70);
    EXPECT_FLOAT_EQ(scene.image->fillAmount(), 0);
    EXPECT_TRUE(scene.progress.empty());
}

TEST_F(ExtrasTest, TextUpdaterWritesAPercentageWithTwoDecimals) {
    auto* label = world().CreateObject("percent")->AddComponent<engine::Text>();
    auto* updater = label->gameObject().AddComponent<TextUpdater>();
    updater->Text = label;
    // The fraction is multiplied by 100 and not capped: 12.3456 gives 1,234.56% with a thousands
    // comma. 0.00004 is 0.004%, which rounds down to 0.00%.
    const std::pair<float, std::u16string> cases[] = {
        {0.257f, u"25.70%"}, {1.0f, u"100.00%"},   {0.5f, u"50.00%"},
        {0.0f, u"0.00%"},    {0.00004f, u"0.00%"}, {12.3456f, u"1,234.56%"},
    };
    for (const auto& [progress, text] : cases) {
        updater->SetText(progress);
        EXPECT_EQ(label->text(), text) << progress;
    }
}

}  // namespace
}  // namespace game
