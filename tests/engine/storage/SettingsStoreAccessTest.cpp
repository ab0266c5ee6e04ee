/*
 * Tests what the store and the data folder do when permissions, symbolic links or another process
 * stand in the way. The fixture seeds a profile and closes it, a test then changes the conditions,
 * and a check that needs an ordinary user or a second process runs in a forked child. Such a child
 * reports through its exit code, because a failed gtest expectation there would not reach the
 * parent. Several tests compare a file's bytes before and after to show that nothing was written.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/storage/DataFolder.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/SettingsStore.h"

using engine::DataFolderLock;
using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "skirmish-access-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // Tests take permissions away, and a folder without write or search permission cannot be
        // emptied. The rights therefore come back first, starting at the top so that the walk can
        // enter.
        fs::permissions(path_, fs::perms::owner_all, ec);
        for (const auto& entry : fs::recursive_directory_iterator(path_, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `body` in a child as a user the permission bits apply to (root ignores them), with
// `folder` and what it holds handed to that user; returns the child's exit status, or -1.
int AsPlainUser(const fs::path& folder, const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0) {
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) _exit(90);
            // Group goes before user: after setuid the process no longer has the right to change
            // its group. The handover also has to happen while still root, and exit code 90 or 91
            // tells that it failed.
            if (chown(folder.c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                _exit(91);
        }
        // _exit skips the destructors of objects copied from the parent, so the child does not
        // delete the parent's temporary folder.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, which none of the check codes equals, so a crash cannot
    // pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class StoreAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store goes out of scope at the end of SetUp, so each test starts with a closed
        // profile holding these two values.
        auto store = SettingsStore::Open(file_);
        store->SetInt("PlayerMoney", 4200);
        store->SetString("weapon", "1100");
    }

    TempDir dir_;
    // Initialised from dir_, so it has to stay declared after it.
    fs::path file_ = dir_.Path() / "profile.db";
};

}  // namespace

// The player's profile is never treated as damage because this process may not read it.
TEST_F(StoreAccessTest, AProfileThatMayNotBeReadIsLeftWhereItIs) {
    const std::string bytes = ReadBytes(file_);
    fs::permissions(file_, fs::perms::none);
    const int status = AsPlainUser(dir_.Path(), [&] {
        auto store = SettingsStore::Open(file_);
        if (store->RefusedReason().find("permission denied") == std::string::npos) return 10;
        if (!store->MovedAsideTo().empty()) return 11;
        if (store->IsPersistent()) return 12;
        return 0;
    });
    ASSERT_EQ(status, 0) << "10: no reason given, 11: moved aside, 12: writable";
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(file_), bytes);
    // The count is 1 because the folder holds the profile alone; a moved copy or a new log file
    // would raise it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator()), 1)
        << "nothing was renamed aside or made beside it";
    EXPECT_EQ(SettingsStore::Open(file_)->GetInt("PlayerMoney"), 4200);
}

struct ReadOnlyCase {
    const char* name;
    bool folderReadOnly;
    bool fileReadOnly;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in.
class StoreReadOnlyTest : public StoreAccessTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(StoreReadOnlyTest, OpensTheStoredProfileReadOnlyAndKeepsChangesForTheRun) {
    const ReadOnlyCase c = GetParam();
    const std::string bytes = ReadBytes(file_);
    const int status = AsPlainUser(dir_.Path(), [&] {
        // The bits are set after the handover, by the user who now owns the files, so that they
        // bind this process as they would not bind root.
        if (c.fileReadOnly) fs::permissions(file_, fs::perms::owner_read);
        if (c.folderReadOnly) fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        auto store = SettingsStore::Open(file_);
        if (!store->IsReadOnly() || store->ReadOnlyReason().empty()) return 10;
        if (store->GetInt("PlayerMoney") != 4200 || store->GetString("weapon") != "1100") return 11;
        SettingsStore::Group group(*store);
        store->SetInt("PlayerMoney", 5000);
        // Commit has to report false because the value did not reach the file, yet the next read
        // gives 5000 and not 4200: a failed commit keeps the change in memory.
        if (group.Commit()) return 12;
        if (store->GetInt("PlayerMoney") != 5000) return 13;
        if (!store->MovedAsideTo().empty() || !store->RefusedReason().empty()) return 14;
        return 0;
    });
    ASSERT_EQ(status, 0)
        << "10: not read-only, 11: stored values, 12: commit said saved, 13: run copy, 14: moved";
    EXPECT_EQ(ReadBytes(file_), bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreReadOnlyTest,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFile", false, true},
                                           ReadOnlyCase{"ReadOnlyFolder", true, false},
                                           ReadOnlyCase{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreAccessTest, ASymbolicLinkInThePlaceOfTheProfileIsNotFollowed) {
    TempDir elsewhere;
    const fs::path target = elsewhere.Path() / "someone-elses.db";
    fs::rename(file_, target);
    fs::create_symlink(target, file_);
    const std::string bytes = ReadBytes(target);
    auto store = SettingsStore::Open(file_);
    EXPECT_NE(store->RefusedReason().find("symbolic link"), std::string::npos) << store->RefusedReason();
    store->SetInt("PlayerMoney", 1);
    // Closing the store before comparing also catches a write made on close.
    store.reset();
    EXPECT_EQ(ReadBytes(target), bytes);
    EXPECT_TRUE(fs::is_symlink(file_));
}

TEST_F(StoreAccessTest, DataFolderFilesAreNotOpenedThroughLinks) {
    TempDir elsewhere;
    const fs::path outside = elsewhere.Path() / "outside.log";
    std::ofstream(outside) << "keep";
    const fs::path link = dir_.Path() / "analytics.log";
    fs::create_symlink(outside, link);
    EXPECT_LT(engine::DataFolder::OpenFile(link, O_WRONLY | O_APPEND), 0);
    // ELOOP is what open reports for a link under O_NOFOLLOW; errno has to be read before another
    // call changes it.
    EXPECT_EQ(errno, ELOOP);
    std::string text;
    EXPECT_FALSE(engine::DataFolder::ReadFile(link, text));
    EXPECT_EQ(ReadBytes(outside), "keep");
}

// The read beside the writer sees the disk, not the writer's memory.
TEST_F(StoreAccessTest, AReadingCopySeesOnlyWhatReachedTheDisk) {
    auto writer = SettingsStore::Open(file_);
    writer->SetInt("PlayerMoney", 4300);
    EXPECT_EQ(SettingsStore::OpenForReading(file_)->GetInt("PlayerMoney"), 4300);
    {
        // The group is left without Commit, so 9999 exists in the writer's memory alone and a
        // reader of the file still finds 4300.
        SettingsStore::Group open(*writer);
        writer->SetInt("PlayerMoney", 9999);
        auto reader = SettingsStore::OpenForReading(file_);
        EXPECT_TRUE(reader->RefusedReason().empty()) << reader->RefusedReason();
        EXPECT_EQ(reader->GetInt("PlayerMoney"), 4300) << "an uncommitted group is not on disk";
        EXPECT_TRUE(reader->IsReadOnly());
    }
    EXPECT_FALSE(SettingsStore::OpenForReading(dir_.Path() / "absent.db")->RefusedReason().empty());
    EXPECT_FALSE(fs::exists(dir_.Path() / "absent.db")) << "reading never creates";
}

TEST(DataFolderLock, ASecondWriterIsRefusedUntilTheFirstLetsGo) {
    TempDir dir;
    std::string problem;
    std::optional<DataFolderLock> first = DataFolderLock::Take(dir.Path(), problem);
    ASSERT_TRUE(first && first->Held()) << problem;
    // Another process, as another program would be.
    const pid_t pid = fork();
    if (pid == 0) {
        std::string why;
        const bool refused = !DataFolderLock::Take(dir.Path(), why);
        // The child's parent is the holder, so getppid() is the pid the refusal has to name.
        _exit(refused && why.find("in use") != std::string::npos &&
                      why.find(std::to_string(getppid())) != std::string::npos
                  ? 0
                  : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second writer was not refused by pid";
    first.reset();
    EXPECT_TRUE(DataFolderLock::Take(dir.Path(), problem)) << problem;
}

TEST(DataFolderLock, AKilledHolderLeavesTheFolderFree) {
    TempDir dir;
    const pid_t pid = fork();
    if (pid == 0) {
        std::string why;
        auto lock = DataFolderLock::Take(dir.Path(), why);
        // SIGKILL runs no destructor, so the lock must vanish with the process and not depend on
        // cleanup code.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    // Waiting first makes sure the holder is gone before the folder is taken again.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string problem;
    EXPECT_TRUE(DataFolderLock::Take(dir.Path(), problem)) << problem;
}
