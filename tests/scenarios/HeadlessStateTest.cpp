/*
 * Checks what the headless game reports about itself through its `state` and `dump` commands. The
 * first test runs `state` on a fresh start and compares the fields with their initial values. The
 * second dumps the menu scene and, after a tap, the levels scene within one process, then looks
 * for the expected object names, the validity on keys and the panels shown. The name lists are
 * built by small helpers, with a common part for both scenes. Both tests assert the exit status
 * and the number of output lines before they index into them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace scenario {
namespace {

using nlohmann::json;

constexpr std::uint32_t kSeed = 7;
// The 33 letters of the on-screen keyboard, each once; their order does not matter, as they are
// compared as a set.
const std::string kKeyLetters = "آابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی";

// Builds names as a dump writes array elements: Indexed("keys", 33) runs from keys[0] to keys[32].
std::vector<std::string> Indexed(const std::string& field, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(field + "[" + std::to_string(i) + "]");
    }
    return names;
}

// The objects every mode scene holds, named after the fields and operations they serve.
std::vector<std::string> ModeSceneObjects() {
    std::vector<std::string> names = {
        "DataManager",
        "GameManager",
        "UIManager",
        "InputManager",
        "HintManager",
        "SoundsManager",
        "menuCG",
        "gameCG",
        "levelCompleteCG",
        "gameoverCG",
        "menuCoins",
        "menuBestScore",
        "gameCoins",
        "gameScore",
        "levelCompleteCoins",
        "levelCompleteSecretWord",
        "levelCompleteScore",
        "levelCompleteBestScore",
        "gameoverCoins",
        "gameoverSecretWord",
        "gameoverBestScore",
        "keyboard",
        "tryButton",
        "BackspacePressedCallback",
        "popupUnMatchWindow",
        "LetterHint",
        "KeyboardHint",
        "letterPriceText",
        "keyboardPriceText",
        "popupKB",
        "popupLetter",
        "popupNC",
        "popupShop",
        "popupAllHints",
        "LetterHintOKButton",
        "KeyboarHintOKButton",
        "HintPopupClose",
        "ShopPopup",
        "BackButtonShopPopup",
        "shopCoins",
        "NextButtonCallback",
        "BackButtonCallback",
        "ShowTutorial",
    };
    // Adds 6 + 33 + 5 = 44 names, the same sizes as the rows, keys and tiles per row that the
    // state test expects.
    for (const auto& more :
         {Indexed("wordContainers", 6), Indexed("keys", 33), Indexed("letterContainers", 5)}) {
        names.insert(names.end(), more.begin(), more.end());
    }
    return names;
}

// Equal names fall together in the set, so it tells whether a name is present, not how many
// objects carry it.
std::set<std::string> Names(const json& dump) {
    std::set<std::string> names;
    for (const auto& object : dump.at("objects")) {
        names.insert(object.at("name").get<std::string>());
    }
    return names;
}

// Checks one way only: objects in the dump that are not in the list pass. EXPECT rather than
// ASSERT lets one run report all the missing names.
void ExpectObjects(const json& dump, const std::vector<std::string>& expected) {
    const std::set<std::string> names = Names(dump);
    for (const std::string& name : expected) {
        EXPECT_TRUE(names.contains(name)) << "no object named " << name;
    }
}

TEST(HeadlessState, StateCarriesTheDocumentedFields) {
    const RunResult run = GameProcess::Run("state\n", kSeed);
    ASSERT_EQ(run.status, 0) << run.err;
    // One line, because Run takes away the output of the `log` it adds to the script.
    ASSERT_EQ(run.lines.size(), 1u);
    const json& state = run.lines[0];

    // Scene 1 is the default of RunOptions; the script itself does not change scene.
    EXPECT_EQ(state["scene"], 1);
    EXPECT_TRUE(state["time"].is_number());
    EXPECT_EQ(state["mode"], "record");
    EXPECT_EQ(state["gameState"], "Menu");
    // Only the length is checked, so the test does not depend on which word the seed picks.
    // Letters counts letters where size() on the string would count UTF-8 bytes.
    EXPECT_EQ(Letters(state["secretWord"]).size(), 5u);
    EXPECT_EQ(state["currentWordContainerIndex"], 0);
    EXPECT_EQ(state["canAddLetter"], true);
    EXPECT_EQ(state["letterHintGivenIndices"], json::array());

    ASSERT_EQ(state["rows"].size(), 6u);
    for (const auto& row : state["rows"]) {
        EXPECT_EQ(row["currentLetterIndex"], 0);
        ASSERT_EQ(row["tiles"].size(), 5u);
        for (const auto& tile : row["tiles"]) {
            EXPECT_EQ(tile["letter"], "");
            // Checks that a colour has four parts, not what they are.
            EXPECT_EQ(tile["colour"].size(), 4u);
            EXPECT_EQ(tile["letterColour"].size(), 4u);
        }
    }

    ASSERT_EQ(state["keys"].size(), 33u);
    std::set<std::string> letters;
    for (const auto& key : state["keys"]) {
        letters.insert(key["letter"].get<std::string>());
        EXPECT_EQ(key["validity"], "None");
    }
    const auto all = Letters(kKeyLetters);
    // Together with the count of 33 above, equal sets prove that no letter is missing or doubled:
    // a repeated letter would leave the set with 32.
    EXPECT_EQ(letters, std::set<std::string>(all.begin(), all.end()));

    // Compares the whole object, so a field that is added or dropped fails here as well as a
    // changed value.
    EXPECT_EQ(state["shouldReset"],
              json({{"input", false}, {"keyboard", false}, {"words", false}, {"hints", false}}));
    EXPECT_EQ(state["dataManager"],
              json({{"coins", 100}, {"score", 0}, {"bestScore", 0}, {"level", 0}}));
    // These are checked one by one, so `data` may hold other fields without failing the test.
    for (const char* flag :
         {"isInLevels", "isInDaily", "isFetchingOkay", "isUpdateAvailable", "soundOff"}) {
        EXPECT_EQ(state["data"][flag], false) << flag;
    }
    EXPECT_EQ(state["data"]["dailyWord"], "");

    EXPECT_EQ(state["clipboard"], "");
    for (const char* mode : {"levels", "daily", "record"}) {
        // The inner pairs make a JSON object, while the six zeros of the distribution become an
        // array. Each mode must have its own entry, also before a game was played.
        EXPECT_EQ(state["statistics"][mode], json({{"played", 0},
                                                   {"wins", 0},
                                                   {"winRate", 0},
                                                   {"currentStreak", 0},
                                                   {"bestStreak", 0},
                                                   {"distribution", {0, 0, 0, 0, 0, 0}}}))
            << mode;
    }
}

TEST(HeadlessState, DumpNamesTheObjectsOfBothScenesAndGivesKeysTheirValidity) {
    // Starts from the shared names and adds those expected in the menu scene; the list for the
    // levels scene is built the same way below.
    std::vector<std::string> menu = ModeSceneObjects();
    for (const char* name : {"settingsCG",
                             "HideSettings",
                             "ShowSettings",
                             "soundsImage",
                             "hapticsImage",
                             "ncBtn",
                             "acBtn",
                             "backgroundMusic",
                             "vozararBtn",
                             "locky",
                             "backHavij",
                             "GoToLevels",
                             "dailyButton",
                             "GoToShop",
                             "dailyTime",
                             "retryFetch",
                             "popupNetError",
                             "popupFetchError",
                             "popupReceived",
                             "cloudDovaveruzB4Levels",
                             "cloudVivezB4Daily",
                             "T",
                             "T1",
                             "T6",
                             "T2Show",
                             "TOff",
                             "ShowTutorialBook",
                             "TVozarar",
                             "ShowB4Ad",
                             "houseAdClose",
                             "SettingsManager",
                             "VozararManager",
                             "WordManager"}) {
        menu.push_back(name);
    }
    std::vector<std::string> levels = ModeSceneObjects();
    for (const char* name :
         {"give5Btn", "coinText", "GotoMenu", "levelPagesRect", "circleImage", "levelText", "Next",
          "Previous", "tutorial", "closeTutorial", "LevelsManager", "WordManagerLevels",
          "pileOfCoins", "GameOverAdManager", "houseAdClose"}) {
        levels.push_back(name);
    }
    // Three arrays of 144 and one of 9, so 441 more names.
    for (const auto& more : {Indexed("levelButtons", 144), Indexed("levelButtonTxt", 144),
                             Indexed("wordButtonTxt", 144), Indexed("vegs", 9)}) {
        levels.insert(levels.end(), more.begin(), more.end());
    }

    // Both dumps come from one process, with the wait giving the scene change time to finish
    // before the second. The tap and the wait print nothing, which leaves two lines.
    const RunResult run = GameProcess::Run("dump\ntap GoToLevels\nwait 2.1\ndump\n", kSeed);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    ExpectObjects(run.lines[0], menu);
    ExpectObjects(run.lines[1], levels);
    EXPECT_FALSE(Names(run.lines[1]).contains("vozararBtn")) << "scene 1 is gone";

    // Keys carry their verdict; nothing else does. Level 0 greys twenty keys.
    int keys = 0;
    int greyed = 0;
    for (const auto& object : run.lines[1]["objects"]) {
        // The bracket is part of the prefix so that "keyboard" is not taken for a key.
        const bool isKey = object["name"].get<std::string>().starts_with("keys[");
        // Works in both directions: a key without a validity fails, and so does any other object
        // that has one.
        EXPECT_EQ(object.contains("validity"), isKey) << object["name"];
        if (isKey) {
            ++keys;
            greyed += object["validity"] == "Invalid" ? 1 : 0;
        }
    }
    // Needed beside the check in the loop, which would also pass if the dump held no keys at all.
    EXPECT_EQ(keys, 33);
    EXPECT_EQ(greyed, 20);

    // Only the menu panel is shown when a mode scene starts.
    for (const auto& dump : run.lines) {
        // A panel that is missing fails too: Object then returns null, and its "shown" is null,
        // equal to neither true nor false.
        EXPECT_EQ(Object(dump, "menuCG")["shown"], true);
        for (const char* hidden : {"gameCG", "levelCompleteCG", "gameoverCG"}) {
            EXPECT_EQ(Object(dump, hidden)["shown"], false) << hidden;
        }
    }
}

}  // namespace
}  // namespace scenario
