/*
 * Plays a text script against the engine on virtual time. Main sets up the screen, clock, random
 * seed, preferences and first scene, then Run reads the script line by line and Execute hands each
 * command to its method. Commands act through the event system or engine calls, and time passes
 * only through AdvanceFrames. Results go to one stream as single JSON lines; the first failure is
 * reported on the other through Fail and ends the script. Commands that can change the scene
 * finish with FinishSceneLoad, so the next command meets a started scene.
 */
#include "engine/headless/HeadlessDriver.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ParseNumber.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Utf.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessHooks.h"
#include "engine/headless/HeadlessOptions.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Splits at any run of white space and knows no quotes, so commands whose argument may hold spaces
// go back to the whole line.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

std::string StripComment(const std::string& line) {
    // The mark cuts wherever it stands, even inside a value, so a stored string cannot contain it.
    // Without one, npos keeps the whole line.
    std::string out = line.substr(0, line.find('#'));
    // The carriage return goes too, so scripts with Windows line ends work.
    while (!out.empty() && (out.back() == '\r' || out.back() == ' ' || out.back() == '\t')) {
        out.pop_back();
    }
    return out;
}

// Stored strings and log lines may hold bytes that are not UTF-8 (a damaged store, a path);
// print them with replacement characters rather than throw.
std::string DumpLine(const nlohmann::json& line) {
    // An indent of -1 keeps the output on one line, so a reader can take one line per result.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json ColorJson(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// A live object named `name` with a button: the first that a touch would reach, else the first
// shown one, else the first at all.
GameObject* FindButtonObject(const std::string& name, std::string& why) {
    // Holds the first shown candidate while the search goes on for one that a touch reaches;
    // fallback does the same for buttons that are not shown.
    GameObject* shown = nullptr;
    GameObject* fallback = nullptr;
    bool anyNamed = false;
    for (GameObject* object : World::Current().ObjectsNamed(name)) {
        if (object->IsDestroyPending()) {
            continue;
        }
        // Noted before the button test, so the message can tell a missing object from one without
        // a button.
        anyNamed = true;
        if (!object->GetComponent<Button>()) {
            continue;
        }
        if (CanvasGroup::IsShown(*object)) {
            if (EventSystem::ReachesCentre(*object)) {
                return object;
            }
            if (!shown) {
                shown = object;
            }
        }
        if (!fallback) {
            fallback = object;
        }
    }
    if (shown) {
        return shown;
    }
    if (!fallback) {
        why = anyNamed ? "object " + name + " has no button" : "no live object named " + name;
    }
    return fallback;
}

}  // namespace

// The subscription counts finished loads, which lets AdvanceFrames see whether a tick loaded a
// scene. The callback captures this, so the driver has to stay in place while subscribed.
HeadlessDriver::HeadlessDriver(std::ostream& out, std::ostream& err)
    : out_(out),
      err_(err),
      sceneLoaded_(SceneManager::sceneLoaded.Subscribe([this](int) { ++loadsSeen_; })) {}

// Always returns false, so a command can report and stop in one return statement.
bool HeadlessDriver::Fail(const std::string& message) {
    err_ << "error: line " << lineNumber_ << ": " << command_ << ": " << message << std::endl;
    return false;
}

void HeadlessDriver::AdvanceFrames(long frames) {
    for (long i = 0; i < frames && !quit_; ++i) {
        // Whatever was loaded before this frame starts in it; a load at its end waits for the next.
        sceneAwaitingStart_ = false;
        const int before = loadsSeen_;
        Engine::Tick(kFrameSeconds);
        // True only if the last frame run brought a scene in, whose first frame is therefore still
        // to come.
        sceneAwaitingStart_ = loadsSeen_ != before;
    }
}

bool HeadlessDriver::FinishSceneLoad() {
    // A load happens at the end of a frame and its scene starts in the next; a scene that loads
    // another from its Start goes on the same way, within reason.
    constexpr int kMaxFrames = 60;
    for (int i = 0; i < kMaxFrames && !quit_; ++i) {
        // Two separate waits: a load that was requested but not carried out, and a loaded scene
        // that has not had its first frame.
        if (!SceneManager::HasPendingLoad() && !sceneAwaitingStart_) {
            return true;
        }
        AdvanceFrames(1);
    }
    // Having quit counts as success, as no scene will start any more.
    return quit_ ||
           Fail("the scene was still loading after " + std::to_string(kMaxFrames) + " frames");
}

