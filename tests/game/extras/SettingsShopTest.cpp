/*
 * Checks the menu's settings and the shop's coin displays with real engine objects and frames. The
 * fixtures build a small scene and run one frame so that the components start; the tests then read
 * back sprites, volumes, stored preferences and the session flag Data::soundOff. Saved preferences
 * therefore have to be written before Build is called. The settings tests follow a choice from the
 * preference store to the click sound, the music object and the levels scene, while the shop tests
 * follow a balance into a label. An ExpectLog declared before the scene is built covers the
 * warnings that its missing parts cause.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/core/DataManager.h"
#include "game/core/Fa.h"
#include "game/economy/SettingsManager.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ShopManagerPopup.h"
#include "game/economy/SoundsManager.h"
#include "game/economy/SoundsManagerLevels.h"
#include "tests/game/extras/ExtrasFixture.h"
#include "tests/support/ExpectLog.h"

namespace game::extras_test {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Sprite;

// An image without a sprite gives an empty string, so a comparison fails with a readable message
// instead of a null access. The image reference itself is not checked and must be set.
std::string SpriteOf(const engine::Ref<engine::Image>& image) {
    return image->sprite() ? image->sprite()->assetPath() : "";
}

// Keeps a key that was never written apart from any stored number: a saved -1 comes back as -1,
// although that is also the fallback given to GetInt, while a missing key gives nullopt.
std::optional<int> Stored(const char* key) {
    if (!PlayerPrefs::HasKey(key)) {
        return std::nullopt;
    }
    return PlayerPrefs::GetInt(key, -1);
}

// ---- Settings ----------------------------------------------------------------------------------

class SettingsTest : public ExtrasTest {
protected:
    // The menu's settings with the record mode's sounds controller beside it.
    void Build(bool withSounds = true) {
        GameObject* menu = world().CreateObject("menu");
        if (withSounds) {
            sounds = world().CreateObject("sounds", menu)->AddComponent<SoundsManager>();
            auto* click = world()
                              .CreateObject("click", sounds->gameObject().parent())
                              ->AddComponent<engine::AudioSource>();
            click->SetClip(engine::AudioClip::Get("click"));
            // The other sound sources stay unset, which is why the tests that build with sounds
            // expect the "sound source is missing" warning.
            sounds->buttonSound = click;
        }
        settings = world().CreateObject("settings", menu)->AddComponent<SettingsManager>();
        settings->soundsImage =
            world().CreateObject("soundsToggle", menu)->AddComponent<engine::Image>();
        settings->hapticsImage =
            world().CreateObject("musicToggle", menu)->AddComponent<engine::Image>();
        settings->soundsSpriteOn = Sprite::Get("sound-on");
        settings->soundsSpriteOff = Sprite::Get("sound-off");
        settings->hepticsSpriteOn = Sprite::Get("music-on");
        settings->hepticsSpriteOff = Sprite::Get("music-off");
        settings->ncBtn = world().CreateObject("nc", menu)->AddComponent<engine::Image>();
        settings->acBtn = world().CreateObject("ac", menu)->AddComponent<engine::Image>();
        // These two sprites differ from both "filled" and "empty", so a test can tell a button
        // that was left alone from one that was given either mark.
        settings->ncBtn->SetSprite(Sprite::Get("nc-as-built"));
        settings->acBtn->SetSprite(Sprite::Get("ac-as-built"));
        settings->tooPorSprite = Sprite::Get("filled");
        settings->tooKhaliprite = Sprite::Get("empty");
        GameObject* musicObject = world().CreateObject("music", menu);
        music = musicObject->AddComponent<engine::AudioSource>();
        music->SetClip(engine::AudioClip::Get("music"));
        music->SetLoop(true);
        music->SetPlayOnAwake(true);
        music->Play();  // as its wake-up would
        settings->backgroundMusic = musicObject;
        // The settings read the preferences during this frame, so all the references above must be
        // assigned by now.
        Frames(1);
    }
    // Both halves count: the object has to be active and its source has to be playing.
    bool MusicOn() const { return settings->backgroundMusic->activeSelf() && music->isPlaying(); }
    float ClickVolume() const { return sounds->buttonSound->volume(); }

    // Stays null after Build(false), so ClickVolume must not be called in such a test.
    SoundsManager* sounds = nullptr;
    SettingsManager* settings = nullptr;
    engine::AudioSource* music = nullptr;
};

TEST_F(SettingsTest, StartAppliesWhatIsSavedAndWritesNothing) {
    testing_support::ExpectLog expected(
        engine::LogLevel::Warning,
        "record sounds: a sound source is missing; its sound stays silent");
    struct Case {
        // An empty optional leaves the key unwritten. The same three values are compared with the
        // store at the end, so they serve as both input and expected result.
        std::optional<int> sounds, haptics, wordColor;
        bool soundOn, musicOn;
        // The sprites expected on the two colour buttons. Start fills the chosen one and leaves
        // the other as it was built, so "empty" never appears in this table.
        const char* nc;
        const char* ac;
    };
    // Taking {2, -1, 7}: neither 2 nor -1 equals 1, so sound and music are off and the click
    // volume is 0; 7 is not 0, so acBtn is filled and ncBtn keeps its built sprite.
    const Case cases[] = {
        // A fresh install: everything on, the normal palette marked.
        {{}, {}, {}, true, true, "filled", "ac-as-built"},
        {1, 1, 0, true, true, "filled", "ac-as-built"},
        {0, 0, 1, false, false, "nc-as-built", "filled"},
        // Only 1 means on; any colour value but 0 is the alternative palette.
        {2, -1, 7, false, false, "nc-as-built", "filled"},
        {1, 0, -1, true, false, "nc-as-built", "filled"},
    };
    for (const Case& c : cases) {
        // In a failure message 99 stands for a key that was not set; no row uses it as a real
        // value.
        SCOPED_TRACE("sounds " + std::to_string(c.sounds.value_or(99)) + ", haptics " +
                     std::to_string(c.haptics.value_or(99)) + ", colour " +
                     std::to_string(c.wordColor.value_or(99)));
        // The framework calls SetUp once per test, so the loop calls it again to begin each row
        // afresh. Build then replaces the fixture's pointers with those of the new scene.
        SetUp();
        if (c.sounds)
            PlayerPrefs::SetInt("sounds", *c.sounds);
        if (c.haptics)
            PlayerPrefs::SetInt("haptics", *c.haptics);
        if (c.wordColor)
            PlayerPrefs::SetInt("WordColor", *c.wordColor);
        Build();
        EXPECT_EQ(settings->soundsState, c.soundOn);
        EXPECT_EQ(settings->hapticsState, c.musicOn);
        // The flag has the opposite sense to soundsState: true means silent.
        EXPECT_EQ(Data::soundOff, !c.soundOn);
        EXPECT_FLOAT_EQ(ClickVolume(), c.soundOn ? 0.9f : 0.0f);
        EXPECT_EQ(SpriteOf(settings->soundsImage), c.soundOn ? "sound-on" : "sound-off");
        EXPECT_EQ(SpriteOf(settings->hapticsImage), c.musicOn ? "music-on" : "music-off");
        EXPECT_EQ(MusicOn(), c.musicOn);
        EXPECT_EQ(SpriteOf(settings->ncBtn), c.nc);
        EXPECT_EQ(SpriteOf(settings->acBtn), c.ac);
        // Odd values must survive as they are: a stored 2 is treated as off but is not rewritten
        // to 0.
        EXPECT_EQ(Stored("sounds"), c.sounds);
        EXPECT_EQ(Stored("haptics"), c.haptics);
        EXPECT_EQ(Stored("WordColor"), c.wordColor);
    }
}

TEST_F(SettingsTest, EachToggleFlipsItsSettingAndSavesBoth) {
    testing_support::ExpectLog expected(
        engine::LogLevel::Warning,
        "record sounds: a sound source is missing; its sound stays silent");
    PlayerPrefs::SetInt("sounds", 2);  // counts as off; "haptics" was never written
    Build();
    // The stored 2 was read as off, so the flip gives on and saves 1; it does not work on the
    // number itself.
    settings->SoundsButtonCallback();
    EXPECT_TRUE(settings->soundsState);
    EXPECT_FALSE(Data::soundOff);
    EXPECT_FLOAT_EQ(ClickVolume(), 0.9f);
    EXPECT_EQ(SpriteOf(settings->soundsImage), "sound-on");
    EXPECT_EQ(Stored("sounds"), 1);
    EXPECT_EQ(Stored("haptics"), 1);  // written too, with the music's current state
    EXPECT_TRUE(MusicOn());

    // The music toggle likewise rewrites "sounds".
    PlayerPrefs::DeleteKey("sounds");
    // With the key deleted just before, finding 1 under "sounds" afterwards proves that this call
    // wrote it, rather than that an earlier value was left in place.
    settings->HapticsButtonCallback();
    EXPECT_EQ(Stored("sounds"), 1);
    EXPECT_EQ(Stored("haptics"), 0);
    EXPECT_FALSE(MusicOn());
    EXPECT_EQ(SpriteOf(settings->hapticsImage), "music-off");

    (void)engine::Audio::TakePlayed();
    // The record of played clips is emptied just before this call, so the single "music" entry
    // found below must come from the restart.
    settings->HapticsButtonCallback();  // on again: the music restarts
    EXPECT_TRUE(MusicOn());
    EXPECT_EQ(SpriteOf(settings->hapticsImage), "music-on");
    EXPECT_EQ(Stored("haptics"), 1);
    EXPECT_EQ(Stored("sounds"), 1);
    const auto played = engine::Audio::TakePlayed();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "music");

    // Both settings are on at this point, so one press each turns both off.
    settings->SoundsButtonCallback();
    settings->HapticsButtonCallback();
    EXPECT_TRUE(Data::soundOff);
    EXPECT_FLOAT_EQ(ClickVolume(), 0.0f);
    EXPECT_FALSE(MusicOn());
    // MusicOn would already be false with the object merely inactive; this checks that the source
    // itself has stopped.
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(Stored("sounds"), 0);
    EXPECT_EQ(Stored("haptics"), 0);
}

TEST_F(SettingsTest, TheColourButtonsMoveTheMarkAndStoreTheScheme) {
    testing_support::ExpectLog expected(
        engine::LogLevel::Warning,
        "record sounds: a sound source is missing; its sound stays silent");
    Build();
    // A fresh install starts with ncBtn filled. Unlike Start, a press sets both images: the chosen
    // one is filled and the other becomes "empty" instead of keeping its built sprite.
    settings->EnableAC();
    EXPECT_EQ(SpriteOf(settings->acBtn), "filled");
    EXPECT_EQ(SpriteOf(settings->ncBtn), "empty");
    EXPECT_EQ(Stored("WordColor"), 1);
    settings->EnableNC();
    EXPECT_EQ(SpriteOf(settings->ncBtn), "filled");
    EXPECT_EQ(SpriteOf(settings->acBtn), "empty");
    EXPECT_EQ(Stored("WordColor"), 0);
}

TEST_F(SettingsTest, WithoutTheSoundsControllerTheChoiceStillReachesOtherScenes) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning,
                                        "SettingsManager: no SoundsManager in this scene");
    PlayerPrefs::SetInt("sounds", 0);
    // There is no click source to listen to here, so the test watches Data::soundOff, which the
    // settings must set themselves, both at start and on each press.
    Build(/*withSounds=*/false);
    EXPECT_TRUE(Logged(Warnings(), "no SoundsManager"));
    EXPECT_TRUE(Data::soundOff);
    settings->SoundsButtonCallback();
    EXPECT_FALSE(Data::soundOff);
    EXPECT_EQ(Stored("sounds"), 1);
}

