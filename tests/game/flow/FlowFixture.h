#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Utf.h"
#include "engine/core/World.h"
#include "engine/net/FakeHttpBackend.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/core/DataManager.h"
#include "game/core/InputManager.h"
#include "game/core/InputManagerDaily.h"
#include "game/core/InputManagerLevels.h"
#include "game/core/KeyboardColorizer.h"
#include "game/core/KeyboardColorizerDaily.h"
#include "game/core/KeyboardColorizerLevels.h"
#include "game/core/KeyboardKey.h"
#include "game/core/LetterContainer.h"
#include "game/core/WordContainer.h"
#include "game/economy/HintManager.h"
#include "game/economy/HintManagerDaily.h"
#include "game/economy/HintManagerLevels.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerDaily.h"
#include "game/flow/GameManagerLevels.h"
#include "game/flow/WordManager.h"
#include "game/flow/WordManagerDaily.h"
#include "game/flow/WordManagerLevels.h"
#include "game/online/WorldTimeAPI.h"
#include "game/services/AttributionService.h"
#include "game/services/BuildSettings.h"
#include "game/services/MemoryAttributionRecorder.h"
#include "tests/support/EventTestAccess.h"

namespace game::testing {

// The standard Persian keyboard, row by row: 33 letter keys.
constexpr std::u16string_view kKeyboardLetters = u"ضصثقفغعهخحجچشسیبلاتنمکگظطزرذدپوژآ";
constexpr int kTestScene = 71;

// What a test scene is made of; the objects themselves are always created in the order a real
// mode scene creates them.
struct SceneSetup {
    int rows = 6;
    std::u16string accepted;       // the accepted-words text
    std::u16string recordWords;    // record mode: the word list
    std::u16string dailyWord;      // daily mode: the word the scene gives
    bool wordSourceFirst = false;  // create the word source before the board (a faulty scene)
};

// Creates one mode scene: ledger, state machine, board with its input controller, keyboard with
// its colourer, hints, and the word source last.
template <class Mode>
void BuildModeScene(engine::World& world, const SceneSetup& setup) {
    using Traits = ModeTraits<Mode>;
    auto addWordSource = [&](engine::GameObject* keyboard) {
        auto* words = world.CreateObject("words")->AddComponent<typename Traits::WordManager>();
        if constexpr (std::is_same_v<Mode, RecordMode>) {
            words->wordsText = setup.recordWords;
        } else if constexpr (std::is_same_v<Mode, LevelsMode>) {
            words->keyboard = keyboard;
        } else {
            words->secretWord = setup.dailyWord;  // replaced by the backend's word when it arrives
        }
        return words;
    };

    world.CreateObject("data")->AddComponent<DataManager>();
    auto* states = world.CreateObject("states")->AddComponent<typename Traits::GameManager>();
    if constexpr (std::is_same_v<Mode, DailyMode>) {
        states->dailyCount = world.CreateObject("dailyCount")->AddComponent<engine::Text>();
    }

    engine::GameObject* keyboard = nullptr;
    if (setup.wordSourceFirst) {
        keyboard = world.CreateObject("keyboard");
        addWordSource(keyboard);
    }

    engine::GameObject* board = world.CreateObject("board");
    std::vector<engine::Ref<WordContainer>> rows;
    for (int r = 0; r < setup.rows; ++r) {
        engine::GameObject* row = world.CreateObject("row" + std::to_string(r), board);
        for (int i = 0; i < WordContainer::kWordLength; ++i) {
            engine::GameObject* tile = world.CreateObject("tile" + std::to_string(i), row);
            tile->AddComponent<engine::Image>();
            world.CreateObject("letter", tile)->AddComponent<engine::Text>();
            tile->AddComponent<LetterContainer>();
        }
        rows.emplace_back(row->AddComponent<WordContainer>());
    }
    engine::GameObject* notice = world.CreateObject("notice", board);
    notice->SetActive(false);
    auto* tryButton = world.CreateObject("try", board)->AddComponent<engine::Button>();
    auto* input = board->AddComponent<typename Traits::InputManager>();
    input->textAsset = setup.accepted;
    input->popupUnMatchWindow = notice;
    input->wordContainers = rows;
    input->tryButton = tryButton;
    // The try button dies with the scene, so the raw pointer never outlives the controller.
    tryButton->AddListener([input] { input->CheckWord(); });
    if constexpr (!std::is_same_v<Mode, RecordMode>) {
        input->coinText = world.CreateObject("coinText", board)->AddComponent<engine::Text>();
    }
    if constexpr (std::is_same_v<Mode, LevelsMode>) {
        input->give5Btn = world.CreateObject("give5", board)->AddComponent<engine::Button>();
    }
    if constexpr (std::is_same_v<Mode, DailyMode>) {
        input->letterContainersWin = {world.CreateObject("winHidden", board)};
    }

    if (keyboard == nullptr) {
        keyboard = world.CreateObject("keyboard");
    }
    for (char16_t letter : kKeyboardLetters) {
        engine::GameObject* key = world.CreateObject("key", keyboard);
        key->AddComponent<engine::Image>();
        key->AddComponent<engine::Button>();
        world.CreateObject("label", key)
            ->AddComponent<engine::Text>()
            ->SetText(std::u16string(1, letter));
        key->AddComponent<KeyboardKey>();
    }
    input->keyboardColorizer = keyboard->AddComponent<typename Traits::KeyboardColorizer>();

    world.CreateObject("hints")->AddComponent<typename Traits::HintManager>()->keyboard = keyboard;

    if (!setup.wordSourceFirst) {
        addWordSource(keyboard);
    }
}

// Clean engine, prefs, session flags, seams and recorder for every test.
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    static void Clean() {
        engine::Engine::Reset();
        engine::PlayerPrefs::SetBackend(nullptr);
        Data::Reset();
        // Every request of a flow test goes to this fake; an unscripted URL fails to connect.
        http = std::make_shared<engine::FakeHttpBackend>();
        engine::Http::SetBackend(http);
        auto recorder = std::make_unique<MemoryAttributionRecorder>();
        attribution = recorder.get();
        AttributionService::SetRecorder(std::move(recorder));
        engine::Log::TakeCaptured();
    }

