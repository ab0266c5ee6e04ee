/*
 * Keeps typed settings in a map in memory and mirrors each change to a SQLite table. Opening
 * probes the file's permissions, connects and loads the rows; after that, reads are answered from
 * the map alone. A change goes into the map first and then to its row at once, or, inside a Group,
 * waits until the outermost group ends and is written with the others in one transaction. What did
 * not reach the disk is noted in `unsaved` and `unsavedDeleteAll`, and Save writes it again. A
 * damaged or foreign file is renamed aside, while one that is merely busy or unreachable stays put
 * and the store runs in memory.
 */
#include "engine/storage/SettingsStore.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Together with std::equal_to<> this lets the maps be searched by string_view without building a
// std::string. It works because the standard gives a string and a view of the same characters the
// same hash.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// Index order is the order of kTypeNames.
using Value = std::variant<int, float, std::string>;
using ValueMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

// These words are stored in the file's type column and compared again by DecodeRow, so renaming
// one makes the rows already written with it unreadable.
constexpr const char* kTypeNames[] = {"int", "float", "string"};

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with. DecodeRow relies on that when it checks the class against the type column.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
    "WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";
// The type is replaced along with the value, because a key may change its type from one write to
// the next.
constexpr const char* kUpsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

InstanceSlot<SettingsStore> g_current;

enum class OpenStatus {
    Ok,
    Unusable,     // the file itself is bad: move it aside and start empty
    Unavailable,  // the file may be fine (locked, disk trouble): leave it alone
};

struct OpenResult {
    OpenStatus status = OpenStatus::Ok;
    std::string reason;
};

// The low byte holds SQLite's primary code, so extended codes fall into the same cases:
// SQLITE_IOERR_READ is 266, and 266 & 0xff is 10, SQLITE_IOERR. A code not listed counts as
// Unusable, which lets Open move the file, so a new temporary condition belongs in the list above
// the default.
OpenStatus Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_PERM:
        case SQLITE_INTERRUPT:
            return OpenStatus::Unavailable;
        default:
            return OpenStatus::Unusable;
    }
}

