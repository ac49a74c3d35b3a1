/*
 * Runs short command scripts through HeadlessDriver against a small counter scene and checks the
 * exit status, the JSON lines printed to the output stream and the messages on the error stream.
 * The fixture builds a new driver for each script, but the engine, the scene, the preferences, the
 * captured log and the hooks are static state that outlives a run, so a second script carries on
 * where the first stopped. SetUp resets that state and loads the scene, and TearDown takes away
 * the hooks, backend and clock a test put in. One test calls HeadlessDriver::Main instead, and the
 * last one checks command-line parsing alone.
 */
#include "engine/headless/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Utf.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessHooks.h"
#include "engine/headless/HeadlessOptions.h"
#include "engine/net/FakeHttpBackend.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/ExpectLog.h"

namespace engine {
namespace {

// A counter scene: a button adds one to a label; a hidden panel holds a second button.
void BuildCounterScene(World& world) {
    GameObject* label = world.CreateObject("countLabel");
    label->AddComponent<Text>()->SetText(u"0");
    GameObject* button = world.CreateObject("incrementButton");
    button->AddComponent<Image>()->SetColor({0.2f, 0.4f, 0.6f, 1});
    button->AddComponent<Button>()->AddListener([label] {
        auto* text = label->GetComponent<Text>();
        // Adds one to the first character itself, so "0" becomes "1" and then "2". The count reads
        // as a digit up to 9 and no further.
        text->SetText(std::u16string(1, static_cast<char16_t>(text->text()[0] + 1)));
        // The round-trip test counts these lines in the output of `log`: one per tap.
        Log::Debug("incremented");
    });
    // Alpha 0 on the panel hides what is below it without removing it: the child is still listed
    // by `dump`, with shown false, and a tap on it fails as "not shown" rather than as an unknown
    // name.
    GameObject* panel = world.CreateObject("hiddenCG");
    panel->AddComponent<CanvasGroup>()->SetAlpha(0);
    world.CreateObject("hiddenButton", panel)->AddComponent<Button>();
    GameObject* locked = world.CreateObject("lockedButton");
    locked->AddComponent<Button>()->SetInteractable(false);
}

// The streams are members, so their text piles up over several Run calls in one test; a test that
// looks at one run alone empties them first with str("").
class HeadlessDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        PlayerPrefs::SetBackend(nullptr);
        // Throws away what was logged so far, so a test can expect an exact number of entries from
        // `log`.
        Log::TakeCaptured();
        SceneManager::Register(60, "counter", BuildCounterScene);
        // Loads at once rather than at a later frame, so the objects exist before the test body
        // looks for them.
        SceneManager::LoadSceneNow(60);
    }
    void TearDown() override {
        // The hooks may hold lambdas that refer to locals of the test that has just ended, so they
        // must not stay behind for the next one.
        HeadlessHooks::state = nullptr;
        Http::SetBackend(nullptr);
        // Undoes SetDeviceTime and `clock-set`, which would otherwise carry a made-up date into
        // later tests.
        HeadlessDriver::UseRealDeviceClock();
        HeadlessHooks::pressKey = nullptr;
        Engine::Reset();
    }

