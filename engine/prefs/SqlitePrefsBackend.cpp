/*
 * Keeps preferences in a SQLite file with a full copy in memory. Construction checks the file and
 * loads its readable rows into the cache; from then on reads come from the cache alone, while a
 * change is tried on the file first and then put in the cache, whether or not the file took it. A
 * null db means memory only: the methods skip SQLite and the game goes on with the cache. A
 * damaged or foreign file is renamed and replaced by an empty one, while a file that merely cannot
 * be used now stays in place.
 */
#include "engine/prefs/SqlitePrefsBackend.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours, so another program's database is never taken for a preference store.
constexpr int kApplicationId = 0x54697276;
// TryOpen accepts this version only. Raising it without adding a migration would send every
// existing store aside and start players with empty preferences.
constexpr int kSchemaVersion = 1;

// One transaction, so the table and the two header numbers appear together or not at all; a
// half-made file would later look foreign. The value column has no declared type, so SQLite keeps
// integers, reals and text as they were bound, which the load relies on.
std::string CreateSchemaSql() {
    return "BEGIN IMMEDIATE;"
           "CREATE TABLE IF NOT EXISTS prefs ("
           "  key TEXT PRIMARY KEY NOT NULL,"
           "  type INTEGER NOT NULL,"
           "  value"
           ") WITHOUT ROWID;"
           "PRAGMA application_id = " +
           std::to_string(kApplicationId) +
           ";PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";COMMIT;";
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// SQLite takes a null text pointer for SQL NULL; an empty view may have one.
const char* TextData(std::string_view text) {
    return text.data() ? text.data() : "";
}

// Extended result codes carry the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY.
bool IsLocked(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs a statement that yields a single value in its first row.
int QuerySingle(sqlite3* db, const char* sql, std::string* text, int* number) {
    // Stays null if preparing fails, and finalizing null does nothing, so one exit serves every
    // path.
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            if (text) {
                // Copied at once, because finalizing the statement frees SQLite's text.
                const unsigned char* value = sqlite3_column_text(statement, 0);
                *text = value ? reinterpret_cast<const char*>(value) : "";
            }
            if (number) {
                *number = sqlite3_column_int(statement, 0);
            }
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            // No row is not an error; the outputs keep what the caller put in them.
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

}  // namespace

SqlitePrefsBackend::SqlitePrefsBackend(fs::path filePath) : path(std::move(filePath)) {
    OpenOrRecover();
}

SqlitePrefsBackend::~SqlitePrefsBackend() {
    Close();
}

// Leaves the object usable whatever happens. Ready keeps the connection; Failed closes it and
// keeps whatever the cache holds, which is how a read-only file's values survive; Unusable moves
// the file away and tries once more with a new one.
void SqlitePrefsBackend::OpenOrRecover() {
    std::string reason;
    OpenOutcome outcome = TryOpen(reason);
    if (outcome == OpenOutcome::Ready) {
        return;
    }
    std::replace(reason.begin(), reason.end(), '\n', ' ');  // SQLite's reports span lines
    if (db) {
        // Leave the file and its log exactly as found: no checkpoint into a damaged file.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    // The connection has to be gone before MoveAside renames the database and its journal files.
    Close();
    if (outcome == OpenOutcome::Failed) {
        Log::Error("prefs: cannot use " + Quoted(path) + " (" + reason +
                   "); preferences are kept in memory for this run");
        return;
    }

    cache.DeleteAll();
    fs::path movedTo;
    std::string moveError;
    // Without a successful move no new database is opened, since it would meet the old files
    // again.
    if (!MoveAside(movedTo, moveError)) {
        Log::Error("prefs: " + Quoted(path) + " is unusable (" + reason +
                   ") and could not be moved aside (" + moveError +
                   "); preferences are kept in memory for this run");
        return;
    }
    Log::Error("prefs: " + Quoted(path) + " is unusable (" + reason + "); moved it to " +
               Quoted(movedTo) + " and started with empty preferences");

    reason.clear();
    if (TryOpen(reason) != OpenOutcome::Ready) {
        Close();
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        cache.DeleteAll();
        Log::Error("prefs: cannot create " + Quoted(path) + " (" + reason +
                   "); preferences are kept in memory for this run");
    }
}

// Opens the file, checks it, creates the schema if it is empty, loads the rows and prepares the
// write statements, in that order. On any result but Ready the connection may still be open, and
// the caller must close it.
SqlitePrefsBackend::OpenOutcome SqlitePrefsBackend::TryOpen(std::string& reason) {
    std::error_code ec;
    // Asked before opening, because SQLITE_OPEN_CREATE would make the file and hide the answer.
    const bool existed = fs::exists(path, ec);
    // A bare file name has no parent, and there is no folder to create.
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            reason = "cannot create folder " + Quoted(path.parent_path()) + ": " + ec.message();
            return OpenOutcome::Failed;
        }
    }

    // Errors that say the file itself is bad send it aside; anything else (locks, I/O, memory)
    // leaves the file alone.
    auto fail = [&](int rc, std::string_view step, bool schemaStep,
                    const std::string* message = nullptr) {
        reason = std::string(step) + ": " +
                 (message ? *message
                  : db    ? sqlite3_errmsg(db)
                          : sqlite3_errstr(rc));
        cache.DeleteAll();  // no half-read store
        const int primary = rc & 0xff;
        // A plain SQLITE_ERROR counts against the file only in steps that use the prefs table,
        // where it points to a missing table or column. SQLITE_CANTOPEN counts only if something
        // was already at the path.
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
            (primary == SQLITE_CANTOPEN && existed) || (primary == SQLITE_ERROR && schemaStep)) {
            return OpenOutcome::Unusable;
        }
        return OpenOutcome::Failed;
    };

    int rc = sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, "open", false);
    }
    sqlite3_extended_result_codes(db, 1);
    // A write waits up to two seconds for another program's lock before it reports SQLITE_BUSY.
    sqlite3_busy_timeout(db, 2000);

    // The first real read: a file that is not SQLite at all fails here.
    std::string check;
    rc = QuerySingle(db, "PRAGMA quick_check(1)", &check, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, "integrity check", false);
    }
    // A sound file answers with the single row "ok"; otherwise the text describes the first
    // problem found.
    if (check != "ok") {
        reason = "integrity check: " + check;
        return OpenOutcome::Unusable;
    }

    int applicationId = 0;
    int version = 0;
    int objects = 0;
    if ((rc = QuerySingle(db, "PRAGMA application_id", nullptr, &applicationId)) != SQLITE_OK ||
        (rc = QuerySingle(db, "PRAGMA user_version", nullptr, &version)) != SQLITE_OK ||
        (rc = QuerySingle(db, "SELECT count(*) FROM sqlite_schema", nullptr, &objects)) !=
            SQLITE_OK) {
        return fail(rc, "reading the header", false);
    }
    // Only a wholly empty database may be claimed. One with tables but application id 0 belongs to
    // something else and is refused just below.
    const bool fresh = objects == 0 && applicationId == 0 && version == 0;
    if (!fresh && applicationId != kApplicationId) {
        reason = "not a preference database (application id " + std::to_string(applicationId) +
                 ", " + std::to_string(objects) + " schema objects)";
        return OpenOutcome::Unusable;
    }
    if (!fresh && version != kSchemaVersion) {
        reason = "unknown preference format version " + std::to_string(version);
        return OpenOutcome::Unusable;
    }

    // SQLite may open a write-protected file read-only although writing was asked for. The setup
    // below would write, so it is skipped and only the rows are read.
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (!readOnly) {
        std::string mode;
        rc = QuerySingle(db, "PRAGMA journal_mode = WAL", &mode, nullptr);
        if (rc != SQLITE_OK) {
            return fail(rc, "setting the journal mode", false);
        }
        if (mode != "wal") {
            Log::Warning("prefs: " + Quoted(path) + " runs in journal mode '" + mode +
                         "' instead of WAL");
        }
        if ((rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) !=
            SQLITE_OK) {
            return fail(rc, "setting synchronous mode", false);
        }
        if (fresh && (rc = sqlite3_exec(db, CreateSchemaSql().c_str(), nullptr, nullptr,
                                        nullptr)) != SQLITE_OK) {
            // Taken before the rollback, whose own message would replace it.
            const std::string message = sqlite3_errmsg(db);
            // sqlite3_exec stops at the first failing statement, which can leave the BEGIN open;
            // autocommit is off only while a transaction is.
            if (!sqlite3_get_autocommit(db)) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            return fail(rc, "creating the schema", false, &message);
        }
    }

    sqlite3_stmt* load = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &load, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, "reading the preferences", true);
    }
    // A row that loads ends in continue; one that reaches the bottom is logged and left out of the
    // cache, but stays in the file until its key is set or deleted.
    while ((rc = sqlite3_step(load)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(load, 0));
        // Asked after the text, whose conversion can change the size. Using the size rather than a
        // terminator keeps keys that contain zero bytes whole.
        const int keySize = sqlite3_column_bytes(load, 0);
        const int type = sqlite3_column_int(load, 1);
        const int storage = sqlite3_column_type(load, 2);
        if (!keyText) {
            continue;
        }
        std::string key(keyText, static_cast<std::size_t>(keySize));
        // The type column and SQLite's own storage class must agree: type 0 beside a text value is
        // rejected, not converted.
        if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(load, 2);
            // SQLite integers have 64 bits. A stored 2147483648 is one past the int32 maximum, so
            // it falls through to the warning instead of wrapping.
            if (value >= std::numeric_limits<std::int32_t>::min() &&
                value <= std::numeric_limits<std::int32_t>::max()) {
                cache.Set(key, static_cast<std::int32_t>(value));
                continue;
            }
        } else if (type == static_cast<int>(PrefType::Float) && storage == SQLITE_FLOAT) {
            cache.Set(key, static_cast<float>(sqlite3_column_double(load, 2)));
            continue;
        } else if (type == static_cast<int>(PrefType::Float) && storage == SQLITE_NULL) {
            // SQLite stores a NaN as NULL.
            cache.Set(key, std::numeric_limits<float>::quiet_NaN());
            continue;
        } else if (type == static_cast<int>(PrefType::String) && storage == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(load, 2));
            const int size = sqlite3_column_bytes(load, 2);
            cache.Set(key, std::string(text ? text : "", static_cast<std::size_t>(size)));
            continue;
        }
        Log::Warning("prefs: ignoring the unreadable stored value of key '" + key + "' in " +
                     Quoted(path));
    }
    sqlite3_finalize(load);
    // The loop also ends on an error, so only SQLITE_DONE proves that all rows were read.
    if (rc != SQLITE_DONE) {
        return fail(rc, "reading the preferences", true);
    }

    // Failed here does not clear the cache, unlike the fail helper: the caller closes the file,
    // the loaded values remain and new changes stay in memory.
    if (readOnly) {
        reason = "the file is read-only; its values were read";
        return OpenOutcome::Failed;
    }

    const unsigned persistent = SQLITE_PREPARE_PERSISTENT;
    if ((rc = sqlite3_prepare_v3(db,
                                 "INSERT OR REPLACE INTO prefs (key, type, value) "
                                 "VALUES (?1, ?2, ?3)",
                                 -1, persistent, &setStatement, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, persistent,
                                 &deleteStatement, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db, "DELETE FROM prefs", -1, persistent, &deleteAllStatement,
                                 nullptr)) != SQLITE_OK) {
        return fail(rc, "preparing statements", true);
    }
    return OpenOutcome::Ready;
}