// Returns 0 at the end of the script or after quit, and 1 at the first line that fails or exceeds
// a limit. Blank and comment-only lines are skipped but still counted, so line numbers in messages
// match the script.
int HeadlessDriver::Run(std::istream& script) {
    std::streambuf* in = script.rdbuf();
    std::size_t total = 0;
    std::string raw;
    bool more = in != nullptr;
    while (!quit_ && more) {
        raw.clear();
        ++lineNumber_;
        // Read by hand: a line or a script without end (a device, a runaway generator) must stop
        // with an error, not fill the memory.
        for (;;) {
            const int c = in->sbumpc();
            if (c == std::char_traits<char>::eof()) {
                // The bytes read so far are still executed below, so the last line needs no
                // newline.
                more = false;
                break;
            }
            // Newlines count towards the total, so a stream of nothing but empty lines ends as
            // well.
            if (++total > kMaxScriptBytes) {
                command_ = "script";
                Fail("longer than " + std::to_string(kMaxScriptBytes) + " bytes");
                return 1;
            }
            if (c == '\n') {
                break;
            }
            // Tested before the byte is added, so a line of exactly kMaxLineBytes passes.
            if (raw.size() == kMaxLineBytes) {
                command_ = "script";
                Fail("line longer than " + std::to_string(kMaxLineBytes) + " bytes");
                return 1;
            }
            raw.push_back(static_cast<char>(c));
        }
        // The mark would otherwise become part of the first command's name.
        if (lineNumber_ == 1 && raw.starts_with(kByteOrderMark)) {
            raw.erase(0, kByteOrderMark.size());
        }
        const std::string line = StripComment(raw);
        if (SplitWords(line).empty()) {
            continue;
        }
        if (!Execute(line)) {
            return 1;
        }
    }
    return 0;
}

bool HeadlessDriver::Execute(const std::string& line) {
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty()) {
        return true;
    }
    // Kept for Fail, which puts the command's name into its message.
    command_ = words[0];
    const std::string& cmd = words[0];
    // Compares with count + 1 because the command itself is the first word. It reports the failure
    // itself, so callers just return false.
    auto needArgs = [&](std::size_t count) {
        if (words.size() != count + 1) {
            Fail("takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
            return false;
        }
        return true;
    };

    if (cmd == "load") {
        int index = 0;
        if (!needArgs(1)) {
            return false;
        }
        // Checked before loading, so a wrong index fails here with the word as it was written.
        if (!ParseNumber(words[1], index) || !SceneManager::IsRegistered(index)) {
            return Fail("no scene with build index " + words[1]);
        }
        SceneManager::LoadScene(index);
        // The load happens at the end of this frame; FinishSceneLoad then runs the frame in which
        // the scene starts.
        AdvanceFrames(1);
        return FinishSceneLoad();
    }
    if (cmd == "tap") {
        return needArgs(1) && Tap(words[1]) && FinishSceneLoad();
    }
    if (cmd == "type") {
        return needArgs(1) && Type(words[1]) && FinishSceneLoad();
    }
    if (cmd == "key") {
        // Some key names have spaces ("Keypad Enter"): the name is the rest of the line.
        if (words.size() < 2) {
            return Fail("takes a key name");
        }
        // Only blanks can stand before the command, so the first match is the command itself. With
        // a second word present, there is always something left to find after it.
        const std::size_t from = line.find_first_not_of(" \t", line.find(cmd) + cmd.size());
        return Key(line.substr(from)) && FinishSceneLoad();
    }
    if (cmd == "drag") {
        return needArgs(4) && Drag(words) && FinishSceneLoad();
    }
    if (cmd == "wait") {
        return needArgs(1) && Wait(words[1]);
    }
    if (cmd == "pause" || cmd == "resume") {
        if (!needArgs(0)) {
            return false;
        }
        Engine::Pause(cmd == "pause");
        // One frame passes after either command, so the next one sees the engine in its new state.
        AdvanceFrames(1);
        return true;
    }
    if (cmd == "quit") {
        if (!needArgs(0)) {
            return false;
        }
        Engine::Quit();
        // Ends the loop in Run and keeps any further frames from running.
        quit_ = true;
        return true;
    }
    if (cmd == "clock-set") {
        return ClockSet(words);
    }
    if (cmd == "net-wait") {
        return NetWait(words);
    }
    if (cmd == "pref-set") {
        return PrefSet(words, line);
    }
    if (cmd == "pref-del") {
        if (!needArgs(1)) {
            return false;
        }
        PlayerPrefs::DeleteKey(words[1]);
        return true;
    }
    if (cmd == "dump") {
        if (!needArgs(0)) {
            return false;
        }
        Dump();
        return true;
    }
    if (cmd == "state") {
        if (!needArgs(0)) {
            return false;
        }
        State();
        return true;
    }
    if (cmd == "prefs") {
        if (!needArgs(0)) {
            return false;
        }
        Prefs();
        return true;
    }
    if (cmd == "log") {
        if (!needArgs(0)) {
            return false;
        }
        LogLines();
        return true;
    }
    if (cmd == "screenshot") {
        if (!needArgs(1)) {
            return false;
        }
        // The hook may be unset, which is reported apart from a failed write.
        if (!HeadlessHooks::screenshot) {
            return Fail("screenshots are not available in this build");
        }
        if (!HeadlessHooks::screenshot(words[1])) {
            return Fail("could not write " + words[1]);
        }
        return true;
    }
    return Fail("unknown command");
}

