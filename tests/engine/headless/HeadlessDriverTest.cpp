#include "engine/headless/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessHooks.h"
#include "engine/headless/HeadlessOptions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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
        text->SetText(std::u16string(1, static_cast<char16_t>(text->text()[0] + 1)));
        Log::Debug("incremented");
    });
    GameObject* panel = world.CreateObject("hiddenCG");
    panel->AddComponent<CanvasGroup>()->SetAlpha(0);
    world.CreateObject("hiddenButton", panel)->AddComponent<Button>();
    GameObject* locked = world.CreateObject("lockedButton");
    locked->AddComponent<Button>()->SetInteractable(false);
}

class HeadlessDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        PlayerPrefs::SetBackend(nullptr);
        Log::TakeCaptured();
        SceneManager::Register(60, "counter", BuildCounterScene);
        SceneManager::LoadSceneNow(60);
    }
    void TearDown() override {
        HeadlessHooks::state = nullptr;
        Engine::Reset();
    }

    int Run(const std::string& script) {
        std::istringstream in(script);
        HeadlessDriver driver(out, err);
        return driver.Run(in);
    }
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(out.str());
        std::string line;
        while (std::getline(in, line)) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(HeadlessDriverTest, ScriptedRoundTrip) {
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
    ASSERT_EQ(lines.size(), 4u);

    EXPECT_EQ(lines[0]["scene"], 60);
    EXPECT_EQ(lines[0]["game"], "counter");
    EXPECT_NEAR(lines[0]["time"].get<double>(), 0.5 + 2.0 / 60, 1e-6);

    const auto& objects = lines[1]["objects"];
    auto find = [&](const std::string& name) {
        for (const auto& o : objects) {
            if (o["name"] == name) {
                return o;
            }
        }
        return nlohmann::json();
    };
    EXPECT_EQ(find("countLabel")["text"], "2");
    EXPECT_EQ(find("incrementButton")["interactable"], true);
    EXPECT_EQ(find("incrementButton")["colour"], nlohmann::json({0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(find("hiddenButton")["shown"], false);
    EXPECT_EQ(find("hiddenButton")["path"], "hiddenCG/hiddenButton");
    EXPECT_EQ(find("lockedButton")["interactable"], false);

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
    EXPECT_EQ(prefs["\xEF\xBF\xBDname"]["value"], "ok \xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(HeadlessDriverTest, DragDeliversPressAndCurrentPositions) {
    struct Swipe : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
        void OnBeginDrag(const PointerEventData&) override {}
        void OnDrag(const PointerEventData&) override {}
        void OnEndDrag(const PointerEventData& data) override { ends.push_back(data); }
        std::vector<PointerEventData> ends;
    };
    GameObject* area = World::Current().CreateObject("swipeArea");
    area->transform().Place({0, 0}, {0, 0}, {1080, 1920});
    area->transform().SetPivot({0, 0});
    area->AddComponent<Image>();
    Swipe* swipe = area->AddComponent<Swipe>();
    // The default screen is 1080 x 2400: the canvas is letterboxed 240 px up from the bottom.
    // A drag that starts off the canvas reaches nobody; one that leaves it still ends.
    ASSERT_EQ(Run("drag 800 1000 300 1000\ndrag 5000 -10 100 100\ndrag 500 1000 -400 3000\n"), 0)
        << err.str();
    ASSERT_EQ(swipe->ends.size(), 2u);
    EXPECT_FLOAT_EQ(swipe->ends[0].pressPosition.x, 800);
    EXPECT_FLOAT_EQ(swipe->ends[0].position.x, 300);
    EXPECT_FLOAT_EQ(swipe->ends[0].position.y, 1240);
    EXPECT_FLOAT_EQ(swipe->ends[1].position.x, -400);
}

TEST(HeadlessOptions, ParsesEveryOptionAndRejectsBadValues) {
    std::string error;
    auto options = HeadlessOptions::Parse({"--headless", "--prefs", "p.db", "--seed", "7",
                                           "--screen", "720x1280@320", "--script", "s.txt"},
                                          error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->prefsPath, "p.db");
    EXPECT_EQ(options->seed, 7u);
    EXPECT_EQ(options->screenWidth, 720);
    EXPECT_EQ(options->screenHeight, 1280);
    EXPECT_FLOAT_EQ(options->screenDpi, 320);
    EXPECT_EQ(options->scriptPath, "s.txt");

    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--seed", "x"},
                                               {"--screen", "720x1280"},
                                               {"--screen", "0x5@1"},
                                               {"--prefs"},
                                               {"--frobnicate"}}) {
        EXPECT_FALSE(HeadlessOptions::Parse(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace engine
