#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/FakeHttpBackend.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/core/KeyboardKey.h"
#include "game/core/LetterContainer.h"
#include "game/core/WordContainer.h"

namespace game::testing {

// Holds Awake back while a tree is put together, as a scene load does, so components see
// their children and fields when they are created.
class SceneBuild {
public:
    SceneBuild() { engine::World::Current().BeginBuild(); }
    ~SceneBuild() { engine::World::Current().EndBuild(); }
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;
};

// A clean engine, empty in-memory prefs and start-of-run session flags for every test.
class PuzzleTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    static void Clean() {
        engine::Engine::Reset();
        // A daily scene asks for its word; held replies never arrive, so the word a test sets
        // stays, and nothing leaves the machine.
        auto http = std::make_shared<engine::FakeHttpBackend>();
        http->SetDelivery(engine::FakeHttpBackend::Delivery::Held);
        engine::Http::SetBackend(http);
        engine::PlayerPrefs::SetBackend(nullptr);
        Data::Reset();
        engine::Log::TakeCaptured();
    }

    static void Frame() { engine::Engine::Tick(1.0 / 60); }

    // A row object with five tiles under it: each tile an image with a text child. Call inside a
    // SceneBuild, or add the row last.
    static WordContainer* MakeRow(const std::string& name = "row",
                                  engine::GameObject* parent = nullptr) {
        auto& world = engine::World::Current();
        engine::GameObject* row = world.CreateObject(name, parent);
        for (int i = 0; i < WordContainer::kWordLength; ++i) {
            engine::GameObject* tile = world.CreateObject("tile" + std::to_string(i), row);
            tile->AddComponent<engine::Image>();
            world.CreateObject("letter", tile)->AddComponent<engine::Text>();
            tile->AddComponent<LetterContainer>();
        }
        return row->AddComponent<WordContainer>();
    }

    // One key per letter under `root`, in order.
    static std::vector<KeyboardKey*> MakeKeys(engine::GameObject* root,
                                              std::u16string_view letters) {
        auto& world = engine::World::Current();
        std::vector<KeyboardKey*> keys;
        for (char16_t letter : letters) {
            engine::GameObject* key = world.CreateObject("key", root);
            key->AddComponent<engine::Image>();
            key->AddComponent<engine::Button>();
            world.CreateObject("label", key)
                ->AddComponent<engine::Text>()
                ->SetText(std::u16string(1, letter));
            keys.push_back(key->AddComponent<KeyboardKey>());
        }
        return keys;
    }

    static void Type(WordContainer& row, std::u16string_view letters) {
        for (char16_t letter : letters) {
            row.Add(letter);
        }
    }

    static engine::Image& Background(const WordContainer& row, int tile) {
        return *row.letterContainers.at(static_cast<std::size_t>(tile))->letterContainer;
    }
    static engine::Text& Label(const WordContainer& row, int tile) {
        return *row.letterContainers.at(static_cast<std::size_t>(tile))->letter;
    }

    static bool LoggedAt(const std::vector<engine::LogEntry>& lines, engine::LogLevel level,
                         std::string_view fragment) {
        for (const auto& line : lines) {
            if (line.level == level && line.text.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace game::testing
