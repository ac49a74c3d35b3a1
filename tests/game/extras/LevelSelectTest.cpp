/*
 * Tests the level select screen: which level buttons are enabled, the swiped strip of pages with
 * its decoration, a simpler swiped panel, and the lock on the record mode. Each part has a fixture
 * on top of ExtrasTest that builds its scene by hand. The tests call the drag and button handlers
 * directly, run frames to let tweens and coroutines advance, and compare the resulting state.
 * Tests that loop over cases call SetUp again for each one, which starts a new world, so the
 * fixture's pointers have to be set anew before they are used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PicturePrefetch.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/Fa.h"
#include "game/flow/LevelTable.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/PageSwiper.h"
#include "game/flow/SwipeController.h"
#include "game/flow/VozararManager.h"
#include "tests/game/extras/ExtrasFixture.h"
#include "tests/support/ExpectLog.h"

namespace game::extras_test {
namespace {

using engine::GameObject;
using engine::PointerEventData;
using engine::Vec3;

// ---- Level buttons ---------------------------------------------------------------------------

class LevelButtonsTest : public ExtrasTest {
protected:
    // A level select as the scene builds it: every button disabled and showing its number.
    void Build(int savedLevel, int buttons, int numberLabels, int wordLabels,
               bool withData = true) {
        // The level is stored before any component exists, because both the DataManager and a
        // LevelsManager without one take it from the store.
        engine::PlayerPrefs::SetInt("level", savedLevel);
        if (withData) {
            world().CreateObject("data")->AddComponent<DataManager>();
        }
        GameObject* root = world().CreateObject("levels");
        manager = root->AddComponent<LevelsManager>();
        // One object more than the level index, so the current level's button exists on screen.
        const int objects = std::max({buttons, numberLabels, wordLabels, savedLevel + 1});
        // All objects get a button, a number and a word, but the manager is handed only as many of
        // each as asked. Build(5, 3, 2, 4) makes six objects and passes on 3 buttons, 2 numbers
        // and 4 words.
        for (int i = 0; i < objects; ++i) {
            GameObject* button = world().CreateObject("button" + std::to_string(i), root);
            auto* b = button->AddComponent<engine::Button>();
            // Buttons start disabled and words hidden, so an enabled button or a visible word can
            // only be the manager's doing.
            b->SetInteractable(false);
            GameObject* number = world().CreateObject("number", button);
            GameObject* word = world().CreateObject("word", button);
            word->AddComponent<engine::Text>();
            word->SetActive(false);
            if (i < buttons) {
                manager->levelButtons.push_back(b);
            }
            if (i < numberLabels) {
                manager->levelButtonTxt.push_back(number);
            }
            if (i < wordLabels) {
                manager->wordButtonTxt.push_back(word);
            }
            all.push_back(b);
        }
        // The arrays are filled after the manager was added, so its first frame must come last.
        Frames(1);
    }

    // Solved levels disabled with their word; the current one enabled; later ones as built.
    void ExpectButtons(int level) {
        // For level 2 of 5, buttons 0 and 1 are disabled and show their word instead of the
        // number, button 2 is enabled with its number, and 3 and 4 stay disabled with theirs.
        for (int i = 0; i < static_cast<int>(all.size()); ++i) {
            GameObject& button = all[i]->gameObject();
            GameObject* word = button.Find("word");
            EXPECT_EQ(all[i]->interactable(), i == level) << "button " << i;
            EXPECT_EQ(button.Find("number")->activeSelf(), i >= level) << "button " << i;
            EXPECT_EQ(word->activeSelf(), i < level) << "button " << i;
            if (i < level) {
                EXPECT_EQ(word->GetComponent<engine::Text>()->text(),
                          Fa::faConvert(LevelTable::Row(i)->word))
                    << "button " << i;
            }
        }
    }

    LevelsManager* manager = nullptr;
    // Every button by level index, including those kept from the manager. Build appends to it.
    std::vector<engine::Button*> all;
};

TEST_F(LevelButtonsTest, EnableTheCurrentLevelAndShowTheWordsOfSolvedOnes) {
    for (int level : {0, 1, 37, LevelTable::kLastLevel}) {
        SCOPED_TRACE("level " + std::to_string(level));
        SetUp();
        // Build would otherwise add to the buttons of the previous case, whose world SetUp has
        // just reset.
        all.clear();
        Build(level, LevelTable::kLevelCount, LevelTable::kLevelCount, LevelTable::kLevelCount);
        ExpectButtons(level);
        // SetUp emptied the log, so this concerns the current level alone. Even the last level
        // must find its button in the full arrays.
        EXPECT_TRUE(Warnings().empty());
    }
}

TEST_F(LevelButtonsTest, SolvingLevelZeroInTheSceneMovesTheEnabledButton) {
    Build(0, 10, 10, 10);
    ExpectButtons(0);
    DataManager::instance->increaseLevel();
    // The setter is called again by hand on a scene already set for level 0, so it also has to
    // disable button 0 and swap its number for the word.
    LevelsManager::instance->LevelSetter();
    ExpectButtons(1);
}

TEST_F(LevelButtonsTest, ShortArraysAreFilledAsFarAsTheyGoAndLogged) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "LevelsManager:");
    Build(5, 3, 2, 4);
    const auto warnings = Warnings();
    EXPECT_TRUE(Logged(warnings, "no button for level 5"));
    EXPECT_TRUE(Logged(warnings, "lack"));
    // All three buttons the manager knows belong to solved levels; the one for level 5 is not
    // among them, so none may be enabled.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(all[i]->interactable()) << i;
    }
    // Index 1 is the last of the two number labels and index 3 the last of the four words, so each
    // pair of checks covers both sides of where an array ends.
    EXPECT_FALSE(all[1]->gameObject().Find("number")->activeSelf());
    EXPECT_TRUE(all[2]->gameObject().Find("number")->activeSelf());  // beyond the label array
    EXPECT_TRUE(all[3]->gameObject().Find("word")->activeSelf());
    EXPECT_FALSE(all[4]->gameObject().Find("word")->activeSelf());  // beyond the word array
}

TEST_F(LevelButtonsTest, WithoutADataManagerTheSavedLevelIsUsed) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning,
                                        "LevelsManager: no DataManager; using the saved level");
    Build(2, 5, 5, 5, /*withData=*/false);
    ExpectButtons(2);
    EXPECT_TRUE(Logged(Warnings(), "no DataManager"));
}

