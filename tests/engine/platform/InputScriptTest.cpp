/*
 * Tests scripted input at three levels: parsing text into steps, playing the steps against objects
 * in the world, and driving a whole SdlPlatform window. The playback tests pass their own clock to
 * Advance and check the actions each call returns, so no real time passes. Warnings are read back
 * from the log capture, which is emptied before a script is parsed so that earlier entries do not
 * count. The window test hands over the script and report paths in environment variables, then
 * parses the report the run left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FrameReport.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/KeyLayout.h"
#include "engine/platform/KeyboardBindings.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/support/ExpectLog.h"

namespace engine {
namespace {

using Kind = InputScript::Action::Kind;

// Takes the captured entries out of the log, so a second call sees only what was logged since, and
// entries of other levels are dropped.
std::vector<std::string> Warnings() {
    std::vector<std::string> warnings;
    for (const LogEntry& entry : Log::TakeCaptured()) {
        if (entry.level == LogLevel::Warning) {
            warnings.push_back(entry.text);
        }
    }
    return warnings;
}

TEST(InputScript, ABadLineIsLoggedWithItsNumberAndSkipped) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "InputScript: s.txt line");
    const char* badLines[] = {
        "bogus",        "wait",          "wait -1",        "wait x",   "wait 1 2",  "wait inf",
        "down 1",       "move 1 y",      "up 1 2 3",       "tap",      "await a b", "drag a 1 2",
        "drag a 1 2 0", "drag a 1 2 -1", "drag a one 2 1", "quit now", "key",       "key a b",
    };
    for (const char* line : badLines) {
        Log::TakeCaptured();
        const InputScript script = InputScript::Parse(std::string("\n") + line, "s.txt");
        EXPECT_EQ(script.StepCount(), 0u) << line;
        const std::vector<std::string> warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u) << line;
        EXPECT_NE(warnings[0].find("s.txt line 2"), std::string::npos) << warnings[0];
    }
}

TEST(InputScript, GoodLinesAroundABadOneStillPlay) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "InputScript: s line");
    Log::TakeCaptured();
    const InputScript script = InputScript::Parse(
        "# a comment\n  wait 0.5  # trailing\r\nwait x\n\nmark a\ndrag b -5 0 .25\nquit\n", "s");
    // The four steps are wait 0.5, mark, drag and quit; the comment, the blank line and "wait x"
    // add none. The text also covers leading spaces, a trailing comment, a CRLF ending and a
    // number written as .25.
    EXPECT_EQ(script.StepCount(), 4u);
    EXPECT_EQ(Warnings().size(), 1u);
}

// Objects in the canvas (y up): a pressable target, a hidden one, and one covered by another.
class ScriptPlay : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::TakeCaptured();
        Add("target", {300, 400}, {200, 100});
        // Same place and size as the target and added after it, so the taps on the target also
        // show that an inactive object does not get in the way.
        Add("hidden", {300, 400}, {200, 100})->SetActive(false);
        Add("covered", {800, 1500}, {100, 100});
        // Shares its centre with "covered", is larger and is added later, so a press at that
        // centre lands here until a test deactivates it.
        cover_ = Add("cover", {800, 1500}, {300, 300});
    }
    void TearDown() override { Engine::Reset(); }

    GameObject* Add(const std::string& name, Vec2 centre, Vec2 size) {
        GameObject* object = World::Current().CreateObject(name);
        // Place is given the corner, not the centre: centre {300, 400} with size {200, 100}
        // becomes corner {200, 350}.
        object->transform().Place({0, 0}, centre - size * 0.5f, size);
        object->AddComponent<Image>();
        return object;
    }
    // Times are in seconds and may start anywhere, since steps are timed from the call that
    // reaches them.
    std::vector<InputScript::Action> Advance(InputScript& script, double now) {
        return script.Advance(now, World::Current());
    }
    static void ExpectPointer(const InputScript::Action& action, Kind kind, Vec2 at) {
        EXPECT_EQ(action.kind, kind);
        EXPECT_NEAR(action.canvas.x, at.x, 0.01f);
        EXPECT_NEAR(action.canvas.y, at.y, 0.01f);
    }

    GameObject* cover_ = nullptr;
};

TEST_F(ScriptPlay, ATapPressesAtTheCentreAndReleasesOnTheNextCall) {
    InputScript script = InputScript::Parse("tap target\n", "s");
    auto first = Advance(script, 0);
    ASSERT_EQ(first.size(), 1u);
    ExpectPointer(first[0], Kind::Down, {300, 400});
    // The release is held back for the next call, so press and release never fall in the same
    // frame.
    EXPECT_FALSE(script.Finished());
    auto second = Advance(script, 0.016);
    ASSERT_EQ(second.size(), 1u);
    ExpectPointer(second[0], Kind::Up, {300, 400});
    EXPECT_TRUE(script.Finished());
}

TEST_F(ScriptPlay, ADragMovesOverItsDurationAndReleasesAtTheFullOffset) {
    InputScript script = InputScript::Parse("drag target -500 20 0.25\nmark after\n", "s");
    auto press = Advance(script, 10);
    ASSERT_EQ(press.size(), 1u);
    ExpectPointer(press[0], Kind::Down, {300, 400});
    auto half = Advance(script, 10.125);
    ASSERT_EQ(half.size(), 1u);
    // 0.125 s is half of the 0.25 s drag, so half the offset is added: 300 - 250 = 50 and 400 + 10
    // = 410.
    ExpectPointer(half[0], Kind::Move, {50, 410});
    // Late frames do not overshoot; the release and the next step come in the same call.
    auto last = Advance(script, 10.4);
    ASSERT_EQ(last.size(), 3u);
    // 0.4 s would be 1.6 times the duration; held at the full offset it gives 300 - 500 = -200 and
    // 400 + 20 = 420.
    ExpectPointer(last[0], Kind::Move, {-200, 420});
    ExpectPointer(last[1], Kind::Up, {-200, 420});
    EXPECT_EQ(last[2].kind, Kind::Mark);
    EXPECT_EQ(last[2].label, "after");
    EXPECT_TRUE(script.Finished());
}

TEST_F(ScriptPlay, AWaitHoldsTheStepsAfterItFromWhenItIsReached) {
    InputScript script = InputScript::Parse("tap target\nwait 0.5\nmark a\n", "s");
    Advance(script, 1);
    EXPECT_EQ(Advance(script, 2).size(), 1u);  // the release; the wait starts now
    // Had the wait counted from the press at 1, it would have ended at 1.5 and the mark would
    // already be here. Counted from 2, it ends at 2.5.
    EXPECT_TRUE(Advance(script, 2.4).empty());
    auto done = Advance(script, 2.5);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].kind, Kind::Mark);
}

TEST_F(ScriptPlay, AnAwaitHoldsUntilAPressAtTheCentreWouldReachTheObject) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "InputScript: s line");
    InputScript script = InputScript::Parse("await covered\nawait hidden\nmark a\n", "s");
    // The cover still lies over the centre of "covered", so the first await holds back everything
    // after it.
    EXPECT_TRUE(Advance(script, 0).empty());
    cover_->SetActive(false);
    // `covered` can be pressed now; `hidden` never shows, so its wait gives up with a warning.
    EXPECT_TRUE(Advance(script, 1).empty());
    EXPECT_TRUE(Warnings().empty());
    // The limit for "hidden" runs from time 1, when that step was reached, not from the start of
    // the script. Giving up moves on to the mark instead of ending the script.
    auto done = Advance(script, 1 + InputScript::kAwaitLimitSeconds);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].kind, Kind::Mark);
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("hidden"), std::string::npos);
}

TEST_F(ScriptPlay, PressingAMissingOrHiddenObjectIsSkippedWithAWarning) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "InputScript: s line");
    InputScript script = InputScript::Parse("tap nothing\ndrag hidden 1 1 1\ntap target\n", "s");
    auto actions = Advance(script, 0);
    // The two skipped steps use up no call: the same Advance goes on to the tap and returns its
    // press.
    ASSERT_EQ(actions.size(), 1u);
    ExpectPointer(actions[0], Kind::Down, {300, 400});
    // One warning for each skipped step: "nothing" does not exist, while "hidden" exists but is
    // inactive.
    EXPECT_EQ(Warnings().size(), 2u);
}

// The whole seam in a real window on SDL's display-less driver: the script's tap goes through
// SDL's queue and the window's mouse handling to the button, and the report shows the frames.
TEST(ScriptedWindow, AScriptedTapClicksTheButtonKeysTypeAndTheReportShowsFramesAndMarks) {
    // Whether an accelerated renderer is found depends on the machine, so this warning may come or
    // not.
    testing_support::ExpectLog expected(engine::LogLevel::Warning,
                                        "SdlPlatform: no accelerated renderer",
                                        testing_support::Times::AnyNumber);
    testing_support::ExpectLog noKey(engine::LogLevel::Warning,
                                     "the script names no key NoSuchKey");
    // The process id keeps test processes that run at the same time out of each other's files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("input_script_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path scriptPath = dir / "script.txt";
    const std::filesystem::path reportPath = dir / "frames.txt";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the platform opens.
    std::ofstream(scriptPath)
        << "await button\ntap button\nkey q\nkey NoSuchKey\nmark tapped\nquit\n";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv(InputScript::kVariable, scriptPath.c_str(), 1);
    ::setenv(FrameReport::kVariable, reportPath.c_str(), 1);
    Engine::Reset();

    int clicks = 0;
    std::u16string typed;
    KeyboardBindings::pressLetter = [&](char16_t letter) {
        typed += letter;
        return true;
    };
    // The game's layout, as far as this test types.
    KeyLayout::fromLatin = [](char key, bool) { return key == 'q' ? u'ض' : u'\0'; };
    Log::TakeCaptured();
    {
        // The inner block destroys the platform before the report is read, so anything written at
        // shutdown is in the file by then.
        SdlPlatform platform;
        SdlPlatform::Options options;
        options.audio = false;
        ASSERT_TRUE(platform.Open(options));
        GameObject* object = World::Current().CreateObject("button");
        object->transform().Place({0.5f, 0.5f}, {-200, 600}, {200, 200});
        object->AddComponent<Image>();
        object->AddComponent<Button>()->AddListener([&] { ++clicks; });
        int steps = 0;
        // The cap turns a script that never quits into a failure instead of a hang: steps reaches
        // 600 only if no Step before that returned false.
        while (platform.Step() && ++steps < 600) {
        }
        EXPECT_LT(steps, 600) << "the script's quit never came";
    }
    ::unsetenv(InputScript::kVariable);
    ::unsetenv(FrameReport::kVariable);
    Log::SetEcho(false);
    Engine::Reset();
    // The letter binding captures locals of this test by reference, so it must not outlive them.
    KeyboardBindings::Clear();
    KeyLayout::fromLatin = nullptr;
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(typed, u"ض") << "a physical key, by its place on a Latin keyboard";
    const std::vector<std::string> warnings = Warnings();
    // The renderer warning may be in the list as well, so only the matching entries are counted,
    // not the whole list.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) {
                                return w.find("no key NoSuchKey") != std::string::npos;
                            }),
              1);

    std::ifstream report(reportPath);
    std::string line, kind;
    long long lastEnd = 0, lastTick = 0, lastCpu = 0;
    int frames = 0;
    bool marked = false;
    while (std::getline(report, line)) {
        std::istringstream words(line);
        words >> kind;
        if (kind == "frame") {
            // A frame line holds end, work, tick, scene and cpu in this order. End and cpu may
            // repeat from one frame to the next, but tick must rise on every line.
            long long end = 0, work = -1, tick = 0, cpu = -1;
            int scene = 0;
            ASSERT_TRUE(words >> end >> work >> tick >> scene >> cpu) << line;
            EXPECT_GE(end, lastEnd);
            EXPECT_GT(tick, lastTick);
            EXPECT_GE(work, 0);
            EXPECT_GT(cpu, 0) << "the process has run by now";
            EXPECT_GE(cpu, lastCpu);
            lastEnd = end;
            lastTick = tick;
            lastCpu = cpu;
            ++frames;
        } else {
            // Any line that is not a frame must be a mark, which holds a label and a time
            // comparable with the frame ends.
            ASSERT_EQ(kind, "mark") << line;
            std::string label;
            long long at = 0;
            ASSERT_TRUE(words >> label >> at) << line;
            EXPECT_EQ(label, "tapped");
            EXPECT_GE(at, lastEnd);  // after the first frame, which the script waits for
            marked = true;
        }
    }
    // An empty or missing report would never enter the loop and so pass its checks; these two
    // lines catch that.
    EXPECT_GE(frames, 1);
    EXPECT_TRUE(marked);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