// Call this before closing the connection, since the message belongs to it; the text is copied
// into the result. SQLite can leave the handle null when it has no memory for one, and then the
// general text for the code is used.
OpenResult Fail(sqlite3* db, int rc) {
    return {Classify(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

// Runs every step of `sql`, collecting the first column of each row into `rows` when given.
int Run(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!rows) continue;
        // The pointer is good only until the next step, hence the copy. A NULL column becomes an
        // empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        rows->emplace_back(text ? text : "");
    }
    sqlite3_finalize(stmt);
    // SQLITE_DONE is turned into SQLITE_OK so that callers have a single success value to compare
    // with.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Autocommit is off only between BEGIN and its end. SQLite ends the transaction itself after some
// errors, and a ROLLBACK would then fail, so the state is asked first.
void RollBackIfOpen(sqlite3* db) {
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// The link itself is looked at, not its target, so a dangling link counts as taken. So does a path
// that cannot be examined: only a clear "not found" frees a name.
bool PathTaken(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// The += operator extends the last name, giving "profile.db-wal"; the / operator would make a path
// below the file instead.
fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// Renames without ever replacing an existing file; 0 or the errno of the failure.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only EINVAL leads to the fallback. Other errors, EEXIST among them, go back to the caller,
    // which tries its next name on EEXIST.
    if (errno != EINVAL) return errno;
    // Filesystems without RENAME_NOREPLACE: checking first is the best we can do there.
    if (PathTaken(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// The text is exact to the second, so two moves within one second get the same one; MoveAside then
// tells them apart by a number.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

struct MoveResult {
    fs::path target;  // empty when the database file itself could not be moved
    std::string error;
};

// Moves `file` and its companions to "<file>.corrupt-<timestamp>[-n]" so nothing is lost.
MoveResult MoveAside(const fs::path& file) {
    const fs::path base = WithSuffix(file, fmt::format(".corrupt-{}", Timestamp()));
    // The companion names are tested too, because the companions will be renamed after the same
    // target. A leftover "-wal" there would block that move after the database had already gone.
    auto taken = [](const fs::path& p) {
        if (PathTaken(p)) return true;
        for (const char* s : kCompanionSuffixes)
            if (PathTaken(WithSuffix(p, s))) return true;
        return false;
    };
    MoveResult result;
    // The first try is the plain name, then "-2", "-3" and so on up to "-999". EEXIST from the
    // rename means the name was taken after the test, so the loop goes on; another error ends the
    // move with the database still in place.
    for (int n = 1; n < 1000 && result.target.empty(); ++n) {
        fs::path candidate = n == 1 ? base : WithSuffix(base, fmt::format("-{}", n));
        if (taken(candidate)) continue;
        const int err = RenameNoReplace(file, candidate);
        if (err == 0) {
            result.target = candidate;
        } else if (err != EEXIST) {
            result.error = std::strerror(err);
            return result;
        }
    }
    if (result.target.empty()) {
        if (result.error.empty()) result.error = "no free name beside it";
        return result;
    }
    // The companions follow once the database has its new name. One failure does not stop the
    // others; the errors are gathered, and a result with both a target and an error tells Open
    // that the move was only partial.
    for (const char* s : kCompanionSuffixes) {
        const fs::path from = WithSuffix(file, s);
        if (!PathTaken(from)) continue;
        if (const int err = RenameNoReplace(from, WithSuffix(result.target, s)))
            result.error += (result.error.empty() ? "" : "; ") + from.string() + ": " + std::strerror(err);
    }
    return result;
}

// What the file system lets this process do with the store file, found before SQLite opens it:
// SQLite reports a file it may not read as one it cannot open, which would look like damage.
enum class Access { Writable, ReadOnly, Denied };

// The reason has meaning only when access is not Writable: Probe fills it in for some writable
// results as well.
struct AccessResult {
    Access access = Access::Writable;
    std::string reason;
};

// SQLite creates its companion files beside the database, which takes write and search permission
// on the folder. A bare file name has no parent path, so the working directory is tested.
bool FolderWritable(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Tries to open for reading and writing first, and for reading alone only after a permission
// error. Without O_CREAT the probe makes no file, and a missing one counts as Writable when its
// folder is, since Connect can create it.
AccessResult Probe(const fs::path& file) {
    const bool folderWritable = FolderWritable(file);
    int fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {folderWritable ? Access::Writable : Access::ReadOnly, "its folder is read-only"};
    }
    const int err = errno;
    if (err == ENOENT)
        return {folderWritable ? Access::Writable : Access::ReadOnly, "its folder is read-only"};
    if (err == ELOOP)
        return {Access::Denied, "it is a symbolic link, and the game does not follow links there"};
    if (err == EACCES || err == EPERM || err == EROFS) {
        fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return {Access::ReadOnly, "the file is read-only"};
        }
        return {Access::Denied,
                std::string("permission denied: this user may not read it (") + std::strerror(errno) + ")"};
    }
    // A folder in its place, and the like: SQLite says what is wrong with it.
    return {};
}

// "file:" URI of a path, for the immutable open of a read-only WAL store.
std::string FileUri(const fs::path& file) {
    std::string uri = "file:";
    for (const char c : fs::absolute(file).string()) {
        // In a file URI '?' starts the parameters, '#' the fragment and '%' an escape, so a path
        // holding one would be cut or misread. "a#b.db" becomes "a%23b.db".
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?immutable=1";
}

}  // namespace

// The state behind one store. A null `db` means memory only; the connection and its three
// statements are set up by Connect and dropped together by Disconnect. Write methods test both
// `db` and `readOnly` before touching a statement.
struct SettingsStore::Impl {
    fs::path path;
    fs::path movedAside;
    std::string refused;
    // Opened for reading only: changes live in memory for this run and are never written.
    bool readOnly = false;
    std::string readOnlyReason;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    ValueMap values;
    // Keys whose last change did not reach the disk; Save() writes them again.
    KeySet unsaved;
    // Says that the rows on disk must be wiped before anything else is written. While it is set
    // the file may hold rows that memory no longer has, so Flush rewrites the whole map and not
    // just the unsaved keys.
    bool unsavedDeleteAll = false;
    // Kept before any rollback, which would replace SQLite's own message.
    std::string lastError;

    // The open group: how deep, whether a joined group gave up, and what each key it touched held
    // before (no value: absent), so that a rollback can put memory back.
    struct Before {
        std::optional<Value> value;
        bool wasUnsaved = false;
    };
    int groupDepth = 0;
    bool groupFailed = false;
    std::unordered_map<std::string, Before, StringHash, std::equal_to<>> groupBefore;
    // Filled by the first DeleteAll in a group. From then on these full copies serve the rollback
    // and `groupBefore` is no longer consulted.
    std::optional<ValueMap> groupAllBefore;
    std::optional<KeySet> groupAllUnsaved;
    bool groupWasDeleteAll = false;

    // Must run before the key is changed. Only the first touch in a group is kept: when a key
    // holds 1 and the group sets 2 and then 3, the 1 is remembered and comes back on rollback.
    void Remember(std::string_view key) {
        if (groupDepth == 0 || groupAllBefore || groupBefore.contains(key)) return;
        const Value* v = Find(key);
        groupBefore.emplace(std::string(key),
                            Before{v ? std::optional<Value>(*v) : std::nullopt, unsaved.contains(key)});
    }

    // Only the outermost group resets the state; a group opened inside another joins it and is
    // written or undone with it.
    void BeginGroup() {
        if (groupDepth++ > 0) return;
        groupFailed = false;
        groupWasDeleteAll = unsavedDeleteAll;
    }

    // A nested group writes nothing, so true from its commit says only that it agreed. The
    // outermost one decides: if an inner group gave up, its own commit returns false and the
    // changes of all joined groups are undone.
    bool EndGroup(bool commit) {
        if (!commit) groupFailed = true;
        if (--groupDepth > 0) return commit;
        const bool keep = !groupFailed;
        const bool written = keep && Flush(false, true);
        // A store that can never write keeps the change for this run; it was opened saying so.
        const bool rollBack = !keep || (!written && db && !readOnly);
        if (!rollBack) {
        } else if (groupAllBefore) {
            values = std::move(*groupAllBefore);
            unsaved = std::move(*groupAllUnsaved);
            unsavedDeleteAll = groupWasDeleteAll;
        } else {
            for (auto& [key, before] : groupBefore) {
                if (before.value)
                    values.insert_or_assign(key, std::move(*before.value));
                else
                    values.erase(key);
                // A key that was already waiting before the group stays marked, because the
                // restored value has still not reached the disk.
                if (!before.wasUnsaved) unsaved.erase(key);
            }
        }
        groupBefore.clear();
        groupAllBefore.reset();
        groupAllUnsaved.reset();
        return written;
    }

    ~Impl() { Disconnect(true); }

    // The pointer leads into the map, so it must not be kept across a delete, a change of that key
    // or a rollback.
    const Value* Find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }

    template <class T, class V>
    void Set(std::string_view key, V&& value) {
        // Comes before the map is touched, otherwise a rollback would bring back the new value.
        Remember(key);
        auto it = values.find(key);
        if (it == values.end()) {
            // The alternative is named outright, because a string_view converts to std::string
            // only explicitly and the variant would not choose it by itself.
            it = values.emplace(std::string(key), Value(std::in_place_type<T>, std::forward<V>(value))).first;
        } else if (T* same = std::get_if<T>(&it->second)) {
            *same = std::forward<V>(value);
        } else {
            it->second.template emplace<T>(std::forward<V>(value));
        }
        // In a group the key is only marked here. Flush looks up its value when the group ends, so
        // several changes to one key cost one write.
        if (groupDepth > 0) {
            unsaved.emplace(it->first);
            return;
        }
        Persist(it->first, WriteValue(it->first, it->second), "save");
    }

    void Delete(std::string_view key) {
        Remember(key);
        auto it = values.find(key);
        if (it != values.end()) values.erase(it);
        // Runs even for keys not in memory: rows skipped as malformed at load go too.
        if (groupDepth > 0) {
            // The key is now in `unsaved` but not in `values`, and that pairing is how Flush knows
            // to delete the row.
            unsaved.emplace(key);
            return;
        }
        Persist(key, WriteDelete(key), "delete");
    }

    void DeleteAll() {
        if (groupDepth > 0) {
            if (!groupAllBefore) {
                // Keys the group changed already are put back first, so the copy is the state
                // from before the group.
                ValueMap before = values;
                KeySet beforeUnsaved = unsaved;
                // If "a" held 1 and the group set it to 2, the copy starts with 2 and this loop
                // puts back the 1. Keys the group added are removed from the copy.
                for (auto& [key, b] : groupBefore) {
                    if (b.value)
                        before.insert_or_assign(key, *b.value);
                    else
                        before.erase(key);
                    if (!b.wasUnsaved) beforeUnsaved.erase(key);
                }
                groupAllBefore = std::move(before);
                groupAllUnsaved = std::move(beforeUnsaved);
            }
            values.clear();
            // The single marks are no longer needed, since the flag set next makes Flush rewrite
            // all that memory then holds.
            unsaved.clear();
            unsavedDeleteAll = true;
            return;
        }
        values.clear();
        unsaved.clear();
        // Step also returns false without a writable database. The flag is then set and counted as
        // unsaved, but no error is logged.
        unsavedDeleteAll = !Step(eraseAll);
        if (unsavedDeleteAll && db && !readOnly)
            Log::Error(
                "Could not clear settings store {}: {}. They read as cleared; Save() tries again, else they "
                "return on the next start.",
                path.string(), lastError);
    }

    // Settles the account after a direct write. Success also clears the mark an earlier failure
    // left on the same key, so Save does not write it twice.
    void Persist(std::string_view key, bool written, const char* what) {
        if (written) {
            if (!unsaved.empty()) unsaved.erase(std::string(key));
            return;
        }
        unsaved.emplace(key);
        if (db && !readOnly)
            Log::Error(
                "Could not {} setting \"{}\" in {}: {}. The change is kept in memory; Save() tries again.",
                what, key, path.string(), lastError);
    }

    // Runs a bound statement once. The reset makes it ready for the next use and ends its hold on
    // the database. After a failure the message is copied before the rollback, and a transaction
    // begun by Flush is already closed when this returns.
    bool Step(sqlite3_stmt* stmt) {
        if (!db || readOnly) return false;
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc == SQLITE_DONE) return true;
        lastError = sqlite3_errmsg(db);
        RollBackIfOpen(db);
        return false;
    }

    bool WriteValue(const std::string& key, const Value& value) {
        if (!db || readOnly) return false;
        // SQLITE_STATIC makes SQLite use the caller's bytes without copying them. The key and
        // value must therefore stay unchanged until Step returns, and the next call binds new ones
        // before stepping again.
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, kTypeNames[value.index()], -1, SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // SQLite turns NaN into NULL; a float row holding NULL reads back as NaN.
            if (std::isnan(*f))
                sqlite3_bind_null(upsert, 3);
            else
                sqlite3_bind_double(upsert, 3, *f);
        } else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        return Step(upsert);
    }

    bool WriteDelete(std::string_view key) {
        if (!db || readOnly) return false;
        // An empty view may have a null data pointer, which SQLite would bind as NULL. No key
        // equals NULL, so the delete would match nothing; a pointer to empty text keeps the
        // comparison working.
        sqlite3_bind_text(erase, 1, key.data() ? key.data() : "", static_cast<int>(key.size()),
                          SQLITE_STATIC);
        return Step(erase);
    }

    bool Save() { return Flush(true, false); }

    // Writes every unsaved change in one transaction. `retry` says the changes are ones that
    // failed before (and is what the log says when they finally go through); `group` that a
    // failure undoes the group's changes in memory too.
    bool Flush(bool retry, bool group) {
        // Nothing to write counts as success even without a database, so Save on a store kept in
        // memory returns false only once something has changed.
        if (unsaved.empty() && !unsavedDeleteAll) return true;
        if (!db || readOnly) return false;
        const std::size_t pending = unsaved.size() + (unsavedDeleteAll ? 1 : 0);
        auto exec = [this](const char* sql) {
            if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
            lastError = sqlite3_errmsg(db);
            return false;
        };
        // IMMEDIATE asks for the write lock at the start. If another connection holds it, the
        // failure comes here, before any row is written.
        bool ok = exec("BEGIN IMMEDIATE");
        if (ok && unsavedDeleteAll) {
            ok = Step(eraseAll);
            for (auto it = values.begin(); ok && it != values.end(); ++it)
                ok = WriteValue(it->first, it->second);
        } else if (ok) {
            // The marks stay in place during the loop and are cleared only after COMMIT, so a
            // failure halfway leaves every key waiting for the next try.
            for (auto it = unsaved.begin(); ok && it != unsaved.end(); ++it) {
                auto found = values.find(*it);
                ok = found != values.end() ? WriteValue(found->first, found->second) : WriteDelete(*it);
            }
        }
        if (ok) ok = exec("COMMIT");
        if (!ok) {
            Log::Error(
                "Could not save {} pending settings changes to {}: {}. {}", pending, path.string(), lastError,
                group ? "The change is undone, on disk and in memory." : "They stay in memory for this run.");
            // Step has already rolled back its own failures; this covers a COMMIT that failed and
            // left the transaction open.
            RollBackIfOpen(db);
            return false;
        }
        unsaved.clear();
        unsavedDeleteAll = false;
        if (retry)
            Log::Info("Saved {} settings changes that had failed before to {}.", pending, path.string());
        return true;
    }

    OpenResult Connect();

    // The statements go first, because sqlite3_close refuses to close a connection that still has
    // some. Finalizing a null one does nothing, so this also works after Connect stopped halfway.
    void Disconnect(bool checkpoint) {
        if (!db) return;
        for (sqlite3_stmt** stmt : {&upsert, &erase, &eraseAll}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        // A suspect file is only read, never rewritten by the checkpoint SQLite runs on close.
        if (!checkpoint) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (sqlite3_close(db) != SQLITE_OK)
            Log::Error("Settings store {} did not close cleanly: {}", path.string(), sqlite3_errmsg(db));
        db = nullptr;
    }
};

namespace {

// Reads one row into `out`; false for rows this store did not write (left untouched in the file).
bool DecodeRow(sqlite3_stmt* row, std::string& key, Value& out, std::string& problem) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    if (!keyText) {
        problem = "a row without a key";
        return false;
    }
    // The length comes from SQLite, not from a terminating zero, so a key with a zero byte inside
    // is read whole.
    key.assign(keyText, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    const std::string_view type = typeText ? typeText : "";
    const int valueType = sqlite3_column_type(row, 2);
    if (type == kTypeNames[0] && valueType == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(row, 2);
        // SQLite integers have 64 bits. A row of type int holding 3000000000 does not fit, so it
        // drops through to the refusal below instead of being cut down.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            out.emplace<int>(static_cast<int>(v));
            return true;
        }
    } else if (type == kTypeNames[1] && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
        out.emplace<float>(static_cast<float>(sqlite3_column_double(row, 2)));
        return true;
    } else if (type == kTypeNames[1] && valueType == SQLITE_NULL) {
        out.emplace<float>(std::numeric_limits<float>::quiet_NaN());
        return true;
    } else if (type == kTypeNames[2] && valueType == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        out.emplace<std::string>(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
        return true;
    }
    problem = "type \"" + std::string(type) + "\" with a value that does not fit it";
    return false;
}

}  // namespace

// Opens the file and loads it in an order that puts checks before writes: integrity, then whose
// tables these are, then the table's layout, and only then the journal mode and a missing table.
// On failure the connection is closed and `values` is left as it was, so Open can move the file
// and call this again.
OpenResult SettingsStore::Impl::Connect() {
    sqlite3* conn = nullptr;
    const int flags =
        SQLITE_OPEN_NOFOLLOW | (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(path.c_str(), &conn, flags, nullptr);
    // Opening alone does not read the file, so a small query is run to bring out a failure while
    // another way of opening can still be tried.
    if (rc == SQLITE_OK && readOnly && Run(conn, "PRAGMA schema_version") != SQLITE_OK) {
        // A WAL store in a read-only folder cannot make its shared-memory file; read it as it is.
        sqlite3_close(conn);
        conn = nullptr;
        rc = sqlite3_open_v2(FileUri(path).c_str(), &conn, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. The message is taken from it
        // first, and then it has to be closed.
        OpenResult result = Fail(conn, rc);
        sqlite3_close(conn);
        return result;
    }
    db = conn;
    sqlite3_extended_result_codes(db, 1);
    // A lock held by another connection is waited for up to two seconds before SQLITE_BUSY is
    // reported, which Classify treats as Unavailable.
    sqlite3_busy_timeout(db, 2000);

    auto fail = [this](int code) {
        OpenResult result = Fail(db, code);
        Disconnect(false);
        return result;
    };

    std::vector<std::string> check;
    if ((rc = Run(db, "PRAGMA integrity_check", &check)) != SQLITE_OK) return fail(rc);
    // A sound file gives exactly one row, "ok"; otherwise each row names a problem, and the first
    // three go into the reason.
    if (check.size() != 1 || check.front() != "ok") {
        std::string reason = "integrity check failed:";
        for (std::size_t i = 0; i < check.size() && i < 3; ++i) reason += " " + check[i] + ";";
        Disconnect(false);
        return {OpenStatus::Unusable, reason};
    }

    // Only an empty file or one holding our table is adopted; anything else is someone else's data.
    std::vector<std::string> tables;
    // The underscore is a wildcard in LIKE, so it is escaped: SQLite's own "sqlite_" tables are
    // left out, while a table called "sqlitex" still counts as someone's data.
    if ((rc = Run(
             db,
             "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
             &tables)) != SQLITE_OK)
        return fail(rc);
    const bool hasTable = std::find(tables.begin(), tables.end(), "settings") != tables.end();
    if (!hasTable && !tables.empty()) {
        Disconnect(false);
        return {OpenStatus::Unusable,
                "it holds other tables (" + tables.front() + ", ...) but no settings table"};
    }
    // Preparing checks the table's shape before anything is written to the file.
    auto prepare = [this] {
        int code = SQLITE_OK;
        // Stops at the first failure and leaves the later statements null, which Disconnect
        // accepts.
        for (auto [stmt, sql] : {std::pair{&upsert, kUpsert}, {&erase, kDelete}, {&eraseAll, kDeleteAll}}) {
            if ((code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr)) !=
                SQLITE_OK)
                break;
        }
        return code;
    };
    sqlite3_stmt* select = nullptr;
    if (hasTable) {
        if ((rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr)) == SQLITE_OK) rc = prepare();
        if (rc != SQLITE_OK) {
            // This statement is local and unknown to Disconnect, so it is finalized here;
            // otherwise the close inside fail would be refused.
            sqlite3_finalize(select);
            OpenResult result = fail(rc);
            if (result.status == OpenStatus::Unusable)
                result.reason = "its settings table has another layout: " + result.reason;
            return result;
        }
    }

    // SQLite may answer a read-write request with a read-only connection when the file cannot be
    // written, so the actual state is asked and `readOnly` corrected.
    if (sqlite3_db_readonly(db, "main") == 1) {
        if (!readOnly) readOnlyReason = "the file is read-only";
        readOnly = true;
        // With no table there is nothing to load and none can be created. The result is Ok with no
        // connection, and the store starts empty.
        if (!hasTable) {
            Disconnect(false);
            return {};
        }
    } else {
        std::vector<std::string> mode;
        if ((rc = Run(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK || mode.empty() ||
            mode.front() != "wal")
            Log::Warn("Settings store {} could not switch to WAL mode ({}).", path.string(),
                      rc != SQLITE_OK ? sqlite3_errmsg(db)
                                      : "journal mode is " + (mode.empty() ? "" : mode.front()));
        // In WAL mode NORMAL syncs at checkpoints and not at each commit: a power cut may lose the
        // last commits but does not damage the database.
        if ((rc = Run(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) {
            sqlite3_finalize(select);
            return fail(rc);
        }
        if (!hasTable) {
            // The order matters: the other statements name the settings table and cannot be
            // prepared until it exists.
            if ((rc = Run(db, kCreateTable)) != SQLITE_OK || (rc = prepare()) != SQLITE_OK ||
                (rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr)) != SQLITE_OK)
                return fail(rc);
        }
    }

    ValueMap loaded;
    std::string key, problem;
    Value value;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (DecodeRow(select, key, value, problem))
            loaded.insert_or_assign(key, std::move(value));
        else
            Log::Warn("Settings store {}: ignoring key \"{}\" ({}); the row stays in the file.",
                      path.string(), key, problem);
    }
    sqlite3_finalize(select);
    // The loop also ends on a read error. The rows collected so far are then dropped, so a
    // half-read file is not taken for the full settings.
    if (rc != SQLITE_DONE) return fail(rc);
    values = std::move(loaded);
    return {};
}

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Waiting changes are reported here but not tried again, so the owner must call Save before this.
// The connection closes afterwards, when `impl_` is destroyed.
SettingsStore::~SettingsStore() {
    g_current.Clear(this);
    // A read-only store said at its opening that nothing would be saved.
    if (const std::size_t lost = UnsavedCount(); lost && !impl_->readOnly)
        Log::Error("Settings store {} closed with {} changes that never reached the disk.",
                   impl_->path.string(), lost);
}

// Returns a store in every case but a thrown exception, even when the file cannot be used; callers
// learn its state from IsPersistent, RefusedReason and MovedAsideTo. A folder that cannot be
// created is not reported at once, but shows when the file is opened.
std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file) {
    auto impl = std::make_unique<Impl>();
    impl->path = file;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    const AccessResult access = Probe(file);
    if (access.access == Access::Denied) {
        impl->refused = access.reason;
        Log::Error("Settings store {} cannot be opened: {}. It is left where it is, unchanged.",
                   file.string(), access.reason);
        return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
    }
    if (access.access == Access::ReadOnly) {
        impl->readOnly = true;
        impl->readOnlyReason = access.reason;
    }
    OpenResult result = impl->Connect();
    // The path is tested because opening can also fail with no file there, for example when the
    // folder is missing, and then there is nothing to move.
    if (result.status == OpenStatus::Unusable && PathTaken(file)) {
        MoveResult moved = MoveAside(file);
        if (moved.target.empty()) {
            Log::Error(
                "Settings store {} cannot be used ({}) and could not be moved aside ({}). It is left as it "
                "is; "
                "settings are kept in memory for this run only.",
                file.string(), result.reason, moved.error);
            return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
        }
        impl->movedAside = moved.target;
        if (!moved.error.empty()) {
            // A stale -wal next to a fresh file would be replayed into it, so don't start one.
            Log::Error(
                "Settings store {} cannot be used ({}). It was moved to {}, but not all of its files could "
                "follow ({}). Settings are kept in memory for this run only.",
                file.string(), result.reason, moved.target.string(), moved.error);
            return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
        }
        Log::Error("Settings store {} cannot be used ({}). It was moved to {} and the settings start empty.",
                   file.string(), result.reason, moved.target.string());
        // The name is free now, so this creates a fresh file. A second failure is only logged,
        // without another move.
        result = impl->Connect();
    }
    if (result.status != OpenStatus::Ok)
        Log::Error("Could not open settings store {}: {}. Settings are kept in memory for this run only.",
                   file.string(), result.reason);
    else if (impl->readOnly)
        Log::Warn("Settings store {} is opened read-only ({}): changes are kept for this run only.",
                  file.string(), impl->readOnlyReason);
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

// Unlike Open, this creates no folder, moves nothing aside and does not log a refusal: the reason
// is left in `refused` for the caller. The existence test is needed because Probe accepts a
// missing file.
std::unique_ptr<SettingsStore> SettingsStore::OpenForReading(const fs::path& file) {
    auto impl = std::make_unique<Impl>();
    impl->path = file;
    impl->readOnly = true;
    impl->readOnlyReason = "opened for reading";
    const AccessResult access = Probe(file);
    std::error_code ec;
    if (access.access == Access::Denied)
        impl->refused = access.reason;
    else if (!fs::exists(file, ec))
        impl->refused = "there is no such file";
    else if (OpenResult result = impl->Connect(); result.status != OpenStatus::Ok)
        impl->refused = result.reason;
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

// Types are not converted: a key holding the float 2.0 or the string "2" gives the default here,
// the same as an absent key. The other getters follow the same rule.
int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = impl_->Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = impl_->Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = impl_->Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    impl_->Set<int>(key, value);
}
void SettingsStore::SetFloat(std::string_view key, float value) {
    impl_->Set<float>(key, value);
}
void SettingsStore::SetString(std::string_view key, std::string_view value) {
    impl_->Set<std::string>(key, value);
}

SettingsStore::ValueType SettingsStore::TypeOf(std::string_view key) const {
    const Value* v = impl_->Find(key);
    if (!v) return ValueType::None;
    if (std::holds_alternative<int>(*v)) return ValueType::Int;
    return std::holds_alternative<float>(*v) ? ValueType::Float : ValueType::String;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return impl_->Find(key) != nullptr;
}
std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(impl_->values.size());
    for (const auto& [key, value] : impl_->values) keys.push_back(key);
    // The map has no fixed order, so sorting makes the list the same on each call.
    std::sort(keys.begin(), keys.end());
    return keys;
}
void SettingsStore::DeleteKey(std::string_view key) {
    impl_->Delete(key);
}
void SettingsStore::DeleteAll() {
    impl_->DeleteAll();
}
bool SettingsStore::Save() {
    // Inside a group the changes wait for its commit.
    if (impl_->groupDepth > 0) return false;
    return impl_->Save();
}

// The group keeps a plain pointer, so the store must outlive it.
SettingsStore::Group::Group(SettingsStore& store) : store_(&store) {
    store_->impl_->BeginGroup();
}
SettingsStore::Group::~Group() {
    // Leaving the scope without Commit, also through an exception, gives the group up and marks
    // the groups around it as failed.
    if (!done_) store_->impl_->EndGroup(false);
}
bool SettingsStore::Group::Commit() {
    if (done_) throw std::logic_error("SettingsStore::Group committed twice");
    // Set before EndGroup runs, so the destructor does not end the same group again, even if
    // EndGroup throws.
    done_ = true;
    return store_->impl_->EndGroup(true);
}

bool SettingsStore::IsPersistent() const {
    return impl_->db != nullptr && !impl_->readOnly;
}
bool SettingsStore::IsReadOnly() const {
    return impl_->readOnly;
}
const std::string& SettingsStore::ReadOnlyReason() const {
    return impl_->readOnlyReason;
}
const std::string& SettingsStore::RefusedReason() const {
    return impl_->refused;
}
// Clearing everything counts as one change, so a clear followed by two new keys in a group gives
// 3. Changes still waiting in an open group are included.
std::size_t SettingsStore::UnsavedCount() const {
    return impl_->unsaved.size() + (impl_->unsavedDeleteAll ? 1 : 0);
}
const fs::path& SettingsStore::Path() const {
    return impl_->path;
}
// Stays empty unless Open had to rename the file; Path keeps the original name either way.
const fs::path& SettingsStore::MovedAsideTo() const {
    return impl_->movedAside;
}

SettingsStore& SettingsStore::Current() {
    if (!g_current)
        throw std::logic_error("No settings store is current: the app must open one and SetCurrent it");
    return *g_current.Get();
}
void SettingsStore::SetCurrent(SettingsStore* store) {
    g_current.Set(store);
}
bool SettingsStore::HasCurrent() {
    return g_current != nullptr;
}

}  // namespace engine
