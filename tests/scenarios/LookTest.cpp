// What a player sees: screenshots of the real game, checked pixel by pixel where it matters.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "Shot.h"
#include "engine/core/Math.h"
#include "engine/core/Utf.h"
#include "game/core/Fa.h"
#include "game/flow/LevelTable.h"
#include "scenes/RecordTutorial.h"
#include "scenes/Texts.h"

namespace scenario {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Look::Play passes this one seed to each run, so two runs differ by their script and screen size,
// not by the seed.
constexpr std::uint32_t kSeed = 11;
const std::string kToLevels = "tap GoToLevels\nwait 2.1\n";
// Level 1's board, once its panel has faded in over the level select.
const std::string kIntoLevel1 = "tap levelButtons[0]\nwait 0.3\n";
// Text colour of the labels and also the cocoa of the high-contrast marks. Compared with a wide
// tolerance of 24 to 40, because the edges of drawn strokes blend into what lies behind them.
const Rgb kInk{0x5A, 0x4A, 0x42};
const Rgb kWhite{255, 255, 255};

std::string Utf8(std::u16string_view text) {
    return engine::Utf::ToUtf8(text);
}

// The label text in a dump has already been through the shaper, so an expected phrase must be
// shaped in the same way before the two are compared. Guesses sent with the type command go
// through Utf8 alone, unshaped.
std::string Shaped(std::u16string_view text) {
    return Utf8(game::Fa::faConvert(text));
}

// One run of the game on a screen of its own, with screenshots taken along the way.
class Look {
public:
    // Rects in a dump and the coordinates given to a Shot are in canvas units, not screen pixels.
    // On this default screen one pixel covers two units; tests that measure small marks or drag
    // distances ask for 1080x1920, where one pixel is one unit.
    explicit Look(int width = 540, int height = 960) : width_(width), height_(height) {}
    // The pictures go with the object, so read them while the Look is alive. The error_code
    // overload keeps a file that was never written, as after a failed run, from throwing out of
    // the destructor.
    ~Look() {
        std::error_code ignored;
        for (const fs::path& shot : shots_) {
            fs::remove(shot, ignored);
        }
    }

