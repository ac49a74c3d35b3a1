#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Something drawn in the object's rectangle; the base of Image and Text. A graphic with
// `raycastTarget` catches pointer presses for its object and the objects above it.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color color);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    // For `seconds` of game time from now the graphic goes on showing the look it has now; what
    // is set meanwhile is drawn when the hold ends. A hold taken while another runs shows the
    // look of its own moment once the earlier one ends, so overlapping animations each reveal
    // their own step. The values (color(), Text::text()) change at once: only drawing waits.
    virtual void HoldLook(float seconds);
    // The colour to draw now.
    Color shownColor() const;
    // Some hold is still running: what is drawn may change without a new value.
    bool IsHoldingLook() const;

protected:
    // The holds of one value: when each ends (game time, rising) and the value it shows.
    template <class T>
    struct Holds {
        std::vector<double> ends;
        std::vector<T> values;

        // Queues `now` to be shown for `seconds` from now, once the earlier holds end. Nothing is
        // queued when an earlier hold ends as late or later: what is set now shows after it.
        void Add(const T& now, float seconds);
        // The value to draw instead of the current one, or null.
        const T* InForce() const;
    };

    static double Now();

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    Holds<Color> colorHolds_;
};

template <class T>
void Graphic::Holds<T>::Add(const T& now, float seconds) {
    if (!(seconds > 0)) {
        return;
    }
    // Holds that have ended go first, so the queue stays as short as the animation.
    std::size_t ended = 0;
    while (ended < ends.size() && ends[ended] <= Now()) {
        ++ended;
    }
    ends.erase(ends.begin(), ends.begin() + static_cast<std::ptrdiff_t>(ended));
    values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(ended));
    const double until = Now() + seconds;
    if (!ends.empty() && until <= ends.back()) {
        return;
    }
    ends.push_back(until);
    values.push_back(now);
}

template <class T>
const T* Graphic::Holds<T>::InForce() const {
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (ends[i] > Now()) {
            return &values[i];
        }
    }
    return nullptr;
}

}  // namespace engine
