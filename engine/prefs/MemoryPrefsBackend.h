#pragma once

#include <map>
#include <string>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

// Keeps everything in memory and forgets it with the object: for tests, and the store
// PlayerPrefs uses until a real backend is installed. It counts its commits as a durable store
// would make them, so tests can see how many steps an action is saved in.
class MemoryPrefsBackend : public PrefsBackend {
public:
    const PrefValue* Find(std::string_view key) const override;
    void Set(std::string_view key, PrefValue value) override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    std::vector<PrefEntry> Entries() const override;
    void BeginBatch() override;
    void CommitBatch() override;

    // One for each change outside a batch and one for each batch that changed anything.
    int CommitCount() const { return commits; }

private:
    void Changed();

    std::map<std::string, PrefValue, std::less<>> values;
    int commits = 0;
    bool inBatch = false;
    bool batchChanged = false;
};

}  // namespace engine
