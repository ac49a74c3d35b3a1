/*
 * Keeps a button's interactable flag, gathers its changes for one redraw decision per tick, and
 * raises clicks. SetInteractable lists a button at most once in the shared changed_; SettleChanges
 * later compares the flag with shown_. Pointer clicks and direct calls both go through Press,
 * which checks IsInteractable first.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Button::SetInteractable(bool interactable) {
    if (interactable_ == interactable) {
        return;
    }
    interactable_ = interactable;
    if (!listed_) {
        listed_ = true;
        changed_.emplace_back(this);
    }
}

void Button::ForgetChanges() {
    for (const Ref<Button>& ref : changed_) {
        if (Button* button = ref.get()) {
            button->listed_ = false;
        }
    }
    changed_.clear();
}

void Button::SettleChanges() {
    std::vector<Ref<Button>> changed;
    // The swap empties the shared list before the loop, so a change made meanwhile waits for the
    // next settling instead of growing the vector being walked.
    changed.swap(changed_);
    for (const Ref<Button>& ref : changed) {
        if (Button* button = ref.get()) {
            button->listed_ = false;
            if (button->shown_ != button->interactable_) {
                button->shown_ = button->interactable_;
                Redraw::Request();
            }
        }
    }
}

bool Button::IsInteractable() const {
    return interactable_ && enabled() && gameObject().activeInHierarchy() &&
           CanvasGroup::EffectiveInteractable(gameObject());
}

bool Button::Press() {
    if (!IsInteractable()) {
        return false;
    }
    onClick.Raise();
    return true;
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

}  // namespace engine