    // Ends the script with a line break when the commands lack one, so a call may pass "wait
    // 0.7\ndump" or "tap Next\n" alike and the next command still starts on a line of its own.
    // Inside a single call the caller must place the breaks.
    void Add(const std::string& commands) {
        script_ += commands;
        if (!script_.empty() && script_.back() != '\n') {
            script_ += '\n';
        }
    }
    // A screenshot at this point of the script; read it with Read after Play.
    int Screenshot() {
        // Shared by all Look objects of the process, so several runs inside one test do not write
        // over each other's pictures.
        static int counter = 0;
        const fs::path path =
            GameProcess::WorkFolder() / ("look-" + std::to_string(counter++) + ".png");
        shots_.push_back(path);
        Add("screenshot " + path.string());
        // The index within this Look, not the number in the file name: the first picture of a
        // second Look is 0 here although its file may be look-2.png.
        return static_cast<int>(shots_.size()) - 1;
    }
    // Runs the script; every JSON line it printed, in order.
    std::vector<json> Play() {
        // In these scripts state, dump and prefs print one line each, while taps, waits and
        // screenshots print none; tests find their line by counting those three commands. The
        // script is kept after the run, so a second Play would run it again from its start.
        const std::string screen = std::to_string(width_) + "x" + std::to_string(height_) + "@200";
        RunResult run = GameProcess::Run(script_, kSeed, screen);
        // EXPECT and not ASSERT, because ASSERT can only leave a function that returns void. The
        // lines come back even after a failed run, so callers check their number before they index
        // them.
        EXPECT_EQ(run.status, 0) << run.err << "\nscript:\n" << script_;
        return run.lines;
    }
    // The screen size goes along with the path so that the picture can be matched to the canvas.
    // An index that Screenshot did not return makes at() throw.
    Shot Read(int shot) const { return Shot(shots_.at(shot), width_, height_); }

private:
    int width_;
    int height_;
    std::string script_;
    std::vector<fs::path> shots_;
};

// The object of a dump whose path ends with `suffix`.
json At(const json& dump, const std::string& suffix) {
    // The first match in dump order wins, so the suffix must be long enough to single out one
    // object.
    for (const auto& object : dump.at("objects")) {
        const std::string path = object.at("path");
        // The size check comes first because the subtraction below it would wrap round for a path
        // shorter than the suffix. The match need not start at a slash: "title" would also fit a
        // path ending in "subtitle", which is why callers lead with a parent, as in "T2/title".
        if (path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return object;
        }
    }
    ADD_FAILURE() << "no object at " << suffix;
    // With the failure recorded, the caller still gets an object with an empty rect and text, so
    // reading those fields does not throw and hide the message.
    return json{{"rect", {0, 0, 0, 0}}, {"text", ""}, {"active", false}, {"sprite", nullptr}};
}

// The on-screen key of a letter in a dump.
json KeyOf(const json& dump, const std::string& letter) {
    for (const auto& object : dump.at("objects")) {
        // A key is recognised by two things together, a validity field and a place under the
        // keyboard. Its letter is not in the object itself but in the child letterText, which is
        // looked up by the key's full path.
        if (object.contains("validity") &&
            object.at("path").get<std::string>().find("keyboard/") != std::string::npos) {
            const json label = At(dump, object.at("path").get<std::string>() + "/letterText");
            if (label.at("text") == letter) {
                return object;
            }
        }
    }
    ADD_FAILURE() << "no key for " << letter;
    return json{{"rect", {0, 0, 0, 0}}, {"path", ""}, {"validity", ""}};
}

// The share is taken off each side, not in total: a rect {0, 0, 100, 100} with 0.3 becomes {30,
// 30, 40, 40}, the middle 40 percent each way. A share of 0.5 or more would leave nothing.
json Inset(const json& rect, float share) {
    const float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
    return {x + w * share, y + h * share, w * (1 - 2 * share), h * (1 - 2 * share)};
}

// Makes the pixel test that Shot's Count, Extent and Columns take. The colour and tolerance are
// captured by value, since the returned function outlives this call's parameters.
auto Like(Rgb want, int tolerance) {
    return [want, tolerance](Rgb c) { return Near(c, want, tolerance); };
}

// Level 1's word is لبخند; this guess scores, tile 0 first: elsewhere, absent, elsewhere, right,
// right.
const std::string kScoredGuess = "بالند";
// The values serve as indices into the three-colour arrays of the palettes, V being 0, P 1 and I
// 2, so the order here and in each such array must stay the same.
enum Verdict { V, P, I };
// Worked out against the word: the first letter of the guess is second in the word (P), the second
// is not in it (I), the third is the word's first (P), and the last two stand in their own places
// (V, V).
const Verdict kScoredVerdicts[] = {P, I, P, V, V};
const Rgb kNormalColours[] = {{0, 255, 0}, {255, 235, 4}, {128, 128, 128}};  // V, P, I

// The rect of tile `tile` of row 0 in a dump.
json TileRect(const json& dump, int tile) {
    return At(dump, "wordContainers[0]/letterContainers[" + std::to_string(tile) + "]").at("rect");
}

// Most of the middle of a rect (but for a letter's strokes) is `want`.
void ExpectMostly(const Shot& picture, const json& rect, Rgb want, const std::string& what) {
    // Keeps clear of the tile's rounded edge and its neighbours. The letter is drawn across this
    // middle, so more than half of the pixels is asked for, not all: of 400 pixels at least 201
    // must match. An empty rect fails, as 0 is not greater than 0.
    const json middle = Inset(rect, 0.3f);
    const int all = picture.Count(middle, [](Rgb) { return true; });
    const int coloured = picture.Count(middle, Like(want, 3));
    EXPECT_GT(coloured, all / 2) << what << ": " << coloured << " of " << all;
}

// Plays the same scored guess once per palette, takes one picture right after the guess and one
// when the row has turned, and reads both at the places given by a single dump. This works because
// a tile's rect is the same before and after its turn.
TEST(Look, ScoredTilesTurnFromWhiteToTheirVerdictColourInBothPalettes) {
    struct Case {
        int wordColor;
        Rgb colours[3];  // V, P, I
    };
    const Case cases[] = {
        {0, {kNormalColours[0], kNormalColours[1], kNormalColours[2]}},
        {1, {{127, 186, 39}, {244, 152, 25}, {185, 30, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("WordColor " + std::to_string(c.wordColor));
        Look look;
        // Stored before the level scene is entered, so the board is built with the chosen palette.
        // No reload is needed here, unlike in tests that look at the menu, which is already up
        // when the script begins.
        look.Add("pref-set WordColor int " + std::to_string(c.wordColor));
        look.Add(kToLevels + kIntoLevel1 + "type " + kScoredGuess + "\ntap tryButton");
        // The verdicts are decided with the guess; the tiles show them as they turn.
        const int before = look.Screenshot();
        look.Add("wait 0.7\ndump");
        const int after = look.Screenshot();
        const auto lines = look.Play();
        // Guards the back() below, which is undefined on an empty vector.
        ASSERT_FALSE(lines.empty());
        const json& dump = lines.back();
        const Shot first = look.Read(before);
        const Shot last = look.Read(after);
        ASSERT_TRUE(first.ok() && last.ok());
        // Larger than any coordinate on the canvas, so tile 0 passes the order check and sets the
        // mark for tile 1.
        float previousX = 1e9f;
        for (int tile = 0; tile < 5; ++tile) {
            const json rect = TileRect(dump, tile);
            // Tile 0 stands on the right: each next tile further left.
            EXPECT_LT(rect[0].get<float>(), previousX) << "tile " << tile;
            previousX = rect[0];
            const std::string name = "tile " + std::to_string(tile);
            ExpectMostly(first, rect, kWhite, name + " before its turn");
            ExpectMostly(last, rect, c.colours[kScoredVerdicts[tile]], name + " after its turn");
        }
        // The absent letter's key is coloured too, its letter white to stay readable.
        const json key = KeyOf(dump, "ا");
        EXPECT_EQ(key.at("validity"), "Invalid");
        EXPECT_EQ(At(dump, key.at("path").get<std::string>() + "/letterText").at("colour"),
                  json({1.0, 1.0, 1.0, 1.0}));
        // One pixel is enough here: the key's own letter and shape take up an unknown part of the
        // rect, and the question is whether the verdict colour shows at all.
        EXPECT_GT(last.Count(Inset(key.at("rect"), 0.1f), Like(c.colours[I], 3)), 0);
        // A key takes its verdict once the whole row has turned; until then it keeps its look.
        const json elsewhere = Inset(KeyOf(dump, "ب").at("rect"), 0.1f);
        // Three checks that belong together: the key does not have the verdict colour yet, it is
        // still white, and later the colour is there. The middle one keeps the first from passing
        // merely because the key is not drawn.
        EXPECT_EQ(first.Count(elsewhere, Like(c.colours[P], 3)), 0);
        EXPECT_GT(first.Count(elsewhere, Like(kWhite, 3)), 0);
        EXPECT_GT(last.Count(elsewhere, Like(c.colours[P], 3)), 0);
    }
}

// Takes one picture in the middle of the turn and one long after it. The second gives the full
// height of each coloured face, against which the half-turned tiles of the first are measured.
TEST(Look, ARowTurnsTileByTileFromTheRightEachTakingItsColourHalfWay) {
    Look look;
    look.Add(kToLevels + kIntoLevel1 + "type " + kScoredGuess + "\ntap tryButton");
    // 0.3 s after the guess: tile 0 has turned, tile 1 is opening in its colour, tile 2 is
    // closing still white, tiles 3 and 4 have not begun.
    look.Add("wait 0.27");
    const int shot = look.Screenshot();
    look.Add("wait 1\ndump");
    const int done = look.Screenshot();
    const auto lines = look.Play();
    ASSERT_FALSE(lines.empty());
    const json& dump = lines.back();
    const Shot picture = look.Read(shot);
    const Shot turned = look.Read(done);
    ASSERT_TRUE(picture.ok() && turned.ok());
    // How tall the face of a tile shows in `want`, measured down its middle: a turning tile
    // shrinks to its middle line and grows back.
    auto faceHeight = [&](const Shot& from, int tile, Rgb want) {
        const json rect = TileRect(dump, tile);
        const float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
        // The search area is narrower than the tile, to miss its side edges, and taller, to catch
        // a face that reaches past the rect. With a height of 100 it runs from 10 below to 110
        // above the rect's foot. The result is a bounding box, so letter strokes inside the face
        // do not shorten it.
        const json extent =
            from.Extent(json{x + w * 0.1f, y - h * 0.1f, w * 0.8f, h * 1.2f}, Like(want, 3));
        // Extent gives null when no pixel matches. Returning a height of zero keeps the lambda
        // usable inside the comparisons below, which then fail as well.
        if (extent.is_null()) {
            ADD_FAILURE() << "tile " << tile << " shows nothing of its colour";
            return 0.f;
        }
        // Around its middle line, where the row's other tiles stand.
        EXPECT_NEAR(extent[1].get<float>() + extent[3].get<float>() / 2, y + h * 0.53f, h * 0.08f)
            << "tile " << tile;
        return extent[3].get<float>();
    };
    // Two lookups, from tile to verdict to colour: tile 0 is P, which is index 1, the yellow {255,
    // 235, 4}.
    auto verdict = [](int tile) { return kNormalColours[kScoredVerdicts[tile]]; };
    // The height of a resting white tile, the unit for the other white tiles. Tile 3 must match it
    // within 3 percent, which shows that the turn has not reached it.
    const float whole = faceHeight(picture, 4, kWhite);  // not begun
    EXPECT_NEAR(faceHeight(picture, 3, kWhite), whole, whole * 0.03f);
    // Looked for in white, so a tile that had already changed colour would fail here. For a whole
    // face of 100 the height must lie between 15 and 80: clearly shrunk, but not yet closed.
    const float shrinking = faceHeight(picture, 2, kWhite);
    EXPECT_GT(shrinking, whole * 0.15f);
    EXPECT_LT(shrinking, whole * 0.8f);
    // Looked for in its verdict colour, which shows that the colour changes while the tile is
    // closed and not at the end of the turn. It is measured against its own finished height: more
    // than 40 and less than 93 percent of it.
    const float growing = faceHeight(picture, 1, verdict(1));
    EXPECT_GT(growing, faceHeight(turned, 1, verdict(1)) * 0.4f);
    EXPECT_LT(growing, faceHeight(turned, 1, verdict(1)) * 0.93f);
    // The first tile has to be finished already, so its height equals that in the later picture.
    EXPECT_NEAR(faceHeight(picture, 0, verdict(0)), faceHeight(turned, 0, verdict(0)),
                whole * 0.03f);
}

TEST(Look, TheWinPanelStaysAwayWhileTheSolvedRowTurnsAndComesAfter) {
    // Taken from the level table, so the test goes on solving level 1 if its word changes.
    const std::u16string word(game::LevelTable::Row(0)->word);
    Look look;
    // By 0.8 seconds the five tiles have turned, yet the panel must still be away; the picture
    // below has to fall between those two moments.
    look.Add(kToLevels + kIntoLevel1 + "type " + Utf8(word) + "\ntap tryButton\nwait 0.8");
    const int turning = look.Screenshot();
    look.Add(kUntilEndPanel + "dump");
    // No wait stands between the dump and this picture, so the rects fit what is drawn. The same
    // rects also serve for the earlier picture, since the row keeps its place.
    const int after = look.Screenshot();
    const auto lines = look.Play();
    ASSERT_FALSE(lines.empty());
    const json& dump = lines.back();
    const Shot during = look.Read(turning);
    const Shot shown = look.Read(after);
    ASSERT_TRUE(during.ok() && shown.ok());
    const Rgb green = kNormalColours[V];
    const Rgb card{0xFF, 0xFB, 0xF4};
    // The panel's rect is known from the later dump, which lets the earlier picture be searched at
    // the very place where the title will appear.
    const json title = At(dump, "levelCompleteCG/card/title").at("rect");
    const Rgb titleInk{0x4A, 0x9E, 0x50};
    for (int tile = 0; tile < 5; ++tile) {
        // The whole solved row in view, green, with nothing over it.
        ExpectMostly(during, TileRect(dump, tile), green, "tile " + std::to_string(tile));
    }
    EXPECT_EQ(during.Count(title, Like(titleInk, 12)), 0) << "no win title yet";
    // Then the panel covers the board: its card and title where the row stood.
    const json middle = At(dump, "levelCompleteCG/card").at("rect");
    // Tests the card's plain ground at its centre. Together with the title's ink this tells the
    // panel apart from a mere fading of the board.
    EXPECT_TRUE(Near(shown.Centre(middle), card, 8));
    EXPECT_GT(shown.Count(title, Like(titleInk, 12)), 50) << "the win title is drawn";
    for (int tile = 0; tile < 5; ++tile) {
        // Not one pixel of the solved green may be left in the middle of a tile, so a panel that
        // is still see-through fails.
        EXPECT_EQ(shown.Count(Inset(TileRect(dump, tile), 0.3f), Like(green, 3)), 0)
            << "tile " << tile << " is under the panel";
    }
}

// Checks colour and mark together on the tiles and then on the keys, so that a verdict can be told
// apart by shape alone. The wait of 1.5 seconds covers the whole turn, as the keys take their
// verdicts only after the row.
TEST(Look, HighContrastTilesAndKeysShowADotOrARingBesideTheirColour) {
    // Level 1's word is لبخند; this guess scores, tile 0 first: elsewhere, absent, elsewhere,
    // right, right.
    const std::string guess = "بالند";
    const Rgb orange{245, 121, 58};
    const Rgb blue{133, 192, 249};
    const Rgb grey{128, 128, 128};
    const Rgb cocoa = kInk;
    enum Mark { Dot, Ring, None };
    struct Tile {
        Rgb colour;
        Mark mark;
    };
    // Orange with a dot is a letter in place, blue with a ring one that belongs elsewhere, and
    // grey without a mark an absent one, in the order of the guess's letters.
    const Tile tiles[] = {{blue, Ring}, {grey, None}, {blue, Ring}, {orange, Dot}, {orange, Dot}};

    Look look(1080, 1920);
    look.Add("pref-set ContrastTiles int 1");
    look.Add(kToLevels + "tap levelButtons[0]\ntype " + guess + "\ntap tryButton\nwait 1.5\ndump");
    const int shot = look.Screenshot();
    const auto lines = look.Play();
    ASSERT_FALSE(lines.empty());
    const json& dump = lines.back();
    const Shot picture = look.Read(shot);
    ASSERT_TRUE(picture.ok());

    // The mark's middle and its rim: a dot is cocoa in the middle, a ring shows the tile through
    // its middle and cocoa around it.
    auto expectMark = [&](const std::string& surface, Rgb colour, Mark mark) {
        // The mark object is in the dump even when it is hidden, with its shown field false. Its
        // rect is therefore known in the None case too, where it has to be free of cocoa.
        const json markObject = At(dump, surface + "/mark");
        EXPECT_EQ(markObject.at("shown"), mark != None);
        const json rect = markObject.at("rect");
        const Rgb middle = picture.Centre(rect);
        // The tolerance of 24 takes in softened edge pixels. For a mark of 20 by 20, 400 pixels, a
        // dot needs more than 100 inked and a ring more than 66.
        const int inked = picture.Count(rect, Like(cocoa, 24));
        const int all = picture.Count(rect, [](Rgb) { return true; });
        switch (mark) {
            case Dot:
                EXPECT_TRUE(Near(middle, cocoa, 24));
                EXPECT_GT(inked, all / 4);
                break;
            case Ring:
                // The middle alone tells a ring from a dot: it must show the tile's or key's own
                // colour, with the ink count proving that there is a rim around it.
                EXPECT_TRUE(Near(middle, colour, 6));
                EXPECT_GT(inked, all / 6);
                break;
            case None:
                // Strict zero, so neither a faint mark nor another cocoa stroke may enter this
                // place.
                EXPECT_EQ(inked, 0);
                break;
        }
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("tile " + std::to_string(i));
        const std::string path = "wordContainers[0]/letterContainers[" + std::to_string(i) + "]";
        const json rect = At(dump, path).at("rect");
        const json middle = Inset(rect, 0.3f);
        const int all = picture.Count(middle, [](Rgb) { return true; });
        EXPECT_GT(picture.Count(middle, Like(tiles[i].colour, 3)), all / 2);
        expectMark(path, tiles[i].colour, tiles[i].mark);
    }
    // The keys say the same: ن in place, ب elsewhere, ا absent.
    const struct {
        const char* letter;
        Rgb colour;
        Mark mark;
    } keys[] = {{"ن", orange, Dot}, {"ب", blue, Ring}, {"ا", grey, None}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.letter);
        const json object = KeyOf(dump, key.letter);
        EXPECT_GT(picture.Count(Inset(object.at("rect"), 0.1f), Like(key.colour, 3)), 0);
        expectMark(object.at("path").get<std::string>(), key.colour, key.mark);
    }
}

TEST(Look, TheTutorialPicturesFollowTheTileSchemeChosenAMomentAgo) {
    // Writes a colour the way a dump lists it, as four components. The comparison is exact, so the
    // expected orange is computed by the engine's Rgb8 and not typed as rounded decimals.
    auto colour = [](engine::Color c) { return json({c.r, c.g, c.b, c.a}); };
    const json contrastValid = colour(engine::Color::Rgb8(245, 121, 58));
    const json normalValid = {0.0, 1.0, 0.0, 1.0};
    Look look;
    // The menu's tutorial, page 2: the tile in place and its page title.
    const std::string page2 = "tap ShowTutorialBook\ntap T2Show\ndump\ntap TOff\n";
    // The first two rounds happen in one run without a reload: switch the scheme, open the book at
    // page 2, dump, close it. This shows that the pictures are refreshed on opening and do not
    // keep the scheme the menu started with.
    look.Add("tap ShowSettings\ntap EnableHC\ntap HideSettings\n" + page2);
    look.Add("tap ShowSettings\ntap EnableNC\ntap HideSettings\n" + page2);
    // A mode's own tutorial, in the scheme stored.
    look.Add("tap ShowSettings\ntap EnableHC\ntap HideSettings\n" + kToLevels +
             "tap ShowTutorial\ndump");
    const auto lines = look.Play();
    // One dump from each page2 and one from the level select. The lines are read by position
    // below, so their number has to be exact.
    ASSERT_EQ(lines.size(), 3u);
    const json& contrast = lines[0];
    EXPECT_EQ(At(contrast, "T2/sampleTile[0]").at("colour"), contrastValid);
    EXPECT_TRUE(At(contrast, "T2/sampleTile[0]/mark").at("shown"));
    // The page's title names the colour, so it has to change with the scheme along with the tile
    // and its mark.
    EXPECT_EQ(At(contrast, "T2/title").at("text"), Shaped(u"خانه نارنجی با نقطه"));
    const json& normal = lines[1];
    EXPECT_EQ(At(normal, "T2/sampleTile[0]").at("colour"), normalValid);
    EXPECT_FALSE(At(normal, "T2/sampleTile[0]/mark").at("shown"));
    EXPECT_EQ(At(normal, "T2/title").at("text"), Shaped(u"خانه سبز"));
    const json& levels = lines[2];
    // The level select has its own tutorial card, in another scene. It takes the scheme from what
    // was stored, as the switch was made back in the menu.
    EXPECT_EQ(At(levels, "tutorial/card/sample").at("colour"), contrastValid);
    EXPECT_TRUE(At(levels, "tutorial/card/sample/mark").at("shown"));
}

// Checks each label twice: that the dump holds the shaped text, and that ink of the right colour
// is really drawn where the label's rect says. Where a frame is given, the ink must also stay
// inside that rect.
TEST(Look, ShapedLabelsDrawTheirLettersInsideTheirRectangles) {
    struct Case {
        const char* name;
        // Joined directly to "dump" in a single Add, so it must be empty or end with a line break.
        std::string before;
        std::string path;
        std::u16string text;
        Rgb ink;
        std::string frame;  // where nothing else of the ink's colour is drawn; "" for none
    };
    const Case cases[] = {
        {"page caption", kToLevels, "levelTextRibbon/levelText", scenes::Texts::pageCaptions[0],
         kInk, "menuCG/levelTextRibbon"},
        {"second page caption", kToLevels + "tap Next\nwait 0.6\n", "levelTextRibbon/levelText",
         scenes::Texts::pageCaptions[1], kInk, "menuCG/levelTextRibbon"},
        {"title on its ribbon", "", "menuCG/title", scenes::Texts::title, kWhite, ""},
        {"locked record note", "", "backHavij/note/caption", scenes::Texts::lockedRecord, kInk,
         "backHavij/note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Look look;
        look.Add(c.before + "dump");
        const int shot = look.Screenshot();
        const auto lines = look.Play();
        ASSERT_FALSE(lines.empty());
        const json label = At(lines.back(), c.path);
        EXPECT_EQ(label.at("text"), Shaped(c.text));
        const Shot picture = look.Read(shot);
        ASSERT_TRUE(picture.ok());
        const json rect = label.at("rect");
        const int all = picture.Count(rect, [](Rgb) { return true; });
        const int ink = picture.Count(rect, Like(c.ink, 24));
        // A low floor, one pixel in forty, since thin strokes fill little of their rect: in a
        // label of 200 by 50 more than 250 of the 10000 pixels must be inked.
        EXPECT_GT(ink, all / 40) << ink << " inked of " << all;
        if (!c.frame.empty()) {
            // All of the frame's ink is the label's, inside the label's rectangle.
            const json extent =
                picture.Extent(At(lines.back(), c.frame).at("rect"), Like(c.ink, 24));
            ASSERT_FALSE(extent.is_null());
            // Two units of slack for softened edges. A line set too wide, or one placed outside
            // its rectangle, would put ink beyond these sides.
            EXPECT_GE(extent[0].get<float>(), rect[0].get<float>() - 2);
            EXPECT_LE(extent[0].get<float>() + extent[2].get<float>(),
                      rect[0].get<float>() + rect[2].get<float>() + 2);
            // The line is a word, not a dot: it spans a good part of its rectangle.
            EXPECT_GT(extent[2].get<float>(), 80);
        }
    }
}

// The label holds the shaper's Arabic-Indic digits; the screen draws their Persian shapes.
TEST(Look, CoinDigitsArePersianGlyphsNotBoxes) {
    struct Case {
        int coins;
        const char* text;
        int strokes;  // separate upright marks, left to right
    };
    const Case cases[] = {
        {0, "\u0660", 1},
        {1, "\u0661", 1},
        {111, "\u0661\u0661\u0661", 3},
    };
    // Kept beyond the loop because the final checks compare the glyphs of different runs with each
    // other.
    json extents[3];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.coins);
        Look look;
        // The menu is already up when the pref is set, so scene 1 is loaded again to make its
        // counter read the new balance.
        look.Add("pref-set coins int " + std::to_string(c.coins) + "\nload 1\ndump");
        const int shot = look.Screenshot();
        const auto lines = look.Play();
        ASSERT_FALSE(lines.empty());
        const json label = At(lines.back(), "menuCoinsCounter/menuCoins");
        EXPECT_EQ(label.at("text"), c.text);
        const Shot picture = look.Read(shot);
        ASSERT_TRUE(picture.ok());
        extents[i] = picture.Extent(label.at("rect"), Like(kInk, 40));
        // A null extent has no sides to index, and the comparisons after the loop read them.
        ASSERT_FALSE(extents[i].is_null()) << "no ink";
        // Count the separate runs of inked columns: a one is one stroke, where a missing-glyph
        // box would show two edges.
        int runs = 0;
        bool inRun = false;
        for (const bool inked : picture.Columns(label.at("rect"), Like(kInk, 40))) {
            // Counts where a run begins: an inked column whose left neighbour was not. Columns of
            // 0 1 1 0 1 give 2 runs, and 111 gives 3 as long as the strokes do not touch.
            runs += inked && !inRun ? 1 : 0;
            inRun = inked;
        }
        EXPECT_EQ(runs, c.strokes);
    }
    // The zero is a small ring, the ones tall strokes: not three boxes of one size.
    EXPECT_GE(extents[1][3].get<float>(), 2 * extents[0][3].get<float>());
    EXPECT_GT(extents[2][2].get<float>(), 2.5f * extents[1][2].get<float>());
}

// The level select on a 1080-pixel-wide screen: canvas and screen pixels are the same, and the
// swipe threshold is 1080 / 8 = 135 pixels.
json LevelPages() {
    Look look(1080, 1920);
    look.Add(kToLevels + "dump");
    const auto lines = look.Play();
    // Null when the run printed nothing. Callers test is_array before they take numbers out of it.
    return lines.empty() ? json() : At(lines.back(), "menuCG/levelPages").at("rect");
}

// Builds a drag centred on the middle of the 1080-unit canvas, so that both ends stay on screen.
// For dx = -136 it goes from 608 to 472, and for 400 from 340 to 740.
std::string DragOver(const json& pages, float dx) {
    // Between two rows of buttons, from the middle of the screen.
    const float y = pages[1].get<float>() + pages[3].get<float>() / 2;
    // Halves are exact in a float and survive the six decimals of to_string, so the distance for
    // 135, from 472.5 to 607.5, is exactly the threshold and not a little more or less.
    const float x = 540 - dx / 2;
    return "drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + dx) +
           " " + std::to_string(y);
}

// Tries the threshold and one pixel beyond it in both directions, each from a fresh run. Exactly
// 135 must not count, so the game's comparison has to be strict.
TEST(Look, APageChangesOnlyWhenADragGoesPastTheThreshold) {
    const json pages = LevelPages();
    ASSERT_TRUE(pages.is_array());
    struct Case {
        int startPage;
        float dx;
        int endPage;
    };
    const Case cases[] = {
        {1, -135, 1},               // exactly the threshold: no change
        {1, -136, 2},               // one pixel more: the finger moved left, the next page
        {2, 135, 2},  {2, 136, 1},  // moved right: back
        {1, -10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from page " + std::to_string(c.startPage) + " by " + std::to_string(c.dx));
        Look look(1080, 1920);
        look.Add(kToLevels);
        for (int p = 1; p < c.startPage; ++p) {
            // The wait lets the pages come to rest before the next tap or the drag.
            look.Add("tap Next\nwait 0.6");
        }
        look.Add(DragOver(pages, c.dx) + "\nwait 0.6\nstate\ndump");
        const auto lines = look.Play();
        ASSERT_GE(lines.size(), 2u);
        // The script ends in state and then dump, so the state is the last line but one.
        const json& state = lines[lines.size() - 2];
        const json& dump = lines.back();
        // Pins the threshold itself, without which the distances in the table would no longer sit
        // on the boundary.
        EXPECT_EQ(state.at("levelSelect").at("dragThreshold"), 135);
        EXPECT_EQ(state.at("levelSelect").at("currentPage"), c.endPage);
        // The decoration and the strip follow the page.
        const std::string veg = "vegs[" + std::to_string(c.endPage - 1) + "]";
        EXPECT_EQ(At(dump, veg).at("active"), true);
        EXPECT_EQ(At(dump, "levelTextRibbon/levelText").at("text"),
                  Shaped(scenes::Texts::pageCaptions[c.endPage - 1]));
        // Sixteen levels to a page, counted from zero: page 1 begins at button 0 and page 2 at
        // button 16.
        const int firstOfPage = (c.endPage - 1) * 16;
        const json first = At(dump, "levelButtons[" + std::to_string(firstOfPage) + "]");
        // Levels run from right to left, so the first one stands in the right half, between 540
        // and 1080. On a page that is not in view its position would lie outside this range.
        EXPECT_GT(first.at("rect")[0].get<float>(), 540) << "the page's first level, on screen";
        EXPECT_LT(first.at("rect")[0].get<float>(), 1080);
    }
}

// Records state and dump before and after one attempt to go beyond either end, then compares the
// two pairs. The compared objects are the page strip, the caption, the first and last characters
// and the emblem.
TEST(Look, SwipesAndPageButtonsPastTheEndsChangeNothing) {
    const json pages = LevelPages();
    ASSERT_TRUE(pages.is_array());
    struct Case {
        const char* name;
        int nexts;       // page buttons pressed first
        std::string at;  // what is tried at the end
    };
    const Case cases[] = {
        {"right swipe on page 1", 0, DragOver(pages, 400)},
        {"previous on page 1", 0, "tap Previous"},
        {"left swipe on page 9", 8, DragOver(pages, -400)},
        {"next on page 9", 8, "tap Next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Look look(1080, 1920);
        look.Add(kToLevels);
        for (int i = 0; i < c.nexts; ++i) {
            // No wait between the taps: page 9 is expected after eight of them, so a tap that
            // comes during a slide has to count as well.
            look.Add("tap Next");
        }
        look.Add("wait 0.6\nstate\ndump\n" + c.at + "\nwait 0.6\nstate\ndump");
        const auto lines = look.Play();
        ASSERT_GE(lines.size(), 4u);
        // The last four lines are state and dump before the attempt, then state and dump after it.
        // The states are thus at 4 and 2 from the end, the dumps at 3 and 1.
        const json& before = lines[lines.size() - 4];
        const json& after = lines[lines.size() - 2];
        EXPECT_EQ(before.at("levelSelect").at("currentPage"), 1 + c.nexts);
        // Compares the whole levelSelect record, so a change in any of its fields shows, not just
        // a change of page.
        EXPECT_EQ(after.at("levelSelect"), before.at("levelSelect"));
        for (const char* path : {"levelPages/levelPagesRect", "levelTextRibbon/levelText",
                                 "menuCG/vegs[0]", "menuCG/vegs[8]", "menuCG/circleImage"}) {
            const json was = At(lines[lines.size() - 3], path);
            const json is = At(lines.back(), path);
            EXPECT_EQ(is.at("rect"), was.at("rect")) << path;
            EXPECT_EQ(is.at("active"), was.at("active")) << path;
            EXPECT_EQ(is.at("text"), was.at("text")) << path;
            EXPECT_EQ(is.at("sprite"), was.at("sprite")) << path;
        }
    }
}

TEST(Look, EachPageHasItsOwnBackgroundEmblemCaptionAndCharacter) {
    Look look;
    look.Add(kToLevels);
    for (int page = 1; page <= 9; ++page) {
        // The dump comes before the tap, so dump number n shows page n. The tap after the ninth
        // dump has no next page to go to and changes nothing that is read.
        look.Add("dump\ntap Next\nwait 0.5");
    }
    const auto lines = look.Play();
    ASSERT_EQ(lines.size(), 9u);
    for (int page = 1; page <= 9; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const json& dump = lines[page - 1];
        const std::string n = std::to_string(page);
        EXPECT_EQ(At(dump, "menuCG").at("sprite"), "pictures/page_bg_" + n + ".svg");
        EXPECT_EQ(At(dump, "menuCG/circleImage").at("sprite"),
                  "pictures/page_circle_" + n + ".svg");
        EXPECT_EQ(At(dump, "levelTextRibbon/levelText").at("text"),
                  Shaped(scenes::Texts::pageCaptions[page - 1]));
        for (int veg = 0; veg < 9; ++veg) {
            const json character = At(dump, "menuCG/vegs[" + std::to_string(veg) + "]");
            // Checks the nine characters on each page, so the right one must be active and the
            // other eight must not. Page 1 goes with index 0.
            EXPECT_EQ(character.at("active"), veg == page - 1) << veg;
            EXPECT_EQ(character.at("sprite"), "pictures/veg_" + std::to_string(veg + 1) + ".svg");
        }
    }
}

// Runs the menu with the stored level just below and just at the boundary. The button, the lock
// and the carrot must change together, in the dump and in the picture.
TEST(Look, TheRecordModeOpensAtLevel32WithItsLockAndCarrotGone) {
    struct Case {
        int level;
        bool open;
    };
    for (const Case c : {Case{31, false}, Case{32, true}}) {
        SCOPED_TRACE(c.level);
        Look look;
        look.Add("pref-set level int " + std::to_string(c.level) + "\nload 1\ndump");
        const int shot = look.Screenshot();
        const auto lines = look.Play();
        ASSERT_FALSE(lines.empty());
        const json& dump = lines.back();
        EXPECT_EQ(At(dump, "menuCG/vozararBtn").at("interactable"), c.open);
        EXPECT_EQ(At(dump, "menuCG/locky").at("active"), !c.open);
        EXPECT_EQ(At(dump, "menuCG/backHavij").at("active"), !c.open);
        // The sleeping carrot is drawn only while the lock is on.
        const Shot picture = look.Read(shot);
        ASSERT_TRUE(picture.ok());
        // The carrot's rect is in the dump also when its parent is inactive, so the same place can
        // be searched in both cases: no orange at level 32, more than 100 pixels of it at 31.
        const int carrot =
            picture.Count(At(dump, "backHavij/carrot").at("rect"), Like({0xFF, 0x9A, 0x3C}, 30));
        if (c.open) {
            EXPECT_EQ(carrot, 0);
        } else {
            EXPECT_GT(carrot, 100);
        }
    }
}

enum class Face { Solved, Current, Locked };

// Classes a button by the relations between its channels, not by exact shades. {90, 180, 80} is
// green, as 180 exceeds both others by more than 30. {255, 154, 60} is orange: strong red, little
// blue, and red well above green. {230, 210, 170} has too much blue for orange and is left as
// sand.
Face FaceOf(Rgb c) {
    if (c.g > c.r + 30 && c.g > c.b + 30) {
        return Face::Solved;  // green
    }
    if (c.r > 220 && c.b < 140 && c.r > c.g + 40) {
        return Face::Current;  // orange
    }
    return Face::Locked;  // sand
}

// Goes the whole way round, from solving a level to the level select, and checks there that one
// button turned into a solved one, the next opened and the others stayed locked.
TEST(Look, SolvingLevel1TurnsItsButtonGreenWithItsWordAndOpensLevel2) {
    const std::u16string word(game::LevelTable::Row(0)->word);
    Look look;
    // By the time the win panel has come, the interstitial has loaded: the way back shows it.
    look.Add(kToLevels + "tap levelButtons[0]\ntype " + Utf8(word) + "\ntap tryButton\n" +
             kUntilEndPanel + "tap BackButtonCallback\ntap houseAdClose\nwait 0.5\nstate\ndump");
    const int shot = look.Screenshot();
    const auto lines = look.Play();
    // The state and the dump at the end of the script are read from the back.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].at("gameState"), "Menu");
    const json& dump = lines.back();
    const Shot picture = look.Read(shot);
    ASSERT_TRUE(picture.ok());
    struct Case {
        int level;
        bool pressable;
        bool showsWord;
        Face face;
    };
    // Button 0 is level 1: solved, it shows its word and can no longer be pressed. Button 1 is the
    // level now open. Buttons 2 and 15, the nearest locked one and the last of the page, show that
    // just one level was opened.
    const Case cases[] = {
        {0, false, true, Face::Solved},
        {1, true, false, Face::Current},
        {2, false, false, Face::Locked},
        {15, false, false, Face::Locked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level button " + std::to_string(c.level));
        const std::string i = std::to_string(c.level);
        EXPECT_EQ(At(dump, "levelButtons[" + i + "]").at("interactable"), c.pressable);
        const json wordLabel = At(dump, "wordButtonTxt[" + i + "]");
        EXPECT_EQ(wordLabel.at("active"), c.showsWord);
        // The number and the word share the button, and exactly one of them is active.
        EXPECT_EQ(At(dump, "levelButtonTxt[" + i + "]").at("active"), !c.showsWord);
        if (c.showsWord) {
            EXPECT_EQ(wordLabel.at("text"), Shaped(word));
        }
        // The button's face, beside its label.
        const json cell = At(dump, "levelCell[" + i + "]").at("rect");
        // A point near the left side, clear of the centred label: for a cell of 200 by 100 it lies
        // 24 in from the left and 55 up from the foot.
        const Rgb face = picture.At(cell[0].get<float>() + cell[2].get<float>() * 0.12f,
                                    cell[1].get<float>() + cell[3].get<float>() * 0.55f);
        EXPECT_EQ(FaceOf(face), c.face) << face.r << "," << face.g << "," << face.b;
    }
}

// Gives null for a key that was never stored, which lets a test tell "not stored" from a stored 0.
json Pref(const json& prefs, const std::string& key) {
    const json& all = prefs.at("prefs");
    return all.contains(key) ? all.at(key).at("value") : json();
}

TEST(Look, SettingsTogglesShowTheirStateAndStoreIt) {
    struct Case {
        const char* name;
        std::string taps;
        // A sound or music tap stores both of those values, also the one that was not touched. Of
        // the colour choices, the normal and other palettes store both colour prefs, while high
        // contrast stores ContrastTiles alone and leaves WordColor as it was.
        int sounds, haptics, wordColor, contrastTiles;  // -1: not stored
        const char* soundsSprite;
        const char* hapticsSprite;
        const char* ncSprite;
        const char* acSprite;
        const char* hcSprite;
    };
    const char* on = "pictures/icon_sound_on.svg";
    const char* off = "pictures/icon_sound_off.svg";
    const char* musicOn = "pictures/icon_music_on.svg";
    const char* musicOff = "pictures/icon_music_off.svg";
    const char* filled = "pictures/mark_filled.svg";
    const char* empty = "pictures/mark_empty.svg";
    const Case cases[] = {
        {"sound off", "tap SoundsButtonCallback", 0, 1, -1, -1, off, musicOn, filled, empty, empty},
        {"sound off and on", "tap SoundsButtonCallback\ntap SoundsButtonCallback", 1, 1, -1, -1, on,
         musicOn, filled, empty, empty},
        {"music off", "tap HapticsButtonCallback", 1, 0, -1, -1, on, musicOff, filled, empty,
         empty},
        {"other colours", "tap EnableAC", -1, -1, 1, 0, on, musicOn, empty, filled, empty},
        {"and back", "tap EnableAC\ntap EnableNC", -1, -1, 0, 0, on, musicOn, filled, empty, empty},
        {"high contrast", "tap EnableHC", -1, -1, -1, 1, on, musicOn, empty, empty, filled},
        {"high contrast, then other colours", "tap EnableHC\ntap EnableAC", -1, -1, 1, 0, on,
         musicOn, empty, filled, empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Look look;
        // The choice is shown at once, stored, and shown again when the menu starts anew.
        look.Add("tap ShowSettings\n" + c.taps + "\nprefs\nstate\ndump\nload 1\ndump");
        const auto lines = look.Play();
        // In order: prefs, state, the dump right after the taps, and the dump after the menu was
        // loaded again.
        ASSERT_EQ(lines.size(), 4u);
        const json& prefs = lines[0];
        // Turns the table's -1 into the null that Pref gives for a missing key.
        const auto stored = [](int value) { return value < 0 ? json() : json(value); };
        EXPECT_EQ(Pref(prefs, "sounds"), stored(c.sounds));
        EXPECT_EQ(Pref(prefs, "haptics"), stored(c.haptics));
        EXPECT_EQ(Pref(prefs, "WordColor"), stored(c.wordColor));
        EXPECT_EQ(Pref(prefs, "ContrastTiles"), stored(c.contrastTiles));
        // A sound pref that is not stored (-1) counts as on, so the flag is expected only for a
        // stored 0.
        EXPECT_EQ(lines[1].at("data").at("soundOff"), c.sounds == 0);
        // The same icons are expected in both dumps: the first shows that the tap took effect at
        // once, the second that the choice was read back from the store.
        for (const json* dump : {&lines[2], &lines[3]}) {
            EXPECT_EQ(At(*dump, "SoundsButtonCallback/soundsImage").at("sprite"), c.soundsSprite);
            EXPECT_EQ(At(*dump, "HapticsButtonCallback/hapticsImage").at("sprite"),
                      c.hapticsSprite);
            EXPECT_EQ(At(*dump, "EnableNC/ncBtn").at("sprite"), c.ncSprite);
            EXPECT_EQ(At(*dump, "EnableAC/acBtn").at("sprite"), c.acSprite);
            EXPECT_EQ(At(*dump, "EnableHC/hcBtn").at("sprite"), c.hcSprite);
            // The haptics pref drives the background music, and a missing value means that it
            // plays.
            EXPECT_EQ(At(*dump, "backgroundMusic").at("active"), c.haptics != 0);
        }
    }
}

// Follows the scene number from the menu to the shop (3) and back to the menu (1), and checks the
// balance both as label text and as ink on the screen.
TEST(Look, TheShopShowsTheBalanceAndLeadsBackToTheMenu) {
    Look look;
    look.Add("pref-set coins int 240\nload 1\ntap GoToShop\nwait 0.1\nstate\ndump");
    const int shot = look.Screenshot();
    look.Add("tap BackButtonShop\nwait 0.1\nstate");
    const auto lines = look.Play();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].at("scene"), 3);
    const json coins = At(lines[1], "card/coinsCounter/coins");
    // Arabic-Indic digits for 240, stored with the highest digit first.
    EXPECT_EQ(coins.at("text"), "\u0662\u0664\u0660");
    const Shot picture = look.Read(shot);
    ASSERT_TRUE(picture.ok());
    EXPECT_GT(picture.Count(coins.at("rect"), Like(kInk, 24)), 50);
    EXPECT_EQ(lines[2].at("scene"), 1);
}

// Seven coins do not pay for a letter hint, so the tap opens the popup for too few coins. The
// three dumps then show that popup, the shop popup that takes its place, and the board after
// closing it.
TEST(Look, TheInGameShopPopupOpensFromTheNotEnoughCoinsPopupWithTheBalance) {
    Look look;
    look.Add("pref-set coins int 7\nload 1\n" + kToLevels +
             "tap levelButtons[0]\ntap LetterHint\ndump\ntap ShopPopup\nwait 0.2\ndump\n"
             "tap BackButtonShopPopup\nwait 0.2\ndump");
    const auto lines = look.Play();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(At(lines[0], "gameCG/popupNC").at("shown"), true);
    EXPECT_EQ(At(lines[1], "gameCG/popupShop").at("shown"), true);
    EXPECT_EQ(At(lines[1], "gameCG/popupNC").at("shown"), false);
    EXPECT_EQ(At(lines[1], "shopCoinsCounter/shopCoins").at("text"), "\u0667");
    // The counter on the board and the one in the popup are separate labels and must show the same
    // balance.
    EXPECT_EQ(At(lines[1], "gameCoinsCounter/gameCoins").at("text"), "\u0667");
    EXPECT_EQ(At(lines[2], "gameCG/popupShop").at("shown"), false);
}

TEST(Look, TheCloudCoversTheTwoSecondsBeforeTheLevels) {
    Look look;
    // Halfway through the passage: the menu is still the current scene while the cloud lies over
    // it. Another 1.1 seconds make 2.1 in all, by which time the level scene is in.
    look.Add("tap GoToLevels\nwait 1\nstate\ndump");
    const int shot = look.Screenshot();
    look.Add("wait 1.1\nstate");
    const auto lines = look.Play();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].at("scene"), 1);
    const json cloud = At(lines[1], "cloudDovaveruzB4Levels/cloud");
    EXPECT_EQ(cloud.at("shown"), true);
    EXPECT_EQ(cloud.at("sprite"), "pictures/cloud.svg");
    const Shot picture = look.Read(shot);
    ASSERT_TRUE(picture.ok());
    // A point in canvas units near the top left corner, far from the cloud itself, so it tests the
    // sky that fills the screen around it.
    EXPECT_TRUE(Near(picture.At(40, 1880), {0xBF, 0xE6, 0xF2})) << "the sky over everything";
    EXPECT_TRUE(Near(picture.Centre(cloud.at("rect")), kWhite, 12)) << "the cloud";
    EXPECT_EQ(lines[2].at("scene"), 2);
}

// The help beside the record mode's button opens the record mode's own panel, not the book. Its
// pictured rows wear the tile scheme chosen now, also when it was switched in the settings just
// before, with the high-contrast scheme's marks.
TEST(Look, TheRecordModesHelpExplainsItWithRowsInThePlayersScheme) {
    struct Case {
        const char* name;
        // Empty, or ending with a line break, as the next command is joined directly to it.
        const char* choose;
        Rgb colours[3];  // V, P, I
        bool marks;
    };
    const Case cases[] = {
        {"normal", "", {{0, 255, 0}, {255, 235, 4}, {128, 128, 128}}, false},
        {"alternative, switched in the settings",
         "tap ShowSettings\ntap EnableAC\ntap HideSettings\n",
         {{127, 186, 39}, {244, 152, 25}, {185, 30, 30}},
         false},
        {"high contrast, switched in the settings",
         "tap ShowSettings\ntap EnableHC\ntap HideSettings\n",
         {{245, 121, 58}, {133, 192, 249}, {128, 128, 128}},
         true},
    };
    const auto index = [](game::Validity v) {
        return v == game::Validity::Valid ? 0 : v == game::Validity::Potential ? 1 : 2;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Look look;
        // One operand has to be a std::string: two character pointers cannot be added.
        look.Add(std::string(c.choose) + "tap ShowTutorial\ndump");
        const int shot = look.Screenshot();
        look.Add("tap TOff\ndump");
        const auto lines = look.Play();
        ASSERT_EQ(lines.size(), 2u);
        const json& open = lines[0];
        EXPECT_EQ(At(open, "TVozarar").at("shown"), true);
        EXPECT_EQ(Object(open, "T").at("shown"), false) << "not the book";
        EXPECT_EQ(At(open, "TVozarar/card/title").at("text"), Shaped(scenes::Texts::recordMode));
        const Shot picture = look.Read(shot);
        ASSERT_TRUE(picture.ok());
        // The expected letters and verdicts come from the table the scene itself offers, so
        // changing a sample row needs no change here.
        const auto& samples = scenes::RecordTutorial::Samples();
        for (std::size_t row = 0; row < samples.size(); ++row) {
            for (std::size_t tile = 0; tile < 5; ++tile) {
                SCOPED_TRACE("row " + std::to_string(row) + " tile " + std::to_string(tile));
                const std::string path = "sampleRow[" + std::to_string(row) + "]/sampleTile[" +
                                         std::to_string(tile) + "]";
                // Single letters are compared unshaped, unlike the title above: one UTF-16 unit of
                // the guess is the text of one tile.
                EXPECT_EQ(At(open, path + "/letter").at("text"),
                          Utf8(samples[row].guess.substr(tile, 1)));
                const game::Validity verdict = samples[row].verdicts[tile];
                // Two conditions for a mark: the scheme has marks at all, and the letter is in the
                // word. An absent letter goes without one in high contrast too.
                EXPECT_EQ(At(open, path + "/mark").at("shown"),
                          c.marks && verdict != game::Validity::Invalid);
                const json middle = Inset(At(open, path).at("rect"), 0.3f);
                const int all = picture.Count(middle, [](Rgb) { return true; });
                EXPECT_GT(picture.Count(middle, Like(c.colours[index(verdict)], 3)), all / 2);
            }
        }
        // Closing the panel must lead back to the menu with the record mode's button in view.
        EXPECT_EQ(At(lines[1], "TVozarar").at("shown"), false);
        EXPECT_EQ(At(lines[1], "menuCG/vozararBtn").at("shown"), true);
    }
}

}  // namespace
}  // namespace scenario