// Refuses to touch unless the object itself would take the click at its centre, so a script cannot
// press what a player could not. Shared by Tap and Type; `shown` is how the target is called in
// messages.
bool HeadlessDriver::Touch(GameObject& object, const std::string& shown) {
    const EventSystem::Touch touch = EventSystem::TouchAt(EventSystem::ScreenCentre(object));
    if (!touch.onScreen) {
        return Fail(shown + " is off screen");
    }
    if (touch.clicked != &object) {
        // Names what takes the click instead or, if nothing does, what the touch hits.
        const GameObject* top = touch.clicked ? touch.clicked : touch.hit;
        return Fail(top ? top->name() + " is on top of " + shown
                        : "nothing takes a touch at the centre of " + shown);
    }
    // A finger's tap: down and up at the same point, in one frame.
    const Vec2 point = EventSystem::ScreenCentre(object);
    EventSystem::PointerDown(point);
    EventSystem::PointerUp(point);
    // Runs the frame in which the effects of the click can show before the next command.
    AdvanceFrames(1);
    return true;
}

// Each obstacle has its own message, tested from the most basic to the most specific.
// FindButtonObject returns only objects with a Button, so the component needs no null test here.
bool HeadlessDriver::Tap(const std::string& name) {
    std::string why;
    GameObject* object = FindButtonObject(name, why);
    if (!object) {
        return Fail(why);
    }
    if (!CanvasGroup::IsShown(*object)) {
        return Fail(name + " is not shown");
    }
    if (!object->GetComponent<Button>()->IsInteractable()) {
        return Fail(name + " is not interactable");
    }
    return Touch(*object, name);
}

bool HeadlessDriver::Type(const std::string& word) {
    if (!HeadlessHooks::findKey) {
        return Fail("this scene has no on-screen keyboard");
    }
    for (char16_t letter : Utf::ToUtf16(word)) {
        const std::string shown = Utf::ToUtf8(std::u16string(1, letter));
        // Looked up again for every letter, since the frame after the previous touch may have
        // changed the keyboard. If a letter fails, those before it stay typed.
        GameObject* key = HeadlessHooks::findKey(letter);
        if (!key) {
            return Fail("no on-screen key for " + shown);
        }
        Button* button = key->GetComponent<Button>();
        // The hook returns any object, so unlike in Tap the Button has to be tested for.
        if (!button || !CanvasGroup::IsShown(*key)) {
            return Fail("the key for " + shown + " is not shown");
        }
        if (!button->IsInteractable()) {
            return Fail("the key for " + shown + " is not interactable");
        }
        if (!Touch(*key, "the key for " + shown)) {
            return false;
        }
    }
    return true;
}

bool HeadlessDriver::Key(const std::string& name) {
    if (!HeadlessHooks::pressKey) {
        return Fail("physical keys are not available in this build");
    }
    if (!HeadlessHooks::pressKey(name)) {
        return Fail("no key named " + name);
    }
    // A key that nothing takes does nothing, as on a real keyboard.
    AdvanceFrames(1);
    return true;
}

