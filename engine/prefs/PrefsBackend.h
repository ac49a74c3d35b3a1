#pragma once

#include <string_view>
#include <vector>

#include "engine/prefs/PrefValue.h"

namespace engine {

// Storage behind PlayerPrefs. Keys are arbitrary byte strings (normally UTF-8); a key holds one
// value of one type, and setting it again with another type replaces both. Used from the main
// thread only; nothing is locked.
class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;

    // The stored value, or null when the key is absent. The pointer stays valid until the next
    // change to the store.
    virtual const PrefValue* Find(std::string_view key) const = 0;
    // Durable when it returns, for backends that persist at all.
    virtual void Set(std::string_view key, PrefValue value) = 0;
    virtual void Delete(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Every stored key, sorted by key (byte order).
    virtual std::vector<PrefEntry> Entries() const = 0;

    // The changes between these two reach storage as one step: after a crash, all of them or
    // none. Reads see them at once. PlayerPrefs calls them for its outermost PrefsBatch only.
    virtual void BeginBatch() {}
    virtual void CommitBatch() {}
};

}  // namespace engine
