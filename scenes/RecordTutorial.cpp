/*
 * Builds the record mode's tutorial as a hidden panel: a card with a title, three pictured guess
 * rows with notes on winning, coins and losing, and a close button bound to the panel's manager.
 * Build lays the card out from top to bottom at fixed heights, and PicturedRow fills in a row from
 * the table in Samples. The tiles get their scheme colours later, when the panel is activated.
 */
#include "scenes/RecordTutorial.h"

#include "game/flow/TutorialManagerVozarar.h"
#include "scenes/ModeScreens.h"
#include "scenes/Texts.h"

namespace scenes {

namespace {

using engine::GameObject;
using game::Validity;

constexpr float kWidth = ModeScreens::kCardWidth;
constexpr float kHeight = 1400;
constexpr float kSide = 84;
constexpr float kGap = 12;
// Five tiles of 84 and four gaps of 12 take 468, so the tiles span 120 to 588 and the guess's name
// starts at 612.
constexpr float kRowLeft = 120;
// The guess's name stands right of its row, where a right-to-left reader starts.
constexpr Box kGuessName{kRowLeft + 5 * kSide + 4 * kGap + 24, 0, 230, kSide};

// The index picks both the sample and its name in Texts::recordTutorialGuesses, so the two lists
// must keep the same order.
void PicturedRow(UiBuilder& ui, GameObject* card, std::size_t index, float top) {
    const RecordTutorial::Sample& sample = RecordTutorial::Samples()[index];
    GameObject* row = ui.Node(UiBuilder::Indexed("sampleRow", static_cast<int>(index)), card,
                              {0, top, kWidth, kSide});
    ScoredRowPicture::Build(ui, row, kRowLeft, 0, kSide, kGap, sample.guess, sample.verdicts);
    ui.Label("guess", row, kGuessName, Texts::recordTutorialGuesses[index], 40, Palette::quiet,
             engine::Text::Alignment::Right);
}

}  // namespace

// The verdicts are written out by hand and not computed here, so changing a sample word means
// changing its verdicts as well. The array is static, which keeps the returned reference valid
// after the call.
const std::array<RecordTutorial::Sample, 3>& RecordTutorial::Samples() {
    static const std::array<Sample, 3> samples{{
        {Texts::recordSampleSecret,
         Texts::recordSampleFirst,
         {Validity::Invalid, Validity::Potential, Validity::Potential, Validity::Invalid,
          Validity::Potential}},
        {Texts::recordSampleSecret,
         Texts::recordSampleSecret,
         {Validity::Valid, Validity::Valid, Validity::Valid, Validity::Valid, Validity::Valid}},
        {Texts::recordSampleSecret,
         Texts::recordSampleLast,
         {Validity::Potential, Validity::Potential, Validity::Invalid, Validity::Valid,
          Validity::Valid}},
    }};
    return samples;
}

GameObject* RecordTutorial::Build(UiBuilder& ui, std::string name) {
    engine::CanvasGroup* cg = ui.Panel(std::move(name), nullptr, Palette::shade);
    GameObject* panel = &cg->gameObject();
    GameObject* card = &ui.Card("card", panel, {90, 260, kWidth, kHeight})->gameObject();
    auto* manager = panel->AddComponent<game::TutorialManagerVozarar>();
    manager->T = panel;

    // A top of -85, half the trophy's height, lets it straddle the card's upper edge.
    ui.Sticker("trophy", card, {(kWidth - 170) / 2, -85, 170, 170}, Art::iconRecord);
    ui.Label("title", card, {40, 90, kWidth - 80, 110}, Texts::recordMode, 72, Palette::primaryDark)
        ->SetBold(true);
    ui.Label("line", card, {50, 200, kWidth - 100, 80}, Texts::recordTutorialLine, 46);

    // A word found with the second guess.
    PicturedRow(ui, card, 0, 320);
    // Rows 84 high and 100 apart leave 16 between the two guesses of the same word.
    PicturedRow(ui, card, 1, 420);
    ui.Label("win", card, {50, 525, kWidth - 100, 140}, Texts::recordTutorialWin, 42);

    GameObject* coins = ui.Node("coins", card, {0, 690, kWidth, 100});
    ui.Sticker("coin", coins, {kWidth - 230, 0, 100, 100}, Art::coin);
    ui.Label("text", coins, {100, 0, kWidth - 350, 100}, Texts::recordTutorialCoins, 44,
             Palette::ink, engine::Text::Alignment::Right);

    // A sixth guess that misses.
    PicturedRow(ui, card, 2, 830);
    ui.Label("loss", card, {50, 935, kWidth - 100, 140}, Texts::recordTutorialLoss, 42);
    ui.Label("unlock", card, {50, 1090, kWidth - 100, 70}, Texts::lockedRecord, 38, Palette::quiet);

    engine::Button* close =
        ui.TextButton("TOff", card, {(kWidth - 420) / 2, kHeight - 220, 420, 150}, Texts::close,
                      ButtonLook::Primary, 54);
    UiBuilder::Bind(close, manager, &game::TutorialManagerVozarar::TOff);
    // Activating the panel later runs OnEnable on the sample tiles, which then read the scheme
    // chosen by that time.
    panel->SetActive(false);
    return panel;
}

}  // namespace scenes
