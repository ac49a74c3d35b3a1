#pragma once

namespace game {

// The five scenes by build index.
struct SceneIndex {
    static constexpr int Entry = 0;
    static constexpr int Menu = 1;  // main menu and record mode
    static constexpr int Levels = 2;
    static constexpr int Shop = 3;
    static constexpr int Daily = 4;
};

}  // namespace game
