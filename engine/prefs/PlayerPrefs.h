#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

// The game's persistent key/value store: 32-bit ints, 32-bit floats and UTF-8 strings. A key
// holds one typed value; reading it as another type, or reading a missing key, gives the
// caller's default. Every set is durable when it returns, so there is nothing to flush; inside a
// PrefsBatch, the changes become durable together when the outermost batch ends.
//
// Until SetBackend installs another, values live in a MemoryPrefsBackend. Main thread only.
class PlayerPrefs {
public:
    static void SetInt(std::string_view key, std::int32_t value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Does nothing: every set has already reached storage.
    static void Save();

    // Every stored key with its value, sorted by key.
    static std::vector<PrefEntry> Entries();

    // A null backend puts back a fresh MemoryPrefsBackend.
    static void SetBackend(std::unique_ptr<PrefsBackend> backend);
    static PrefsBackend& Backend();

    // The player's data folder: $XDG_DATA_HOME/tirvandel/prefs.sqlite3, else
    // $HOME/.local/share/tirvandel/prefs.sqlite3.
    static std::filesystem::path DefaultPath();

private:
    friend class PrefsBatch;
    static void BeginBatch();
    static void EndBatch();
    static int& BatchDepth();

    static std::unique_ptr<PrefsBackend>& Slot();
};

}  // namespace engine
