/*
 * Gives the game typed access to a single shared backend. The setters wrap a value in a PrefValue
 * and hand it on; the getters look it up and fall back to the caller's default. Nested batches are
 * counted here, so the backend sees one BeginBatch and one CommitBatch however deep they go.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/prefs/MemoryPrefsBackend.h"

namespace engine {

namespace {

// No conversion between types: a key stored as the int 5 and read as a float gives the default,
// not 5.0.
template <typename T>
T Read(std::string_view key, T defaultValue) {
    const PrefValue* value = PlayerPrefs::Backend().Find(key);
    if (!value) {
        return defaultValue;
    }
    const T* typed = std::get_if<T>(value);
    return typed ? *typed : defaultValue;
}

}  // namespace

// Built on first use, so preferences work before SetBackend is called, even from another file's
// static initializer.
std::unique_ptr<PrefsBackend>& PlayerPrefs::Slot() {
    static std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefsBackend>();
    return backend;
}

PrefsBackend& PlayerPrefs::Backend() {
    return *Slot();
}

// Values are not carried over: the game sees what the new store holds.
void PlayerPrefs::SetBackend(std::unique_ptr<PrefsBackend> backend) {
    // An open batch commits on the old store and goes on in the new one.
    if (BatchDepth() > 0) {
        Backend().CommitBatch();
    }
    // The old store is closed before the new one is installed, never while it is in use.
    Slot() = backend ? std::move(backend) : std::make_unique<MemoryPrefsBackend>();
    if (BatchDepth() > 0) {
        Backend().BeginBatch();
    }
}

int& PlayerPrefs::BatchDepth() {
    static int depth = 0;
    return depth;
}

// Only the step from depth 0 to 1 reaches the backend. Each call needs its EndBatch, which
// PrefsBatch guarantees by scope.
void PlayerPrefs::BeginBatch() {
    if (BatchDepth()++ == 0) {
        Backend().BeginBatch();
    }
}

void PlayerPrefs::EndBatch() {
    if (--BatchDepth() == 0) {
        Backend().CommitBatch();
    }
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Backend().Set(key, value);
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Read<std::int32_t>(key, defaultValue);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Backend().Set(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Read<float>(key, defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Backend().Set(key, std::string(value));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    // Looked up here rather than through Read, so the default is copied into a string only when it
    // is needed.
    const PrefValue* value = Backend().Find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Backend().Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Backend().Delete(key);
}

void PlayerPrefs::DeleteAll() {
    Backend().DeleteAll();
}

void PlayerPrefs::Save() {}

std::vector<PrefEntry> PlayerPrefs::Entries() {
    return Backend().Entries();
}

std::filesystem::path PlayerPrefs::DefaultPath() {
    const std::filesystem::path tail = std::filesystem::path("tirvandel") / "prefs.sqlite3";
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An unset or empty variable fails this test too and falls through to the home folder.
    if (dataHome && dataHome[0] == '/') {
        return std::filesystem::path(dataHome) / tail;
    }
    // HOME wins over the password database. If neither gives a folder, home stays empty and the
    // result is relative to the working directory.
    std::filesystem::path home;
    if (const char* homeVar = std::getenv("HOME"); homeVar && homeVar[0] != '\0') {
        home = homeVar;
    } else if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        home = entry->pw_dir;
    }
    return home / ".local" / "share" / tail;
}

}  // namespace engine