TEST_F(LevelButtonsTest, ASecondManagerRemovesItself) {
    Build(0, 3, 3, 3);
    GameObject* extra = world().CreateObject("second");
    extra->AddComponent<LevelsManager>();
    // The first manager took the instance during Build. The newcomer needs a frame to go, and its
    // whole object goes with it, not just the component.
    Frames(1);
    EXPECT_EQ(LevelsManager::instance.get(), manager);
    EXPECT_EQ(world().FindObject("second"), nullptr);
}

// ---- Swipe pages -----------------------------------------------------------------------------

class SwipeTest : public ExtrasTest {
protected:
    static constexpr int kPages = 12;  // three more than the decorated ones
    // The strip moves left by one screen width for each page forward.
    const Vec3 step{-1080, 0, 0};

    void SetUp() override {
        ExtrasTest::SetUp();
        strip = world().CreateObject("strip");
        strip->transform().SetLocalPosition({540, 960, 0});
        // Read back from the transform, so that the exact comparisons below start from the value
        // the engine really holds.
        start = strip->transform().localPosition();
        world().BeginBuild();  // the fields are set before the component wakes, as a scene does
        GameObject* screen = world().CreateObject("screen");
        swipe = screen->AddComponent<SwipeController>();
        swipe->maxPage = kPages;
        swipe->pageStep = step;
        swipe->levelPagesRect = strip;
        swipe->tweenTime = 0.25f;
        swipe->tweenType = engine::Ease::Linear;
        swipe->backgroundImage = world().CreateObject("bg", screen)->AddComponent<engine::Image>();
        swipe->circleImage = world().CreateObject("circle", screen)->AddComponent<engine::Image>();
        swipe->levelText = world().CreateObject("caption", screen)->AddComponent<engine::Text>();
        // Pages count from 1 and the arrays from 0, so page p finds its pictures, caption and
        // character at index p - 1.
        for (int p = 1; p <= SwipeController::kDecoratedPages; ++p) {
            const std::string n = std::to_string(p);
            swipe->backgroundSprite.push_back(engine::Sprite::Get("pictures/bg" + n + ".svg"));
            swipe->circleSprite.push_back(engine::Sprite::Get("pictures/circle" + n + ".svg"));
            swipe->levelTexts.push_back(u"page " + std::u16string(n.begin(), n.end()));
            swipe->vegs.push_back(world().CreateObject("veg" + n, screen));
        }
        // The controller wakes here. No frame is run, so a test can still set fields that are read
        // at the start, such as levelsPerPage.
        world().EndBuild();
    }

