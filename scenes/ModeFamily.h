#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/core/DataManager.h"
#include "game/core/KeyboardKey.h"
#include "game/core/WordContainer.h"
#include "game/flow/ModeTraits.h"
#include "scenes/ModeScreens.h"
#include "scenes/PhysicalKeyboard.h"
#include "scenes/UiBuilder.h"

namespace scenes {

// The controllers of one mode scene. The per-mode class headers must be included by the user.
template <class Mode>
struct Family {
    using Traits = game::ModeTraits<Mode>;
    typename Traits::GameManager* gameManager = nullptr;
    typename Traits::UIManager* uiManager = nullptr;
    typename Traits::SoundsManager* soundsManager = nullptr;
    typename Traits::KeyboardColorizer* keyboardColorizer = nullptr;
    typename Traits::InputManager* inputManager = nullptr;
    typename Traits::HintManager* hintManager = nullptr;
};

// Creates a mode's controllers and wires the parts every mode shares. Components start in
// creation order and so subscribe to the mode's state event in that order: the scene creates
// its word source last, after the board and keyboard controllers, so that a level's free
// letters and greyed keys land after their resets.
template <class Mode>
class ModeFamily {
public:
    using Traits = game::ModeTraits<Mode>;

    static constexpr float kPanelFadeSeconds = 0.22f;
    // The scored row stays in view about a second before the end panel comes over it.
    static constexpr float kEndPanelDelay = 1.0f;

    // The score keeper, the state machine and the panels, in that order.
    static void AddHead(engine::World& world, Family<Mode>& family, const GameScreen& game,
                        const EndScreen& levelComplete, const EndScreen& gameover) {
        world.CreateObject("DataManager")->AddComponent<game::DataManager>();
        family.gameManager =
            world.CreateObject("GameManager")->AddComponent<typename Traits::GameManager>();
        auto* ui = world.CreateObject("UIManager")->AddComponent<typename Traits::UIManager>();
        ui->gameCG = game.gameCG;
        ui->gameCoins = game.gameCoins;
        ui->gameScore = game.gameScore;
        ui->levelCompleteCG = levelComplete.cg;
        ui->levelCompleteCoins = levelComplete.coins;
        ui->levelCompleteSecretWord = levelComplete.secretWord;
        ui->levelCompleteScore = levelComplete.score;
        ui->levelCompleteBestScore = levelComplete.bestScore;
        ui->gameoverCG = gameover.cg;
        ui->gameoverCoins = gameover.coins;
        ui->gameoverSecretWord = gameover.secretWord;
        ui->gameoverBestScore = gameover.bestScore;
        ui->panelFadeSeconds = kPanelFadeSeconds;
        ui->endPanelDelay = kEndPanelDelay;
        family.uiManager = ui;
    }

    // Sounds, keyboard colours, guess input and hints, in that order.
    static void AddPuzzle(engine::World& world, Family<Mode>& family, GameScreen& game,
                          HintPrices prices, std::u16string acceptedWords) {
        family.soundsManager = AddSounds(world);

        family.keyboardColorizer =
            game.board.keyboard->AddComponent<typename Traits::KeyboardColorizer>();

        auto* input =
            world.CreateObject("InputManager")->AddComponent<typename Traits::InputManager>();
        input->textAsset = std::move(acceptedWords);
        input->popupUnMatchWindow = game.popupUnMatchWindow;
        for (auto* row : game.board.wordContainers) {
            input->wordContainers.emplace_back(row);
        }
        input->tryButton = game.board.tryButton;
        input->keyboardColorizer = family.keyboardColorizer;
        family.inputManager = input;

        auto* hints =
            world.CreateObject("HintManager")->AddComponent<typename Traits::HintManager>();
        hints->popupKB = game.popups.popupKB;
        hints->popupLetter = game.popups.popupLetter;
        hints->popupNC = game.popups.popupNC;
        hints->popupShop = game.popups.popupShop;
        hints->popupAllHints = game.popups.popupAllHints;
        hints->keyboard = game.board.keyboard;
        hints->keyboardPriceText = game.keyboardPriceText;
        hints->letterPriceText = game.letterPriceText;
        hints->keyboardHintPrice = prices.keyboard;
        hints->letterHintPrice = prices.letter;
        family.hintManager = hints;
    }