// Renames the database and its journal files as a set. The new name carries the time in seconds;
// if it is taken, "-2", "-3" and so on are added until one is free. The connection must be closed
// first.
bool SqlitePrefsBackend::MoveAside(fs::path& movedTo, std::string& error) {
    std::error_code ec;
    const std::string base = path.string() + ".corrupt-" + std::to_string(std::time(nullptr));
    movedTo = base;
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    for (int n = 2; fs::exists(fs::symlink_status(movedTo, ec)); ++n) {
        movedTo = base + "-" + std::to_string(n);
    }
    // The database goes first: if this fails, nothing has moved.
    fs::rename(path, movedTo, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // The journal files belong to the old database: left behind, SQLite would replay them into
    // the new one.
    bool ok = true;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path side = path.string() + suffix;
        if (fs::exists(fs::symlink_status(side, ec))) {
            // The suffix goes after the new name, so the moved database still finds its own
            // journal. A failure is noted and the loop goes on to the remaining files.
            fs::rename(side, movedTo.string() + suffix, ec);
            if (ec) {
                error = "cannot move " + Quoted(side) + ": " + ec.message();
                ok = false;
            }
        }
    }
    return ok;
}

// Statements are finalized before the connection, which would otherwise linger until they were.
// The null pointers make a repeated call do nothing, as when the destructor follows GiveUpLocked.
void SqlitePrefsBackend::Close() {
    sqlite3_finalize(setStatement);
    sqlite3_finalize(deleteStatement);
    sqlite3_finalize(deleteAllStatement);
    setStatement = deleteStatement = deleteAllStatement = nullptr;
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

// Switches to memory only for the rest of the run. Closing the connection drops any transaction
// still open, so that batch's earlier changes live on only in the cache. The statements are gone
// afterwards, so callers must not use them again.
void SqlitePrefsBackend::GiveUpLocked(const std::string& message) {
    // Waiting out the busy timeout on every write would stall the game each time.
    Log::Error("prefs: " + Quoted(path) + " is locked by another program (" + message +
               "); preferences are kept in memory for this run");
    inBatch = false;
    Close();
}

void SqlitePrefsBackend::BeginBatch() {
    if (!db || inBatch) {
        return;
    }
    // IMMEDIATE takes the write lock now, so a lock held by another program shows up here and not
    // halfway through the batch.
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        inBatch = true;
    } else if (IsLocked(rc)) {
        GiveUpLocked(sqlite3_errmsg(db));
    } else {
        // The changes still go to the file, one statement each.
        Log::Error("prefs: cannot start a transaction on " + Quoted(path) + ": " +
                   sqlite3_errmsg(db));
    }
}