    static void Frame() { engine::Engine::Tick(1.0 / 60); }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    // The backend's reply carrying `word` as the daily word.
    static std::string DailyReply(std::u16string_view word) {
        return R"({"success":true,"status":200,"message":"ok","data":{"SecretWord":")" +
               engine::Utf::ToUtf8(word) + R"("}})";
    }
    static std::string DailyUrlPrefix() {
        return engine::Http::BuildUrl(BuildSettings::BackendUrl(), BuildSettings::kDailyWordPath);
    }

    // Loads the scene and runs its first frame, so every controller has started. The daily
    // scene's word arrives from the (fake) backend a couple of frames later; this waits for it.
    template <class Mode>
    static void Load(const SceneSetup& setup) {
        if constexpr (std::is_same_v<Mode, DailyMode>) {
            if (!setup.dailyWord.empty()) {
                http->ScriptBody(DailyUrlPrefix(), DailyReply(setup.dailyWord),
                                 engine::FakeHttpBackend::Match::Prefix);
            }
        }
        engine::SceneManager::Register(kTestScene, "flow test", [setup](engine::World& world) {
            BuildModeScene<Mode>(world, setup);
        });
        engine::SceneManager::LoadSceneNow(kTestScene);
        Frame();
        if constexpr (std::is_same_v<Mode, DailyMode>) {
            for (int i = 0;
                 i < 10 && WordManagerDaily::instance && WordManagerDaily::instance->IsFetching();
                 ++i) {
                Frame();
            }
        }
    }

    static void Type(std::u16string_view letters) {
        for (char16_t letter : letters) {
            engine::EventTestAccess::Raise(KeyboardKey::onKeyPressed, letter);
        }
    }

    // Types the word and presses the try button; false when the button was not pressable.
    template <class Mode>
    static bool Submit(std::u16string_view word) {
        Type(word);
        return ModeTraits<Mode>::InputManager::instance->tryButton->Press();
    }

    template <class Mode>
    static WordContainer& Row(int index) {
        return *ModeTraits<Mode>::InputManager::instance->wordContainers.at(
            static_cast<std::size_t>(index));
    }

    // The letters a row shows, empty tiles left out.
    template <class Mode>
    static std::u16string Shown(int row) {
        return Row<Mode>(row).GetWord();
    }

    template <class Mode>
    static std::vector<KeyboardKey*> Keys() {
        std::vector<KeyboardKey*> keys;
        for (const auto& key : ModeTraits<Mode>::InputManager::instance->keyboardColorizer->keys) {
            keys.push_back(key.get());
        }
        return keys;
    }

    static bool Logged(const std::vector<engine::LogEntry>& lines, engine::LogLevel level,
                       std::string_view fragment) {
        for (const auto& line : lines) {
            if (line.level == level && line.text.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    static inline MemoryAttributionRecorder* attribution = nullptr;
    static inline std::shared_ptr<engine::FakeHttpBackend> http;
};

}  // namespace game::testing
