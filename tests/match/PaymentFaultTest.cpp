#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <sqlite3.h>

#include "ResultsFixture.h"
#include "engine/storage/FaultVfs.h"
#include "engine/storage/SettingsStore.h"
#include "match/UIFinish.h"
#include "match/UIFinishNormal.h"

using namespace resultstest;
using engine::SettingsStore;

namespace {

// Every row of a store file, in key order, as one text: the whole profile, task counts included.
std::string Dump(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings ORDER BY key", -1, &rows, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(rows) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
                out += std::string(key ? key : "") + "=" + (value ? value : "") + "\n";
            }
        }
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    return out;
}

class PaymentFault;

struct PaymentCase {
    const char* name;
    // Sets up a finished match on the current profile, then opens its results panel, whose
    // payment is what a trial cuts.
    void (PaymentFault::*setUp)();
    void (PaymentFault::*pay)();
};

class PaymentFault : public ResultsWorld, public ::testing::WithParamInterface<PaymentCase> {
public:
    void TeamMatchWon() {
        Archive().SetMapLevel(ArchiveData::kTeamMode, 3);
        Archive().SetPlayerMoney(700);
        Deathmatch(true,
                   {{"Me", 8, 1},
                    {"Andy", 2, 3},
                    {"Paul", 1, 2},
                    {"Helen", 0, 4},
                    {"Emma", 3, 2},
                    {"Noah", 2, 1},
                    {"Mia", 1, 1},
                    {"Liam7", 0, 2}},
                   GameStatu::SUCCESS);
        MatchCounters(6, 2);
    }
    void PayTeamMatch() {
        engine::GameObject* root = Instantiate("UIInterface/hud/UIFinish");
        root->SetActive(true);
        root->GetComponent<UIFinish>()->SetGameEndValue(true);
    }
    void MissionWon() {
        GameConst& rules = GameConst::GetInstance();
        rules.isTeamMode = false;
        rules.currentMapName = "NormalMap2";
        rules.currentNormalMapLevel = 4;
        Archive().SetMapLevel("NormalMap2", 4);
        Archive().SetPlayerTickets(3);
        MatchCounters(5, 1);
    }
    void PayMission() {
        engine::GameObject* root = Instantiate("UIInterface/hud/UIFinishNormal");
        root->SetActive(true);
        root->GetComponent<UIFinishNormal>()->SetGameEndValue(true);
    }

protected:
    static ArchiveData& Archive() { return ArchiveData::GetInstance(); }

    // One trial in a child on a profile file of its own: the match set up, then (when `pay`) the
    // payment with its writes, counted from the payment on, killed at `kill` or failed from
    // `fail` (0: neither). Returns the child's wait status; a whole payment exits with its count
    // of writes, a failed one with 0 when memory and disk both kept the old profile.
    int Trial(bool pay, long kill, long fail) {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_.string() + suffix);
        const pid_t pid = fork();
        if (pid == 0) {
            faultvfs::Install();
            std::unique_ptr<SettingsStore> store = SettingsStore::Open(file_);
            SettingsStore::SetCurrent(store.get());
            // The catalogue reads this profile as the game's start-up would have.
            weapons->InitWeapon();
            (this->*GetParam().setUp)();
            if (!pay) _exit(0);
            const std::string before = Dump(file_);
            const int money = Archive().GetPlayerMoney(), kills = Archive().GetKillNum();
            const int version = Archive().GetLocalSavedVersion();
            faultvfs::Arm(kill, fail);
            (this->*GetParam().pay)();
            const long writes = faultvfs::Writes();
            if (fail > 0) {
                if (Archive().GetPlayerMoney() != money || Archive().GetKillNum() != kills ||
                    Archive().GetLocalSavedVersion() != version)
                    _exit(10);
                if (store->UnsavedCount() != 0) _exit(11);
                faultvfs::Arm(0, 0);
                if (Dump(file_) != before) _exit(12);
                _exit(0);
            }
            _exit(kill == 0 ? static_cast<int>(std::min(writes, 200L)) : 0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }

    services_test::TempDir dir_;
    std::filesystem::path file_ = dir_.Path() / "payment.db";
};

const PaymentCase kPayments[] = {
    {"TeamMatch", &PaymentFault::TeamMatchWon, &PaymentFault::PayTeamMatch},
    {"Mission", &PaymentFault::MissionWon, &PaymentFault::PayMission},
};

}  // namespace

// A crash at any write of the end-of-match payment leaves the profile before the match or after
// the whole payment: never the win without the money, or the money without the version.
TEST_P(PaymentFault, AKillAtEveryWriteLeavesTheProfileBeforeOrAfter) {
    ASSERT_EQ(Trial(false, 0, 0), 0);
    const std::string before = Dump(file_);
    const int dry = Trial(true, 0, 0);
    ASSERT_TRUE(WIFEXITED(dry));
    const long writes = WEXITSTATUS(dry);
    ASSERT_GT(writes, 0);
    ASSERT_LT(writes, 200);
    const std::string after = Dump(file_);
    ASSERT_NE(before, after);
    for (long n = 1; n <= writes; ++n) {
        const int status = Trial(true, n, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "write " << n << " of " << writes << " was not reached";
        const std::string held = Dump(file_);
        ASSERT_TRUE(held == before || held == after) << "killed at write " << n << ":\n" << held;
        EXPECT_EQ(held, before)
            << "the commit's last frame is its last write, so a kill at any write is before it";
    }
}

// A full disk at any write of the payment: nothing of it stays, on disk or in memory.
TEST_P(PaymentFault, AFailedWriteAnywhereLeavesTheProfileAsBefore) {
    const int dry = Trial(true, 0, 0);
    ASSERT_TRUE(WIFEXITED(dry));
    const long writes = WEXITSTATUS(dry);
    for (long n = 1; n <= writes; ++n) {
        const int status = Trial(true, 0, n);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "failed from write " << n << ": 10 memory kept the payment, 11 left unsaved, 12 disk (status "
            << status << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, PaymentFault, ::testing::ValuesIn(kPayments),
                         [](const auto& info) { return std::string(info.param.name); });
