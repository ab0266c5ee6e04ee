/*
 * Checks how Device names the user's language, picks a locale from the environment, keeps an id
 * for the device in a file and finds the running program. The language tests are table driven, and
 * LocaleEnvironment isolates the variables they set. The id tests work in a folder of their own
 * and follow the file through its first creation, a later read, damaged content and a place that
 * cannot be written.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Device.h"

using engine::Device;
namespace fs = std::filesystem;

namespace {

// Reads raw characters, so blanks, line ends and control bytes are kept. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    // Starts the test with none of the variables set, whatever the machine has. Each value is
    // copied before unsetenv, which may invalidate the pointer, and one entry is pushed for each
    // name, so saved_ and kVars share their indices.
    LocaleEnvironment() {
        for (const char* v : kVars) {
            const char* old = std::getenv(v);
            saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(v);
        }
    }
    // A variable that was absent before is removed again, not set to an empty text.
    ~LocaleEnvironment() {
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                setenv(kVars[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
    }
    static constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::vector<std::optional<std::string>> saved_;
};

class DeviceIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs at the same time out of each other's folder. The folder
        // is cleared but not created, so the first-run test also covers making it.
        dir = fs::path(::testing::TempDir()) / ("device-id-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

TEST(Device, LanguageNamesFollowThePlatformEnumerator) {
    struct Case {
        const char* locale;
        const char* name;
    };
    // The encoding after a dot, the modifier after @ and upper or lower case do not matter.
    // Chinese is split by script or region: a script wins, so zh-Hans-HK is simplified although
    // plain zh_HK is traditional, and a bare zh stays "Chinese". Locales that name no known
    // language give "Unknown".
    const std::vector<Case> cases = {
        {"en_US.UTF-8", "English"},
        {"pt_BR.UTF-8", "Portuguese"},
        {"pt_PT", "Portuguese"},
        {"ja_JP.eucJP", "Japanese"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh-Hans-HK", "ChineseSimplified"},
        {"zh_TW.Big5", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh-Hant", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"de_DE@euro", "German"},
        {"nb_NO", "Norwegian"},
        {"EN_gb", "English"},
        {"C", "Unknown"},
        {"POSIX", "Unknown"},
        {"C.UTF-8", "Unknown"},
        {"", "Unknown"},
        {"xx_YY", "Unknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(Device::LanguageNameForLocale(c.locale), c.name) << c.locale;
}

TEST(Device, PreferredLocaleFollowsTheEnvironmentsPrecedence) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. LANGUAGE may hold a list, of which
    // "zh_TW:en" gives its first entry, and the result drops the encoding. An empty LANGUAGE is
    // passed over like "C".
    const std::vector<Case> cases = {
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "pt_BR"},
        {nullptr, "ja_JP.UTF-8", nullptr, "pt_BR.UTF-8", "ja_JP"},
        {nullptr, nullptr, "de_DE.UTF-8", "pt_BR.UTF-8", "de_DE"},
        {"zh_TW:en", "ja_JP.UTF-8", nullptr, "pt_BR.UTF-8", "zh_TW"},
        {"", "C", nullptr, "pt_BR.UTF-8", "pt_BR"},  // "C" says nothing: keep looking
    };
    for (const Case& c : cases) {
        // Built before the variables are set and destroyed at the end of each round, so no case
        // inherits values from the one before.
        LocaleEnvironment env;
        // A null pointer leaves the variable unset, which is a different case from setting it to
        // an empty text.
        if (c.language) setenv("LANGUAGE", c.language, 1);
        if (c.lcAll) setenv("LC_ALL", c.lcAll, 1);
        if (c.lcMessages) setenv("LC_MESSAGES", c.lcMessages, 1);
        if (c.lang) setenv("LANG", c.lang, 1);
        EXPECT_EQ(Device::PreferredLocale(), c.expected);
    }
}

TEST(Device, NewIdsAreRandomVersion4Uuids) {
    std::set<std::string> ids;
    for (int i = 0; i < 100; ++i) {
        std::string id = Device::NewId();
        EXPECT_TRUE(Device::IsValidId(id)) << id;
        // In the 8-4-4-4-12 layout the version digit follows 8+1+4+1 = 14 characters, and the
        // variant digit comes five further on, at 19, where it must be 8, 9, a or b.
        EXPECT_EQ(id[14], '4') << id;
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 100u);
    // After the empty and the free text come an id one digit short, one with underscores for
    // hyphens, and one ending in g, which is no hex digit.
    for (const char* bad : {"", "not-an-id", "352d87bd-2599-4d1c-a70f-0bb56c093e8",
                            "352d87bd_2599_4d1c_a70f_0bb56c093e8e", "352d87bd-2599-4d1c-a70f-0bb56c093e8g"})
        EXPECT_FALSE(Device::IsValidId(bad)) << bad;
}

TEST_F(DeviceIdTest, MadeOnFirstRunAndKeptAfterwards) {
    std::string first = Device::LoadOrCreateId(dir);
    EXPECT_TRUE(Device::IsValidId(first));
    EXPECT_EQ(ReadFile(dir / "device-id"), first + "\n");
    // The second call has to read the file back, since a new id would differ.
    EXPECT_EQ(Device::LoadOrCreateId(dir), first);
    EXPECT_EQ(Device::uniqueIdentifier(), first);
    // No temporary file may remain once the id is in place.
    EXPECT_FALSE(fs::exists(dir / "device-id.tmp"));
}

TEST_F(DeviceIdTest, FileWithoutAnIdIsKeptAsideAndReplaced) {
    fs::create_directories(dir);
    // The stream is a temporary that closes at the end of the statement, so the bytes are on file
    // before the id is loaded.
    std::ofstream(dir / "device-id") << "garbage\x01\x02";
    std::string id = Device::LoadOrCreateId(dir);
    EXPECT_TRUE(Device::IsValidId(id));
    EXPECT_EQ(ReadFile(dir / "device-id.bad"), "garbage\x01\x02");
    EXPECT_EQ(ReadFile(dir / "device-id"), id + "\n");

    std::ofstream(dir / "device-id", std::ios::trunc) << "again";
    Device::LoadOrCreateId(dir);
    // A second damaged file moves to a numbered name, because overwriting the first copy would
    // lose what it held.
    EXPECT_EQ(ReadFile(dir / "device-id.bad"), "garbage\x01\x02");
    EXPECT_EQ(ReadFile(dir / "device-id.bad.1"), "again");
}

TEST_F(DeviceIdTest, UnwritableFolderStillGivesAnIdForTheRun) {
    fs::create_directories(dir);
    // An ordinary file stands where a parent folder would be needed, so creating the path fails
    // even for a user whom permissions do not stop.
    std::ofstream(dir / "file") << "x";
    std::string id = Device::LoadOrCreateId(dir / "file" / "data");
    EXPECT_TRUE(Device::IsValidId(id));
    EXPECT_EQ(Device::uniqueIdentifier(), id);
}

TEST_F(DeviceIdTest, IdWithSurroundingWhitespaceIsRead) {
    fs::create_directories(dir);
    std::ofstream(dir / "device-id") << "352D87BD-2599-4D1C-A70F-0BB56C093E8E \r\n";
    // The blank, carriage return and newline are trimmed and the letters come back in lower case,
    // so one id has one spelling.
    EXPECT_EQ(Device::LoadOrCreateId(dir), "352d87bd-2599-4d1c-a70f-0bb56c093e8e");
}

TEST(Device, ProgramFileIsTheRunningProgramWhateverArgvZeroSays) {
    // As the shell passes it for a program found on the PATH: no folder at all.
    const fs::path self = engine::Device::ProgramFile("skirmish_tests");
    EXPECT_TRUE(self.is_absolute()) << self;
    EXPECT_TRUE(fs::is_regular_file(self)) << self;
    // Holds as long as the test binary itself bears this name; renaming the build target means
    // changing it here too.
    EXPECT_EQ(self.filename(), "skirmish_tests");
}