    // Decoration of page p (1 to 9) is on screen: its pictures, caption and only its character.
    void ExpectDecoration(int p) {
        // For pages 10 to 12 the tests pass 9, since those keep the last decoration.
        const std::string n = std::to_string(p);
        EXPECT_EQ(swipe->backgroundImage->sprite()->assetPath(), "pictures/bg" + n + ".svg");
        EXPECT_EQ(swipe->circleImage->sprite()->assetPath(), "pictures/circle" + n + ".svg");
        EXPECT_EQ(swipe->levelText->text(), u"page " + std::u16string(n.begin(), n.end()));
        for (int i = 0; i < SwipeController::kDecoratedPages; ++i) {
            EXPECT_EQ(swipe->vegs[i]->activeSelf(), i == p - 1) << "veg " << i + 1;
        }
    }
    // The first point is where the finger is and the second where it went down, so their
    // difference is dx. The drag ends without any OnDrag before it.
    void Drag(float dx) { swipe->OnEndDrag(PointerEventData{{500 + dx, 800}, {500, 800}, {}}); }
    // Goes forwards only, and page must not exceed kPages: Next does nothing on the last page, so
    // the loop would not end.
    void GoTo(int page) {
        while (swipe->currentPage < page) {
            swipe->Next();
        }
        // Half a second, twice the tween time, so the strip is at rest afterwards.
        Frames(30);
    }
    // Where the strip rests for page p: page 1 is the start at x 540, page 3 is 540 - 2 * 1080 =
    // -1620.
    Vec3 Page(int p) const { return start + step * static_cast<float>(p - 1); }

    GameObject* strip = nullptr;
    Vec3 start{};
    SwipeController* swipe = nullptr;
};

TEST_F(SwipeTest, StartsOnPageOneWithAThresholdOfAnEighthOfTheScreen) {
    // The additional controllers below wake without any of their fields filled, which is logged.
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "SwipeController: no");
    EXPECT_EQ(swipe->currentPage, 1);
    EXPECT_EQ(swipe->targetPos, start);
    EXPECT_EQ(swipe->dragThreshold, 135);
    ExpectDecoration(1);
    struct Case {
        int width;
        float threshold;
    };
    // Integer division: 1085 / 8 is 135, not 135.625.
    for (Case c : {Case{1080, 135}, Case{1085, 135}, Case{720, 90}, Case{7, 0}}) {
        // The threshold is worked out as the controller wakes, so the screen width has to be set
        // before the build ends. On a screen 7 wide it becomes 0.
        engine::Application::SetScreen(c.width, 1920, 400);
        world().BeginBuild();
        auto* other = world().CreateObject("other")->AddComponent<SwipeController>();
        world().EndBuild();
        EXPECT_EQ(other->dragThreshold, c.threshold) << c.width;
    }
}

