#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
}

namespace scenes {

// What the game adds to the headless driver's output: the live mode's puzzle, the player's
// numbers and the session flags in `state`; a key's verdict in `dump`; and where the on-screen
// key of a letter is, for `type`. The fields are described in docs/headless-state.md.
class HeadlessState {
public:
    static void Install();

    static void Fill(nlohmann::json& state);
    static void Describe(const engine::GameObject& object, nlohmann::json& entry);
    // The key of `letter` in the current scene, a shown one first; null when there is none.
    static engine::GameObject* FindKey(char16_t letter);

private:
    static void FillEntry(nlohmann::json& state);
    static void FillAds(nlohmann::json& state);
    static void FillStatistics(nlohmann::json& state);
};

}  // namespace scenes
