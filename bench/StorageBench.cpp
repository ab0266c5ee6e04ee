/*
 * Times the settings store's reads and its committed write, and sets beside them a bare SQLite
 * upsert on a table filled the same way. Every benchmark makes its own temporary folder and
 * database and fills it before the timed loop, so setup stays out of the figures. Errors in the
 * write benchmarks are reported through the benchmark state.
 */
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <sqlite3.h>

#include "engine/storage/SettingsStore.h"

using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

// Must be declared before the store that uses it: locals are destroyed in reverse order, so the
// database closes before its folder is removed.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "skirmish-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the mutable string, and path_ is taken
        // only after the call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~BenchDir() {
        // The error_code overload keeps a failed removal from throwing out of a destructor, which
        // would end the process.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path File() const { return path_ / "profile.db"; }

private:
    fs::path path_;
};

// About as many keys as the game's profile holds.
std::unique_ptr<SettingsStore> OpenFilledStore(const BenchDir& dir) {
    auto store = SettingsStore::Open(dir.File());
    // Makes key0 to key199, so the key137 used by the benchmarks already exists.
    for (int i = 0; i < 200; ++i) store->SetInt("key" + std::to_string(i), i);
    store->SetString("weapon", "11010000200000000000");
    return store;
}

// A finished step returns SQLITE_DONE rather than SQLITE_OK, so both count as success here.
void Check(int rc, sqlite3* db, benchmark::State& state) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) state.SkipWithError(sqlite3_errmsg(db));
}

}  // namespace

static void BM_StoreReadInt(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenFilledStore(dir);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("key137"));
}
BENCHMARK(BM_StoreReadInt);

static void BM_StoreReadString(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenFilledStore(dir);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetString("weapon"));
}
BENCHMARK(BM_StoreReadString);

// One committed SetInt: in-memory update plus an upsert in its own transaction.
static void BM_StoreWriteInt(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenFilledStore(dir);
    int i = 0;
    // The value starts at 1 over a stored 137 and then grows, so each pass writes something
    // different from what is there.
    for (auto _ : state) store->SetInt("key137", ++i);
    if (store->UnsavedCount() != 0) state.SkipWithError("a write failed");
}
BENCHMARK(BM_StoreWriteInt);

// The floor the store's write is measured against: SQLite alone, same table, same pragmas.
static void BM_BareSqliteUpsert(benchmark::State& state) {
    BenchDir dir;
    sqlite3* db = nullptr;
    Check(sqlite3_open(dir.File().c_str(), &db), db, state);
    Check(sqlite3_exec(db,
                       "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                       "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
                       "WITHOUT ROWID",
                       nullptr, nullptr, nullptr),
          db, state);
    sqlite3_stmt* upsert = nullptr;
    // Prepared once and kept for the whole run, so the timed part is bind, step and reset without
    // parsing SQL.
    Check(sqlite3_prepare_v3(db,
                             "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                             -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr),
          db, state);
    auto put = [&](const std::string& key, int value) {
        // SQLITE_STATIC makes no copy of the text; the key has to stay alive until the step is
        // done.
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 3, value);
        const int rc = sqlite3_step(upsert);
        // A stepped statement must be reset before it can be bound again; the step's result is
        // saved first.
        sqlite3_reset(upsert);
        return rc;
    };
    for (int i = 0; i < 200; ++i) put("key" + std::to_string(i), i);
    const std::string key = "key137";
    int i = 0;
    for (auto _ : state) Check(put(key, ++i), db, state);
    // The statement goes first, since sqlite3_close refuses a connection that still has one open.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteUpsert);