TEST_F(SwipeTest, ADragMustExceedTheThresholdToTurnThePage) {
    struct Case {
        int fromPage;
        float dx;  // finger movement; positive is rightwards
        int toPage;
    };
    // The threshold is 135 and the comparison is strict and made on the unrounded distance: 135
    // stays, 135.5 turns. A drag to the left goes forwards, one to the right goes back.
    const Case cases[] = {
        {1, -135, 1}, {1, -136, 2}, {1, -135.5f, 2}, {1, 135, 1},
        {3, 135, 3},  {3, 136, 2},  {3, -136, 4},    {3, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from page " + std::to_string(c.fromPage) + ", drag " + std::to_string(c.dx));
        SetUp();
        GoTo(c.fromPage);
        Drag(c.dx);
        EXPECT_EQ(swipe->currentPage, c.toPage);
        EXPECT_EQ(swipe->targetPos, Page(c.toPage));
        ExpectDecoration(c.toPage);  // switched at once, before the strip arrives
        Frames(30);
        // Compared exactly: the tween has to finish on the target itself, not merely near it.
        EXPECT_EQ(strip->transform().localPosition(), Page(c.toPage));
    }
}

TEST_F(SwipeTest, SwipingPastEitherEndChangesNothing) {
    // Rightwards on page 1.
    Drag(400);
    Frames(30);
    EXPECT_EQ(swipe->currentPage, 1);
    EXPECT_EQ(strip->transform().localPosition(), start);
    ExpectDecoration(1);
    swipe->Previous();
    EXPECT_EQ(swipe->targetPos, start);

    // Leftwards on the last page; the decoration stays that of page 9.
    GoTo(kPages);
    // GoTo pressed Next eleven times within one frame, so this also shows that presses during a
    // running move are counted and none is lost.
    EXPECT_EQ(swipe->currentPage, kPages);
    Drag(-400);
    swipe->Next();
    Frames(30);
    EXPECT_EQ(swipe->currentPage, kPages);
    EXPECT_EQ(swipe->targetPos, Page(kPages));
    EXPECT_EQ(strip->transform().localPosition(), Page(kPages));
    ExpectDecoration(9);
}

TEST_F(SwipeTest, ThePageMovesByTweenWhileTheDecorationSwitchesAtOnce) {
    swipe->Next();
    ExpectDecoration(2);
    Frames(6);  // 0.1 s of the 0.25 s move
    const float x = strip->transform().localPosition().x;
    // Only the direction and a place between the two pages are checked. At a linear pace the strip
    // would be near 108 here, 40% of the way from 540 to -540.
    EXPECT_LT(x, start.x);
    EXPECT_GT(x, Page(2).x);
    // A press during the move heads for the page after; the strip ends exactly there.
    swipe->Next();
    Frames(30);
    EXPECT_EQ(strip->transform().localPosition(), Page(3));
    // Back on page 10 and up: no decoration of their own, the last one stays.
    GoTo(10);
    ExpectDecoration(9);
    // The first step back reaches page 9, which looks the same as page 10; only the second changes
    // the decoration.
    swipe->Previous();
    swipe->Previous();
    ExpectDecoration(8);
}

TEST_F(SwipeTest, ThePicturesOfThePagesEitherSideAreAskedForAhead) {
    // The characters get a picture on a child object, so the controller has to look below them to
    // ask for it.
    for (int p = 1; p <= SwipeController::kDecoratedPages; ++p) {
        world()
            .CreateObject("face", swipe->vegs[p - 1].get())
            ->AddComponent<engine::Image>()
            ->SetSprite(engine::Sprite::Get("pictures/veg" + std::to_string(p) + ".svg"));
    }
    // What is asked, as "image: picture" in order.
    auto asked = [] {
        // Taking a request removes it, so each call returns only what was asked since the one
        // before.
        std::vector<std::string> all;
        while (auto request = engine::PicturePrefetch::Take()) {
            all.push_back(request->image->gameObject().name() + ": " +
                          request->sprite->assetPath());
        }
        return all;
    };
    // Drops whatever was requested while the scene was being built.
    engine::PicturePrefetch::Clear();
    swipe->Next();
    // Now on page 2. The page after, 3, is asked for first and the page before, 1, second; within
    // a page the order is background, circle, character.
    EXPECT_EQ(asked(), (std::vector<std::string>{
                           "bg: pictures/bg3.svg", "circle: pictures/circle3.svg",
                           "face: pictures/veg3.svg", "bg: pictures/bg1.svg",
                           "circle: pictures/circle1.svg", "face: pictures/veg1.svg"}));
    swipe->Previous();
    EXPECT_EQ(asked(),
              (std::vector<std::string>{"bg: pictures/bg2.svg", "circle: pictures/circle2.svg",
                                        "face: pictures/veg2.svg"}))
        << "page 1 has none before it";
    GoTo(9);
    // Called only to discard the requests made on the way to page 9.
    asked();
    // Two page turns feed the one list below: page 8 asks for 9 and then 7, and page 9 asks for 8
    // alone.
    swipe->Previous();
    swipe->Next();
    EXPECT_EQ(
        asked(),
        (std::vector<std::string>{
            "bg: pictures/bg9.svg", "circle: pictures/circle9.svg", "face: pictures/veg9.svg",
            "bg: pictures/bg7.svg", "circle: pictures/circle7.svg", "face: pictures/veg7.svg",
            "bg: pictures/bg8.svg", "circle: pictures/circle8.svg", "face: pictures/veg8.svg"}))
        << "page 9 has no decorated page after it";
}

TEST_F(SwipeTest, MissingDecorationsAreLoggedAndSkipped) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "SwipeController: no");
    // Cut after the controller woke, so the gaps are met while turning pages. Background pictures
    // remain for page 1 only and characters for pages 1 and 2.
    swipe->backgroundSprite.resize(1);
    swipe->vegs.resize(2);
    swipe->Next();
    swipe->Next();  // page 3: no background picture, no character
    const auto warnings = Warnings();
    EXPECT_TRUE(Logged(warnings, "no background picture for page 3"));
    EXPECT_TRUE(Logged(warnings, "no character for page 3"));
    // One missing piece must not hold up the rest: the circle still changes, and the character of
    // page 2 is hidden although page 3 has none to replace it.
    EXPECT_EQ(swipe->circleImage->sprite()->assetPath(), "pictures/circle3.svg");
    EXPECT_FALSE(swipe->vegs[0]->activeSelf());
    EXPECT_FALSE(swipe->vegs[1]->activeSelf());
}