// Takes two points in canvas units, from and to, and moves the pointer between them over several
// frames, so code that follows the pointer sees intermediate positions.
bool HeadlessDriver::Drag(const std::vector<std::string>& words) {
    float v[4];
    for (int i = 0; i < 4; ++i) {
        // The finite test keeps infinities and NaN out of the pointer positions.
        if (!ParseNumber(words[i + 1], v[i]) || !std::isfinite(v[i])) {
            return Fail("coordinates must be numbers, got " + words[i + 1]);
        }
    }
    const Vec2 from = CanvasScaler::CanvasToScreen({v[0], v[1]});
    const Vec2 to = CanvasScaler::CanvasToScreen({v[2], v[3]});
    // Ten moves of a tenth each, one frame apiece: a drag over 100 units of the screen moves by 10
    // a frame. With the press and the release it takes 12 frames.
    constexpr int kSteps = 10;
    EventSystem::PointerDown(from);
    AdvanceFrames(1);
    for (int step = 1; step <= kSteps; ++step) {
        EventSystem::PointerMove(from + (to - from) * (static_cast<float>(step) / kSteps));
        AdvanceFrames(1);
    }
    EventSystem::PointerUp(to);
    AdvanceFrames(1);
    return true;
}

bool HeadlessDriver::Wait(const std::string& text) {
    double seconds = 0;
    // The upper limit is one day. NaN is caught by isfinite, since it would pass both comparisons.
    if (!ParseNumber(text, seconds) || !std::isfinite(seconds) || seconds < 0 || seconds > 86400) {
        return Fail("takes seconds from 0 to 86400, got " + text);
    }
    // Rounds to whole frames: at 1/60 s a frame, 0.5 runs 30 and 0.001 runs none.
    AdvanceFrames(std::lround(seconds / kFrameSeconds));
    return true;
}

// The device time moves only as frames are run, so a script reads the same times however fast the
// machine is.
void HeadlessDriver::SetDeviceTime(std::int64_t localSeconds) {
    // The clock counts the driver's virtual seconds from here; local time is the clock itself.
    const double anchor = Time::realtimeSinceStartup;
    // Captured by value, as the clock calls this long after the function has returned.
    Clock::SetSource([localSeconds, anchor] {
        // Sixty frames of 1/60 s add up to a hair under one second: allow for that.
        return localSeconds +
               static_cast<std::int64_t>(std::floor(Time::realtimeSinceStartup - anchor + 1e-6));
    });
    // With no offset, local time and UTC are the same number, so the machine's time zone has no
    // effect.
    Clock::SetUtcOffsetSeconds(0);
}

void HeadlessDriver::UseRealDeviceClock() {
    Clock::SetSource({});
}

bool HeadlessDriver::ClockSet(const std::vector<std::string>& words) {
    // The date and the time are two words, split at the space between them, and are joined again
    // for the parser.
    if (words.size() != 3) {
        return Fail("takes yyyy-MM-dd HH:mm:ss");
    }
    const std::optional<std::int64_t> seconds =
        HeadlessOptions::ParseDateTime(words[1] + " " + words[2]);
    if (!seconds) {
        return Fail("not a date and time of the form yyyy-MM-dd HH:mm:ss: " + words[1] + " " +
                    words[2]);
    }
    SetDeviceTime(*seconds);
    return true;
}

// Runs frames until no HTTP request is in flight, and fails if some still are when the real-time
// limit has passed.
bool HeadlessDriver::NetWait(const std::vector<std::string>& words) {
    double limit = kDefaultNetWaitSeconds;
    // Without an argument the default limit stays; a given one must be a finite number from 0 to
    // 3600.
    if (words.size() > 2 ||
        (words.size() == 2 &&
         (!ParseNumber(words[1], limit) || !std::isfinite(limit) || limit < 0 || limit > 3600))) {
        return Fail("takes at most one number of seconds from 0 to 3600");
    }
    using Steady = std::chrono::steady_clock;
    // Measured on the real clock, as replies arrive in real time whatever the virtual clock shows.
    // The steady clock is not moved by changes to the system time.
    const Steady::time_point deadline =
        Steady::now() +
        std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(limit));
    const auto frame = std::chrono::duration<double>(kFrameSeconds);
    // Frames run at about the real pace while a reply is awaited, so the virtual clock moves as
    // far as a real device's would; a frame runs as soon as a completion has arrived.
    while (Http::InFlight() > 0 && !quit_) {
        const Steady::time_point frameEnd =
            Steady::now() + std::chrono::duration_cast<Steady::duration>(frame);
        // Sleeps in steps of a millisecond, so a completion waits about that long at most before
        // its frame runs.
        while (!MainThreadQueue::HasPending() && Steady::now() < frameEnd) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        AdvanceFrames(1);
        // Tested after the frame, so even a limit of 0 gives arrived replies one frame to be
        // handled.
        if (Http::InFlight() > 0 && Steady::now() >= deadline) {
            const int left = Http::InFlight();
            const std::string shown = words.size() == 2 ? words[1] : "10";
            return Fail(std::to_string(left) + " HTTP request" + (left == 1 ? " is" : "s are") +
                        " still in flight after " + shown + " s");
        }
    }
    // Frames do not all have a fixed tick: run on to the next one, so what checks the replies
    // every tick has seen them before the next command.
    const double fixedBefore = Time::fixedTime;
    // At 1/60 s a frame and 0.02 s a fixed tick, some frames have no tick. The frame limit ends
    // the loop if fixedTime does not move at all.
    for (int frame = 0; frame < kMaxFramesToFixedTick && Time::fixedTime == fixedBefore && !quit_;
         ++frame) {
        AdvanceFrames(1);
    }
    return true;
}

