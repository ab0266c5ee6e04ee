/*
 * Checks how the data folder is chosen from the command line, created on disk and reported back,
 * and how a path that cannot serve is refused. The argument cases share one parameterized test,
 * while the folder tests each work inside a fresh temporary directory. Find comes first in those,
 * and Path and StoreFile are then read for the folder it settled on.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/storage/DataFolder.h"

using engine::DataFolder;
namespace fs = std::filesystem;

namespace {

struct ArgsCase {
    const char* name;
    std::vector<const char*> args;
    std::optional<std::string> dir;  // nullopt: the arguments are refused
};

// An empty dir and nullopt mean different things: without the flag the result is "" and no error,
// while a flag with nothing after it throws. "--data-dirs" must not match by its prefix, so its
// case expects "" too.
const ArgsCase kArgsCases[] = {
    {"Absent", {"skirmish", "--headless"}, ""},
    {"Separate", {"skirmish", "--data-dir", "/tmp/d", "--headless"}, "/tmp/d"},
    {"Joined", {"skirmish", "--data-dir=/tmp/e"}, "/tmp/e"},
    {"LastWins", {"skirmish", "--data-dir", "/a", "--data-dir=/b"}, "/b"},
    {"FolderWithSpaces", {"skirmish", "--data-dir", "my data"}, "my data"},
    {"SimilarFlagIgnored", {"skirmish", "--data-dirs", "x"}, ""},
    {"MissingValue", {"skirmish", "--data-dir"}, std::nullopt},
    {"EmptyValue", {"skirmish", "--data-dir="}, std::nullopt},
};

class DataFolderArgsTest : public ::testing::TestWithParam<ArgsCase> {};

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied, as setenv can invalidate the pointer getenv returned. A
        // variable that was unset leaves old_ empty and is unset again at the end.
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "skirmish-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path root_;
};

}  // namespace

TEST_P(DataFolderArgsTest, ReadsTheDataDirFlag) {
    const auto& c = GetParam();
    const int argc = static_cast<int>(c.args.size());
    // Tests whether a result is expected at all, so the cases expecting "" still take the equality
    // branch.
    if (c.dir)
        EXPECT_EQ(DataFolder::FromArgs(argc, c.args.data()), *c.dir);
    else
        EXPECT_THROW(DataFolder::FromArgs(argc, c.args.data()), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Args, DataFolderArgsTest, ::testing::ValuesIn(kArgsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataFolderTest, GivenFolderIsCreatedAndHoldsTheStore) {
    const fs::path dir = root_ / "new" / "nested";
    EXPECT_EQ(DataFolder::Find(dir.string()), dir);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(DataFolder::Path(), dir);
    EXPECT_EQ(DataFolder::StoreFile(), dir / "profile.db");
}

TEST_F(DataFolderTest, AFileInTheWayIsRefusedWithItsName) {
    const fs::path file = root_ / "taken";
    { std::ofstream(file) << "x"; }
    try {
        DataFolder::Find(file.string());
        FAIL() << "a regular file was accepted as the data folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

// The per-user folder follows XDG_DATA_HOME, without a display or SDL_Init.
TEST_F(DataFolderTest, WithoutAFlagUsesThePerUserFolder) {
    ScopedEnv data("XDG_DATA_HOME", root_.string());
    ScopedEnv display("DISPLAY", "");
    const fs::path& dir = DataFolder::Find("");
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
    EXPECT_EQ(dir, root_ / "Skirmish" / "Skirmish");
    EXPECT_EQ(DataFolder::StoreFile(), dir / "profile.db");
}
