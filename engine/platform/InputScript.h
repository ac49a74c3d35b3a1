#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;

// A short timed pointer script that the window plays after its first presented frame, for
// benchmarks and demonstrations: the environment variable TIRVANDEL_INPUT_SCRIPT names the file.
// The platform turns its pointer actions into mouse events in the window's own SDL queue, so they
// take the same path as a real mouse. One step a line, `#` starts a comment. Positions are canvas
// units (y up, on the canvas the screen's proportions give), as in the headless driver's `drag`;
// object names are looked up in the running scene.
//
//   wait SECONDS               real time
//   await NAME                 until NAME is shown and a press at its centre reaches it
//                              (gives up after kAwaitLimitSeconds, with a warning)
//   down X Y | move X Y | up X Y
//   tap NAME                   press at the centre of NAME, release on the next frame
//   drag NAME DX DY SECONDS    press at the centre of NAME, move by (DX, DY) over SECONDS, release
//   key NAME                   a physical key by its SDL name, as KeyboardInput::PressNamedKey
//   mark LABEL                 a line in the frame report (see FrameReport)
//   quit                       closes the window as its close button would
//
// A bad line is logged with its number and skipped; the others still play. While steps remain
// the window ticks at its full frame rate.
class InputScript {
public:
    static constexpr const char* kVariable = "TIRVANDEL_INPUT_SCRIPT";
    static constexpr double kAwaitLimitSeconds = 10;

    struct Action {
        enum class Kind { Down, Move, Up, Mark, Key, Quit };
        Kind kind;
        Vec2 canvas{};      // pointer actions
        std::string label;  // Mark, Key
    };

    static InputScript Parse(std::string_view text, std::string_view source);
    // The script in the file the variable names; empty when unset or unreadable (logged).
    static InputScript FromEnvironment();

    std::size_t StepCount() const { return steps_.size(); }
    bool Finished() const { return next_ >= steps_.size(); }

    // The actions due by `now` (seconds on any steady clock, the same for every call). A drag
    // yields one move per call, so the caller calls it once a frame.
    std::vector<Action> Advance(double now, const World& world);

private:
    struct Step {
        enum class Kind { Wait, Await, Down, Move, Up, Tap, Drag, Mark, Key, Quit };
        Kind kind;
        std::string name;  // object, label or key
        Vec2 point{};      // position or drag offset
        double seconds = 0;
        int line = 0;
    };

    // Begins the current step or carries it on; false when it has to wait for a later call.
    bool Play(Step& step, double now, const World& world, std::vector<Action>& out);
    void NextStep();

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    double stepStart_ = -1;  // when the current step began; negative before it began
    Vec2 pressedAt_{};
    std::string source_;
};

}  // namespace engine