    int Run(const std::string& script) {
        std::istringstream in(script);
        return Run(in);
    }
    int Run(std::istream& in) {
        HeadlessDriver driver(out, err);
        return driver.Run(in);
    }
    std::u16string Count() const {
        // Looks the label up by name on each call, because a reloaded scene has a new label
        // object.
        return World::Current().FindObject("countLabel")->GetComponent<Text>()->text();
    }
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(out.str());
        std::string line;
        while (std::getline(in, line)) {
            // Throws on a line that is not JSON, so a stray print by a command fails the test
            // here.
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(HeadlessDriverTest, ScriptedRoundTrip) {
    // The hook receives the object that `state` is about to print and adds its own field to it.
    HeadlessHooks::state = [](nlohmann::json& state) { state["game"] = "counter"; };
    const int status =
        Run("# a comment line\n"
            "tap incrementButton   # trailing comment\n"
            "tap incrementButton\n"
            "wait 0.5\n"
            "state\n"
            "dump\n"
            "pref-set coins int 25\n"
            "pref-set name string two words\n"
            "pref-set ratio float 0.5\n"
            "pref-del ratio\n"
            "prefs\n"
            "log\n");
    ASSERT_EQ(status, 0) << err.str();
    const auto lines = Lines();
    // Of the twelve script lines four print: state, dump, prefs and log. The taps, the wait and
    // the preference changes succeed without output.
    ASSERT_EQ(lines.size(), 4u);

    EXPECT_EQ(lines[0]["scene"], 60);
    EXPECT_EQ(lines[0]["game"], "counter");
    // Each tap takes one frame of 1/60 s and the wait adds 0.5 s, so the clock stands at about
    // 0.5333.
    EXPECT_NEAR(lines[0]["time"].get<double>(), 0.5 + 2.0 / 60, 1e-6);

    const auto& objects = lines[1]["objects"];
    auto find = [&](const std::string& name) {
        for (const auto& o : objects) {
            if (o["name"] == name) {
                return o;
            }
        }
        // An object that is not found gives a null JSON value. Its fields then compare unequal to
        // what is expected, so the check fails instead of throwing.
        return nlohmann::json();
    };
    EXPECT_EQ(find("countLabel")["text"], "2");
    EXPECT_EQ(find("incrementButton")["interactable"], true);
    // The expected numbers are float literals on purpose: 0.2f widened to double is not equal to
    // the double 0.2, and the JSON values are compared exactly.
    EXPECT_EQ(find("incrementButton")["colour"], nlohmann::json({0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(find("hiddenButton")["shown"], false);
    EXPECT_EQ(find("hiddenButton")["path"], "hiddenCG/hiddenButton");
    EXPECT_EQ(find("lockedButton")["interactable"], false);

    // The extra parentheses keep the commas inside the braces from being read as separators of
    // macro arguments.
    EXPECT_EQ(lines[2]["prefs"]["coins"], (nlohmann::json{{"type", "int"}, {"value", 25}}));
    EXPECT_EQ(lines[2]["prefs"]["name"]["value"], "two words");
    EXPECT_FALSE(lines[2]["prefs"].contains("ratio"));

    ASSERT_EQ(lines[3]["log"].size(), 2u);
    EXPECT_EQ(lines[3]["log"][0], (nlohmann::json{{"level", "debug"}, {"text", "incremented"}}));
}

TEST_F(HeadlessDriverTest, FailingCommandStopsTheScriptWithStatusOne) {
    struct Case {
        const char* command;
        const char* reason;
    };
    // The first two are real buttons in the scene that refuse a tap, the next two are names that
    // cannot be tapped, and the rest are bad arguments, an absent keyboard and a word that is no
    // command.
    const Case cases[] = {
        {"tap hiddenButton", "hiddenButton is not shown"},
        {"tap lockedButton", "lockedButton is not interactable"},
        {"tap nobody", "no live object named nobody"},
        {"tap countLabel", "object countLabel has no button"},
        {"type سلام", "this scene has no on-screen keyboard"},
        {"wait -1", "takes seconds"},
        {"pref-set coins int many", "not a 32-bit integer"},
        {"load 99", "no scene with build index 99"},
        {"fly", "unknown command"},
    };
    for (const Case& c : cases) {
        out.str("");
        err.str("");
        const int status = Run(std::string("tap incrementButton\n") + c.command + "\nstate\n");
        EXPECT_EQ(status, 1) << c.command;
        EXPECT_NE(err.str().find("line 2"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "") << "nothing after the failing line runs";
    }
}

TEST_F(HeadlessDriverTest, TextThatIsNotUtf8IsPrintedWithReplacementCharacters) {
    // A key and a stored string with bytes that are not UTF-8 (a damaged store, a fuzzed
    // script): `prefs` and `log` still print one JSON line each.
    ASSERT_EQ(Run("pref-set \x85name string ok \xff\xfe\nprefs\nlog\nstate\n"), 0) << err.str();
    const std::vector<nlohmann::json> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    const nlohmann::json& prefs = lines[0]["prefs"];
    ASSERT_TRUE(prefs.contains("\xEF\xBF\xBDname")) << prefs.dump();
    // One replacement character stands for each bad byte: the single \x85 in the key gives one,
    // and \xff\xfe in the value gives two.
    EXPECT_EQ(prefs["\xEF\xBF\xBDname"]["value"], "ok \xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(HeadlessDriverTest, DragDeliversPressAndCurrentPositions) {
    struct Swipe : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
        void OnBeginDrag(const PointerEventData&) override {}
        void OnDrag(const PointerEventData&) override {}
        // Keeps the data of finished drags only, which carries both the press position and the
        // last position.
        void OnEndDrag(const PointerEventData& data) override { ends.push_back(data); }
        std::vector<PointerEventData> ends;
    };
    GameObject* area = World::Current().CreateObject("swipeArea");
    area->transform().Place({0, 0}, {0, 0}, {1080, 1920});
    // With anchor, position and pivot all at the corner, the area runs from (0, 0) to (1080,
    // 1920).
    area->transform().SetPivot({0, 0});
    // The image makes the area a raycast target, so a press can land on it.
    area->AddComponent<Image>();
    Swipe* swipe = area->AddComponent<Swipe>();
    // The default screen is 1080 x 2400: the canvas grows to fill it, a canvas pixel a screen
    // pixel. A drag that starts off the area reaches nobody; one that leaves it still ends.
    ASSERT_EQ(Run("drag 800 1000 300 1000\ndrag 5000 -10 100 100\ndrag 500 1000 -400 3000\n"), 0)
        << err.str();
    // Three drags but two ends. The first starts at (800, 1000) and the third at (500, 1000), both
    // inside the area; the second starts at (5000, -10), outside it.
    ASSERT_EQ(swipe->ends.size(), 2u);
    EXPECT_FLOAT_EQ(swipe->ends[0].pressPosition.x, 800);
    EXPECT_FLOAT_EQ(swipe->ends[0].position.x, 300);
    EXPECT_FLOAT_EQ(swipe->ends[0].position.y, 1000);
    // The position is not clamped to the screen or the area: the drag ends at x = -400 and is
    // reported so.
    EXPECT_FLOAT_EQ(swipe->ends[1].position.x, -400);
}

// The device clock as "yyyy-MM-dd HH:mm:ss".
std::string DeviceTime() {
    // Reads the engine's clock and not the system's, so it shows the time the driver has set.
    const Clock::LocalTime t = Clock::Local();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

TEST_F(HeadlessDriverTest, DeviceClockRunsWithTheVirtualClockAndMovesBothWays) {
    HeadlessDriver::SetDeviceTime(*HeadlessOptions::ParseDateTime("2024-05-11 23:59:58"));
    EXPECT_EQ(DeviceTime(), "2024-05-11 23:59:58");
    ASSERT_EQ(Run("wait 2.5"), 0) << err.str();
    // 23:59:58 plus 2.5 s is half a second past midnight. The date rolls over and the fraction is
    // not shown.
    EXPECT_EQ(DeviceTime(), "2024-05-12 00:00:00");
    // Goes back more than a day, which the clock must accept as readily as a step forward.
    ASSERT_EQ(Run("clock-set 2024-05-10 17:59:59"), 0) << err.str();
    EXPECT_EQ(DeviceTime(), "2024-05-10 17:59:59");
    ASSERT_EQ(Run("wait 1"), 0) << err.str();
    EXPECT_EQ(DeviceTime(), "2024-05-10 18:00:00");

    // In turn: no time of day, a day February does not have, an hour past 23, and a year of two
    // digits.
    for (const char* bad : {"clock-set 2024-05-10", "clock-set 2024-02-30 10:00:00",
                            "clock-set 2024-05-10 24:00:00", "clock-set 24-05-10 10:00:00"}) {
        err.str("");
        EXPECT_EQ(Run(bad), 1) << bad;
        EXPECT_NE(err.str().find("clock-set"), std::string::npos) << err.str();
    }
    // The four refused commands left the clock where the last good one and the wait had brought
    // it.
    EXPECT_EQ(DeviceTime(), "2024-05-10 18:00:00");
}

TEST_F(HeadlessDriverTest, NetWaitRunsFramesUntilNoRequestIsInFlight) {
    auto backend = std::make_shared<FakeHttpBackend>();
    // The answer has to be scripted before Get: the fake fails a URL it does not know.
    backend->ScriptBody("http://127.0.0.1:1/a", "reply");
    Http::SetBackend(backend);
    std::string body;
    Http::Get("http://127.0.0.1:1/a").Then([&](const HttpResponse& r) { body = r.body; });
    // The fake has its reply ready, but it still counts as in flight until a frame takes it in on
    // the main thread.
    EXPECT_EQ(Http::InFlight(), 1);
    ASSERT_EQ(Run("net-wait"), 0) << err.str();
    EXPECT_EQ(Http::InFlight(), 0);
    EXPECT_EQ(body, "reply");
    // Nothing in flight: nothing to wait for.
    ASSERT_EQ(Run("net-wait 0"), 0) << err.str();
}

// One frame in six (at 60 frames a second) has no fixed tick: whichever frame takes the reply in,
// net-wait returns only after a fixed tick has followed it, so a per-tick check has seen it.
TEST_F(HeadlessDriverTest, NetWaitRunsOnToAFixedTickAfterTheReply) {
    auto backend = std::make_shared<FakeHttpBackend>();
    backend->ScriptBody("http://127.0.0.1:1/a", "reply");
    Http::SetBackend(backend);
    // The rounds follow one another on the same virtual clock. The pattern of frames with and
    // without a tick repeats after six frames, and seven rounds go one past that.
    for (int phase = 0; phase < 7; ++phase) {
        // Stays at -1 until the continuation runs, so the check below tells "never answered" from
        // a reply at fixed time 0.
        double fixedTimeAtReply = -1;
        Http::Get("http://127.0.0.1:1/a").Then([&](const HttpResponse&) {
            fixedTimeAtReply = Time::fixedTime;
        });
        ASSERT_EQ(Run("net-wait"), 0) << err.str();
        ASSERT_GE(fixedTimeAtReply, 0) << phase;
        // Strictly greater: equal times would mean net-wait came back before a tick had followed
        // the reply.
        EXPECT_GT(Time::fixedTime, fixedTimeAtReply) << phase;
    }
}

TEST_F(HeadlessDriverTest, NetWaitFailsWhenAReplyDoesNotComeInTime) {
    auto backend = std::make_shared<FakeHttpBackend>();
    backend->SetDelivery(FakeHttpBackend::Delivery::Held);
    Http::SetBackend(backend);
    bool completed = false;
    // Nothing is scripted for this URL, so what comes back is a failure. That is enough here,
    // since the continuation runs for any outcome and the test looks only at when.
    Http::Get("http://127.0.0.1:1/slow").Then([&](const HttpResponse&) { completed = true; });
    // `wait` is virtual time: it does not wait for the network.
    ASSERT_EQ(Run("wait 30"), 0) << err.str();
    EXPECT_EQ(Http::InFlight(), 1);
    EXPECT_EQ(Run("net-wait 0.2"), 1);
    EXPECT_NE(err.str().find("1 HTTP request is still in flight after 0.2 s"), std::string::npos)
        << err.str();
    EXPECT_FALSE(completed);
    // A limit that is not a number fails the command as well, and the request stays held.
    EXPECT_EQ(Run("net-wait x"), 1);
    // Puts the held reply on the main-thread queue; the next net-wait runs the frames that take it
    // in.
    backend->Release();
    err.str("");
    ASSERT_EQ(Run("net-wait 5"), 0) << err.str();
    EXPECT_TRUE(completed);
    EXPECT_EQ(Http::InFlight(), 0);
}

// A panel drawn over the counter's button, and a second button of the same name: the driver
// must touch what a finger would.
TEST_F(HeadlessDriverTest, TapTouchesTheCentreAndFailsNamingWhatWouldTakeTheTouch) {
    auto cover = [](bool blocks) {
        GameObject* panel = World::Current().CreateObject("coverPanel");
        // Centred on the screen, where the counter's button also lies, and 400 units wide and
        // high.
        panel->transform().Place({0.5f, 0.5f}, {0, 0}, {400, 400});
        panel->AddComponent<Image>();
        panel->AddComponent<CanvasGroup>()->SetBlocksRaycasts(blocks);
    };
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int status;
        const char* message;  // on failure
        std::u16string count;
    };
    // The failures must name the object that would take the touch, or say that the button is off
    // screen, and leave the count at 0.
    const Case cases[] = {
        {"a free button", [] {}, 0, "", u"1"},
        {"under a panel", [&] { cover(true); }, 1, "coverPanel is on top of incrementButton", u"0"},
        {"under a panel that lets touches through", [&] { cover(false); }, 0, "", u"1"},
        {"off the screen",
         [] {
             // 5000 units to the side is far beyond a screen 1080 wide.
             World::Current()
                 .FindObject("incrementButton")
                 ->transform()
                 .SetAnchoredPosition({5000, 0});
         },
         1, "incrementButton is off screen", u"0"},
        {"under a bare raycast target of no button",
         [] {
             // The shade covers the whole screen and has no button. It takes the touch all the
             // same, so being a raycast target is what counts.
             GameObject* shade = World::Current().CreateObject("shade");
             shade->transform().Stretch();
             shade->AddComponent<Image>();
         },
         1, "shade is on top of incrementButton", u"0"},
    };
    for (const Case& c : cases) {
        // A new scene per case brings the count back to 0 and removes the panel of the case
        // before.
        SceneManager::LoadSceneNow(60);
        c.arrange();
        err.str("");
        EXPECT_EQ(Run("tap incrementButton\n"), c.status) << c.what << ": " << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.what << ": " << err.str();
        EXPECT_EQ(Count(), c.count) << c.what;
    }
}

TEST_F(HeadlessDriverTest, TapPrefersTheTwinThatATouchWouldReach) {
    // Two live buttons named alike: the first created sits under a panel, the second is free.
    int pressed[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        GameObject* twin = World::Current().CreateObject("twinButton");
        twin->transform().Place({0.5f, 0.5f}, {i == 0 ? -300.f : 300.f, 500}, {100, 100});
        twin->AddComponent<Image>();
        // Takes i by value, so each listener adds to the counter of its own twin after the loop
        // has moved on.
        twin->AddComponent<Button>()->AddListener([&pressed, i] { ++pressed[i]; });
        if (i == 0) {
            GameObject* panel = World::Current().CreateObject("coverPanel");
            // The panel spans x from -450 to -150 around the first twin. The second twin lies from
            // 250 to 350, clear of it.
            panel->transform().Place({0.5f, 0.5f}, {-300, 500}, {300, 300});
            panel->AddComponent<Image>();
        }
    }
    ASSERT_EQ(Run("tap twinButton\n"), 0) << err.str();
    EXPECT_EQ(pressed[0], 0);
    EXPECT_EQ(pressed[1], 1);
}

// The driver hands the key's name to the platform's hook (the SDL keyboard in the game) and
// fails only for a name the hook does not know; a key nothing takes is no failure.
TEST_F(HeadlessDriverTest, KeyHandsTheNameToThePlatformAndFailsOnlyForAnUnknownKey) {
    // SetUp leaves pressKey empty, so without a platform hook the command fails whatever the key.
    EXPECT_EQ(Run("key Return\n"), 1);
    EXPECT_NE(err.str().find("physical keys are not available"), std::string::npos) << err.str();

    std::vector<std::string> pressed;
    // The answer has three values: nothing for a name the platform does not know, otherwise
    // whether something took the key.
    HeadlessHooks::pressKey = [&](const std::string& name) -> std::optional<bool> {
        pressed.push_back(name);
        if (name == "Enterr") {
            return std::nullopt;
        }
        // F13 is known but nothing takes it; the run below still has to end with status 0.
        return name != "F13";
    };
    err.str("");
    EXPECT_EQ(Run("key q\nkey Shift+h\nkey F13\nkey Keypad Enter\n"), 0) << err.str();
    // The rest of the line is one name, so "Keypad Enter" arrives with its space and "Shift+h" is
    // not split up.
    EXPECT_EQ(pressed, (std::vector<std::string>{"q", "Shift+h", "F13", "Keypad Enter"}));
    EXPECT_EQ(Run("key Enterr\n"), 1);
    EXPECT_NE(err.str().find("key: no key named Enterr"), std::string::npos) << err.str();
}

// Streams that never end: nothing but zero bytes, or endless blank lines.
class EndlessStream : public std::streambuf {
public:
    explicit EndlessStream(std::string pattern) : pattern_(std::move(pattern)) {}

protected:
    int_type underflow() override {
        // Points the read area back at the start of the pattern each time it is used up and never
        // reports an end. The pattern must not be empty.
        setg(pattern_.data(), pattern_.data(), pattern_.data() + pattern_.size());
        // to_int_type keeps a byte from being taken for the end-of-file value.
        return traits_type::to_int_type(pattern_[0]);
    }

private:
    std::string pattern_;
};

TEST_F(HeadlessDriverTest, AScriptWithoutEndStopsWithAClearError) {
    struct Case {
        const char* what;
        std::string pattern;
        const char* message;
    };
    // The two patterns hit different limits. The zero bytes hold no newline, so 17 refills of 4096
    // pass the 65536 bytes allowed for one line. The blank lines of 60001 bytes are each short
    // enough, but the 1119th takes the script past 67108864 bytes.
    const Case cases[] = {
        {"zero bytes", std::string(4096, '\0'), "line 1: script: line longer than 65536 bytes"},
        {"blank lines", std::string(60000, ' ') + "\n", "script: longer than 67108864 bytes"},
    };
    for (const Case& c : cases) {
        err.str("");
        EndlessStream endless(c.pattern);
        std::istream in(&endless);
        EXPECT_EQ(Run(in), 1) << c.what;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.what << ": " << err.str();
    }
    // A line just under the limit is still a line.
    err.str("");
    // The newline does not count towards the limit, so a line of exactly kMaxLineBytes spaces
    // passes, and being blank it does nothing.
    EXPECT_EQ(Run(std::string(HeadlessDriver::kMaxLineBytes, ' ') + "\nstate\n"), 0) << err.str();
}

TEST_F(HeadlessDriverTest, AByteOrderMarkOpensTheScriptUnseen) {
    ASSERT_EQ(Run("\xEF\xBB\xBFstate\n"), 0) << err.str();
    ASSERT_EQ(Lines().size(), 1u);
    // Only at the start: elsewhere the mark is part of the command.
    EXPECT_EQ(Run("state\n\xEF\xBB\xBFstate\n"), 1);
    EXPECT_NE(err.str().find("unknown command"), std::string::npos) << err.str();
}

TEST_F(HeadlessDriverTest, PrefsAndLogPrintTextThatIsNotUtf8WithReplacementCharacters) {
    testing_support::ExpectLog expected(LogLevel::Warning, "cannot open \xC3(.png");
    // Written as two literals because a hex escape takes in all hex digits that follow: "\xFFb"
    // would be one escape that does not fit a char.
    PlayerPrefs::SetString("name",
                           "a\xFF"
                           "b");
    Log::Warning("cannot open \xC3(.png");
    ASSERT_EQ(Run("prefs\nlog\n"), 0) << err.str();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["prefs"]["name"]["value"], "a\uFFFDb");
    ASSERT_EQ(lines[1]["log"].size(), 1u);
    // \xC3 opens a two-byte sequence, but "(" cannot continue it. Only the \xC3 is replaced and
    // the bracket is kept.
    EXPECT_EQ(lines[1]["log"][0]["text"], "cannot open \uFFFD(.png");
}

// Marks its label when it starts.
struct StartMark : Component {
    void Start() override { gameObject().GetComponent<Text>()->SetText(u"started"); }
};

TEST_F(HeadlessDriverTest, ASceneLoadedByTapOrLoadHasStartedBeforeTheNextCommand) {
    // This scene holds one object whose text is set by Start alone, so a dump with the text
    // "started" proves both that the scene was swapped and that Start has run.
    SceneManager::Register(61, "marked", [](World& world) {
        GameObject* label = world.CreateObject("startLabel");
        label->AddComponent<Text>();
        label->AddComponent<StartMark>();
    });
    // A scene whose Start goes straight on to the marked one.
    struct GoOn : Component {
        // Asks for another scene from inside Start, so one `load` has to see two scene changes
        // through before the next command.
        void Start() override { SceneManager::LoadScene(61); }
    };
    SceneManager::Register(62, "relay",
                           [](World& world) { world.CreateObject("relay")->AddComponent<GoOn>(); });
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* script;
    };
    const Case cases[] = {
        {"tap",
         [] {
             // Added next to the counter's own listener; the scene change is asked for in the
             // middle of a tap.
             World::Current()
                 .FindObject("incrementButton")
                 ->GetComponent<Button>()
                 ->AddListener([] { SceneManager::LoadScene(61); });
         },
         "tap incrementButton\ndump\n"},
        {"load", [] {}, "load 61\ndump\n"},
        {"load of a scene that loads another", [] {}, "load 62\ndump\n"},
    };
    for (const Case& c : cases) {
        SceneManager::LoadSceneNow(60);
        c.arrange();
        // Leaves only this case's dump for Lines to parse.
        out.str("");
        ASSERT_EQ(Run(c.script), 0) << c.what << ": " << err.str();
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0]["objects"].size(), 1u) << c.what << ": " << lines[0].dump();
        EXPECT_EQ(lines[0]["objects"][0]["text"], "started") << c.what;
    }
}

TEST_F(HeadlessDriverTest, MainRefusesAScriptThatIsADirectory) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("tirvandel-headless-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "script");
    // Main writes to the process's own stderr and not to the fixture's stream, so it has to be
    // captured here.
    testing::internal::CaptureStderr();
    const int status =
        HeadlessDriver::Main({"--headless", "--prefs", (folder / "prefs.sqlite3").string(),
                              "--script", (folder / "script").string()});
    const std::string said = testing::internal::GetCapturedStderr();
    // Main was given a preferences file in this folder, so the backend is let go before the folder
    // is deleted.
    PlayerPrefs::SetBackend(nullptr);
    std::filesystem::remove_all(folder);
    // Status 2 marks a start that failed, apart from the 1 of a failing command.
    EXPECT_EQ(status, 2);
    EXPECT_NE(said.find("is a directory"), std::string::npos) << said;
}

TEST(HeadlessOptions, ParsesEveryOptionAndRejectsBadValues) {
    std::string error;
    auto options = HeadlessOptions::Parse(
        {"--headless", "--prefs", "p.db", "--seed", "7", "--screen", "720x1280@320", "--script",
         "s.txt", "--device-time", "2024-05-11 00:00:01", "--scene", "2"},
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->prefsPath, "p.db");
    EXPECT_EQ(options->seed, 7u);
    EXPECT_EQ(options->screenWidth, 720);
    EXPECT_EQ(options->screenHeight, 1280);
    EXPECT_FLOAT_EQ(options->screenDpi, 320);
    EXPECT_EQ(options->scriptPath, "s.txt");
    EXPECT_EQ(options->scene, 2);
    EXPECT_FALSE(HeadlessOptions::Parse({}, error)->scene);  // the first registered scene
    // 19854 days of 86400 s since 1970 plus one second. The date is counted without a time zone,
    // so the number is the same on every machine.
    EXPECT_EQ(options->deviceTime, 1715385601);              // 2024-05-11 00:00:01 on its own clock
    EXPECT_FALSE(HeadlessOptions::Parse({}, error)->deviceTime);

    // Besides plain non-numbers the list holds values that a number or date parser might let
    // through: a zero width, nan and infinities for the dpi, a negative, fractional or too large
    // scene, month 13, 29 February in a common year, and a "T" between date and time.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--seed", "x"},
                                               {"--screen", "720x1280"},
                                               {"--screen", "0x5@1"},
                                               {"--screen", "720x1280@nan"},
                                               {"--screen", "720x1280@inf"},
                                               {"--screen", "720x1280@-inf"},
                                               {"--prefs"},
                                               {"--scene", "-1"},
                                               {"--scene", "1.5"},
                                               {"--scene", "100"},
                                               {"--scene"},
                                               {"--device-time", "2024-05-11"},
                                               {"--device-time", "2024-13-01 00:00:00"},
                                               {"--device-time", "2023-02-29 00:00:00"},
                                               {"--device-time", "2024-05-11T00:00:00"},
                                               {"--frobnicate"}}) {
        EXPECT_FALSE(HeadlessOptions::Parse(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace engine