// An int or float value is exactly one word, while a string may be several. A value that does not
// parse fails before anything is stored.
bool HeadlessDriver::PrefSet(const std::vector<std::string>& words, const std::string& line) {
    if (words.size() < 4) {
        return Fail("takes KEY int|float|string VALUE");
    }
    const std::string& key = words[1];
    const std::string& type = words[2];
    if (type == "int") {
        std::int32_t value = 0;
        if (words.size() != 4 || !ParseNumber(words[3], value)) {
            return Fail("not a 32-bit integer: " + words[3]);
        }
        PlayerPrefs::SetInt(key, value);
    } else if (type == "float") {
        float value = 0;
        if (words.size() != 4 || !ParseNumber(words[3], value)) {
            return Fail("not a number: " + words[3]);
        }
        PlayerPrefs::SetFloat(key, value);
    } else if (type == "string") {
        // The value is the rest of the line after the type, spaces included.
        std::size_t pos = line.find(type, line.find(key) + key.size());
        // Skips only the blanks between the type and the value; those inside stay, so a value of
        // two words with three spaces between them is stored with all three.
        pos = line.find_first_not_of(" \t", pos + type.size());
        PlayerPrefs::SetString(key, pos == std::string::npos ? "" : line.substr(pos));
    } else {
        return Fail("type must be int, float or string, got " + type);
    }
    return true;
}

// Every entry has the same keys; null stands for what the object lacks, such as "interactable"
// without a Button.
nlohmann::json HeadlessDriver::DumpObject(const GameObject& object) {
    nlohmann::json entry;
    entry["name"] = object.name();
    entry["path"] = object.Path();
    entry["active"] = object.activeInHierarchy();
    entry["shown"] = CanvasGroup::IsShown(object);
    const Button* button = object.GetComponent<Button>();
    entry["interactable"] = button ? nlohmann::json(button->IsInteractable()) : nlohmann::json();
    const Text* text = object.GetComponent<Text>();
    entry["text"] = text ? nlohmann::json(Utf::ToUtf8(text->text())) : nlohmann::json();
    const Image* image = object.GetComponent<Image>();
    // An Image decides the colour even if the object has a Text as well; the text's colour is used
    // only without an image.
    if (image) {
        entry["colour"] = ColorJson(image->color());
        entry["fill"] = image->fillAmount();
    } else {
        entry["colour"] = text ? ColorJson(text->color()) : nlohmann::json();
        entry["fill"] = nlohmann::json();
    }
    // Runs last, so the hook sees the finished entry and can add to it or change it.
    if (HeadlessHooks::describeObject) {
        HeadlessHooks::describeObject(object, entry);
    }
    return entry;
}

void HeadlessDriver::Dump() {
    // Starts as an array, so having no objects prints [] rather than null.
    nlohmann::json objects = nlohmann::json::array();
    // Inactive objects are included, with "active" telling them apart; those marked for
    // destruction are left out.
    for (const auto& object : World::Current().Objects()) {
        if (!object->IsDestroyPending()) {
            objects.push_back(DumpObject(*object));
        }
    }
    out_ << DumpLine({{"objects", objects}}) << std::endl;
}

