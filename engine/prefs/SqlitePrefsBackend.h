#pragma once

#include <filesystem>
#include <string>

#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PrefsBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Preferences in an SQLite file (WAL, synchronous=NORMAL). Each change is one autocommit
// statement, so it has reached the file when the call returns and survives a killed process; a
// batch is one transaction. Reads come from a copy in memory loaded at open.
//
// A file that is not a preference database (not SQLite, another program's schema, damaged) is
// renamed to "<file>.corrupt-<unix time>" with an error in the log, and an empty store is created
// in its place. When the file cannot be used or replaced at all, or a write finds it locked by
// another program (after the busy timeout), the store logs an error once and keeps its values in
// memory for the rest of the run.
class SqlitePrefsBackend : public PrefsBackend {
public:
    explicit SqlitePrefsBackend(std::filesystem::path path);
    ~SqlitePrefsBackend() override;

    SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
    SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

    const PrefValue* Find(std::string_view key) const override;
    void Set(std::string_view key, PrefValue value) override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    std::vector<PrefEntry> Entries() const override;
    void BeginBatch() override;
    void CommitBatch() override;

    const std::filesystem::path& Path() const { return path; }
    // False once the store has fallen back to memory.
    bool IsPersistent() const { return db != nullptr; }

private:
    enum class OpenOutcome { Ready, Unusable, Failed };

    void OpenOrRecover();
    OpenOutcome TryOpen(std::string& reason);
    bool MoveAside(std::filesystem::path& movedTo, std::string& error);
    void Close();
    void StepWrite(sqlite3_stmt* statement, std::string_view action, std::string_view key);
    // Another program holds the file: stop writing to it for the rest of the run.
    void GiveUpLocked(const std::string& message);

    std::filesystem::path path;
    sqlite3* db = nullptr;
    sqlite3_stmt* setStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    sqlite3_stmt* deleteAllStatement = nullptr;
    MemoryPrefsBackend cache;
    bool writesFailing = false;  // logs the first failure of a run of failures only
    bool inBatch = false;
};

}  // namespace engine
