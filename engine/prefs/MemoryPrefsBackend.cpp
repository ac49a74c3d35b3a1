/*
 * Holds the values in a sorted map and counts commits: a change outside a batch counts at once,
 * while changes inside one only set a flag that CommitBatch turns into a single commit.
 */
#include "engine/prefs/MemoryPrefsBackend.h"

namespace engine {

const PrefValue* MemoryPrefsBackend::Find(std::string_view key) const {
    // The map's transparent comparison looks the view up without building a string.
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

void MemoryPrefsBackend::Set(std::string_view key, PrefValue value) {
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    Changed();
}

// Deleting a missing key still counts as a change.
void MemoryPrefsBackend::Delete(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) {
        values.erase(it);
    }
    Changed();
}

void MemoryPrefsBackend::DeleteAll() {
    values.clear();
    Changed();
}

std::vector<PrefEntry> MemoryPrefsBackend::Entries() const {
    std::vector<PrefEntry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values) {
        entries.push_back({key, value});
    }
    return entries;
}

void MemoryPrefsBackend::BeginBatch() {
    inBatch = true;
    batchChanged = false;
}

// Two sets in a batch add one commit, an empty batch adds none, and a call without an open batch
// adds none either.
void MemoryPrefsBackend::CommitBatch() {
    if (inBatch && batchChanged) {
        ++commits;
    }
    inBatch = false;
}

void MemoryPrefsBackend::Changed() {
    if (inBatch) {
        batchChanged = true;
    } else {
        ++commits;
    }
}

}  // namespace engine
