#pragma once

#include <functional>
#include <memory>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

// A store in front of another one whose file only lasts once copied out (the browser's file
// system, kept in IndexedDB): every call goes to the inner store, and after each change it has
// committed (a set or delete outside a batch, the end of a batch that changed anything) `flush`
// is called to copy it out. Reads never flush.
class FlushingPrefsBackend : public PrefsBackend {
public:
    FlushingPrefsBackend(std::unique_ptr<PrefsBackend> inner, std::function<void()> flush);

    const PrefValue* Find(std::string_view key) const override;
    void Set(std::string_view key, PrefValue value) override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    std::vector<PrefEntry> Entries() const override;
    void BeginBatch() override;
    void CommitBatch() override;

    PrefsBackend& Inner() { return *inner_; }

private:
    void Changed();

    std::unique_ptr<PrefsBackend> inner_;
    std::function<void()> flush_;
    bool inBatch_ = false;
    bool batchChanged_ = false;
};

}  // namespace engine