    // The buttons every mode has. Call once every controller exists.
    // The game panel's back button calls `back` (by default the state machine's way back to
    // its menu panel).
    static void Wire(
        engine::World& world, Family<Mode>& family, GameScreen& game,
        const EndScreen& levelComplete,
        void (Traits::GameManager::*back)() = &Traits::GameManager::BackButtonCallback) {
        auto* gm = family.gameManager;
        UiBuilder::Bind(game.back, gm, back);
        auto* input = family.inputManager;
        UiBuilder::Bind(game.board.tryButton, input, &Traits::InputManager::CheckWord);
        UiBuilder::Bind(game.board.backspaceButton, input,
                        &Traits::InputManager::BackspacePressedCallback);

        auto* hints = family.hintManager;
        using Hints = typename Traits::HintManager;
        UiBuilder::Bind(game.letterHint, hints, &Hints::LetterHint);
        UiBuilder::Bind(game.keyboardHint, hints, &Hints::KeyboardHint);
        UiBuilder::Bind(game.popups.letterHintOk, hints, &Hints::LetterHintOKButton);
        UiBuilder::Bind(game.popups.keyboardHintOk, hints, &Hints::KeyboarHintOKButton);
        for (engine::Button* close : game.popups.closeButtons) {
            UiBuilder::Bind(close, hints, &Hints::HintPopupClose);
        }
        UiBuilder::Bind(game.popups.shopPopup, hints, &Hints::ShopPopup);
        UiBuilder::Bind(game.popups.shopBack, hints, &Hints::BackButtonShopPopup);

        auto* keys =
            world.CreateObject("PhysicalKeyboard")->template AddComponent<PhysicalKeyboard>();
        keys->keyboard = game.board.keyboard;
        keys->tryButton = game.board.tryButton;
        keys->backspaceButton = game.board.backspaceButton;

        engine::GameObject* card = levelComplete.card;
        UiBuilder::Bind(card->Find("NextButtonCallback")->template GetComponent<engine::Button>(),
                        gm, &Traits::GameManager::NextButtonCallback);
        UiBuilder::Bind(card->Find("BackButtonCallback")->template GetComponent<engine::Button>(),
                        gm, &Traits::GameManager::BackButtonCallback);
    }

    // Every button of the scene clicks but the letter keys and backspace, which have sounds of
    // their own.
    static void AddButtonSounds(engine::World& world, Family<Mode>& family, const Board& board) {
        for (const auto& object : world.Objects()) {
            if (object->scene() != world.activeScene() ||
                object->template GetComponent<game::KeyboardKey>() != nullptr ||
                object.get() == &board.backspaceButton->gameObject()) {
                continue;
            }
            if (auto* button = object->template GetComponent<engine::Button>()) {
                UiBuilder::Bind(button, family.soundsManager,
                                &Traits::SoundsManager::PlayButtonSounds);
            }
        }
    }

private:
    static typename Traits::SoundsManager* AddSounds(engine::World& world) {
        engine::GameObject* object = world.CreateObject("SoundsManager");
        auto source = [&](const char* name, const char* clip) {
            auto* audio = world.CreateObject(name, object)->AddComponent<engine::AudioSource>();
            audio->SetClip(engine::AudioClip::Get(clip));
            return audio;
        };
        engine::AudioSource* button = source("buttonSound", "sounds/button.wav");
        // Buttons that change the scene destroy this source at once; let their click finish.
        button->SetEndOfLife(engine::AudioSource::EndOfLife::LetSoundFinish);
        engine::AudioSource* added = source("letterAddedSound", "sounds/letter_added.wav");
        engine::AudioSource* removed = source("letterRemovedSound", "sounds/letter_removed.wav");
        engine::AudioSource* complete = source("levelCompleteSound", "sounds/level_complete.wav");
        engine::AudioSource* over = source("gameoverSound", "sounds/game_over.wav");
        engine::AudioSource* coin = source("coinSound", "sounds/coin.wav");
        auto* sounds = object->AddComponent<typename Traits::SoundsManager>();
        sounds->buttonSound = button;
        sounds->letterAddedSound = added;
        sounds->letterRemovedSound = removed;
        sounds->levelCompleteSound = complete;
        sounds->gameoverSound = over;
        sounds->coinSound = coin;
        return sounds;
    }
};

}  // namespace scenes
