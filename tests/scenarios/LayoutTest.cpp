// The layout on real screens: a tall phone, the reference phone, a tablet and a wide desktop
// window, read from screenshots of the real game.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "GameProcess.h"
#include "Shot.h"

namespace scenario {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const Rgb kLetterbox{0xF0, 0xDC, 0xC2};  // what used to show around the reference canvas
const Rgb kBackArrow{0x6F, 0xB7, 0xE6};

struct Screen {
    const char* name;
    int width;
    int height;
    int dpi;
    bool tablet;  // the smaller keyboard
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name << " " << screen.width << "x" << screen.height << "@" << screen.dpi;
}

const Screen kScreens[] = {
    {"20:9 phone", 1080, 2400, 400, false},
    {"9:16 phone", 1080, 1920, 400, false},
    {"4:3 tablet", 1536, 2048, 264, true},
    {"16:9 desktop window", 1920, 1080, 96, false},
};

// The game screen's cream ground and its faint confetti: light, and warmer than it is blue.
// Tiles, keys and their lips are not.
bool Ground(Rgb c) {
    return c.r >= 236 && c.g >= 205 && c.b >= 180 && c.r > c.b + 8;
}

// What is drawn in `rect` and a margin around it: the bounds of the pixels that are not ground.
json Drawn(const Shot& shot, const json& rect, float margin) {
    const float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
    return shot.Extent({x - margin, y - margin, w + 2 * margin, h + 2 * margin},
                       [](Rgb c) { return c.r >= 0 && !Ground(c); });
}

// The bounds of the rects of the objects `depth` levels under `path` (its pictures: the tiles
// of the board's rows, the keys of the keyboard).
json Union(const json& dump, const std::string& path, int depth) {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    for (const auto& object : dump.at("objects")) {
        const std::string p = object.at("path");
        if (p.rfind(path + "/", 0) != 0 || !object.at("active").get<bool>()) {
            continue;
        }
        if (std::count(p.begin() + static_cast<long>(path.size()), p.end(), '/') != depth) {
            continue;
        }
        const json r = object.at("rect");
        left = std::min(left, r[0].get<float>());
        bottom = std::min(bottom, r[1].get<float>());
        right = std::max(right, r[0].get<float>() + r[2].get<float>());
        top = std::max(top, r[1].get<float>() + r[3].get<float>());
    }
    EXPECT_LT(left, right) << "nothing under " << path;
    return {left, bottom, right - left, top - bottom};
}

float Right(const json& r) {
    return r[0].get<float>() + r[2].get<float>();
}
float Top(const json& r) {
    return r[1].get<float>() + r[3].get<float>();
}

// Every few pixels along the four edges of the picture.
std::vector<Rgb> Edge(const Shot& shot, const char* side) {
    const float w = shot.canvasWidth(), h = shot.canvasHeight();
    const float inset = 0.5f / shot.scale();
    std::vector<Rgb> out;
    const std::string s = side;
    const float length = s == "top" || s == "bottom" ? w : h;
    for (float t = inset; t < length; t += 8 / shot.scale()) {
        if (s == "top") {
            out.push_back(shot.At(t, h - inset));
        } else if (s == "bottom") {
            out.push_back(shot.At(t, inset));
        } else if (s == "left") {
            out.push_back(shot.At(inset, t));
        } else {
            out.push_back(shot.At(w - inset, t));
        }
    }
    return out;
}

class Layout : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        const Screen& screen = GetParam();
        const std::string tag = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        menuPng_ = GameProcess::WorkFolder() / ("layout-menu-" + tag + ".png");
        gamePng_ = GameProcess::WorkFolder() / ("layout-game-" + tag + ".png");
        // The game panel fades in over the level select: the shot waits for it.
        const std::string script = "screenshot " + menuPng_.string() +
                                   "\ntap GoToLevels\nwait 2.1\ntap levelButtons[0]\nwait 0.3\n"
                                   "screenshot " +
                                   gamePng_.string() + "\ndump\n";
        const RunResult run = GameProcess::Run(script, 5, tag + "@" + std::to_string(screen.dpi));
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_FALSE(run.lines.empty());
        dump_ = run.lines.back();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove(menuPng_, ignored);
        fs::remove(gamePng_, ignored);
    }

    fs::path menuPng_;
    fs::path gamePng_;
    json dump_;
};