TEST_F(SwipeTest, TheStripFollowsTheFingerAndResistsPastTheEnds) {
    struct Case {
        int page;
        float dx;
        float moved;  // the strip's shift while the finger is down
    };
    // Where there is a page to reach, the strip moves one to one with the finger. Beyond the first
    // or last page the distance is scaled by kEdgeResistance.
    const Case cases[] = {
        {1, -100, -100},
        {3, 120, 120},
        {3, -120, -120},
        {1, 200, 200 * SwipeController::kEdgeResistance},
        {kPages, -200, -200 * SwipeController::kEdgeResistance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + ", finger " + std::to_string(c.dx));
        SetUp();
        GoTo(c.page);
        const PointerEventData data{{500 + c.dx, 800}, {500, 800}, {}};
        swipe->OnDrag(data);
        // No frame runs in between, so OnDrag itself has to place the strip.
        EXPECT_NEAR(strip->transform().localPosition().x, Page(c.page).x + c.moved, 1e-3);
        EXPECT_EQ(swipe->currentPage, c.page) << "the page turns only when the finger lifts";
        // Lifted short of the threshold (or with nothing beyond): back to where it rests.
        swipe->OnEndDrag(data);
        Frames(30);
        EXPECT_EQ(strip->transform().localPosition(), Page(c.page));
    }
}

