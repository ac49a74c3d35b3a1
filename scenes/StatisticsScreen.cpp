/*
 * Builds the statistics panel and connects it, with the round recorder, to the end screens. The
 * header's Add sets the order: Prepare gives the recorder its notice and share texts, Build
 * creates the hidden panel, and AddEndButtons then runs for both end screens, because its buttons
 * need the recorder and the panel to exist. Build stores the labels, tabs and bars it creates in
 * the StatisticsPanel component, along with the colours for their different states. Figures and
 * bar counts start as "0" and are placeholders at this point.
 */
#include "scenes/StatisticsScreen.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Utf.h"
#include "scenes/Texts.h"

namespace scenes {

namespace {

using engine::GameObject;

constexpr float kWidth = ModeScreens::kCardWidth;
constexpr float kCardTop = 210;
constexpr float kCardHeight = 1480;
constexpr float kBarsTop = 880;
constexpr float kBarHeight = 66;
// Bars 66 high at a pitch of 84 leave 18 between rows.
constexpr float kBarPitch = 84;
constexpr float kRowNumberWidth = 70;

constexpr engine::Color kTabFace = engine::Color::Rgb8(0xF6, 0xEE, 0xE4);

// A big number over its caption.
engine::Text* Figure(UiBuilder& ui, GameObject* card, std::string name, Box box,
                     std::u16string_view caption) {
    // The number takes 110 and the caption 60, which together fill the 170 high boxes passed by
    // Build. The caption is a child of the number, so it moves and hides with it.
    engine::Text* number =
        ui.Label(std::move(name), card, {box.x, box.top, box.width, 110}, u"0", 96, Palette::ink);
    number->SetBold(true);
    ui.Label("caption", &number->gameObject(), {0, 110, box.width, 60}, caption, 40,
             Palette::quiet);
    return number;
}

}  // namespace

game::StatisticsPanel* StatisticsScreen::Build(UiBuilder& ui, game::StatsMode defaultMode) {
    engine::CanvasGroup* cg = ui.Panel("statisticsCG", nullptr, Palette::shade);
    // The panel is hidden by its alpha and not by being deactivated. Interaction and raycast
    // blocking must be off as well, or the invisible panel would catch touches meant for the
    // screen under it.
    cg->SetAlpha(0);
    cg->SetInteractable(false);
    cg->SetBlocksRaycasts(false);
    GameObject* object = &cg->gameObject();
    auto* panel = object->AddComponent<game::StatisticsPanel>();
    panel->statisticsCG = cg;
    panel->defaultMode = defaultMode;

    GameObject* card = &ui.Card("card", object, {90, kCardTop, kWidth, kCardHeight})->gameObject();
    ui.Sticker("emblem", card, {(kWidth - 200) / 2, -110, 200, 200}, kIconStats);
    ui.Label("title", card, {0, 100, kWidth, 110}, Texts::statistics, 74)->SetBold(true);
    engine::Button* close =
        ui.IconButton("HideStatistics", card, {40, 40, 120, 120}, Art::iconClose);
    UiBuilder::Bind(close, panel, &game::StatisticsPanel::HideStatistics);

    // A tab per mode, the first on the right.
    const std::array<const std::u16string*, 3> tabCaptions{&Texts::levelsMode, &Texts::dailyMode,
                                                           &Texts::recordMode};
    // Captions, names and operations are parallel arrays, and the same index goes into panel->tabs
    // and panel->tabTexts. A change of order has to be made in all of them, or a tab would open
    // another mode's figures.
    const std::array<const char*, 3> tabNames{"LevelsTabButton", "DailyTabButton",
                                              "RecordTabButton"};
    const std::array<void (game::StatisticsPanel::*)(), 3> tabOperations{
        &game::StatisticsPanel::LevelsTabButton, &game::StatisticsPanel::DailyTabButton,
        &game::StatisticsPanel::RecordTabButton};
    constexpr float kTabWidth = 250;
    constexpr float kTabGap = 20;
    constexpr float kTabHeight = 104;
    // The three tabs and two gaps take 3 * 250 + 2 * 20 = 790, and half of what is left of the
    // card's width goes on either side.
    const float tabsLeft = (kWidth - 3 * kTabWidth - 2 * kTabGap) / 2;
    for (std::size_t i = 0; i < tabNames.size(); ++i) {
        // Counting down from 2 puts tab 0 at tabsLeft + 540 and tab 2 at tabsLeft.
        const float x = tabsLeft + static_cast<float>(2 - i) * (kTabWidth + kTabGap);
        engine::Image* tab = ui.Picture(tabNames[i], card, {x, 240, kTabWidth, kTabHeight},
                                        kTabFace, {}, kTabHeight / 2);
        engine::Text* caption =
            ui.Label("label", &tab->gameObject(), {10, 0, kTabWidth - 20, kTabHeight},
                     *tabCaptions[i], 42, Palette::ink);
        caption->SetBold(true);
        // The button sits on the tab's own picture, so the tab's whole face takes the touch and
        // not just its caption.
        UiBuilder::Bind(tab->gameObject().AddComponent<engine::Button>(), panel, tabOperations[i]);
        panel->tabs[i] = tab;
        panel->tabTexts[i] = caption;
    }
    // The tabs were built in the unchosen colours. The panel is given both pairs so that it can
    // tell the chosen tab from the others.
    panel->tabColor = kTabFace;
    panel->chosenTabColor = Palette::orange;
    panel->tabInk = Palette::ink;
    panel->chosenTabInk = Palette::onButton;

    // Three figures, then the two streaks, right to left.
    panel->playedText =
        Figure(ui, card, "playedText", {600, 390, 260, 170}, Texts::statisticsPlayed);
    // Three columns 260 wide at 600, 320 and 40 leave gaps of 20. The two streaks below do the
    // same with widths of 390 at 460 and 50.
    panel->winsText = Figure(ui, card, "winsText", {320, 390, 260, 170}, Texts::statisticsWins);
    panel->winRateText =
        Figure(ui, card, "winRateText", {40, 390, 260, 170}, Texts::statisticsWinRate);
    panel->currentStreakText =
        Figure(ui, card, "currentStreakText", {460, 580, 390, 170}, Texts::statisticsCurrentStreak);
    panel->bestStreakText =
        Figure(ui, card, "bestStreakText", {50, 580, 390, 170}, Texts::statisticsBestStreak);

    // The rows the wins came in: the row's number on the right, its bar growing leftwards.
    ui.Label("distributionTitle", card, {60, 790, kWidth - 120, 64}, Texts::statisticsDistribution,
             46, Palette::primaryDark)
        ->SetBold(true);
    // From the right come a margin of 60, the row number's 70 and a gap of 16, so the track ends
    // at kWidth - 146. It starts at 60, which makes it kWidth - 206 long.
    const float trackRight = kWidth - 60 - kRowNumberWidth - 16;
    for (int row = 0; row < game::ModeStatistics::kRows; ++row) {
        // Row 2, labelled 3, starts at 880 + 2 * 84 = 1048. More rows run further down the card,
        // so kCardHeight must leave room for the last one.
        const float top = kBarsTop + static_cast<float>(row) * kBarPitch;
        ui.Label(UiBuilder::Indexed("rowNumber", row), card,
                 {kWidth - 60 - kRowNumberWidth, top, kRowNumberWidth, kBarHeight},
                 engine::Utf::ToUtf16(std::to_string(row + 1)), 50, Palette::ink)
            ->SetBold(true);
        // The track is an empty node that keeps the full length while the bar inside it may
        // change. The bar starts out filling it.
        GameObject* track = ui.Node(UiBuilder::Indexed("barTrack", row), card,
                                    {60, top, trackRight - 60, kBarHeight});
        engine::Image* bar =
            ui.Picture(UiBuilder::Indexed("bars", row), track, {0, 0, trackRight - 60, kBarHeight},
                       Palette::secondary, {}, kBarHeight * 0.3f);
        bar->SetRaycastTarget(false);
        engine::Text* count = ui.Label("count", &bar->gameObject(), {0, 0, 100, kBarHeight}, u"0",
                                       40, Palette::onButton, engine::Text::Alignment::Left);
        count->SetBold(true);
        // The count keeps to the bar's far end, however long the bar is.
        count->gameObject().transform().SetAnchors({0, 0}, {1, 1});
        // With the anchors on the bar's edges, a size delta of -28 makes the label 28 narrower
        // than the bar at whatever length the bar has, which keeps the count off its ends.
        count->gameObject().transform().SetSizeDelta({-28, 0});
        count->gameObject().transform().SetAnchoredPosition({0, 0});
        panel->bars[static_cast<std::size_t>(row)] = bar;
        panel->barTexts[static_cast<std::size_t>(row)] = count;
    }
    // The same colour the bars were built with, so a bar put back to barColor looks as it did at
    // first.
    panel->barColor = Palette::secondary;
    panel->lastWinColor = Palette::primary;
    return panel;
}

void StatisticsScreen::AddEndButtons(UiBuilder& ui, const EndScreen& screen,
                                     game::RoundRecorder* recorder, game::StatisticsPanel* panel) {
    // Two buttons share the card's width: statistics runs from 60 to 20 short of the middle, and
    // share from 20 past the middle to 60 short of the right edge. That leaves 40 between them.
    const float width = ModeScreens::kCardWidth / 2 - 80;
    const float top = EndScreen::kButtonsTop + 180;
    engine::Button* share = ui.TextButton("ShareResult", screen.card,
                                          {ModeScreens::kCardWidth / 2 + 20, top, width, 130},
                                          Texts::share, ButtonLook::Quiet, 44, kIconShare);
    // Both end screens bind to the one recorder and the one panel, so the buttons act alike after
    // a win or a loss.
    UiBuilder::Bind(share, recorder, &game::RoundRecorder::ShareResult);
    engine::Button* statistics =
        ui.TextButton("ShowStatistics", screen.card, {60, top, width, 130}, Texts::statistics,
                      ButtonLook::Quiet, 44, kIconStats);
    UiBuilder::Bind(statistics, panel, &game::StatisticsPanel::ShowStatistics);
}

void StatisticsScreen::Prepare(UiBuilder& ui, game::RoundRecorder& recorder) {
    recorder.popupShared =
        ui.Toast("popupShared", nullptr, {140, 300, 800, 110}, Texts::shared, kIconShare);
    // There is no default case: a mode added to StatsMode needs its own heading here, or the
    // recorder keeps the heading it already had.
    switch (recorder.mode()) {
        case game::StatsMode::Levels:
            recorder.words.heading = Texts::shareLevels;
            break;
        case game::StatsMode::Daily:
            recorder.words.heading = Texts::shareDaily;
            break;
        case game::StatsMode::Record:
            recorder.words.heading = Texts::shareRecord;
            break;
    }
    // This word is shared by all modes, so it is set outside the switch.
    recorder.words.of = Texts::shareOf;
}

}  // namespace scenes
