#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "engine/storage/FaultVfs.h"
#include "engine/storage/SettingsStore.h"
#include "profile/ArchiveData.h"
#include "profile/CloudRecord.h"
#include "profile/GamePlayData.h"
#include "profile/ProfileTestSupport.h"

namespace {

using engine::SettingsStore;
using profile_test::TempDir;

ArchiveData& Archive() {
    return ArchiveData::GetInstance();
}

// The profile a player has on this device (version 4) and the newer record being restored over
// it, differing in every member.
const char* const kOld =
    R"({"SavedDataVersion":4, "Weapon":"1130200000000000","Character":1001000000,"PlayerMoney":12345, )"
    R"("PlayerMapLevel":"3,0","NormalMapLevel":"5,2,0,0,0,0,1", "HeadshotNum":12,"KillNum":80,"Grenade":3,)"
    R"("Health":2,"WatchVideoTimes":4,"DisplayName":"Ann","HeadID":2,"Tickets":7})";
const char* const kNew =
    R"({"SavedDataVersion":9, "Weapon":"1234","Character":0110,"PlayerMoney":500, "PlayerMapLevel":"7,2",)"
    R"("NormalMapLevel":"20,19,3,0,0,0,0", "HeadshotNum":40,"KillNum":300,"Grenade":9,"Health":8,)"
    R"("WatchVideoTimes":11,"DisplayName":"Bo","HeadID":5,"Tickets":30})";

// The whole profile part of a store, version included, as record text.
std::string Held(SettingsStore& store) {
    SettingsStore::SetCurrent(&store);
    std::string text = GamePlayData::CurrentRecord(Archive().GetLocalSavedVersion()).ToText();
    SettingsStore::SetCurrent(nullptr);
    return text;
}

std::string OnDisk(const std::filesystem::path& file) {
    auto store = SettingsStore::Open(file);
    return Held(*store);
}

int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

class RestoreFault : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        auto store = SettingsStore::Open(file_);
        SettingsStore::SetCurrent(store.get());
        ASSERT_TRUE(GamePlayData::Restore(CloudRecord::Parse(kOld)));
        SettingsStore::SetCurrent(nullptr);
        before_ = Held(*store);
        after_ = CloudRecord::Parse(kNew).ToText();
    }

    // Restores the new record in a child whose writes, counted from the restore on, are killed or
    // failed as given; the child's exit status says what it saw (0: as expected).
    int Trial(long killAt, long failAt) {
        return InChild([&] {
            faultvfs::Install();
            auto store = SettingsStore::Open(file_);
            SettingsStore::SetCurrent(store.get());
            faultvfs::Arm(killAt, failAt);
            const bool restored = GamePlayData::Restore(CloudRecord::Parse(kNew));
            const long writes = faultvfs::Writes();
            if (failAt > 0) {
                if (restored) return 10;
                if (Held(*store) != before_) return 11;
            } else if (!restored || Held(*store) != after_) {
                return 12;
            }
            return killAt == 0 && failAt == 0 ? static_cast<int>(std::min(writes, 200L)) : 0;
        });
    }

    TempDir dir_;
    std::filesystem::path file_ = dir_.path / "profile.db";
    std::string before_, after_;
};

}  // namespace

// A crash at any write of a restore leaves the old profile or the new one, never a mix.
TEST_F(RestoreFault, AKillAtEveryWriteLeavesTheProfileBeforeOrAfter) {
    const int dry = Trial(0, 0);
    ASSERT_TRUE(WIFEXITED(dry));
    const long writes = WEXITSTATUS(dry);
    ASSERT_GT(writes, 0);
    ASSERT_LT(writes, 200) << "the count fits the exit status";
    EXPECT_EQ(OnDisk(file_), after_);
    for (long n = 1; n <= writes; ++n) {
        SetUp();
        const int status = Trial(n, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "write " << n << " of " << writes << " was not reached";
        const std::string held = OnDisk(file_);
        ASSERT_TRUE(held == before_ || held == after_) << "killed at write " << n << ": " << held;
        EXPECT_EQ(held, before_)
            << "the commit's last frame is its last write, so a kill at any write is before it";
    }
}

// A full disk at any write of a restore: the caller hears of it, and memory and disk both hold the
// old profile.
TEST_F(RestoreFault, AFailedWriteAnywhereLeavesTheProfileAsBeforeAndSaysSo) {
    const int dry = Trial(0, 0);
    ASSERT_TRUE(WIFEXITED(dry));
    const long writes = WEXITSTATUS(dry);
    for (long n = 1; n <= writes; ++n) {
        SetUp();
        const int status = Trial(0, n);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "failed from write " << n << ": 10 said restored, 11 memory changed (status " << status << ")";
        EXPECT_EQ(OnDisk(file_), before_) << "failed from write " << n;
    }
}