TEST_F(SettingsTest, SoundTurnedOffInTheMenuSilencesTheLevelsScene) {
    testing_support::ExpectLog expected1(
        engine::LogLevel::Warning,
        "levels sounds: a sound source is missing; its sound stays silent");
    testing_support::ExpectLog expected2(
        engine::LogLevel::Warning,
        "record sounds: a sound source is missing; its sound stays silent");
    Build();
    // Nothing was saved, so sound starts on and this press turns it off, leaving Data::soundOff
    // true.
    settings->SoundsButtonCallback();
    // The fixture's settings, sounds and music pointers belong to the scene that ends here and
    // must not be used below.
    engine::Engine::Reset();  // the menu scene ends; the session flag lives on
    auto* levels = world().CreateObject("levels")->AddComponent<SoundsManagerLevels>();
    auto* click = world().CreateObject("click")->AddComponent<engine::AudioSource>();
    levels->buttonSound = click;
    // The levels controller never meets the settings; its first frame takes the volume from the
    // flag alone.
    Frames(1);
    EXPECT_FLOAT_EQ(click->volume(), 0.0f);
    Data::soundOff = false;  // turned on again in the menu
    Frames(1);
    EXPECT_FLOAT_EQ(click->volume(), 0.9f);
}

// ---- Shop --------------------------------------------------------------------------------------

