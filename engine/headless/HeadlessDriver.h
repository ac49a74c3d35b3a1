#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace engine {

class GameObject;

// Plays the game from a script on a virtual clock: one command a line, `#` starts a comment.
// Output is one JSON line per query command; the first failing command prints why (to the error
// stream) and ends the run with status 1. See the README for the commands.
class HeadlessDriver {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr double kDefaultNetWaitSeconds = 10;
    static constexpr int kMaxFramesToFixedTick = 4;  // game time may be stopped
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;
    static constexpr std::size_t kMaxScriptBytes = 64 * 1024 * 1024;
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    HeadlessDriver(std::ostream& out, std::ostream& err);

    // Runs every line; returns the exit status.
    int Run(std::istream& script);
    // Runs one line (already stripped of its comment). Returns false after reporting a failure.
    bool Execute(const std::string& line);
    bool QuitRequested() const { return quit_; }

    void AdvanceFrames(long frames);

    // The whole program: options, stores, the first scene, then the script.
    static int Main(const std::vector<std::string>& args);

    static nlohmann::json DumpObject(const GameObject& object);
    // The `state` and `prefs` commands' lines (without their newline), for any platform's tools.
    static std::string StateLine();
    static std::string PrefsLine();
    // The live object named `name` with a button that `tap` would touch, or null with the reason.
    static GameObject* FindButton(const std::string& name, std::string& why);

    // The device clock reads `localSeconds` now and runs on with the virtual clock.
    static void SetDeviceTime(std::int64_t localSeconds);
    static void UseRealDeviceClock();

private:
    bool Fail(const std::string& message);
    // Touches the centre of the object's rectangle through the event system; fails, naming what
    // is on top, when the touch would reach something else.
    bool Touch(GameObject& object, const std::string& shown);
    bool Tap(const std::string& name);
    bool Key(const std::string& name);
    // Runs frames while a requested scene load has not yet reached its scene's Start.
    bool FinishSceneLoad();
    bool Type(const std::string& word);
    bool Drag(const std::vector<std::string>& words);
    bool Wait(const std::string& seconds);
    bool PrefSet(const std::vector<std::string>& words, const std::string& line);
    bool ClockSet(const std::vector<std::string>& words);
    bool NetWait(const std::vector<std::string>& words);
    void Dump();
    void State();
    void Prefs();
    void LogLines();

    std::ostream& out_;
    std::ostream& err_;
    int lineNumber_ = 0;
    std::string command_;
    bool quit_ = false;
    int loadsSeen_ = 0;
    bool sceneAwaitingStart_ = false;
    ScopedConnection sceneLoaded_;
};

}  // namespace engine
