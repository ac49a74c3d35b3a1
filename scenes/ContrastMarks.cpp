/*
 * Hangs a hidden mark on a surface and gives the surface's object a ValidityMark with both sprites
 * to choose from.
 */
#include "scenes/ContrastMarks.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/core/ValidityMark.h"

namespace scenes {

void ContrastMarks::Add(UiBuilder& ui, engine::Image* surface, float width, float height) {
    // The shorter side counts: an 82 x 130 key gets a mark of about 22, inset 4.1.
    const float side = std::min(width, height) * kShare;
    // Clear of the rounded corner, and of the letter in the middle.
    const float inset = std::min(width, height) * 0.05f;
    engine::GameObject* object = &surface->gameObject();
    engine::Image* mark = ui.Sticker("mark", object, {inset, inset, side, side}, kDot);
    mark->gameObject().SetActive(false);
    auto* follower = object->AddComponent<game::ValidityMark>();
    follower->surface = surface;
    follower->mark = mark;
    follower->dotSprite = engine::Sprite::Get(kDot);
    follower->ringSprite = engine::Sprite::Get(kRing);
}

}  // namespace scenes
