/*
 * Tests the settings store from the outside: values written through one store are read back from
 * memory and then from a second store opened on the same file, so that both the live copy and the
 * disk are covered. Crashes and a full disk are staged in forked children, which end by signal or
 * by a numbered exit code that the parent checks. Damaged files are made by writing bytes or
 * tables behind the store's back. The group tests compare snapshots taken with Dump, so a change
 * that lands in part shows up as a difference.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

using Value = std::variant<int, float, std::string>;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "skirmish-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // Clean-up errors go into ec, because an exception leaving a destructor would end the
        // process.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Collects what the store logs, so a test can check that the player-facing failure was explained.
class LogCapture {
public:
    // The old logging state is saved in the initialiser list, before logging is switched on, so
    // that the destructor can restore it. The ring keeps the last 128 messages; older ones are
    // dropped.
    LogCapture()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(128)),
          wasEnabled_(engine::Log::Enabled()) {
        engine::Log::SetEnabled(true);
        spdlog::default_logger()->sinks().push_back(sink_);
    }
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
        engine::Log::SetEnabled(wasEnabled_);
    }
    std::string Text() const {
        std::string all;
        for (const auto& line : sink_->last_formatted()) all += line;
        return all;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    bool wasEnabled_;
};

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Without an offset the file is created or replaced as a whole. With one, the bytes are
// overwritten in place: in and out together open an existing file without truncating it, so the
// content around them stays as it was.
void WriteBytes(const fs::path& file, const std::string& bytes, std::streamoff offset = -1) {
    if (offset < 0) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return;
    }
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(offset);
    out << bytes;
}

void Set(SettingsStore& store, std::string_view key, const Value& v) {
    if (const int* i = std::get_if<int>(&v)) store.SetInt(key, *i);
    if (const float* f = std::get_if<float>(&v)) store.SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&v)) store.SetString(key, *s);
}

// Defaults no test stores, so a default read is told apart from a stored value.
const Value kDefaults[] = {-777, -7.25f, std::string("fallback")};

// type is an index into Value: 0 reads as int, 1 as float, 2 as text, so s.value.index() asks for
// the type a sample was stored as. The result carries the requested type even when the store
// answers with the default.
Value ReadAs(const SettingsStore& store, std::string_view key, std::size_t type) {
    switch (type) {
        case 0:
            return store.GetInt(key, std::get<int>(kDefaults[0]));
        case 1:
            return store.GetFloat(key, std::get<float>(kDefaults[1]));
        default:
            return store.GetString(key, std::get<std::string>(kDefaults[2]));
    }
}

// Floats compare by bits so -0 and denormals count; any NaN matches NaN.
bool Same(const Value& a, const Value& b) {
    const float* fa = std::get_if<float>(&a);
    const float* fb = std::get_if<float>(&b);
    // == would call 0.f and -0.f equal although their sign bits differ, and would call NaN unequal
    // to itself. Other pairs fall to variant comparison, which also compares the alternative, so
    // int 0 and float 0 are not the same.
    if (fa && fb) return (std::isnan(*fa) && std::isnan(*fb)) || std::memcmp(fa, fb, sizeof(float)) == 0;
    return a == b;
}

// Runs `body` in a forked child; returns its wait status.
int RunInChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    // _exit keeps the child out of the parent's destructors, so the inherited TempDir does not
    // delete the folder the parent still needs. Objects made inside the body are destroyed as
    // usual when it returns, but not when it kills itself.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SettingsStore> Open() { return SettingsStore::Open(file_); }

    TempDir dir_;
    fs::path file_ = dir_.Path() / "profile.db";
};

struct Sample {
    const char* name;
    Value value;
};

// Edge values of each type. The text with NUL is built with its length, 3, because the constructor
// from a plain literal would stop after "a"; the 100000-character text checks that long values are
// not cut.
const std::vector<Sample> kSamples = {
    {"int zero", 0},
    {"int negative", -1},
    {"int min", std::numeric_limits<int>::min()},
    {"int max", std::numeric_limits<int>::max()},
    {"float", 1.5f},
    {"float negative zero", -0.f},
    {"float max", FLT_MAX},
    {"float denormal", std::numeric_limits<float>::denorm_min()},
    {"float infinity", std::numeric_limits<float>::infinity()},
    {"float minus infinity", -std::numeric_limits<float>::infinity()},
    {"float NaN", std::numeric_limits<float>::quiet_NaN()},
    {"float not exact in decimal", 0.1f},
    {"empty text", std::string()},
    {"text", std::string("1101000")},
    {"text with NUL", std::string("a\0b", 3)},
    {"long text", std::string(100000, 'x')},
};

}  // namespace

// The store's own name for each alternative of Value.
constexpr SettingsStore::ValueType kTypes[] = {SettingsStore::ValueType::Int, SettingsStore::ValueType::Float,
                                               SettingsStore::ValueType::String};

TEST_F(SettingsStoreTest, AbsentKeysReadAsTheDefault) {
    auto store = Open();
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetFloat("missing"), 0.f);
    EXPECT_EQ(store->GetString("missing"), "");
    for (std::size_t type = 0; type < 3; ++type) EXPECT_EQ(ReadAs(*store, "missing", type), kDefaults[type]);
    EXPECT_FALSE(store->HasKey("missing")) << "a default read must not store the default";
    EXPECT_EQ(store->TypeOf("missing"), SettingsStore::ValueType::None);
}

TEST_F(SettingsStoreTest, ValuesReadBackExactlyNowAndAfterReopen) {
    {
        auto store = Open();
        for (const auto& s : kSamples) Set(*store, s.name, s.value);
        for (const auto& s : kSamples)
            EXPECT_TRUE(Same(ReadAs(*store, s.name, s.value.index()), s.value)) << s.name;
    }
    auto store = Open();
    for (const auto& s : kSamples) {
        EXPECT_TRUE(store->HasKey(s.name)) << s.name;
        EXPECT_TRUE(Same(ReadAs(*store, s.name, s.value.index()), s.value)) << s.name << " after reopen";
        EXPECT_EQ(store->TypeOf(s.name), kTypes[s.value.index()]) << s.name << " after reopen";
    }
}

TEST_F(SettingsStoreTest, ReadingAsAnotherTypeGivesTheDefault) {
    auto store = Open();
    for (const auto& s : kSamples) Set(*store, s.name, s.value);
    for (const auto& s : kSamples) {
        for (std::size_t type = 0; type < 3; ++type) {
            // Skips the type the sample was stored as. "int zero" read as float must give -7.25
            // and not 0, so no conversion between types may take place.
            if (type == s.value.index()) continue;
            EXPECT_EQ(ReadAs(*store, s.name, type), kDefaults[type]) << s.name << " read as type " << type;
        }
    }
}

TEST_F(SettingsStoreTest, SettingAnotherTypeReplacesValueAndType) {
    // One key takes five values in turn, and after each step only a read of the current type may
    // give the value: once 5 is set, a text read gives "fallback" and not "x". The last value is
    // the int 9, so after reopening a text read has to give its default.
    const std::vector<Value> sequence = {std::string("x"), 5, 2.5f, std::string("back to text"), 9};
    {
        auto store = Open();
        for (const auto& v : sequence) {
            Set(*store, "a", v);
            for (std::size_t type = 0; type < 3; ++type)
                EXPECT_EQ(ReadAs(*store, "a", type), type == v.index() ? v : kDefaults[type]);
            EXPECT_EQ(store->TypeOf("a"), kTypes[v.index()]);
        }
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("a"), 9);
    EXPECT_EQ(store->GetString("a", "d"), "d");
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllLastAcrossReopen) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetFloat("b", 2.f);
        store->SetString("c", "3");
        store->DeleteKey("b");
        store->DeleteKey("never set");
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetFloat("b", 7.f), 7.f);
    }
    {
        auto store = Open();
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_TRUE(store->HasKey("c"));
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("c"));
        store->SetInt("after", 4);
        EXPECT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 4);
}

TEST_F(SettingsStoreTest, ValueSetJustBeforeSigkillSurvives) {
    // This store closes at the end of the statement, so no open SQLite connection crosses the
    // fork; SQLite does not allow one to be used in the child.
    Open()->SetInt("coins", 1);
    const int status = RunInChild([this] {
        auto store = Open();
        store->SetInt("coins", 1234);
        store->SetString("weapon", "1100");
        // No destructor and no Save runs here, so both values must have left the process by the
        // time the setters returned.
        raise(SIGKILL);
        return 1;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    auto store = Open();
    EXPECT_EQ(store->GetInt("coins"), 1234);
    EXPECT_EQ(store->GetString("weapon"), "1100");
}

TEST_F(SettingsStoreTest, KeysAndTextsAreStoredVerbatim) {
    // Each text serves as a key and within a value. Quotes and SQL fragments would break or alter
    // a statement built by joining strings, % and _ would match other keys in a pattern, and the
    // empty string is a key like the others.
    const std::vector<std::string> texts = {
        "it's",
        "\"quoted\"",
        "'); DROP TABLE settings; --",
        "' OR '1'='1",
        "%_*?[]\\",
        "ключ",
        "日本語のキー",
        "Ação",
        "😀 emoji",
        "",
        "line\nbreak\ttab",
    };
    {
        auto store = Open();
        store->SetInt("canary", 42);
        for (const auto& t : texts) store->SetString(t, "value of " + t);
        store->SetString("metacharacters", texts[2]);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("canary"), 42);
    for (const auto& t : texts) EXPECT_EQ(store->GetString(t), "value of " + t) << t;
    EXPECT_EQ(store->GetString("metacharacters"), texts[2]);
    // "it's" cut at its quote would have stored this key.
    EXPECT_FALSE(store->HasKey("it"));
}

TEST_F(SettingsStoreTest, OpenCreatesMissingFolders) {
    const fs::path nested = dir_.Path() / "a" / "b" / "profile.db";
    {
        auto store = SettingsStore::Open(nested);
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("k", 3);
    }
    EXPECT_EQ(SettingsStore::Open(nested)->GetInt("k"), 3);
}

TEST_F(SettingsStoreTest, UnopenableLocationKeepsValuesInMemoryAndSaysSo) {
    // A regular file stands where a folder would have to be, so the store's folder cannot be
    // created, not even by root.
    WriteBytes(dir_.Path() / "file", "not a folder");
    LogCapture log;
    auto store = SettingsStore::Open(dir_.Path() / "file" / "profile.db");
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("k", 3);
    EXPECT_EQ(store->GetInt("k"), 3);
    EXPECT_FALSE(store->Save());
    EXPECT_NE(log.Text().find("kept in memory"), std::string::npos) << log.Text();
    EXPECT_EQ(ReadBytes(dir_.Path() / "file"), "not a folder");
}

namespace {

// Int keys the disk-full cases look at; absent from `expected` means the key must be gone.
const char* const kDiskFullKeys[] = {"kept", "dropped", "new"};

// unsaved is the number the store should report while the disk is full. Changing kept and new
// gives 2 and one deletion gives 1. DeleteAll followed by a set gives 2, so the clearing counts as
// one although it removes two keys.
struct DiskFullCase {
    const char* name;
    std::function<void(SettingsStore&)> whileFull;
    std::map<std::string, int> expected;
    std::size_t unsaved;
};

const DiskFullCase kDiskFullCases[] = {
    {"SetNewAndChanged",
     [](SettingsStore& s) {
         s.SetInt("kept", 10);
         s.SetInt("new", 3);
     },
     {{"kept", 10}, {"dropped", 2}, {"new", 3}},
     2},
    {"DeleteKey", [](SettingsStore& s) { s.DeleteKey("dropped"); }, {{"kept", 1}}, 1},
    {"DeleteAllThenSet",
     [](SettingsStore& s) {
         s.DeleteAll();
         s.SetInt("new", 3);
     },
     {{"new", 3}},
     2},
};

void PrintTo(const DiskFullCase& c, std::ostream* os) {
    *os << c.name;
}

// 0 when `store` holds exactly the expected ints, else the 1-based index of the first wrong key.
int CompareInts(const SettingsStore& store, const std::map<std::string, int>& expected) {
    for (std::size_t i = 0; i < std::size(kDiskFullKeys); ++i) {
        auto it = expected.find(kDiskFullKeys[i]);
        // HasKey is checked next to the value because GetInt alone gives 0 for a missing key, as
        // it does for a stored 0.
        const bool ok = it == expected.end()
                            ? !store.HasKey(kDiskFullKeys[i])
                            : store.HasKey(it->first) && store.GetInt(it->first) == it->second;
        if (!ok) return static_cast<int>(i) + 1;
    }
    return 0;
}

class DiskFullTest : public SettingsStoreTest, public ::testing::WithParamInterface<DiskFullCase> {};

}  // namespace

// The file-size limit makes every write that grows a file fail, as a full disk would. Runs in a
// child so the limit never reaches the rest of the tests.
TEST_P(DiskFullTest, ChangesStayInMemoryAndSaveWritesThemOnceThereIsRoom) {
    const DiskFullCase& c = GetParam();
    const int status = RunInChild([&] {
        LogCapture log;
        auto store = Open();
        store->SetInt("kept", 1);
        store->SetInt("dropped", 2);
        // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that
        // SQLite can report.
        signal(SIGXFSZ, SIG_IGN);
        rlimit roomy{};
        getrlimit(RLIMIT_FSIZE, &roomy);
        std::error_code ec;
        rlimit full = roomy;
        // The limit is the larger of the two sizes, so neither file can grow past it: with 4096
        // and 8192 bytes it is 8192. Both files must exist by now, since file_size gives the
        // largest possible number on error and the limit would vanish. The path is copied before
        // += so that file_ keeps its name.
        full.rlim_cur = std::max(fs::file_size(file_, ec), fs::file_size(fs::path(file_) += "-wal", ec));
        // Only the soft limit drops; the hard one stays, so an ordinary user may raise the soft
        // one again below.
        setrlimit(RLIMIT_FSIZE, &full);

        c.whileFull(*store);
        // Memory must already show the change although the disk is full; a wrong key 1 to 3 gives
        // exit code 11 to 13.
        if (const int wrong = CompareInts(*store, c.expected)) return 10 + wrong;
        if (store->UnsavedCount() != c.unsaved) return 20;
        if (store->Save()) return 21;
        if (log.Text().find("Could not") == std::string::npos) return 22;

        setrlimit(RLIMIT_FSIZE, &roomy);
        if (!store->Save()) return 23;
        if (store->UnsavedCount() != 0) return 24;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the child crashed, status " << status;
    ASSERT_EQ(WEXITSTATUS(status), 0) << "check that failed in the child (11-13: wrong key in memory)";
    EXPECT_EQ(CompareInts(*Open(), c.expected), 0) << "wrong key after reopen";
}

INSTANTIATE_TEST_SUITE_P(Changes, DiskFullTest, ::testing::ValuesIn(kDiskFullCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, RowsItDidNotWriteAreSkippedAndLeftInTheFile) {
    Open()->SetInt("good", 7);
    // A plain SQLite connection goes around the store to plant rows of kinds it does not write:
    // text under int, an unknown type name, a blob under string, and 1099511627776, which is 2 to
    // the power 40 and beyond the int maximum of 2147483647.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "INSERT INTO settings VALUES ('text in int', 'int', 'abc'), ('unknown type', 'bool', 1),"
                     "('too big', 'int', 1099511627776), ('blob text', 'string', x'00ff')",
                     nullptr, nullptr, nullptr),
        SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);

    LogCapture log;
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("good"), 7);
        for (const char* key : {"text in int", "unknown type", "too big", "blob text"}) {
            EXPECT_FALSE(store->HasKey(key)) << key;
            EXPECT_NE(log.Text().find(key), std::string::npos) << key << " not named in the log";
        }
        // The key of a skipped row stays usable: setting it replaces the bad row.
        store->SetInt("text in int", 3);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("text in int"), 3);
    EXPECT_FALSE(store->HasKey("unknown type"));

    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &count, nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    // good plus the four planted rows makes 5. The set above reused the row of "text in int"; a
    // sixth row would mean it had added one.
    EXPECT_EQ(sqlite3_column_int(count, 0), 5) << "the skipped rows must stay in the file";
    sqlite3_finalize(count);
    sqlite3_close(db);
}

TEST_F(SettingsStoreTest, CurrentIsTheStoreTheAppSet) {
    // The current store is process-wide, so whatever an earlier test left is cleared first.
    SettingsStore::SetCurrent(nullptr);
    EXPECT_FALSE(SettingsStore::HasCurrent());
    EXPECT_THROW(SettingsStore::Current(), std::logic_error);
    {
        auto store = Open();
        SettingsStore::SetCurrent(store.get());
        ASSERT_TRUE(SettingsStore::HasCurrent());
        SettingsStore::Current().SetInt("k", 5);
        EXPECT_EQ(store->GetInt("k"), 5);
    }
    EXPECT_FALSE(SettingsStore::HasCurrent()) << "a destroyed store must not stay current";
}

namespace {

// A store file with enough rows to span several pages.
void MakeFilledStore(const fs::path& file) {
    // 400 values of 40 characters come to 16000 bytes before the keys are counted, so both offset
    // 4096 and the middle of the file lie in real content. The store closes on return, which lets
    // SQLite fold the log into the main file that the callers then damage.
    auto store = SettingsStore::Open(file);
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'a' + i % 26));
}

struct CorruptCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

const CorruptCase kCorruptCases[] = {
    {"Garbage",
     [](const fs::path& f) {
         std::string bytes = "this is not a database\n";
         for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) & 0xff);
         WriteBytes(f, bytes);
     }},
    {"ZeroFilled", [](const fs::path& f) { WriteBytes(f, std::string(8192, '\0')); }},
    {"OverwrittenPage",
     [](const fs::path& f) {
         MakeFilledStore(f);
         // This lies past the file header, so the file still looks like a database until this part
         // is read.
         WriteBytes(f, std::string(64, '\xab'), 4096);
     }},
    // Still readable row by row; only the integrity check sees the broken key order.
    {"KeyOutOfOrder",
     [](const fs::path& f) {
         MakeFilledStore(f);
         const std::size_t at = ReadBytes(f).find("key10");
         ASSERT_NE(at, std::string::npos);
         // The replacement has the same length, so nothing else in the file moves, but "kzy10"
         // sorts after the neighbouring names that start with "key".
         WriteBytes(f, "kzy10", static_cast<std::streamoff>(at));
     }},
    {"Truncated",
     [](const fs::path& f) {
         MakeFilledStore(f);
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"ForeignDatabase",
     [](const fs::path& f) {
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         // A valid SQLite file whose settings table has other columns: nothing is damaged, but the
         // store cannot use it as its own.
         sqlite3_exec(db,
                      "CREATE TABLE settings (name TEXT, data BLOB); INSERT INTO settings VALUES ('a', 1)",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

class CorruptStoreTest : public SettingsStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

}  // namespace

TEST_P(CorruptStoreTest, IsMovedAsideIntactAndTheStoreStartsEmpty) {
    GetParam().make(file_);
    const std::string original = ReadBytes(file_);
    ASSERT_FALSE(original.empty());

    LogCapture log;
    {
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        const fs::path aside = store->MovedAsideTo();
        EXPECT_TRUE(
            std::regex_match(aside.filename().string(), std::regex(R"(profile\.db\.corrupt-\d{8}-\d{6})")))
            << aside;
        EXPECT_EQ(aside.parent_path(), file_.parent_path());
        EXPECT_TRUE(ReadBytes(aside) == original) << "the unusable file must be kept byte for byte";
        EXPECT_NE(log.Text().find(aside.string()), std::string::npos) << "the log must say where it went";
        // key1 comes from the filled cases and a from the foreign database; neither may turn up in
        // the new store.
        EXPECT_FALSE(store->HasKey("key1"));
        EXPECT_FALSE(store->HasKey("a"));
        store->SetInt("fresh", 1);
    }
    EXPECT_EQ(Open()->GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, CorruptStoreTest, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, ASecondCorruptionNeverOverwritesTheFirst) {
    std::vector<fs::path> asides;
    // Both rounds can fall within the same second, so a name built from the time alone could
    // repeat; the second file must still get its own.
    for (const char* garbage : {"first garbage", "second garbage"}) {
        WriteBytes(file_, std::string(garbage) + std::string(600, '!'));
        asides.push_back(Open()->MovedAsideTo());
    }
    ASSERT_NE(asides[0], asides[1]);
    EXPECT_EQ(ReadBytes(asides[0]).substr(0, 13), "first garbage");
    EXPECT_EQ(ReadBytes(asides[1]).substr(0, 14), "second garbage");
}

TEST_F(SettingsStoreTest, CompanionFilesMoveWithTheCorruptFile) {
    WriteBytes(file_, std::string(4096, '\x5a'));
    // A write-ahead log belongs to the database beside it, so an old one must not stay next to the
    // new file, where SQLite would look for it.
    WriteBytes(fs::path(file_) += "-wal", "old wal");
    auto store = Open();
    const fs::path aside = store->MovedAsideTo();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadBytes(fs::path(aside) += "-wal"), "old wal");
    store->SetInt("fresh", 2);
    EXPECT_EQ(Open()->GetInt("fresh"), 2);
}

namespace {

struct GroupCase {
    const char* name;
    std::function<void(SettingsStore&)> change;
};

// Each starts from coins=10, weapon="1000" and changes several keys in one group.
const GroupCase kGroupCases[] = {
    {"sets existing and new keys",
     [](SettingsStore& s) {
         s.SetInt("coins", 0);
         s.SetString("weapon", "1100");
         s.SetInt("first", 2);
     }},
    {"deletes and changes type",
     [](SettingsStore& s) {
         s.DeleteKey("coins");
         s.SetInt("weapon", 3);
     }},
    {"clears and refills",
     [](SettingsStore& s) {
         s.SetInt("coins", 99);
         s.DeleteAll();
         s.SetInt("restored", 1);
     }},
    {"joins an inner group",
     [](SettingsStore& s) {
         s.SetInt("coins", 5);
         // The inner Commit only closes the inner level; whether the change is written is up to
         // the outer group. In Expected() there is no outer group, so the same lines commit by
         // themselves.
         SettingsStore::Group inner(s);
         s.SetString("weapon", "1110");
         inner.Commit();
     }},
};

void Seed(SettingsStore& s) {
    s.SetInt("coins", 10);
    s.SetString("weapon", "1000");
}

// What a store holds, for comparing before and after as wholes.
std::map<std::string, std::string> Dump(const SettingsStore& s) {
    std::map<std::string, std::string> out;
    // A key that is absent gets no entry, so deleted and zero look different. A case that changes
    // another key has to add it to this list, or the comparison would miss it.
    for (const char* key : {"coins", "weapon", "first", "restored"}) {
        if (!s.HasKey(key)) continue;
        out[key] =
            s.TypeOf(key) == SettingsStore::ValueType::Int ? std::to_string(s.GetInt(key)) : s.GetString(key);
    }
    return out;
}

class StoreGroupTest : public SettingsStoreTest, public ::testing::WithParamInterface<GroupCase> {
protected:
    // The state each case leaves when it runs without a group, for comparison.
    std::map<std::string, std::string> Expected() {
        // A folder of its own keeps the tested profile untouched. The store is declared after the
        // folder and is therefore closed before the folder is removed.
        TempDir other;
        auto s = SettingsStore::Open(other.Path() / "p.db");
        Seed(*s);
        GetParam().change(*s);
        return Dump(*s);
    }
};

}  // namespace

TEST_P(StoreGroupTest, CommitWritesTheWholeChangeAndReadsSeeItAtOnce) {
    const auto expected = Expected();
    {
        auto store = Open();
        Seed(*store);
        SettingsStore::Group group(*store);
        GetParam().change(*store);
        EXPECT_EQ(Dump(*store), expected) << "reads inside the group";
        EXPECT_TRUE(group.Commit());
        EXPECT_EQ(store->UnsavedCount(), 0u);
    }
    EXPECT_EQ(Dump(*Open()), expected);
}

TEST_P(StoreGroupTest, AGroupLeftUncommittedPutsMemoryBackAndWritesNothing) {
    auto store = Open();
    Seed(*store);
    const auto before = Dump(*store);
    {
        SettingsStore::Group group(*store);
        GetParam().change(*store);
    }
    EXPECT_EQ(Dump(*store), before);
    // A rolled-back change must not be left waiting for a later Save either.
    EXPECT_EQ(store->UnsavedCount(), 0u);
    // Closed first, so a write on close would show in the reopened file.
    store.reset();
    EXPECT_EQ(Dump(*Open()), before);
}

TEST_P(StoreGroupTest, SigkillBeforeCommitLeavesTheOldProfileAndAfterItTheNew) {
    const auto expected = Expected();
    for (const bool commit : {false, true}) {
        {
            auto seed = Open();
            // Brings both rounds to the same start, whatever the one before left on disk.
            seed->DeleteAll();
            Seed(*seed);
        }
        const auto before = Dump(*Open());
        const int status = RunInChild([&] {
            auto store = Open();
            SettingsStore::Group group(*store);
            GetParam().change(*store);
            if (commit) group.Commit();
            // The group is still alive at this point, so its destructor gets no chance to roll
            // back; an uncommitted change must be absent from the disk anyway.
            raise(SIGKILL);
            return 1;
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(Dump(*Open()), commit ? expected : before)
            << (commit ? "killed after commit" : "killed before");
    }
}

// A full disk fails the whole group: nothing of it is on disk, all of it stays in memory, and a
// later Save() writes it together.
TEST_P(StoreGroupTest, AFailedCommitKeepsTheChangeTogetherForSave) {
    const auto expected = Expected();
    {
        auto seed = Open();
        Seed(*seed);
    }
    const auto before = Dump(*Open());
    const int status = RunInChild([&] {
        auto store = Open();
        store->SetInt("pad", 1);  // so that the log file exists and its size is the limit
        signal(SIGXFSZ, SIG_IGN);
        rlimit roomy{};
        getrlimit(RLIMIT_FSIZE, &roomy);
        std::error_code ec;
        rlimit full = roomy;
        full.rlim_cur = std::max(fs::file_size(file_, ec), fs::file_size(fs::path(file_) += "-wal", ec));
        setrlimit(RLIMIT_FSIZE, &full);
        SettingsStore::Group group(*store);
        GetParam().change(*store);
        if (group.Commit()) return 10;
        // Unlike a group left without Commit, one whose Commit failed keeps its change in memory.
        // pad is not among the keys Dump looks at, so it does not disturb the comparison.
        if (Dump(*store) != expected) return 11;
        // A second store reads the file by itself and has to find the old state whole, with no
        // part of the group.
        if (Dump(*SettingsStore::Open(file_)) != before) return 12;
        setrlimit(RLIMIT_FSIZE, &roomy);
        if (!store->Save()) return 13;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    ASSERT_EQ(WEXITSTATUS(status), 0)
        << "10: commit said written, 11: memory, 12: disk before Save, 13: Save";
    EXPECT_EQ(Dump(*Open()), expected);
}

INSTANTIATE_TEST_SUITE_P(Changes, StoreGroupTest, ::testing::ValuesIn(kGroupCases), [](const auto& info) {
    // gtest accepts letters, digits and underscores in parameter names, so "joins an inner group"
    // becomes "joins_an_inner_group".
    std::string n = info.param.name;
    std::replace(n.begin(), n.end(), ' ', '_');
    return n;
});

TEST_F(SettingsStoreTest, AnInnerGroupThatGivesUpRollsBackTheOuterOne) {
    auto store = Open();
    Seed(*store);
    const auto before = Dump(*store);
    {
        SettingsStore::Group outer(*store);
        store->SetInt("coins", 1);
        {
            SettingsStore::Group inner(*store);
            store->SetString("weapon", "1111");
        }
        // The outer Commit has to refuse, since the inner group ended without one: writing coins =
        // 1 without the weapon would split the change. Afterwards coins reads 10 and weapon "1000"
        // again.
        EXPECT_FALSE(outer.Commit());
    }
    EXPECT_EQ(Dump(*store), before);
    store.reset();
    EXPECT_EQ(Dump(*Open()), before);
}