std::string HeadlessDriver::StateLine() {
    nlohmann::json state;
    state["scene"] = SceneManager::ActiveBuildIndex();
    state["time"] = Time::time;
    state["clipboard"] = Clipboard::Text();
    // Lets the hook add its own fields before the line is written.
    if (HeadlessHooks::state) {
        HeadlessHooks::state(state);
    }
    return DumpLine(state);
}

GameObject* HeadlessDriver::FindButton(const std::string& name, std::string& why) {
    return FindButtonObject(name, why);
}

std::string HeadlessDriver::PrefsLine() {
    // Starts as an object, so an empty store prints {} rather than null.
    nlohmann::json prefs = nlohmann::json::object();
    for (const PrefEntry& entry : PlayerPrefs::Entries()) {
        nlohmann::json value;
        // Assigning inside the visit keeps the stored type, so a number is written as a JSON
        // number and not as a string.
        std::visit([&](const auto& v) { value = v; }, entry.value);
        prefs[entry.key] = {{"type", PrefTypeName(entry.Type())}, {"value", value}};
    }
    return DumpLine({{"prefs", prefs}});
}

void HeadlessDriver::State() {
    out_ << StateLine() << std::endl;
}

void HeadlessDriver::Prefs() {
    out_ << PrefsLine() << std::endl;
}

void HeadlessDriver::LogLines() {
    nlohmann::json lines = nlohmann::json::array();
    for (const LogEntry& entry : Log::TakeCaptured()) {
        lines.push_back({{"level", LogLevelName(entry.level)}, {"text", entry.text}});
    }
    out_ << DumpLine({{"log", lines}}) << std::endl;
}

// Returns 2 when the options, script or scene cannot be used, otherwise the status of Run. The
// set-up order matters: screen, clock, seed and preferences are in place before the first scene
// loads and may read them.
int HeadlessDriver::Main(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<HeadlessOptions> options = HeadlessOptions::Parse(args, error);
    if (!options) {
        std::cerr << "tirvandel --headless: " << error << std::endl;
        return 2;
    }
    Application::SetScreen(options->screenWidth, options->screenHeight, options->screenDpi);
    if (options->deviceTime) {
        SetDeviceTime(*options->deviceTime);
    }
    // A given seed makes a run repeatable; without one, each run draws its own.
    Random::InitState(options->seed ? *options->seed : std::random_device{}());
    PlayerPrefs::SetBackend(std::make_unique<SqlitePrefsBackend>(
        options->prefsPath ? std::filesystem::path(*options->prefsPath)
                           : PlayerPrefs::DefaultPath()));

    std::ifstream file;
    std::istream* script = &std::cin;
    if (options->scriptPath) {
        std::error_code ec;
        // On some systems a directory opens like a file and then reads as empty, which would pass
        // for an empty script. The error code overload does not throw.
        if (std::filesystem::is_directory(*options->scriptPath, ec)) {
            std::cerr << "tirvandel --headless: the script " << *options->scriptPath
                      << " is a directory" << std::endl;
            return 2;
        }
        // Binary mode delivers the bytes unchanged; StripComment deals with carriage returns.
        file.open(*options->scriptPath, std::ios::binary);
        if (!file) {
            std::cerr << "tirvandel --headless: cannot read script " << *options->scriptPath
                      << std::endl;
            return 2;
        }
        script = &file;
    }

    const int first = options->scene ? *options->scene : SceneManager::FirstRegistered();
    if (first < 0) {
        std::cerr << "tirvandel --headless: no scenes" << std::endl;
        return 2;
    }
    if (!SceneManager::IsRegistered(first)) {
        std::cerr << "tirvandel --headless: no scene with build index " << first << std::endl;
        return 2;
    }
    // Loaded before the driver exists, so its load counter does not see this one. The single frame
    // below starts the scene before the first command.
    SceneManager::LoadSceneNow(first);
    HeadlessDriver driver(std::cout, std::cerr);
    driver.AdvanceFrames(1);
    int status = driver.Run(*script);
    // Standard input reads through stdio, which keeps a read error (a folder as input, say)
    // apart from the end of the stream.
    if (status == 0 && script == &std::cin && std::ferror(stdin)) {
        std::cerr << "tirvandel --headless: cannot read the script from standard input"
                  << std::endl;
        status = 2;
    }
    // Done after a failed script too, so the status does not decide whether the engine is reset.
    Engine::Reset();
    UseRealDeviceClock();
    return status;
}

}  // namespace engine
