/*
 * Runs SdlPlatform with its window open and checks how SDL events, clocks, drawing and other
 * threads meet in its Step loop. Tests push events into SDL's queue, call Step, and read the
 * outcome from engine state, callbacks or DrawCount. Several first step a few times until the
 * window is idle, because a new window draws without any change and would spoil the count. One
 * clipboard test works without a window. Listeners, scenes and key bindings are global state,
 * which the fixture resets around each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/FirstFrameGate.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Redraw.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/KeyLayout.h"
#include "engine/platform/KeyboardBindings.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/support/ExpectLog.h"

namespace engine {
namespace {

// Filled by Listener in the order the notices arrive, so one comparison checks both order and
// number; SetUp empties it.
std::vector<std::string> notices;

class Listener : public Component {
protected:
    void OnApplicationPause(bool paused) override {
        notices.push_back(paused ? "pause" : "resume");
    }
    void OnApplicationQuit() override { notices.push_back("quit"); }
};

// Notes how many frames the window had drawn when its Start ran.
class StartNote : public Component {
public:
    // Static because the scene's builder creates the component, leaving the test no instance to
    // configure. It must be set before Start runs, which dereferences it.
    static inline const SdlPlatform* platform = nullptr;
    // Signed, so that -1 can mean "Start has not run", a value no real draw count takes.
    static inline std::int64_t drawsAtStart = -1;

protected:
    void Start() override { drawsAtStart = static_cast<std::int64_t>(platform->DrawCount()); }
};

// A real window on SDL's display-less video driver: events go in through SDL's queue.
class PlatformWindow : public ::testing::Test {
protected:
    // Whether a machine has an accelerated renderer is not this test's business.
    testing_support::ExpectLog software_{engine::LogLevel::Warning,
                                         "SdlPlatform: no accelerated renderer",
                                         testing_support::Times::AnyNumber};

    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The world is reset before the window opens, so nothing left by an earlier test reaches
        // the first frame.
        Engine::Reset();
        notices.clear();
        SdlPlatform::Options options;
        options.audio = false;
        ASSERT_TRUE(platform_.Open(options)) << SDL_GetError();
    }
    void TearDown() override {
        // Bindings set by a test capture its local variables by reference, so they must go before
        // anything could call them again.
        KeyboardBindings::Clear();
        Engine::Reset();
    }

    // Takes the event by value: the timestamp goes into the copy and the caller can change and
    // push its own event again. SDL_PushEvent returns 1 only when the event was really queued; 0
    // means that a filter dropped it.
    void Push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // Position is in window units, y down. Press and release share the button fields of the union,
    // so changing the type is enough for the second event. Both wait in the queue until the next
    // Step.
    void Click(int windowX, int windowY) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = windowX;
        event.button.y = windowY;
        event.button.windowID = SDL_GetWindowID(platform_.window());
        Push(event);
        event.type = SDL_MOUSEBUTTONUP;
        Push(event);
    }
    void WindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        event.window.windowID = SDL_GetWindowID(platform_.window());
        Push(event);
    }

    // Opened in SetUp rather than on construction, and destroyed after TearDown, so the engine is
    // reset while the window still exists.
    SdlPlatform platform_;
};

TEST_F(PlatformWindow, CopiedTextGoesToTheWindowsClipboardWhole) {
    // Persian, a right-to-left mark and characters outside the basic plane.
    const std::string text = "\u062A\u06CC\u0631 \u06F1\u06F2\n\u200F\U0001F7E9\u2B1C";
    ASSERT_TRUE(Clipboard::SetText(text));
    // SDL allocates the returned string and the caller must give it back with SDL_free. Asking SDL
    // directly proves that the text left the engine instead of being echoed from its own memory.
    char* held = SDL_GetClipboardText();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(std::string(held), text);
    SDL_free(held);
    EXPECT_EQ(Clipboard::Text(), text);
    // What another program copies is what a read finds.
    SDL_SetClipboardText("copied elsewhere");
    EXPECT_EQ(Clipboard::Text(), "copied elsewhere");
}

// Uses no fixture, so no platform backend is installed and Clipboard falls back on its own copy.
// Reset at both ends keeps text and backend from leaking between tests.
TEST(Clipboard, WithoutAWindowTheTextIsKeptInMemoryAndARefusalKeepsNothing) {
    class Refusing : public ClipboardBackend {
    public:
        bool SetText(const std::string&) override { return false; }
        std::optional<std::string> Text() override { return std::nullopt; }
    };
    Clipboard::Reset();
    EXPECT_FALSE(Clipboard::HasCopied());
    EXPECT_EQ(Clipboard::Text(), "");
    ASSERT_TRUE(Clipboard::SetText("first"));
    EXPECT_EQ(Clipboard::Text(), "first");
    Clipboard::SetBackend(std::make_unique<Refusing>());
    // Drops earlier log lines, so a warning found below must come from the refused copy. "second"
    // has six letters, hence the 6 bytes in the expected message.
    Log::TakeCaptured();
    testing_support::ExpectLog refused(LogLevel::Warning,
                                       "Clipboard: the platform refused 6 bytes of text");
    EXPECT_FALSE(Clipboard::SetText("second"));
    bool warned = false;
    for (const auto& line : Log::TakeCaptured()) {
        warned |=
            line.level == LogLevel::Warning && line.text.find("Clipboard") != std::string::npos;
    }
    EXPECT_TRUE(warned);
    // The refusing backend has no text to offer, so the read falls back to the stored copy, which
    // must still be the last accepted text and not "second".
    EXPECT_EQ(Clipboard::Text(), "first");
    Clipboard::Reset();
}

TEST_F(PlatformWindow, TheScreenIsTheWindowsPixels) {
    EXPECT_EQ(Application::ScreenWidth(), 540);
    EXPECT_EQ(Application::ScreenHeight(), 960);
    SDL_SetWindowSize(platform_.window(), 600, 800);
    // This event leaves its own size fields at zero, so the 600 x 800 expected below cannot have
    // been read from it.
    WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    EXPECT_TRUE(platform_.Step());
    EXPECT_EQ(Application::ScreenWidth(), 600);
    EXPECT_EQ(Application::ScreenHeight(), 800);
}

TEST_F(PlatformWindow, AClickReachesTheButtonUnderIt) {
    // Near the top of the canvas; the window shows it at half size, y down.
    GameObject* object = World::Current().CreateObject("button");
    object->transform().Place({0.5f, 0.5f}, {0, 700}, {200, 200});
    object->AddComponent<Image>();
    int clicks = 0;
    object->AddComponent<Button>()->AddListener([&] { ++clicks; });
    platform_.Step();

    // The centre lies 960 + 700 = 1660 canvas units above the bottom, which is 830 window units,
    // so y down it is 960 - 830 = 130. The second click, at 830, lands at canvas height -700, far
    // from the button's 600 to 800.
    Click(270, 960 - (960 + 700) / 2);
    platform_.Step();
    EXPECT_EQ(clicks, 1);
    Click(270, (960 + 700) / 2);  // the same height counted from the bottom misses
    platform_.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PlatformWindow, MinimisingPausesAndQuittingEndsTheLoop) {
    World::Current().CreateObject("listener")->AddComponent<Listener>();
    platform_.Step();
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(platform_.Step());
    EXPECT_TRUE(Application::IsPaused());
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(platform_.Step());
    EXPECT_FALSE(Application::IsPaused());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(platform_.Step());
    EXPECT_FALSE(platform_.Step()) << "stays ended";
    // Two steps follow the quit event, yet "quit" appears once: later steps return false without
    // sending the notice again.
    EXPECT_EQ(notices, (std::vector<std::string>{"pause", "resume", "quit"}));
}

// SDL reports one stroke of a letter key as both a key event and a text event. The pair pushed
// here must type the mapped letter once, and backspace must reach erase.
TEST_F(PlatformWindow, KeysGoToTheKeyboardBindings) {
    std::u16string typed;
    KeyLayout::fromLatin = [](char key, bool) { return key == 'l' ? u'م' : u'\0'; };
    KeyboardBindings::pressLetter = [&](char16_t letter) {
        typed += letter;
        return true;
    };
    KeyboardBindings::erase = [&] {
        typed += u"-";
        return true;
    };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_L;
    key.key.keysym.sym = SDLK_l;
    Push(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = 'l';
    Push(text);
    key.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    key.key.keysym.sym = SDLK_BACKSPACE;
    Push(key);
    platform_.Step();
    // The layout hook is separate from the bindings that TearDown clears, so the test takes it out
    // itself.
    KeyLayout::fromLatin = nullptr;
    EXPECT_EQ(typed, u"م-");
}

TEST_F(PlatformWindow, DrawsOnlyWhenSomethingChanged) {
    Image* image = World::Current().CreateObject("image")->AddComponent<Image>();
    // The first frames draw (the window is new); then an idle screen draws nothing.
    for (int i = 0; i < 3; ++i) {
        platform_.Step();
    }
    // Counting starts from here, so the number of opening frames does not matter. Three idle steps
    // must add nothing, and one colour change exactly one frame over two steps.
    const auto drawn = platform_.DrawCount();
    for (int i = 0; i < 3; ++i) {
        platform_.Step();
    }
    EXPECT_EQ(platform_.DrawCount(), drawn);
    image->SetColor({1, 0, 0, 1});
    platform_.Step();
    platform_.Step();  // a frame may wait for its time slot
    EXPECT_EQ(platform_.DrawCount(), drawn + 1);
}

TEST_F(PlatformWindow, ALoadedSceneIsFirstDrawnAfterItsStartCalls) {
    constexpr int kScene = 84;
    SceneManager::Register(kScene, "starts", [](World& world) {
        world.CreateObject("note")->AddComponent<StartNote>();
    });
    StartNote::platform = &platform_;
    StartNote::drawsAtStart = -1;
    for (int i = 0; i < 3; ++i) {
        platform_.Step();  // settle into idle
    }
    const auto before = platform_.DrawCount();
    SceneManager::LoadScene(kScene);
    // Loading may take several steps, so the loop waits for the scene; the limit of 20 turns a
    // scene that never loads into a failure instead of a hang.
    for (int i = 0; i < 20 && SceneManager::ActiveBuildIndex() != kScene; ++i) {
        platform_.Step();
    }
    ASSERT_EQ(SceneManager::ActiveBuildIndex(), kScene);
    EXPECT_EQ(platform_.DrawCount(), before) << "the tick that loads it draws nothing";
    for (int i = 0; i < 20 && platform_.DrawCount() == before; ++i) {
        platform_.Step();
    }
    EXPECT_EQ(platform_.DrawCount(), before + 1);
    // Start noted the same count as before the load, so it ran ahead of the new scene's first
    // frame. Had it run after, it would have noted before + 1.
    EXPECT_EQ(StartNote::drawsAtStart, static_cast<std::int64_t>(before))
        << "it started before its first drawing";
}

TEST_F(PlatformWindow, InputAfterAnIdleSleepMeetsClocksThatCaughtUp) {
    GameObject* object = World::Current().CreateObject("button");
    object->transform().Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    object->AddComponent<Image>();
    double clickedAt = -1;
    double clickedAtGame = -1;
    object->AddComponent<Button>()->AddListener([&] {
        clickedAt = Time::realtimeSinceStartup;
        clickedAtGame = Time::time;
    });
    for (int i = 0; i < 3; ++i) {
        platform_.Step();  // settle into idle
    }
    const double idleFrom = Time::realtimeSinceStartup;
    const double idleFromGame = Time::time;
    // No Step runs during the sleep, so the clocks stand still until the Step that also delivers
    // the click. That Step must advance them before it calls the listener, which is why both times
    // are read inside the callback.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Click(270, 480);
    platform_.Step();
    ASSERT_GE(clickedAt, 0) << "the click arrived";
    // Otherwise a tween the click starts would leap 0.3 s in its first frame.
    EXPECT_GE(clickedAt - idleFrom, 0.3);
    EXPECT_GE(clickedAtGame - idleFromGame, 0.3);
}

TEST_F(PlatformWindow, WorkThatWaitsForTheFirstFrameStartsWhenItIsPresented) {
    // Atomic because the worker writes it while this thread may be reading it.
    std::atomic<bool> started = false;
    std::thread worker([&] {
        FirstFrameGate::Wait();
        started = true;
    });
    // Gives the worker time to reach the gate, so that finding it still waiting means something.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(started) << "the window is open but has drawn nothing yet";
    ASSERT_EQ(platform_.DrawCount(), 0u);
    platform_.Step();
    EXPECT_EQ(platform_.DrawCount(), 1u);
    // Joining first makes the next check certain: the worker has finished, so there is no race
    // with its write to started.
    worker.join();
    EXPECT_TRUE(started);
    FirstFrameGate::Wait();  // and it stays open
}

TEST_F(PlatformWindow, ACompletionFromAnotherThreadWakesTheLoop) {
    for (int i = 0; i < 3; ++i) {
        platform_.Step();  // settle into idle
    }
    // Leftover events would upset the exact counts below, so the queue is emptied before the
    // worker posts.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    bool ran = false;
    std::thread worker([&] { MainThreadQueue::Post([&] { ran = true; }); });
    worker.join();
    SDL_Event events[4];
    // Peeking leaves the wake event queued for Step to consume. The range starts at SDL_USEREVENT
    // to skip SDL's own window and input events, and the array has room for more than one, so a
    // duplicate wake would show.
    EXPECT_EQ(SDL_PeepEvents(events, 4, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT), 1)
        << "the sleeping wait has an event to return on";
    // The work runs at the next tick; a step that an event ends early (the wake itself, or one
    // of SDL's own under load) does not tick, so allow a few.
    for (int i = 0; i < 5 && !ran; ++i) {
        platform_.Step();
    }
    EXPECT_TRUE(ran);
    // The wake was consumed and running the work queued no new one; a leftover would keep ending
    // the idle wait early.
    EXPECT_EQ(SDL_PeepEvents(events, 4, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT), 0);
}

}  // namespace
}  // namespace engine
