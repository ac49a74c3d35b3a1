/*
 * Forwards each call to the inner store and calls flush once a change has been committed there.
 * Changes inside a batch are only noted, so the whole batch costs one flush at its end, and a
 * batch without changes costs none.
 */
#include "engine/prefs/FlushingPrefsBackend.h"

#include <utility>

namespace engine {

FlushingPrefsBackend::FlushingPrefsBackend(std::unique_ptr<PrefsBackend> inner,
                                           std::function<void()> flush)
    : inner_(std::move(inner)), flush_(std::move(flush)) {}

const PrefValue* FlushingPrefsBackend::Find(std::string_view key) const {
    return inner_->Find(key);
}

void FlushingPrefsBackend::Set(std::string_view key, PrefValue value) {
    inner_->Set(key, std::move(value));
    Changed();
}

void FlushingPrefsBackend::Delete(std::string_view key) {
    inner_->Delete(key);
    Changed();
}

void FlushingPrefsBackend::DeleteAll() {
    inner_->DeleteAll();
    Changed();
}

std::vector<PrefEntry> FlushingPrefsBackend::Entries() const {
    return inner_->Entries();
}

void FlushingPrefsBackend::BeginBatch() {
    inner_->BeginBatch();
    inBatch_ = true;
    batchChanged_ = false;
}

// The inner store commits first, so that flush copies out a file that already holds the batch.
void FlushingPrefsBackend::CommitBatch() {
    inner_->CommitBatch();
    inBatch_ = false;
    if (batchChanged_ && flush_) {
        flush_();
    }
}

// Runs after the inner store has taken the change. Three sets in a batch flush once, in
// CommitBatch; outside one they flush three times. An empty flush function is skipped.
void FlushingPrefsBackend::Changed() {
    if (inBatch_) {
        batchChanged_ = true;
    } else if (flush_) {
        flush_();
    }
}

}  // namespace engine