TEST_F(SwipeTest, ADragTakesTheStripFromAGlideStillRunning) {
    swipe->Next();
    Frames(6);
    swipe->OnDrag(PointerEventData{{450, 800}, {500, 800}, {}});
    Frames(30);  // the glide would have reached page 2 by now
    // The shift of -50 counts from where page 2 rests, not from where the glide was caught: -540 -
    // 50 = -590.
    EXPECT_NEAR(strip->transform().localPosition().x, Page(2).x - 50, 1e-3);
}

TEST_F(SwipeTest, TheDecorationMovesWithItsGrid) {
    GameObject* emblem = world().CreateObject("emblem");
    emblem->transform().SetAnchoredPosition({300, 400});
    // The scene's fields are read when the controller wakes: a second one, with decoration.
    world().BeginBuild();
    // It shares the strip and the pictures with the fixture's controller. From here on only this
    // one is driven, so the two do not compete for the strip.
    auto* withDecoration = world().CreateObject("screen2")->AddComponent<SwipeController>();
    withDecoration->maxPage = kPages;
    withDecoration->pageStep = step;
    withDecoration->levelPagesRect = strip;
    withDecoration->tweenTime = 0.25f;
    withDecoration->tweenType = engine::Ease::Linear;
    withDecoration->backgroundImage = swipe->backgroundImage;
    withDecoration->circleImage = swipe->circleImage;
    withDecoration->levelText = swipe->levelText;
    withDecoration->backgroundSprite = swipe->backgroundSprite;
    withDecoration->circleSprite = swipe->circleSprite;
    withDecoration->levelTexts = swipe->levelTexts;
    withDecoration->vegs = swipe->vegs;
    withDecoration->decoration.emplace_back(emblem);
    world().EndBuild();
    Frames(1);
    auto emblemX = [&] { return emblem->transform().anchoredPosition().x; };
    EXPECT_EQ(emblemX(), 300);

    // 80 px is under the threshold, so the page stays and the emblem goes from 300 to 220 along
    // with its grid.
    withDecoration->OnDrag(PointerEventData{{420, 800}, {500, 800}, {}});
    Frames(1);
    EXPECT_NEAR(emblemX(), 300 - 80, 1e-3) << "with the finger";

    // Past the threshold: the next page's decoration comes in with its grid, from where that
    // grid is, and settles on its place as the strip arrives.
    withDecoration->OnEndDrag(PointerEventData{{300, 800}, {500, 800}, {}});
    Frames(1);
    // How far the strip still is from resting on page 2. One frame after the release most of the
    // page width is left, and the emblem has to be off its place by the same amount.
    const float gridOff = strip->transform().localPosition().x - Page(2).x;
    EXPECT_GT(gridOff, 800);
    EXPECT_NEAR(emblemX(), 300 + gridOff, 1e-3);
    Frames(30);
    EXPECT_EQ(emblemX(), 300);
    EXPECT_EQ(emblem->transform().anchoredPosition().y, 400) << "only sideways";
}

