/*
 * Lays out the guess board and the keyboard by plain arithmetic on a canvas 1080 wide, and
 * attaches the game components to the pictures it makes. FromRight turns a right-to-left index
 * into an x and serves tiles, letter keys and the last row alike, so all of them stay centred on
 * the same middle. Build works from parent to child, fills each component's fields right after
 * adding it, and collects what callers need in the returned Board. It binds no clicks: the two
 * buttons are handed back bare.
 */
#include "scenes/BoardBuilder.h"

#include "engine/ui/Image.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Text.h"
#include "game/core/BoardMotion.h"
#include "game/core/KeyboardKey.h"
#include "game/core/LetterContainer.h"
#include "game/core/WordContainer.h"
#include "game/flow/AdaptiveLayout.h"
#include "scenes/ContrastMarks.h"
#include "scenes/KeyInk.h"
#include "scenes/Texts.h"

namespace scenes {

namespace {

constexpr float kCanvasWidth = 1080;
// The longest row sets the limit: 12 keys take 12 * 82 + 11 * 6 = 1050 of the 1080, and a 13th
// would need 1138 and run off the canvas.
constexpr float kKeyWidth = 82;
constexpr float kKeyHeight = 130;
constexpr float kKeyGap = 6;
constexpr float kKeyRowGap = 12;
// Wide letters (sad, sheen) shrink to keep clear of the key's edges.
constexpr float kKeyInset = 7;
// The tile and key pictures have a lip at their foot: letters centre on the face above it.
constexpr float kTileFace = 0.9f;
constexpr float kKeyFace = 0.92f;

// x of the left edge of item `index` counted from the right of a centred run of `count` items.
float FromRight(int index, int count, float width, float gap) {
    // With 12 keys the run is 1050 and left is 15, so index 0 lands at 15 + 11 * 88 = 983 and
    // index 11 at 15. A shorter row is centred by itself: 10 keys start at 103.
    const float run = count * width + (count - 1) * gap;
    const float left = (kCanvasWidth - run) / 2;
    return left + static_cast<float>(count - 1 - index) * (width + gap);
}

}  // namespace

// The first character of each string becomes the rightmost key. The rows are built on the first
// call and live until the program ends, so the returned reference stays valid.
const std::array<std::u16string, 3>& BoardBuilder::KeyRows() {
    static const std::array<std::u16string, 3> rows = {
        u"ضصثقفغعهخحجچ",
        u"شسیبلاتنمکگ",
        u"ظطزرذدپوژآ",
    };
    return rows;
}

// Five tiles span 786, so tile 0 stands at x 787 and tile 4 at 147. Rows step by 160: row 5 starts
// at 800 and ends at 946, which is kBoardHeight.
Box BoardBuilder::TileBox(int row, int tile) {
    return {FromRight(tile, kTiles, kTileSize, kTileGap),
            static_cast<float>(row) * (kTileSize + kTileGap), kTileSize, kTileSize};
}

Board BoardBuilder::Build(UiBuilder& ui, engine::GameObject* gamePanel) {
    Board board;
    engine::GameObject* rows =
        ui.Node("board", gamePanel, {0, kBoardTop, kCanvasWidth, kBoardHeight});
    board.rows = rows;
    rows->AddComponent<game::BoardMotion>();
    for (int r = 0; r < kRows; ++r) {
        const float top = TileBox(r, 0).top;
        engine::GameObject* row = ui.Node(UiBuilder::Indexed("wordContainers", r), rows,
                                          {0, top, kCanvasWidth, kTileSize});
        // Tiles first, so the row finds all five when it is created.
        for (int t = 0; t < kTiles; ++t) {
            Box box = TileBox(r, t);
            // The row's node already carries the top. Keeping it here too would count it twice:
            // row 2 would draw its tiles at 640 instead of 320.
            box.top = 0;
            engine::Image* background = ui.Picture(UiBuilder::Indexed("letterContainers", t), row,
                                                   box, Palette::tile, Art::tile);
            engine::Text* letter = ui.RawLabel("letter", &background->gameObject(),
                                               {0, 0, kTileSize, kTileSize * kTileFace}, u"", 86);
            letter->SetBold(true);
            ContrastMarks::Add(ui, background, kTileSize, kTileSize);
            auto* tile = background->gameObject().AddComponent<game::LetterContainer>();
            tile->letterContainer = background;
            tile->letter = letter;
        }
        board.wordContainers.push_back(row->AddComponent<game::WordContainer>());
    }

    // The header spells the key height and row gap as bare numbers, because the constants are
    // private to this file. Changing one side alone stops the build here.
    static_assert(kKeyboardHeight == 4 * kKeyHeight + 3 * kKeyRowGap);
    // The panel keeps to the screen's foot. Its pivot is its top edge: the edge the tablet
    // layout moves when it makes the panel smaller, and the keys scale to fit it from there.
    board.keyboardPanel = ui.Node("keyboardPanel", gamePanel,
                                  {0, kKeyboardTop, kCanvasWidth, kKeyboardHeight, Pin::Bottom});
    engine::RectTransform& panel = board.keyboardPanel->transform();
    panel.SetPivot({0.5f, 1});
    // Restated because an anchored position is measured to the pivot, which has just moved to the
    // top edge: the value is the distance from the canvas's foot up to that edge.
    panel.SetAnchoredPosition({0, engine::RectTransform::kCanvasHeight - kKeyboardTop});
    board.keyboardPanel->AddComponent<game::AdaptiveLayout>()->keyboardPanel = board.keyboardPanel;
    board.keyboard =
        ui.Node("keyboard", board.keyboardPanel, {0, 0, kCanvasWidth, kKeyboardHeight});
    engine::RectTransform& keys = board.keyboard->transform();
    // Anchor and pivot both sit at the middle of the top edge, so the keys hang from the panel's
    // top centre and shrink evenly towards it.
    keys.SetAnchors({0.5f, 1}, {0.5f, 1});
    keys.SetPivot({0.5f, 1});
    keys.SetAnchoredPosition({0, 0});
    board.keyboard->AddComponent<engine::ScaleToFit>();
    // Counts on across the rows while k restarts, so names stay unique: the second row begins at
    // 12 and the third at 23.
    int keyIndex = 0;
    for (std::size_t r = 0; r < KeyRows().size(); ++r) {
        const std::u16string& letters = KeyRows()[r];
        // One UTF-16 unit makes one key, so each letter must be a single unit. A letter spelled as
        // base plus combining mark would split into two keys.
        const int count = static_cast<int>(letters.size());
        for (int k = 0; k < count; ++k) {
            engine::Image* renderer = ui.Picture(
                UiBuilder::Indexed("keys", keyIndex++), board.keyboard,
                {FromRight(k, count, kKeyWidth, kKeyGap),
                 static_cast<float>(r) * (kKeyHeight + kKeyRowGap), kKeyWidth, kKeyHeight},
                Palette::key, Art::key);
            engine::GameObject& object = renderer->gameObject();
            engine::Text* label =
                ui.RawLabel(kKeyLabel, &object,
                            {kKeyInset, 0, kKeyWidth - 2 * kKeyInset, kKeyHeight * kKeyFace},
                            std::u16string(1, letters[k]), 52);
            label->SetBold(true);
            ContrastMarks::Add(ui, renderer, kKeyWidth, kKeyHeight);
            object.AddComponent<engine::Button>();
            auto* key = object.AddComponent<game::KeyboardKey>();
            key->renderer = renderer;
            key->letterText = label;
            board.keys.push_back(key);
        }
    }
    board.keyboard->AddComponent<KeyInk>();

    // The last row: backspace on the left, where the row's last letter stands; the try button
    // on the right, under the thumb.
    const float lastRowTop = 3 * (kKeyHeight + kKeyRowGap);
    // Borrows the 12-key span of the top row for the outer edges: left is 15 and right is 983 + 82
    // = 1065.
    const float left = FromRight(11, 12, kKeyWidth, kKeyGap);
    const float right = FromRight(0, 12, kKeyWidth, kKeyGap) + kKeyWidth;
    const float backspaceWidth = 3 * kKeyWidth + 2 * kKeyGap;
    engine::Image* backspace = ui.Picture("BackspacePressedCallback", board.keyboard,
                                          {left, lastRowTop, backspaceWidth, kKeyHeight},
                                          engine::Color::Rgb8(0xD9, 0xD4, 0xCE), {}, 20);
    // The face is 10 shorter than the darker picture under it, which leaves a lip at the foot. It
    // ignores touches so that they reach the picture carrying the button.
    ui.Picture("face", &backspace->gameObject(), {0, 0, backspaceWidth, kKeyHeight - 10},
               Palette::key, {}, 20)
        ->SetRaycastTarget(false);
    const float icon = kKeyHeight * 0.62f;
    ui.Sticker(
        "icon", &backspace->gameObject(),
        {(backspaceWidth - icon * 1.25f) / 2, (kKeyHeight - 10 - icon) / 2, icon * 1.25f, icon},
        Art::iconBackspace);
    board.backspaceButton = backspace->gameObject().AddComponent<engine::Button>();
    // Backspace covers three keys and their two gaps, 258 wide, so the try button starts at 15 +
    // 258 + 18 = 291 and is 774 wide. It stands 4 proud of the row above and below.
    const float tryLeft = left + backspaceWidth + 3 * kKeyGap;
    board.tryButton = ui.TextButton("tryButton", board.keyboard,
                                    {tryLeft, lastRowTop - 4, right - tryLeft, kKeyHeight + 8},
                                    Texts::tryWord, ButtonLook::Primary, 60, Art::iconEnter);
    return board;
}

}  // namespace scenes