TEST_P(Layout, BackgroundsRunToEveryEdgeOfTheScreen) {
    const Screen& screen = GetParam();
    const Shot menu(menuPng_, screen.width, screen.height);
    const Shot game(gamePng_, screen.width, screen.height);
    ASSERT_TRUE(menu.ok() && game.ok());
    for (const char* side : {"top", "bottom", "left", "right"}) {
        SCOPED_TRACE(side);
        for (const Shot* shot : {&menu, &game}) {
            // Bars would be all of one colour; a dot of confetti may come near it.
            const std::vector<Rgb> edge = Edge(*shot, side);
            int bars = 0;
            for (const Rgb c : edge) {
                ASSERT_GE(c.r, 0);
                bars += Near(c, kLetterbox, 2) ? 1 : 0;
            }
            EXPECT_LT(bars, static_cast<int>(edge.size()) / 10);
        }
    }
    // The menu's garden is not stretched or cut short: sky (and its clouds) along the whole top
    // edge, soil along the whole bottom edge.
    for (const Rgb c : Edge(menu, "top")) {
        EXPECT_GE(c.b, c.r) << "not sky: " << c.r << "," << c.g << "," << c.b;
    }
    for (const Rgb c : Edge(menu, "bottom")) {
        EXPECT_GT(c.r, c.b + 40) << "not soil: " << c.r << "," << c.g << "," << c.b;
    }
}

TEST_P(Layout, TopBarKeepsToTheTopKeyboardToTheFootAndTheBoardBetween) {
    const Screen& screen = GetParam();
    SCOPED_TRACE(screen.name);
    const Shot shot(gamePng_, screen.width, screen.height);
    ASSERT_TRUE(shot.ok());
    const float w = shot.canvasWidth(), h = shot.canvasHeight();

    // Where the back arrow, the tiles and the keys are drawn. The margin stays under the gaps
    // between them, so each is measured alone.
    constexpr float kMargin = 10;
    const json bar =
        shot.Extent({0, h - 300, w, 300}, [](Rgb c) { return Near(c, kBackArrow, 6); });
    const json tiles = Union(dump_, "gameCG/board", 2);
    const json keys = Union(dump_, "gameCG/keyboardPanel/keyboard", 1);
    const json board = Drawn(shot, tiles, kMargin);
    const json keyboard = Drawn(shot, keys, kMargin);
    ASSERT_FALSE(bar.is_null() || board.is_null() || keyboard.is_null());
    // The layout's rectangles are where the pixels are, give or take the pictures' own margins.
    constexpr float kArtMargin = 8;
    for (const auto& [laid, drawn] : {std::pair{tiles, board}, std::pair{keys, keyboard}}) {
        EXPECT_NEAR(drawn[0].get<float>(), laid[0].get<float>(), kArtMargin);
        EXPECT_NEAR(Right(drawn), Right(laid), kArtMargin);
        EXPECT_NEAR(Top(drawn), Top(laid), kArtMargin);
        EXPECT_NEAR(drawn[1].get<float>(), laid[1].get<float>(), kArtMargin);
    }

    // The top bar at the top edge, the keyboard at the foot, both across the middle.
    EXPECT_LT(h - Top(bar), 80) << "the top bar stands off the top";
    EXPECT_LT(keyboard[1].get<float>(), 100) << "the keyboard stands off the foot";
    EXPECT_NEAR((board[0].get<float>() + Right(board)) / 2, w / 2, 3);
    EXPECT_NEAR((keyboard[0].get<float>() + Right(keyboard)) / 2, w / 2, 3);
    // The board in between, a column on every screen, with its share of the room: room for the
    // hints under it, and not pressed against the bar or the hints.
    const float barFoot = bar[1];
    const float keysTop = Top(keyboard);
    EXPECT_LT(Top(board), barFoot);
    EXPECT_GT(board[1].get<float>() - keysTop, 120) << "no room for the hints";
    const float share = (barFoot - (board[1].get<float>() + Top(board)) / 2) / (barFoot - keysTop);
    EXPECT_GT(share, 0.35f);
    EXPECT_LT(share, 0.6f);
    EXPECT_LT(board[2].get<float>(), 800);
    // A tablet's keyboard is the smaller one: narrower than the board there, wider elsewhere.
    if (screen.tablet) {
        EXPECT_LT(keyboard[2].get<float>(), board[2].get<float>());
    } else {
        EXPECT_GT(keyboard[2].get<float>(), board[2].get<float>());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace scenario