void SqlitePrefsBackend::CommitBatch() {
    if (!db || !inBatch) {
        return;
    }
    inBatch = false;
    if (sqlite3_get_autocommit(db)) {
        // SQLite rolled the transaction back on an error inside it (already logged).
        Log::Error("prefs: a group of changes did not reach " + Quoted(path) +
                   "; they are kept for this run only");
        return;
    }
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        return;
    }
    // Copied before the rollback, which would replace the connection's message.
    const std::string message = sqlite3_errmsg(db);
    // A failed COMMIT can leave the transaction open; later single writes would then join it, and
    // the next BEGIN would fail.
    if (!sqlite3_get_autocommit(db)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (IsLocked(rc)) {
        GiveUpLocked(message);
        return;
    }
    Log::Error("prefs: could not save a group of changes to " + Quoted(path) + ": " + message +
               "; they are kept for this run only");
}

// Runs a statement whose parameters are already bound and resets it for the next use. Only the
// first failure in a row is logged, and the next success logs the recovery, so a full disk does
// not fill the log. It may close the database, so callers touch only the cache afterwards.
void SqlitePrefsBackend::StepWrite(sqlite3_stmt* statement, std::string_view action,
                                   std::string_view key) {
    const int rc = sqlite3_step(statement);
    // Taken before the reset, since later SQLite calls may overwrite the message.
    const std::string message = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db);
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE) {
        if (writesFailing) {
            writesFailing = false;
            Log::Warning("prefs: saving to " + Quoted(path) + " works again");
        }
        return;
    }
    if (IsLocked(rc)) {
        GiveUpLocked(message);
        return;
    }
    if (!writesFailing) {
        writesFailing = true;
        std::string what(action);
        // Deleting everything has no key to name.
        if (statement != deleteAllStatement) {
            what += " '" + std::string(key) + "'";
        }
        Log::Error("prefs: could not save " + what + " to " + Quoted(path) + ": " + message +
                   "; the change is kept for this run only");
    }
}

