/*
 * Builds a JSON snapshot of the running game and answers two lookups about objects: the bounds and
 * sprite of one, and the key that carries a letter. Install puts three static functions into the
 * engine's hooks, and calls then arrive through those. Fill tries the three modes in turn with one
 * template, then adds the player's numbers, session flags, entry screen, ads and statistics. It
 * keeps no state of its own: singletons, static fields and the current world are read afresh on
 * each call. Where a part of the game is absent, its entry is mostly written as null instead of
 * being left out.
 */
#include "scenes/HeadlessState.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Utf.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessHooks.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/core/DataManager.h"
#include "game/core/InputManager.h"
#include "game/core/InputManagerDaily.h"
#include "game/core/InputManagerLevels.h"
#include "game/core/KeyboardColorizer.h"
#include "game/core/KeyboardColorizerDaily.h"
#include "game/core/KeyboardColorizerLevels.h"
#include "game/core/KeyboardKey.h"
#include "game/core/LetterContainer.h"
#include "game/core/Validity.h"
#include "game/core/WordContainer.h"
#include "game/economy/HintManager.h"
#include "game/economy/HintManagerDaily.h"
#include "game/economy/HintManagerLevels.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerDaily.h"
#include "game/flow/GameManagerLevels.h"
#include "game/flow/GameState.h"
#include "game/flow/NetworkConsent.h"
#include "game/flow/ScenarioHandler.h"
#include "game/flow/SwipeController.h"
#include "game/flow/WordManager.h"
#include "game/flow/WordManagerDaily.h"
#include "game/flow/WordManagerLevels.h"
#include "game/online/PersistentCountdown.h"
#include "game/services/BuildSettings.h"
#include "game/services/HouseAdNetwork.h"
#include "game/stats/ModeStatistics.h"
#include "game/stats/StatsMode.h"
#include "scenes/BoardBuilder.h"

