#include "engine/prefs/MemoryPrefsBackend.h"

namespace engine {

const PrefValue* MemoryPrefsBackend::Find(std::string_view key) const {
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
}

void MemoryPrefsBackend::Delete(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) {
        values.erase(it);
    }
}

void MemoryPrefsBackend::DeleteAll() {
    values.clear();
}

std::vector<PrefEntry> MemoryPrefsBackend::Entries() const {
    std::vector<PrefEntry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values) {
        entries.push_back({key, value});
    }
    return entries;
}

}  // namespace engine
