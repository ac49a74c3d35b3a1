/*
 * Ties a PlayerPrefs batch to a scope: construction enters it, destruction leaves it.
 */
#include "engine/prefs/PrefsBatch.h"

#include "engine/prefs/PlayerPrefs.h"

namespace engine {

PrefsBatch::PrefsBatch() {
    PlayerPrefs::BeginBatch();
}

PrefsBatch::~PrefsBatch() {
    PlayerPrefs::EndBatch();
}

}  // namespace engine
