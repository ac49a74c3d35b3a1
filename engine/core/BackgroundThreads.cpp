#include "engine/core/BackgroundThreads.h"

#include "engine/audio/Audio.h"
#include "engine/net/Http.h"

namespace engine {

void BackgroundThreads::Stop() {
    // Both destructors join their threads.
    Http::SetBackend(nullptr);
    Audio::SetBackend(nullptr);
}

}  // namespace engine