class ShopTest : public ExtrasTest {
protected:
    // Creates the DataManager before the shop and assigns the label before the frame, because the
    // shop writes its balance when it starts. Without a DataManager the shop falls back to the
    // saved "coins" value.
    ShopManager* Build(bool withData = true) {
        if (withData) {
            world().CreateObject("data")->AddComponent<DataManager>();
        }
        auto* shop = world().CreateObject("shop")->AddComponent<ShopManager>();
        shop->coins = world().CreateObject("balance")->AddComponent<engine::Text>();
        Frames(1);
        return shop;
    }
};

TEST_F(ShopTest, ShowsTheBalanceOnEntryShapedAndDoesNotFollowIt) {
    struct Case {
        // Empty means no saved balance, for which the label is expected to show the starting 100.
        // A saved 0 is a real balance and must not be mistaken for that case.
        std::optional<int> saved;
        std::u16string shown;
    };
    for (const Case& c : {Case{{}, u"100"}, Case{0, u"0"}, Case{1234, u"1234"}}) {
        SetUp();
        if (c.saved)
            PlayerPrefs::SetInt("coins", *c.saved);
        ShopManager* shop = Build();
        const std::u16string label = shop->coins->text();
        EXPECT_EQ(label, Fa::faConvert(c.shown));
        // The comparison above would also pass if faConvert returned its input unchanged; this
        // makes sure that no plain digit is left in the label.
        EXPECT_EQ(label.find_first_of(u"0123456789"), std::u16string::npos);
        // With 1234 saved the balance moves on by 10, yet the label must still read as 1234 after
        // two more frames.
        DataManager::instance->AddCoins(10);
        Frames(2);
        EXPECT_EQ(shop->coins->text(), label);
    }
}

