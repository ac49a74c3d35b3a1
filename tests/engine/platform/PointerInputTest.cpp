/*
 * Feeds hand-built SDL mouse and finger events to PointerInput and checks what an object filling
 * the screen receives from the event system. Events pass through HandleEvent together with a
 * surface that pairs window size with pixel size, and a component on that object writes each
 * callback into a shared list of strings. The tests compare that list with the expected sequence,
 * so it has to be emptied before each sequence. The last test needs no world and checks the
 * coordinate conversion alone.
 */
#include "engine/platform/PointerInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
namespace {

// Global because the world owns the component that writes to it; SetUp and the loops clear it, or
// lines from an earlier case would count.
std::vector<std::string> seen;

// Rounding absorbs float error: 0.6f of the height may come out a hair off 768, and still prints
// as "768".
std::string At(const char* what, Vec2 at) {
    return std::string(what) + " " + std::to_string(std::lround(at.x)) + "," +
           std::to_string(std::lround(at.y));
}

// Everything the event system hands the object under the pointer, with screen positions.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IDragHandler {
public:
    void OnPointerDown(const PointerEventData& data) override {
        seen.push_back(At("down", data.position));
    }
    void OnPointerUp(const PointerEventData& data) override {
        seen.push_back(At("up", data.position));
    }
    // A click is noted without a position, since the "up" just before it already shows where the
    // pointer was.
    void OnPointerClick(const PointerEventData&) override { seen.push_back("click"); }
    void OnDrag(const PointerEventData& data) override {
        seen.push_back(At("drag", data.position));
    }
};

// Builds a mouse event in window units, y down. A non-zero which is how a test marks the event as
// SDL's copy of a touch.
SDL_Event Mouse(std::uint32_t type, int x, int y, std::uint8_t button = SDL_BUTTON_LEFT,
                std::uint32_t which = 0) {
    SDL_Event event{};
    event.type = type;
    // SDL_Event is a union, so the fields written must belong to the member that the type selects.
    // Motion events ignore the button argument.
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        event.motion.which = which;
    } else {
        event.button.x = x;
        event.button.y = y;
        event.button.button = button;
        event.button.which = which;
    }
    return event;
}

// Finger positions are fractions of the window from 0 to 1, y down, unlike the mouse's window
// units. The default touch id differs from SDL_MOUSE_TOUCHID, so the event counts as a real touch.
SDL_Event Finger(std::uint32_t type, float x, float y, SDL_FingerID finger = 1,
                 SDL_TouchID touch = 7) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.fingerId = finger;
    event.tfinger.touchId = touch;
    return event;
}

// A dense screen: 540 x 960 window units drawn in 1080 x 1920 pixels, all of it one object.
class PlatformPointerInput : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        seen.clear();
        // The screen size must equal the pixel size in surface_, or converted positions would not
        // match the object that is meant to cover everything.
        Application::SetScreen(1080, 1920, 320);
        GameObject* object = World::Current().CreateObject("everything");
        object->transform().Place({0.5f, 0.5f}, {0, 0}, {1080, 1920});
        object->AddComponent<Image>();
        object->AddComponent<Recorder>();
    }
    void TearDown() override { Engine::Reset(); }

    void Feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& event : events) {
            // True is expected even for events that have no effect, such as a right click or a
            // second finger: the result says that the event was a pointer event, not that it was
            // used.
            EXPECT_TRUE(input_.HandleEvent(event, surface_));
        }
    }

    // Keeps the state of the press between events, and is shared by all cases of one test, so a
    // case that left a press open would disturb the next.
    PointerInput input_;
    PointerInput::Surface surface_{540, 960, 1080, 1920};
};

TEST_F(PlatformPointerInput, MouseAndFingerLandOnTheSamePixelsYUp) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> expected;
    };
    // Window units double into pixels and y flips: the mouse at (100, 50) gives x = 200 and y =
    // 1920 - 100 = 1820. A finger at (0.25, 0.75) gives x = 0.25 * 1080 = 270 and y = 1920 - 0.75
    // * 1920 = 480. The drags end in "up" with no "click".
    const Case cases[] = {
        {"a click",
         {Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), Mouse(SDL_MOUSEBUTTONUP, 100, 50)},
         {"down 200,1820", "up 200,1820", "click"}},
        {"a tap",
         {Finger(SDL_FINGERDOWN, 0.25f, 0.75f), Finger(SDL_FINGERUP, 0.25f, 0.75f)},
         {"down 270,480", "up 270,480", "click"}},
        {"a mouse drag",
         {Mouse(SDL_MOUSEBUTTONDOWN, 100, 100), Mouse(SDL_MOUSEMOTION, 100, 200),
          Mouse(SDL_MOUSEBUTTONUP, 100, 200)},
         {"down 200,1720", "drag 200,1520", "up 200,1520"}},
        {"a finger drag",
         {Finger(SDL_FINGERDOWN, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 0.5f, 0.6f),
          Finger(SDL_FINGERUP, 0.5f, 0.6f)},
         {"down 540,960", "drag 540,768", "up 540,768"}},
        {"moving with nothing pressed, and the other buttons",
         {Mouse(SDL_MOUSEMOTION, 10, 10), Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT),
          Mouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT), Finger(SDL_FINGERMOTION, 0.1f, 0.1f),
          Finger(SDL_FINGERUP, 0.1f, 0.1f)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        Feed(c.events);
        EXPECT_EQ(seen, c.expected);
        EXPECT_FALSE(EventSystem::IsPressed());
    }
}