namespace scenes {

namespace {

using nlohmann::json;

json ColourJson(engine::Color c) {
    // The braces make a JSON array, in the order r, g, b, a. The JSON library turns such a list
    // into an object only when its elements are all pairs that start with a string.
    return {c.r, c.g, c.b, c.a};
}

std::string Utf8(std::u16string_view text) {
    return engine::Utf::ToUtf8(text);
}

json TileJson(const game::LetterContainer* tile) {
    // A null tile becomes JSON null instead of being dropped, so the positions in the row's array
    // still match the board.
    if (tile == nullptr) {
        return nullptr;
    }
    json entry;
    entry["letter"] = tile->letter ? Utf8(tile->letter->text()) : "";
    // Both branches of the conditional must have one type, hence json(nullptr) and not a bare
    // nullptr.
    entry["colour"] =
        tile->letterContainer ? ColourJson(tile->letterContainer->color()) : json(nullptr);
    entry["letterColour"] = tile->letter ? ColourJson(tile->letter->color()) : json(nullptr);
    return entry;
}

json RowJson(const game::WordContainer* row) {
    if (row == nullptr) {
        return nullptr;
    }
    // Started as an array so that a row without tiles is written as []; a default json value would
    // come out as null.
    json tiles = json::array();
    for (const auto& tile : row->letterContainers) {
        tiles.push_back(TileJson(tile.get()));
    }
    return {{"currentLetterIndex", row->currentLetterIndex}, {"tiles", tiles}};
}

json KeyJson(const game::KeyboardKey& key) {
    // A key without a label and a key with an empty label both report an empty letter. Otherwise
    // the first UTF-16 unit stands for the key and the rest of the label is ignored.
    const bool labelled = key.letterText && !key.letterText->text().empty();
    return {{"letter", labelled ? Utf8(key.letterText->text().substr(0, 1)) : ""},
            {"validity", game::ValidityName(key.validity)}};
}

// Takes whatever kind of reference the mode's singletons use; the slot needs just a truth test and
// a shouldReset flag, so unrelated controller types share this one function. An empty slot gives
// null, which differs from false.
json ShouldReset(const auto& slot) {
    return slot ? json(slot->shouldReset) : json(nullptr);
}

std::string DateTimeText(const engine::Clock::LocalTime& t) {
    // A usual time such as 2024-03-05 07:08:09 takes 19 characters and the terminator. The widths
    // in the format are minimums, so odd values can run longer; snprintf then cuts the text at the
    // buffer's end.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

// The text of the live label named `name` in the active scene, or null.
json LabelText(const std::string& name) {
    engine::World& world = engine::World::Current();
    for (const engine::GameObject* object : world.ObjectsNamed(name)) {
        // The world can still list objects that wait for destruction or belong to another scene,
        // and either could carry the same name with an old text.
        if (object->IsDestroyPending() || object->scene() != world.activeScene()) {
            continue;
        }
        // An object of this name without a Text does not end the search; the first one that has a
        // Text decides the result.
        if (const auto* text = object->GetComponent<engine::Text>()) {
            return Utf8(text->text());
        }
    }
    return nullptr;
}

// The daily start panel's numbers.
void FillDaily(json& state) {
    json daily;
    daily["dayCount"] = LabelText("dayCount");
    daily["dailyCount"] = LabelText("dailyCount");
    daily["timerText"] = LabelText("timerText");
    // Both fields start as null so that they are present even when the loop finds no countdown.
    daily["timer"] = nullptr;
    daily["day"] = nullptr;
    engine::World& world = engine::World::Current();
    for (const auto& object : world.Objects()) {
        if (object->IsDestroyPending() || object->scene() != world.activeScene()) {
            continue;
        }
        // The first live countdown in the active scene supplies both values, and the search stops
        // there.
        if (const auto* countdown = object->GetComponent<game::PersistentCountdown>()) {
            daily["timer"] = countdown->timer;
            daily["day"] = countdown->day;
            break;
        }
    }
    state["daily"] = daily;
}

// The level select's page, when the scene has one.
void FillLevelSelect(json& state) {
    engine::World& world = engine::World::Current();
    for (const auto& object : world.Objects()) {
        if (object->IsDestroyPending() || object->scene() != world.activeScene()) {
            continue;
        }
        // The first swipe controller found is reported and ends the function, so the null after
        // the loop is reached only when the scene has none.
        if (const auto* swipe = object->GetComponent<game::SwipeController>()) {
            state["levelSelect"] = {{"currentPage", swipe->currentPage},
                                    {"maxPage", swipe->maxPage},
                                    {"dragThreshold", swipe->dragThreshold}};
            return;
        }
    }
    state["levelSelect"] = nullptr;
}

// The live mode's puzzle; false when this mode's state machine is not in the scene.
template <class Mode>
bool FillMode(json& state) {
    using Traits = game::ModeTraits<Mode>;
    // The mode counts as live when its game manager singleton is set. Nothing is written to the
    // state before this check, so after a false result the caller can try the next mode on an
    // untouched object.
    const auto* gm = Traits::GameManager::instance.get();
    if (gm == nullptr) {
        return false;
    }
    state["mode"] = Traits::kName;
    state["gameState"] = game::GameStateName(static_cast<int>(gm->gameState));

    const auto* words = Traits::WordManager::instance.get();
    // No word manager gives null, while a manager whose word is still empty gives an empty string.
    state["secretWord"] = words ? json(Utf8(words->secretWord)) : json(nullptr);

    const auto* input = Traits::InputManager::instance.get();
    json rows = json::array();
    if (input != nullptr) {
        state["currentWordContainerIndex"] = input->currentWordContainerIndex;
        state["canAddLetter"] = input->canAddLetter;
        for (const auto& row : input->wordContainers) {
            rows.push_back(RowJson(row.get()));
        }
    } else {
        // Without an input controller the two fields are null, but rows is still written, as an
        // empty array.
        state["currentWordContainerIndex"] = nullptr;
        state["canAddLetter"] = nullptr;
    }
    state["rows"] = rows;

    // The colourer the input controller paints with: the mode's keyboard.
    const auto* colourer = input ? input->keyboardColorizer.get() : nullptr;
    json keys = json::array();
    if (colourer != nullptr) {
        for (const auto& key : colourer->keys) {
            // Empty slots are skipped here, unlike the null tiles of a row, so an index into the
            // output need not equal the index into the colourer's list.
            if (key) {
                keys.push_back(KeyJson(*key));
            }
        }
    }
    state["keys"] = keys;

    const auto* hints = Traits::HintManager::instance.get();
    state["letterHintGivenIndices"] = hints ? json(hints->letterHintGivenIndices) : json(nullptr);
    // The levelSelect and daily entries are added for their own mode alone; the choice is made at
    // compile time, so the other modes' output has no such field.
    if constexpr (std::is_same_v<Mode, game::LevelsMode>) {
        FillLevelSelect(state);
    }
    if constexpr (std::is_same_v<Mode, game::DailyMode>) {
        FillDaily(state);
    }
    // The keyboard flag comes from the colourer reached through the input controller, so it is
    // null as well when that controller is missing. The other three read their singletons
    // directly.
    state["shouldReset"] = {
        {"input", ShouldReset(Traits::InputManager::instance)},
        {"keyboard", colourer ? json(colourer->shouldReset) : json(nullptr)},
        {"words", ShouldReset(Traits::WordManager::instance)},
        {"hints", ShouldReset(Traits::HintManager::instance)},
    };
    return true;
}

}  // namespace

void HeadlessState::Install() {
    // These are plain addresses of static functions, so installing them needs no scene or world
    // yet.
    engine::HeadlessHooks::state = &HeadlessState::Fill;
    engine::HeadlessHooks::describeObject = &HeadlessState::Describe;
    engine::HeadlessHooks::findKey = &HeadlessState::FindKey;
}

void HeadlessState::Fill(json& state) {
    // The && chain stops at the first mode that fills the state: record, then levels, then daily.
    // When all three return false, mode is null and the puzzle fields, such as rows and keys, are
    // not written at all.
    if (!FillMode<game::RecordMode>(state) && !FillMode<game::LevelsMode>(state) &&
        !FillMode<game::DailyMode>(state)) {
        state["mode"] = nullptr;
    }
    if (const auto* data = game::DataManager::instance.get()) {
        state["dataManager"] = {{"coins", data->coins},
                                {"score", data->score},
                                {"bestScore", data->bestScore},
                                {"level", data->level}};
    } else {
        state["dataManager"] = nullptr;
    }
    // These are static members and exist without a scene, so no null check is needed, unlike for
    // the data manager above.
    state["data"] = {
        {"isInLevels", game::Data::isInLevels},
        {"isInDaily", game::Data::isInDaily},
        {"isFetchingOkay", game::Data::isFetchingOkay},
        {"isUpdateAvailable", game::Data::isUpdateAvailable},
        {"soundOff", game::Data::soundOff},
        {"dailyWord", Utf8(game::Data::dailyWord)},
        {"realTimeNow", DateTimeText(game::Data::realTimeNow)},
    };
    FillEntry(state);
    FillAds(state);
    FillStatistics(state);
    const auto& urls = engine::Application::OpenedUrls();
    state["lastOpenedUrl"] = urls.empty() ? json(nullptr) : json(urls.back());
}

void HeadlessState::FillStatistics(json& state) {
    json statistics = json::object();
    // Numbers are loaded for the listed modes whichever mode is live, so they can be read in the
    // menu too. The win rate is computed by the loaded record, not stored here.
    for (const game::StatsMode mode : game::kStatsModes) {
        const game::ModeStatistics numbers = game::ModeStatistics::Load(mode);
        statistics[game::StatsModeName(mode)] = {
            {"played", numbers.played},         {"wins", numbers.wins},
            {"winRate", numbers.WinRate()},     {"currentStreak", numbers.currentStreak},
            {"bestStreak", numbers.bestStreak}, {"distribution", numbers.distribution},
        };
    }
    state["statistics"] = statistics;
}

void HeadlessState::FillEntry(json& state) {
    const game::ScenarioHandler* handler = nullptr;
    for (const auto& object : engine::World::Current().Objects()) {
        // This search takes the first handler not waiting for destruction and, unlike the other
        // searches here, does not compare its scene with the active one.
        if (!object->IsDestroyPending()) {
            if (const auto* found = object->GetComponent<game::ScenarioHandler>()) {
                handler = found;
                break;
            }
        }
    }
    if (!handler) {
        state["entry"] = nullptr;
        return;
    }
    // An object counts as shown when it and its parents are active; an empty reference counts as
    // hidden.
    auto shown = [](const engine::Ref<engine::GameObject>& object) {
        return object && object->activeInHierarchy();
    };
    state["entry"] = {
        {"state", game::ScenarioHandler::StateName(handler->state())},
        {"scenario", shown(handler->scenario)},
        {"splash", shown(handler->splash)},
        {"tip", shown(handler->tip)},
        {"popUpPermission", shown(handler->popUpPermission)},
        {"servicesOn",
         shown(handler->ga) && shown(handler->anotherGa) && shown(handler->cloudServices)},
        {"internetGranted", game::NetworkConsent::Granted()},
        {"declinedThisRun", game::NetworkConsent::DeclinedThisRun()},
    };
}

void HeadlessState::FillAds(json& state) {
    const game::HouseAdNetwork* house = game::HouseAdNetwork::Active();
    // With another network in use there are no house ad details to read, so the entry holds the
    // network field alone.
    if (!house) {
        state["ads"] = {{"network", "other"}};
        return;
    }
    // The kind of ad is null while none is showing, and earned is tied to showing as well, so a
    // reward from an ad already closed is not reported.
    state["ads"] = {
        {"network", "house"},
        {"rewarded", house->StatusName(game::BuildSettings::RewardedPlacementId())},
        {"interstitial", house->StatusName(game::BuildSettings::InterstitialPlacementId())},
        {"showing", house->IsShowing()
                        ? json(house->ShowingRewarded() ? "rewarded" : "interstitial")
                        : json(nullptr)},
        {"secondsLeft", house->SecondsLeft()},
        {"earned", house->IsShowing() && house->Earned()},
    };
}

void HeadlessState::Describe(const engine::GameObject& object, json& entry) {
    if (const auto* key = object.GetComponent<game::KeyboardKey>()) {
        entry["validity"] = game::ValidityName(key->validity);
    }
    // Where the object is drawn: its rectangle's bounds on the canvas, in the coordinates of
    // the `drag` command (y up).
    const engine::RectTransform& transform = object.transform();
    const engine::Rect r = transform.rect();
    const engine::Affine toCanvas = transform.LocalToCanvas();
    float left = 0, bottom = 0, right = 0, top = 0;
    bool first = true;
    // All four corners are mapped because a turned or mirrored rectangle can have its extremes at
    // any of them. A 100 by 50 rectangle centred on the origin and turned by 90 degrees spans -25
    // to 25 across and -50 to 50 up, giving [-25, -50, 50, 100].
    for (const engine::Vec2 corner :
         {engine::Vec2{r.x, r.y}, engine::Vec2{r.x + r.width, r.y},
          engine::Vec2{r.x, r.y + r.height}, engine::Vec2{r.x + r.width, r.y + r.height}}) {
        const engine::Vec2 p = toCanvas.Apply(corner);
        // The first corner seeds the bounds. Starting from the zeros above would pull the origin
        // in: a rectangle from 300 to 400 would report 0 as its left edge.
        left = first ? p.x : std::min(left, p.x);
        right = first ? p.x : std::max(right, p.x);
        bottom = first ? p.y : std::min(bottom, p.y);
        top = first ? p.y : std::max(top, p.y);
        first = false;
    }
    // The order is left, bottom, width, height, not two opposite corners.
    entry["rect"] = {left, bottom, right - left, top - bottom};
    const auto* image = object.GetComponent<engine::Image>();
    // Null covers both an object without an Image and an Image without a sprite.
    entry["sprite"] = image && image->sprite() ? json(image->sprite()->assetPath()) : json(nullptr);
}

engine::GameObject* HeadlessState::FindKey(char16_t letter) {
    engine::World& world = engine::World::Current();
    engine::GameObject* fallback = nullptr;
    // Every key's letter is a label of this name on the key itself (BoardBuilder), so only the
    // labels are looked at, not every object of the scene.
    for (const engine::GameObject* label : world.ObjectsNamed(BoardBuilder::kKeyLabel)) {
        // The label is found by name, and the key component is looked for on its parent.
        engine::GameObject* object = label->parent();
        if (!object || object->IsDestroyPending() || object->scene() != world.activeScene()) {
            continue;
        }
        const auto* key = object->GetComponent<game::KeyboardKey>();
        // The label must be the very one its key refers to, not merely a child of the same name.
        // The order of the tests matters: front() may be called only once the text is known not to
        // be empty.
        if (key == nullptr || !key->letterText || &key->letterText->gameObject() != label ||
            key->letterText->text().empty() || key->letterText->text().front() != letter) {
            continue;
        }
        // A shown key ends the search at once. A hidden match is kept as the fallback, the first
        // one found, and is returned only if no shown key follows.
        if (engine::CanvasGroup::IsShown(*object)) {
            return object;
        }
        if (fallback == nullptr) {
            fallback = object;
        }
    }
    return fallback;
}

}  // namespace scenes
