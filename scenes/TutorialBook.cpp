/*
 * Builds the how-to-play panel: a card holding six pages stacked in the same spot, each with a
 * title, a text, a picture or sample row, page dots and its buttons. Build creates the panel and
 * its TutorialManager first, then makes the pages in one loop, stores each in the manager and
 * binds the buttons to the manager's methods, so paging needs no further code here. SampleRow
 * draws the word of five tiles and gives the scored one a SchemeSample. The first page starts
 * active and the others inactive, and the finished panel is switched off before it is returned.
 */
#include "scenes/TutorialBook.h"

#include <array>

#include "engine/ui/Appear.h"
#include "game/core/Validity.h"
#include "game/flow/TutorialManager.h"
#include "scenes/ContrastMarks.h"
#include "scenes/ModeScreens.h"
#include "scenes/SchemeSample.h"
#include "scenes/Texts.h"

namespace scenes {

namespace {

using engine::GameObject;

constexpr float kWidth = ModeScreens::kCardWidth;
constexpr float kHeight = 1180;

// A row of the sample word with one tile scored `validity` at `scored` (-1: none), in the
// player's tile scheme whenever the page is shown; `title`, when given, names its colour.
void SampleRow(UiBuilder& ui, GameObject* page, float top, int scored, game::Validity validity,
               engine::Text* title = nullptr, int colourPage = 0) {
    constexpr float kSide = 130;
    constexpr float kGap = 16;
    // Centres the row: five tiles of 130 and four gaps of 16 take 714 units, and half of the
    // remaining width goes on each side. Tile 0 then starts at left + 584 and tile 4 at left.
    const float left = (kWidth - 5 * kSide - 4 * kGap) / 2;
    const std::u16string& word = Texts::tutorialSample;
    for (int i = 0; i < 5; ++i) {
        // Tile 0 on the right: the word reads right to left.
        const Box box{left + (4 - i) * (kSide + kGap), top, kSide, kSide};
        const bool lit = i == scored;
        engine::Image* tile =
            ui.Picture(UiBuilder::Indexed("sampleTile", i), page, box, Palette::tile, Art::tile);
        tile->SetRaycastTarget(false);
        // RawLabel skips shaping, so the letter stays in its separate form instead of being joined
        // as in running text.
        ui.RawLabel("letter", &tile->gameObject(), {0, 0, kSide, kSide * 0.9f},
                    std::u16string(1, word[static_cast<std::size_t>(i)]), 78,
                    engine::Color::Black())
            ->SetBold(true);
        // With scored at -1 no index matches, so all five tiles stay plain and validity is not
        // used.
        if (!lit) {
            continue;
        }
        ContrastMarks::Add(ui, tile, kSide, kSide);
        auto* sample = tile->gameObject().AddComponent<SchemeSample>();
        sample->tile = tile;
        sample->validity = validity;
        if (title != nullptr) {
            sample->caption = title;
            // The bound comes from captions but also indexes tutorialColourTitles, which has three
            // rows, so captions must not grow beyond three without a new row there. The titles are
            // copied unshaped.
            for (std::size_t scheme = 0; scheme < sample->captions.size(); ++scheme) {
                sample->captions[scheme] =
                    Texts::tutorialColourTitles[scheme][static_cast<std::size_t>(colourPage)];
            }
        }
    }
}

}  // namespace

// Returns the inactive panel, which has no parent object. The caller shows it by activating it.
GameObject* TutorialBook::Build(UiBuilder& ui, std::string name) {
    engine::CanvasGroup* cg = ui.Panel(std::move(name), nullptr, Palette::shade);
    GameObject* panel = &cg->gameObject();
    GameObject* card = &ui.Card("card", panel, {90, 330, kWidth, kHeight})->gameObject();
    auto* manager = panel->AddComponent<game::TutorialManager>();
    manager->T = panel;
    // Lets the loop fill six separate fields by index: page 0 goes to T1, page 5 to T6.
    std::array<engine::Ref<GameObject>*, 6> slots{&manager->T1, &manager->T2, &manager->T3,
                                                  &manager->T4, &manager->T5, &manager->T6};
    using Show = void (game::TutorialManager::*)();
    // Holds the handler for the forward button of each page but the last: entry 0 opens the second
    // page from the first. nextNames follows the same order, so a button's name matches the method
    // it calls.
    const std::array<Show, 5> next{&game::TutorialManager::T2Show, &game::TutorialManager::T3Show,
                                   &game::TutorialManager::T4Show, &game::TutorialManager::T5Show,
                                   &game::TutorialManager::T6Show};
    const std::array<const char*, 5> nextNames{"T2Show", "T3Show", "T4Show", "T5Show", "T6Show"};
    for (int p = 0; p < 6; ++p) {
        // Covers the card exactly, so all boxes inside a page are measured from the card's top
        // left corner.
        GameObject* page = ui.Node("T" + std::to_string(p + 1), card, {0, 0, kWidth, kHeight});
        *slots[static_cast<std::size_t>(p)] = page;
        engine::Text* title = ui.Label("title", page, {40, 80, kWidth - 80, 110},
                                       Texts::tutorialPageTitles[static_cast<std::size_t>(p)], 70,
                                       Palette::primaryDark);
        title->SetBold(true);
        ui.Label("text", page, {60, 560, kWidth - 120, 200},
                 Texts::tutorialPages[static_cast<std::size_t>(p)], 50);
        switch (p) {
            case 0:
                SampleRow(ui, page, 300, -1, game::Validity::None);
                break;
            case 1:
                // The lit tiles are the rightmost here, the middle one on the next page and the
                // leftmost after that, since SampleRow counts from the right. Passing title lets
                // its wording follow the tile scheme.
                SampleRow(ui, page, 300, 0, game::Validity::Valid, title, 0);
                break;
            case 2:
                SampleRow(ui, page, 300, 2, game::Validity::Potential, title, 1);
                break;
            case 3:
                SampleRow(ui, page, 300, 4, game::Validity::Invalid, title, 2);
                break;
            case 4:
                ui.Sticker("letterHint", page, {kWidth / 2 + 30, 260, 220, 220},
                           Art::iconHintLetter);
                ui.Sticker("keyboardHint", page, {kWidth / 2 - 250, 260, 220, 220},
                           Art::iconHintKeyboard);
                break;
            default:
                ui.Sticker("coin", page, {(kWidth - 240) / 2, 250, 240, 240}, Art::coin);
                break;
        }
        // Page dots: where we are among the six.
        for (int d = 0; d < 6; ++d) {
            // Dot 0 is the rightmost and each next one lies 46 units further left, so the dots
            // advance in reading direction.
            engine::Image* dot = ui.Picture(UiBuilder::Indexed("pageDot", d), page,
                                            {kWidth / 2 + 115 - d * 46.0f, 830, 26, 26},
                                            d == p ? Palette::orange : Palette::muted, {}, 13);
            dot->SetRaycastTarget(false);
        }
        // The two boxes keep 60 units from the card's edges and 20 between them. Forward takes the
        // right one here.
        const Box right{kWidth / 2 + 10, kHeight - 240, kWidth / 2 - 70, 150};
        const Box left{60, kHeight - 240, kWidth / 2 - 70, 150};
        if (p < 5) {
            engine::Button* forward =
                ui.TextButton(nextNames[static_cast<std::size_t>(p)], page, right, Texts::nextPage,
                              ButtonLook::Primary, 54, Art::iconNext);
            UiBuilder::Bind(forward, manager, next[static_cast<std::size_t>(p)]);
        }
        // The last page has no forward button, so close moves to the right box and takes the
        // primary look there.
        engine::Button* close = ui.TextButton("TOff", page, p < 5 ? left : right, Texts::close,
                                              p < 5 ? ButtonLook::Quiet : ButtonLook::Primary, 54);
        UiBuilder::Bind(close, manager, &game::TutorialManager::TOff);
        page->SetActive(p == 0);
    }
    panel->AddComponent<engine::Appear>()->scaleFrom = 0.96f;
    // Comes after all children and components are in place, so the panel is complete when it is
    // first activated.
    panel->SetActive(false);
    return panel;
}

}  // namespace scenes