const PrefValue* SqlitePrefsBackend::Find(std::string_view key) const {
    return cache.Find(key);
}

// Writes the row, then the cache, so the game reads its new value even when the file refused it.
// All three parameters are bound on each call, so nothing from an earlier one is reused.
void SqlitePrefsBackend::Set(std::string_view key, PrefValue value) {
    if (db) {
        // Bound as static: the statement is stepped and reset before the text goes away.
        sqlite3_bind_text64(setStatement, 1, TextData(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(setStatement, 2, static_cast<int>(TypeOf(value)));
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(setStatement, 3, *number);
        } else if (const auto* real = std::get_if<float>(&value)) {
            // Every float fits a double exactly, so casting back on load gives the same number.
            sqlite3_bind_double(setStatement, 3, static_cast<double>(*real));
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text64(setStatement, 3, text.data(), text.size(), SQLITE_STATIC,
                                SQLITE_UTF8);
        }
        StepWrite(setStatement, "key", key);
    }
    // Moved only now, because a bound string points into value until StepWrite is done.
    cache.Set(key, std::move(value));
}

void SqlitePrefsBackend::Delete(std::string_view key) {
    if (db) {
        sqlite3_bind_text64(deleteStatement, 1, TextData(key), key.size(), SQLITE_STATIC,
                            SQLITE_UTF8);
        StepWrite(deleteStatement, "the deletion of key", key);
    }
    // The cache drops the key even if the file kept it; in that case the key is back on the next
    // load.
    cache.Delete(key);
}

void SqlitePrefsBackend::DeleteAll() {
    if (db) {
        StepWrite(deleteAllStatement, "the deletion of all keys", {});
    }
    cache.DeleteAll();
}

std::vector<PrefEntry> SqlitePrefsBackend::Entries() const {
    return cache.Entries();
}

}  // namespace engine