TEST_F(ShopTest, WithoutADataManagerTheSavedBalanceIsShown) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning,
                                        "ShopManager: no DataManager; showing the saved balance");
    PlayerPrefs::SetInt("coins", 75);
    ShopManager* shop = Build(/*withData=*/false);
    EXPECT_EQ(shop->coins->text(), Fa::faConvert(u"75"));
    EXPECT_TRUE(Logged(Warnings(), "no DataManager"));
}

TEST_F(ShopTest, BackLeadsToTheMainMenu) {
    // The shop scene below has neither a DataManager nor a coin label, so the expected text is
    // kept short enough to cover more than one warning.
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "ShopManager: no");
    engine::SceneManager::Register(1, "menu",
                                   [](engine::World& w) { w.CreateObject("menu-root"); });
    // Registering stores a builder under a build index; the shop is built when scene 3 is loaded.
    // BackButtonShop leads to index 1, so the menu has to be registered there.
    engine::SceneManager::Register(
        3, "shop", [](engine::World& w) { w.CreateObject("shop")->AddComponent<ShopManager>(); });
    engine::SceneManager::LoadSceneNow(3);
    Frames(1);
    // The shop is looked up in the loaded world, since the builder hands out no pointer to it.
    world().FindObject("shop")->GetComponent<ShopManager>()->BackButtonShop();
    EXPECT_EQ(engine::SceneManager::ActiveBuildIndex(), 3);  // the load waits for the frame's end
    Frames(1);
    EXPECT_EQ(engine::SceneManager::ActiveBuildIndex(), 1);
    EXPECT_NE(world().FindObject("menu-root"), nullptr);
    EXPECT_EQ(world().FindObject("shop"), nullptr);
}

TEST_F(ShopTest, ThePopupMirrorsTheGameCoinLabelOnTheNextFrame) {
    auto* popup = world().CreateObject("popup")->AddComponent<ShopManagerPopup>();
    popup->gameCoins = world().CreateObject("gameCoins")->AddComponent<engine::Text>();
    popup->shopCoins = world().CreateObject("shopCoins")->AddComponent<engine::Text>();
    popup->gameCoins->SetText(Fa::faConvert(u"120"));
    Frames(1);
    EXPECT_EQ(popup->shopCoins->text(), Fa::faConvert(u"120"));
    // Text that is no number shows that the popup copies the label as it stands, without parsing
    // or converting it. The old text remains until the next frame does the copying.
    popup->gameCoins->SetText(u"any text at all");
    EXPECT_EQ(popup->shopCoins->text(), Fa::faConvert(u"120"));
    Frames(1);
    EXPECT_EQ(popup->shopCoins->text(), u"any text at all");
}

}  // namespace
}  // namespace game::extras_test
