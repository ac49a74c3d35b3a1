/*
 * Passes a save request on to the page's JavaScript, and does nothing when the page has no
 * persistentData object.
 */
#include "engine/platform/web/PersistentData.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, FlushPersistentData, (), {
    if (Module["persistentData"]) {
        Module["persistentData"].flush();
    }
});
// clang-format on

namespace engine {

void PersistentData::Flush() {
    FlushPersistentData();
}

}  // namespace engine