TEST_F(SwipeTest, OpensOnThePageOfTheCurrentLevel) {
    struct Case {
        int level;
        int page;
    };
    // Sixteen levels a page.
    const Case cases[] = {{0, 1}, {15, 1}, {16, 2}, {40, 3}, {143, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SetUp();
        engine::PlayerPrefs::SetInt("level", c.level);
        world().CreateObject("data")->AddComponent<DataManager>();
        // Has to be set before the frame below, in which the controller picks its page. The page
        // is the level divided by 16, rounded down, plus 1: 15 gives 1, 16 gives 2, and 143 gives
        // 8 + 1 = 9.
        swipe->levelsPerPage = 16;
        Frames(1);  // Start
        EXPECT_EQ(swipe->currentPage, c.page);
        EXPECT_EQ(swipe->targetPos, Page(c.page));
        EXPECT_EQ(strip->transform().localPosition(), Page(c.page)) << "there at once";
        ExpectDecoration(c.page);
    }
    // A level past the last page opens the last one; one below 0, the first.
    swipe->JumpToPageOf(9999);
    // 9999 / 16 + 1 would be page 625, so the result is held to the 12 pages there are. No frame
    // is needed, as the jump does not glide.
    EXPECT_EQ(swipe->currentPage, kPages);
    EXPECT_EQ(strip->transform().localPosition(), Page(kPages));
    swipe->JumpToPageOf(-4);
    EXPECT_EQ(swipe->currentPage, 1);
    EXPECT_EQ(strip->transform().localPosition(), Page(1));
}

// ---- PageSwiper --------------------------------------------------------------------------------

Vec3 Shifted(Vec3 v, float dx) {
    return v + Vec3{dx, 0, 0};
}

class PageSwiperTest : public ExtrasTest {
protected:
    void Build(int totalPages, int currentPage) {
        GameObject* panel = world().CreateObject("panel");
        panel->transform().SetPosition({540, 960, 0});
        swiper = panel->AddComponent<PageSwiper>();
        swiper->totalPages = totalPages;
        swiper->currentPage = currentPage;
        Frames(1);
        // Read after the first frame, so it is the resting place the swiper itself started from.
        rest = swiper->transform().position();
    }
    // A drag of the finger by dx (positive rightwards) that ends there.
    void Swipe(float dx) {
        // The same data goes to both handlers, as when the finger lifts without moving again.
        const PointerEventData data{{300 + dx, 700}, {300, 700}, {}};
        swiper->OnDrag(data);
        swiper->OnEndDrag(data);
    }
    Vec3 Position() const { return swiper->transform().position(); }

    PageSwiper* swiper = nullptr;
    Vec3 rest{};
};

TEST_F(PageSwiperTest, ThePanelFollowsTheFinger) {
    Build(3, 1);
    EXPECT_EQ(swiper->panelLocation, rest);
    swiper->OnDrag(PointerEventData{{250, 700}, {300, 700}, {}});
    EXPECT_EQ(Position(), Shifted(rest, -50));
    // The distance counts from where the finger went down, so the panel lands at 120 and does not
    // add this to the earlier -50.
    swiper->OnDrag(PointerEventData{{420, 650}, {300, 700}, {}});  // vertical movement is ignored
    EXPECT_EQ(Position(), Shifted(rest, 120));
}

TEST_F(PageSwiperTest, AFifthOfAPageTurnsItUnlessAnEndIsReached) {
    struct Case {
        int totalPages;
        int fromPage;
        float dx;
        int toPage;
        float shift;  // where the panel comes to rest, from where it was
    };
    // A fifth of 1080 is 216, and reaching it is enough: 216 turns the page, 215 does not. However
    // long the drag, it turns one page, as -600 shows, and on the first or last page the panel
    // returns to its place.
    const Case cases[] = {
        {3, 1, -216, 2, -1080}, {3, 1, -215, 1, 0},   {3, 1, -600, 2, -1080}, {3, 3, -216, 3, 0},
        {3, 1, 216, 1, 0},      {3, 2, 216, 1, 1080}, {3, 2, 215, 2, 0},      {1, 1, -500, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pages " + std::to_string(c.totalPages) + ", from " +
                     std::to_string(c.fromPage) + ", drag " + std::to_string(c.dx));
        SetUp();
        Build(c.totalPages, c.fromPage);
        Swipe(c.dx);
        EXPECT_EQ(swiper->currentPage, c.toPage);
        // The new resting place is set as soon as the finger lifts; the panel itself arrives there
        // later.
        EXPECT_EQ(swiper->panelLocation, Shifted(rest, c.shift));
        Frames(40);  // 0.5 s and more
        EXPECT_EQ(Position(), Shifted(rest, c.shift));
    }
}

TEST_F(PageSwiperTest, TheSnapEasesInAndOutAndEndsExactlyOnThePage) {
    Build(2, 1);
    // 300 of 1080 px is over a fifth, so the page turns and 780 px remain for the snap.
    Swipe(-300);  // from 300 px left of rest to a whole page left
    const Vec3 from = rest + Vec3{-300, 0, 0};
    const Vec3 to = rest + Vec3{-1080, 0, 0};
    std::vector<float> xs;
    for (int i = 0; i < 30; ++i) {  // 0.5 s
        Frames(1);
        xs.push_back(Position().x);
    }
    // Smoothstep: slow, fast in the middle, slow again; never outside the two ends.
    for (float x : xs) {
        EXPECT_LE(x, from.x);
        EXPECT_GE(x, to.x);
    }
    // The panel moves left, so these differences are positive distances per frame. The 780 px over
    // 30 frames average 26 px, and smoothstep peaks at one and a half times that, about 39 px, in
    // the middle.
    const float early = xs[1] - xs[2];
    const float middle = xs[14] - xs[15];
    const float late = xs[27] - xs[28];
    EXPECT_GT(middle, early);
    EXPECT_GT(middle, late);
    // Two spare frames let the routine make its last step and end, so that none is left running.
    Frames(2);
    EXPECT_EQ(Position(), to);
    EXPECT_EQ(swiper->RunningCoroutineCount(), 0u);
}

TEST_F(PageSwiperTest, ANewDragTakesThePanelFromARunningSnap) {
    Build(3, 1);
    Swipe(-300);
    Frames(5);
    // The swipe already made page 2 the resting place, and the drag is measured from there. Were
    // the snap still running, the five frames after this would pull the panel off the finger.
    swiper->OnDrag(PointerEventData{{350, 700}, {300, 700}, {}});
    Frames(5);
    EXPECT_EQ(Position(), Shifted(swiper->panelLocation, 50));
}

// ---- Record-mode unlock ------------------------------------------------------------------------

class VozararTest : public ExtrasTest {
protected:
    void Build() {
        GameObject* menu = world().CreateObject("menu");
        vozarar = menu->AddComponent<VozararManager>();
        button = world().CreateObject("play", menu)->AddComponent<engine::Button>();
        vozarar->vozararBtn = button;
        vozarar->locky = world().CreateObject("lock", menu);
        vozarar->backHavij = world().CreateObject("carrot", menu);
        // The saved level is read in this frame, so a test has to store it before calling Build.
        Frames(1);
    }
    // The lock and the other object are both shown exactly while the button is disabled.
    void ExpectUnlocked(bool unlocked) {
        EXPECT_EQ(button->interactable(), unlocked);
        EXPECT_EQ(vozarar->locky->activeSelf(), !unlocked);
        EXPECT_EQ(vozarar->backHavij->activeSelf(), !unlocked);
    }

    VozararManager* vozarar = nullptr;
    engine::Button* button = nullptr;
};

TEST_F(VozararTest, OpensAtThirtyTwoSolvedLevels) {
    struct Case {
        int saved;  // -1: never saved
        bool unlocked;
    };
    // 31 and 32 are the two sides of the limit. A level that was never saved counts as 0 and stays
    // locked.
    for (Case c :
         {Case{-1, false}, Case{0, false}, Case{31, false}, Case{32, true}, Case{143, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.saved));
        SetUp();
        if (c.saved >= 0) {
            engine::PlayerPrefs::SetInt("level", c.saved);
        }
        Build();
        EXPECT_EQ(vozarar->vozararId, c.saved < 0 ? 0 : c.saved);
        ExpectUnlocked(c.unlocked);
    }
}

TEST_F(VozararTest, TheSavedLevelIsReadOnlyWhenTheSceneStarts) {
    engine::PlayerPrefs::SetInt("level", 31);
    Build();
    // Would be enough to unlock, but it comes after the start and must have no effect in this
    // scene.
    engine::PlayerPrefs::SetInt("level", 32);
    Frames(2);
    ExpectUnlocked(false);
    // The lock is enforced every frame, whatever else touched the button.
    button->SetInteractable(true);
    vozarar->locky->SetActive(false);
    Frames(1);
    ExpectUnlocked(false);
}

}  // namespace
}  // namespace game::extras_test
