/*
 * Reads a line-based input script and plays it against a running World. FromEnvironment loads the
 * file and Parse turns it into steps; after that, each Advance call runs Play on the step at next_
 * and keeps going through NextStep until a step has to wait. Nothing is pressed here: the actions
 * are returned for the caller to carry out. Progress inside a step lives in stepStart_ and
 * pressedAt_, so steps run strictly in order and a script plays through once.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ParseNumber.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

// The views point into `line`, so they are good only while its text lives. A carriage return
// counts as a blank, so a file with CRLF line ends gives the same words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) {
            ++at;
        }
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') {
            ++end;
        }
        if (end > at) {
            words.push_back(line.substr(at, end - at));
        }
        at = end;
    }
    return words;
}

// Infinity and NaN are refused because a NaN would pass the `< 0` test of a wait, and `elapsed >=
// NaN` is never true, so the script would stop there for good.
bool Number(std::string_view word, double& value) {
    return ParseNumber(word, value) && std::isfinite(value);
}

// The rectangle is in the object's own space, so its middle goes through LocalToCanvas to give
// canvas units. A rectangle with x -50 and width 100 has its local middle at x 0.
Vec2 Centre(const GameObject& object) {
    const Rect r = object.transform().rect();
    return object.transform().LocalToCanvas().Apply({r.x + r.width / 2, r.y + r.height / 2});
}

// Climbs the parents from `object`, which itself counts as within. A null object, as when a hit
// test finds nothing, gives false.
bool IsWithin(const GameObject* object, const GameObject& ancestor) {
    for (; object; object = object->parent()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view source) {
    InputScript script;
    script.source_ = std::string(source);
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The last line may lack a newline: substr(0, npos) has then taken all that was left, and
        // the empty view ends the loop.
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        // Counted before blank and comment lines are passed over, so the numbers logged match the
        // file.
        ++lineNumber;
        // Cuts at the first `#` wherever it stands, even inside a word: `tap a#b` becomes `tap a`.
        // Without one, find gives npos and the line stays whole.
        line = line.substr(0, line.find('#'));
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) {
            continue;
        }
        // Only logs; the `continue` at each place of use is what skips the line.
        auto bad = [&](const std::string& why) {
            Log::Warning("InputScript: " + script.source_ + " line " + std::to_string(lineNumber) +
                         ": " + why + "; the line is skipped");
        };
        const std::string_view command = words[0];
        Step step{};
        step.line = lineNumber;
        double numbers[3] = {};
        // Indexes `words` without a bounds check, so arity has to be tested first; the `||` in the
        // conditions below keeps that order.
        auto numbersFrom = [&](std::size_t first, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i) {
                if (!Number(words[first + i], numbers[i])) {
                    bad("`" + std::string(words[first + i]) + "` is not a number");
                    return false;
                }
            }
            return true;
        };
        // The command itself is one of the words, hence the `+ 1`: a drag with 4 arguments has 5
        // words.
        auto arity = [&](std::size_t count) {
            if (words.size() != count + 1) {
                bad("`" + std::string(command) + "` takes " + std::to_string(count) +
                    (count == 1 ? " argument" : " arguments"));
                return false;
            }
            return true;
        };
        if (command == "wait") {
            if (!arity(1) || !numbersFrom(1, 1)) {
                continue;
            }
            if (numbers[0] < 0) {
                bad("a wait cannot be negative");
                continue;
            }
            step.kind = Step::Kind::Wait;
            step.seconds = numbers[0];
        } else if (command == "await" || command == "tap" || command == "mark" ||
                   command == "key") {
            if (!arity(1)) {
                continue;
            }
            step.kind = command == "await" ? Step::Kind::Await
                        : command == "tap" ? Step::Kind::Tap
                        : command == "key" ? Step::Kind::Key
                                           : Step::Kind::Mark;
            step.name = std::string(words[1]);
        } else if (command == "down" || command == "move" || command == "up") {
            if (!arity(2) || !numbersFrom(1, 2)) {
                continue;
            }
            step.kind = command == "down"   ? Step::Kind::Down
                        : command == "move" ? Step::Kind::Move
                                            : Step::Kind::Up;
            step.point = {static_cast<float>(numbers[0]), static_cast<float>(numbers[1])};
        } else if (command == "drag") {
            // Word 1 is the object's name, so the numbers start at word 2: `drag Knob 100 0 0.5`
            // leaves the offset in numbers[0] and numbers[1] and the duration in numbers[2].
            if (!arity(4) || !numbersFrom(2, 3)) {
                continue;
            }
            // Play divides the elapsed time by this duration, so zero cannot be let through.
            if (numbers[2] <= 0) {
                bad("a drag needs a positive duration");
                continue;
            }
            step.kind = Step::Kind::Drag;
            step.name = std::string(words[1]);
            step.point = {static_cast<float>(numbers[0]), static_cast<float>(numbers[1])};
            step.seconds = numbers[2];
        } else if (command == "quit") {
            if (!arity(0)) {
                continue;
            }
            step.kind = Step::Kind::Quit;
        } else {
            bad("unknown step `" + std::string(command) + "`");
            continue;
        }
        script.steps_.push_back(std::move(step));
    }
    return script;
}

InputScript InputScript::FromEnvironment() {
    const char* path = std::getenv(kVariable);
    // An unset and an empty variable both give an empty script without a log line; such a script
    // is Finished from the start.
    if (!path || !*path) {
        return {};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Warning(std::string("InputScript: cannot read ") + path + "; nothing is played");
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path);
}

// A negative start marks the next step as not begun. Play relies on this, so the clock given to
// Advance has to be zero or more.
void InputScript::NextStep() {
    ++next_;
    stepStart_ = -1;
}

// Several steps can end in one call: `down`, `move` and `up` on consecutive lines come out
// together. A step begins at the `now` of the call that reaches it, so if a one-second wait is
// noticed at 1.02 s, the next step counts from 1.02.
std::vector<InputScript::Action> InputScript::Advance(double now, const World& world) {
    std::vector<Action> out;
    while (!Finished() && Play(steps_[next_], now, world, out)) {
        NextStep();
    }
    return out;
}

bool InputScript::Play(Step& step, double now, const World& world, std::vector<Action>& out) {
    const bool beginning = stepStart_ < 0;
    if (beginning) {
        stepStart_ = now;
    }
    const double elapsed = now - stepStart_;
    auto warn = [&](const std::string& why) {
        Log::Warning("InputScript: " + source_ + " line " + std::to_string(step.line) + ": " + why);
    };
    // The object a tap or drag starts on, or null (logged) when there is none to press.
    auto target = [&]() -> GameObject* {
        GameObject* object = world.FindObject(step.name);
        if (!object) {
            warn("no object " + step.name + "; the step is skipped");
        } else if (!CanvasGroup::IsShown(*object)) {
            warn(step.name + " is not shown; the step is skipped");
            object = nullptr;
        }
        return object;
    };
    switch (step.kind) {
        case Step::Kind::Wait:
            return elapsed >= step.seconds;
        case Step::Kind::Await: {
            const GameObject* object = world.FindObject(step.name);
            // Being shown is not enough: while something else covers the centre, the hit test
            // lands outside the object and the wait goes on. A hit on a descendant, such as a
            // label on a button, counts.
            if (object && CanvasGroup::IsShown(*object) &&
                IsWithin(EventSystem::HitTest(world, Centre(*object)), *object)) {
                return true;
            }
            // Ends the step as if it had succeeded, so a missing object delays the script but
            // cannot hold it for ever.
            if (elapsed >= kAwaitLimitSeconds) {
                warn(step.name + " was not shown within " +
                     std::to_string(static_cast<int>(kAwaitLimitSeconds)) + " s; going on");
                return true;
            }
            return false;
        }
        case Step::Kind::Down:
            out.push_back({Action::Kind::Down, step.point, {}});
            return true;
        case Step::Kind::Move:
            out.push_back({Action::Kind::Move, step.point, {}});
            return true;
        case Step::Kind::Up:
            out.push_back({Action::Kind::Up, step.point, {}});
            return true;
        case Step::Kind::Tap:
            if (beginning) {
                const GameObject* object = target();
                if (!object) {
                    // Ends the step before any press, so no release is sent without its press.
                    return true;
                }
                // Kept for the later call: the release lands where the press did even if the
                // object has moved or gone by then.
                pressedAt_ = Centre(*object);
                out.push_back({Action::Kind::Down, pressedAt_, {}});
                // False leaves Advance on this step, which puts the release into a later call than
                // the press.
                return false;
            }
            out.push_back({Action::Kind::Up, pressedAt_, {}});
            return true;
        case Step::Kind::Drag: {
            if (beginning) {
                const GameObject* object = target();
                if (!object) {
                    return true;
                }
                pressedAt_ = Centre(*object);
                out.push_back({Action::Kind::Down, pressedAt_, {}});
                return false;
            }
            // Capped at 1 so that a late frame still ends exactly on the offset. For an offset of
            // 100 over 0.5 s, 0.25 s gives t = 0.5 and a move to 50 from the press; 0.6 s gives t
            // = 1, and the final move and the release come in the same call.
            const float t = static_cast<float>(std::min(1.0, elapsed / step.seconds));
            const Vec2 at = pressedAt_ + step.point * t;
            out.push_back({Action::Kind::Move, at, {}});
            if (t < 1) {
                return false;
            }
            out.push_back({Action::Kind::Up, at, {}});
            return true;
        }
        case Step::Kind::Mark:
            out.push_back({Action::Kind::Mark, {}, step.name});
            return true;
        case Step::Kind::Key:
            out.push_back({Action::Kind::Key, {}, step.name});
            return true;
        case Step::Kind::Quit:
            // Only an action like the others: Advance carries on, so steps written after `quit`
            // still play.
            out.push_back({Action::Kind::Quit, {}, {}});
            return true;
    }
    return true;
}

}  // namespace engine
