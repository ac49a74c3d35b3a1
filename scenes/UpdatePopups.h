#pragma once

#include "scenes/UiBuilder.h"

namespace scenes {

// The two update checks of the menu, each with its popup; with the network allowed only.
class UpdatePopups {
public:
    static void Add(UiBuilder& ui);
};

}  // namespace scenes
