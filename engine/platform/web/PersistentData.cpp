#include "engine/platform/web/PersistentData.h"

#include <emscripten.h>

namespace engine {

void PersistentData::Flush() {
    EM_ASM({
        if (Module["persistentData"]) {
            Module["persistentData"].flush();
        }
    });
}

}  // namespace engine
