#pragma once

namespace engine {

// The frame loop, one Tick per frame, on the main thread:
//  1. clocks advance (game time by timeScale; a long stall counts as at most kMaxDeltaTime,
//     but a sleep the loop planned, an idle wait, counts in full)
//  2. completions posted to the main thread run
//  3. pending Start calls, in creation order
//  4. FixedUpdate for every 0.02 s of game time that has passed
//  5. Update; then routines are resumed; then tweens advance; then LateUpdate
//  6. end of frame: destroyed objects are freed, then a requested scene load happens
// Input events are delivered by the platform between frames. A tick that loaded a scene should
// not draw: the new scene's Start calls have not run, so it would show as built (every panel up
// at once), and building and drawing in one frame makes a frame too long for motion.
class Engine {
public:
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;

    // `plannedSeconds`: how long the loop meant this frame to be. An idle window sleeps up to a
    // second, and game time must keep up with it (a countdown counts on fixed ticks); anything
    // longer than both the plan and kMaxDeltaTime is a stall and is cut.
    // True when the tick ended by loading a scene.
    static bool Tick(double realDeltaSeconds, double plannedSeconds = 0);
    static void Pause(bool paused);
    static void Quit();
    // Forgets every object, tween, pending completion and clock: a clean slate for tests.
    static void Reset();

private:
    static inline double fixedAccumulator_ = 0;
};

}  // namespace engine