// Whichever source presses first owns the pointer until it lets go; presses, moves and releases
// from the others in between leave no trace in the list.
TEST_F(PlatformPointerInput, OneFingerOrTheMouseDrivesThePointer) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // SDL copies touches as mouse events and the mouse as touches; each press counts once.
        {"SDL's copies",
         {Finger(SDL_FINGERDOWN, 0.5f, 0.5f),
          Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          Mouse(SDL_MOUSEBUTTONUP, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          Finger(SDL_FINGERUP, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 100, 50),
          Finger(SDL_FINGERDOWN, 0.2f, 0.1f, 1, SDL_MOUSE_TOUCHID),
          Finger(SDL_FINGERUP, 0.2f, 0.1f, 1, SDL_MOUSE_TOUCHID),
          Mouse(SDL_MOUSEBUTTONUP, 100, 50)},
         {"down 540,960", "up 540,960", "click", "down 200,1820", "up 200,1820", "click"}},
        {"a second finger",
         {Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1), Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 2),
          Finger(SDL_FINGERMOTION, 0.1f, 0.2f, 2), Finger(SDL_FINGERUP, 0.1f, 0.2f, 2),
          Finger(SDL_FINGERUP, 0.5f, 0.5f, 1)},
         {"down 540,960", "up 540,960", "click"}},
        {"the mouse while a finger is down, and a finger while the mouse is",
         {Finger(SDL_FINGERDOWN, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 10, 10),
          Mouse(SDL_MOUSEBUTTONUP, 10, 10), Finger(SDL_FINGERUP, 0.5f, 0.5f),
          Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), Finger(SDL_FINGERDOWN, 0.9f, 0.9f),
          Finger(SDL_FINGERUP, 0.9f, 0.9f), Mouse(SDL_MOUSEBUTTONUP, 100, 50)},
         {"down 540,960", "up 540,960", "click", "down 200,1820", "up 200,1820", "click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        Feed(c.events);
        EXPECT_EQ(seen, c.expected);
        EXPECT_FALSE(EventSystem::IsPressed());
    }
}

TEST_F(PlatformPointerInput, LosingTheFocusCancelsAPressWithoutAClick) {
    // Both sources are tried, because the cancelled press has to be forgotten whether a mouse
    // button or a finger began it.
    for (const SDL_Event& down :
         {Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), Finger(SDL_FINGERDOWN, 0.5f, 0.5f)}) {
        seen.clear();
        Feed({down});
        EXPECT_TRUE(input_.IsDown());
        input_.Release();
        EXPECT_FALSE(input_.IsDown());
        EXPECT_FALSE(EventSystem::IsPressed());
        // The release that follows belongs to the cancelled press.
        Feed({Mouse(SDL_MOUSEBUTTONUP, 100, 50), Finger(SDL_FINGERUP, 0.5f, 0.5f)});
        // Only the "down" may be there: neither Release nor the late releases gave the object an
        // "up" or a "click". Searching backwards from position 0 makes rfind a test for the
        // prefix.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].rfind("down", 0), 0u);
    }
    // A new press works as before.
    seen.clear();
    Feed({Finger(SDL_FINGERDOWN, 0.5f, 0.5f), Finger(SDL_FINGERUP, 0.5f, 0.5f)});
    EXPECT_EQ(seen, (std::vector<std::string>{"down 540,960", "up 540,960", "click"}));
}

TEST_F(PlatformPointerInput, OtherEventsAreNotPointerEvents) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    // False marks an event that is not pointer input, in contrast to the ignored pointer events
    // above, which return true.
    EXPECT_FALSE(input_.HandleEvent(key, surface_));
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(input_.HandleEvent(window, surface_));
    EXPECT_TRUE(seen.empty());
}

// Checks each pair in both directions, so the two functions must stay exact inverses. For the
// phone the scale is 1080 / 360 = 3: window (120, 160) becomes x = 360 and y = 1920 - 480 = 1440.
TEST(PlatformPointerInputSurface, WindowUnitsAndPixelsConvertBothWays) {
    struct Case {
        PointerInput::Surface surface;
        Vec2 window;
        Vec2 screen;
    };
    const Case cases[] = {
        {{540, 960, 1080, 1920}, {0, 0}, {0, 1920}},
        {{540, 960, 1080, 1920}, {540, 960}, {1080, 0}},
        {{360, 640, 1080, 1920}, {120, 160}, {360, 1440}},  // a phone at three pixels a unit
        {{400, 300, 400, 300}, {100, 75}, {100, 225}},
    };
    for (const Case& c : cases) {
        const Vec2 screen = PointerInput::ToScreen(c.window.x, c.window.y, c.surface);
        EXPECT_FLOAT_EQ(screen.x, c.screen.x);
        EXPECT_FLOAT_EQ(screen.y, c.screen.y);
        const Vec2 back = PointerInput::ToWindow(screen, c.surface);
        EXPECT_FLOAT_EQ(back.x, c.window.x);
        EXPECT_FLOAT_EQ(back.y, c.window.y);
    }
}

}  // namespace
}  // namespace engine
