#pragma once

#include "game/flow/GameState.h"

namespace game {

// The three mode families are written once: each controller kind is a template over a mode tag,
// and these traits name the mode's own classes so the templates can reach their siblings through
// their static `instance` slots. The per-mode classes are thin subclasses with the given names.
struct RecordMode;
struct LevelsMode;
struct DailyMode;

class GameManager;
class GameManagerLevels;
class GameManagerDaily;
class InputManager;
class InputManagerLevels;
class InputManagerDaily;
class WordManager;
class WordManagerLevels;
class WordManagerDaily;
class KeyboardColorizer;
class KeyboardColorizerLevels;
class KeyboardColorizerDaily;
class HintManager;
class HintManagerLevels;
class HintManagerDaily;
class UIManager;
class UIManagerLevels;
class UIManagerDaily;
class SoundsManager;
class SoundsManagerLevels;
class SoundsManagerDaily;

template <class Mode>
struct ModeTraits;

template <>
struct ModeTraits<RecordMode> {
    using State = GameState;
    using GameManager = game::GameManager;
    using InputManager = game::InputManager;
    using WordManager = game::WordManager;
    using KeyboardColorizer = game::KeyboardColorizer;
    using HintManager = game::HintManager;
    using UIManager = game::UIManager;
    using SoundsManager = game::SoundsManager;
    static constexpr const char* kName = "record";
};

template <>
struct ModeTraits<LevelsMode> {
    using State = GameStateLevels;
    using GameManager = game::GameManagerLevels;
    using InputManager = game::InputManagerLevels;
    using WordManager = game::WordManagerLevels;
    using KeyboardColorizer = game::KeyboardColorizerLevels;
    using HintManager = game::HintManagerLevels;
    using UIManager = game::UIManagerLevels;
    using SoundsManager = game::SoundsManagerLevels;
    static constexpr const char* kName = "levels";
};

template <>
struct ModeTraits<DailyMode> {
    using State = GameStateDaily;
    using GameManager = game::GameManagerDaily;
    using InputManager = game::InputManagerDaily;
    using WordManager = game::WordManagerDaily;
    using KeyboardColorizer = game::KeyboardColorizerDaily;
    using HintManager = game::HintManagerDaily;
    using UIManager = game::UIManagerDaily;
    using SoundsManager = game::SoundsManagerDaily;
    static constexpr const char* kName = "daily";
};

}  // namespace game
