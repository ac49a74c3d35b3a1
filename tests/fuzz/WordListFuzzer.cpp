// Loads arbitrary word lists the way the record-mode scene does: the bytes go to the assets
// folder, AssetFiles reads them, the word source and the guess input take them. Input bytes up
// to the first 0xFF are the record-mode list, the rest the accepted-words list.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/core/InputManager.h"
#include "game/flow/WordManager.h"
#include "scenes/AssetFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr int kScene = 1;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void Write(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int Setup() {
    const fs::path dir =
        fs::temp_directory_path() / ("tirvandel-wordfuzz-" + std::to_string(getpid()));
    fs::create_directories(dir / "words");
    setenv("TIRVANDEL_ASSETS", dir.c_str(), 1);
    engine::SceneManager::Register(kScene, "words", [](engine::World& world) {
        auto* input = world.CreateObject("input")->AddComponent<game::InputManager>();
        input->textAsset = scenes::AssetFiles::ReadTextOrEmpty("words/accepted.txt");
        auto* words = world.CreateObject("words")->AddComponent<game::WordManager>();
        words->wordsText = scenes::AssetFiles::ReadTextOrEmpty("words/record.txt");
    });
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int ready = Setup();
    (void)ready;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = std::min(bytes.find('\xFF'), bytes.size());
    const fs::path dir = std::getenv("TIRVANDEL_ASSETS");
    Write(dir / "words/record.txt", bytes.substr(0, cut));
    Write(dir / "words/accepted.txt", bytes.substr(std::min(cut + 1, bytes.size())));

    engine::SceneManager::LoadSceneNow(kScene);  // Awake: the word source reads its list
    game::WordManager& words = *game::WordManager::instance;
    game::InputManager& input = *game::InputManager::instance;
    for (std::uint64_t seed = 0; seed < 4; ++seed) {
        engine::Random::InitState(seed);
        const std::u16string before = words.secretWord;
        words.SetNewSecretWord();
        if (words.WordCount() == 0) {
            Check(words.secretWord == before);
        } else {
            Check(words.secretWord.size() == game::WordManager::kWordLength);
        }
    }
    // A five-unit run is accepted exactly when it is a whole line of the accepted list.
    const std::u16string& text = input.textAsset;
    const auto isLineEnd = [&](std::size_t at) {
        return at >= text.size() || text[at] == u'\n' || text[at] == u'\r';
    };
    for (std::size_t at = 0; at + 5 <= text.size() && at < 64; ++at) {
        const std::u16string run = text.substr(at, 5);
        if (run.find_first_of(u"\r\n") != std::u16string::npos) {
            continue;
        }
        const bool wholeLine = (at == 0 || isLineEnd(at - 1)) && isLineEnd(at + 5);
        bool elsewhere = false;
        for (std::size_t from = text.find(run); from != std::u16string::npos && !elsewhere;
             from = text.find(run, from + 1)) {
            elsewhere = (from == 0 || isLineEnd(from - 1)) && isLineEnd(from + 5);
        }
        Check(input.IsAcceptedWord(run) == (wholeLine || elsewhere));
    }
    input.IsAcceptedWord(u"");
    input.IsAcceptedWord(text);
    engine::Engine::Reset();
    engine::Log::TakeCaptured();
    return 0;
}
