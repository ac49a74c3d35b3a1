#include "scenes/ScenarioStory.h"

#include "engine/tween/TweenManager.h"

namespace scenes {

void ScenarioStory::OnEnable() {
    // Off the screen to the right, one behind the other, whatever the screen's width.
    const float edge = transform().size().x / 2;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (engine::GameObject* character = characters[i].get()) {
            engine::RectTransform& t = character->transform();
            t.SetAnchoredPosition(
                {edge + t.size().x + 200 * static_cast<float>(i), t.anchoredPosition().y});
        }
    }
    StopAllCoroutines();
    StartCoroutine(Tell());
}

engine::Task ScenarioStory::Tell() {
    using engine::Ease;
    using engine::TweenManager;
    // Where each character stops, right to left as the story reads: from the screen's middle.
    static constexpr float kStops[] = {220, 0, -220};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        shownLine = static_cast<int>(i);
        if (line) {
            line->SetText(lines[i]);
        }
        if (bubble) {
            bubble->transform().SetLocalScale({0, 0, 1});
            TweenManager::Scale(bubble.get(), {1, 1, 1}, 0.4f).SetEase(Ease::OutBack);
        }
        if (i < characters.size() && characters[i]) {
            engine::GameObject* character = characters[i].get();
            const engine::Vec2 at = character->transform().anchoredPosition();
            TweenManager::AnchorPos(character, {kStops[i % 3], at.y}, 1.6f).SetEase(Ease::OutCubic);
        }
        // Everyone on stage hops to the new line.
        for (std::size_t c = 0; c <= i && c < characters.size(); ++c) {
            if (characters[c]) {
                TweenManager::Scale(characters[c].get(), {1.08f, 0.92f, 1}, 0.25f)
                    .SetDelay(1.7f + 0.15f * static_cast<float>(c))
                    .SetEase(Ease::InOutSine)
                    .SetLoops(4, engine::LoopType::Yoyo);
            }
        }
        if (i + 2 >= lines.size()) {
            // The last lines: the word's tiles pop up one after another.
            for (std::size_t t = 0; t < tiles.size(); ++t) {
                if (tiles[t]) {
                    TweenManager::Scale(tiles[t].get(), {1, 1, 1}, 0.35f)
                        .SetDelay(0.3f * static_cast<float>(t))
                        .SetEase(Ease::OutBack);
                }
            }
        }
        co_await engine::WaitForSeconds{kLineSeconds};
    }
}

}  // namespace scenes
