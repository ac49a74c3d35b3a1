#pragma once

#include <map>
#include <string>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

// Keeps everything in memory and forgets it with the object: for tests, and the store
// PlayerPrefs uses until a real backend is installed.
class MemoryPrefsBackend : public PrefsBackend {
public:
    const PrefValue* Find(std::string_view key) const override;
    void Set(std::string_view key, PrefValue value) override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    std::vector<PrefEntry> Entries() const override;

private:
    std::map<std::string, PrefValue, std::less<>> values;
};

}  // namespace engine
