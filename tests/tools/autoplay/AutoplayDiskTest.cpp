#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "profile/ProfileTestSupport.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;
    std::string output;
};

// `prefix` runs in the shell before the program (limits, traps).
ProgramRun Skirmish(const std::string& args, const std::string& prefix = "") {
    const std::string cmd = "sh -c \"" + prefix + " exec '" SKIRMISH_BINARY "' " + args + "\" 2>&1";
    ProgramRun out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.output.append(buf.data(), n);
    const int raw = pclose(pipe);
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

const char* const kRecord =
    R"({"SavedDataVersion":3, "Weapon":"1100","Character":1001,"PlayerMoney":700, "PlayerMapLevel":"2,0",)"
    R"("HeadshotNum":1,"KillNum":9,"Grenade":1,"Health":1,"WatchVideoTimes":0,"DisplayName":"Ann","HeadID":-1})";

}  // namespace

// A disk that takes no more writes: the match plays, its payment stays in no file, and the
// autoplay's check (a fresh read of the data folder) says so with exit status 1.
TEST(AutoplayDisk, APaymentThatNeverReachedTheDiskIsNotPaidAsShown) {
    profile_test::TempDir data;
    const fs::path record = data.path / "record.json";
    std::ofstream(record) << kRecord;
    const std::string folder = " --data-dir '" + data.path.string() + "'";
    ASSERT_EQ(Skirmish("profile import '" + record.string() + "'" + folder).status, 0);
    // Files may not grow past 512 bytes any more, and a write past it fails instead of killing.
    const ProgramRun full =
        Skirmish("--headless --no-log --autoplay --mode team --map level1 --seed 5" + folder,
                 "trap '' XFSZ; ulimit -f 1;");
    EXPECT_EQ(full.status, 1) << full.output;
    EXPECT_NE(full.output.find("1 not paid as shown"), std::string::npos) << full.output;
    EXPECT_NE(full.output.find("PROBLEM: money went from 700 to 700"), std::string::npos) << full.output;
    EXPECT_EQ(full.output.find("paid as the results say"), std::string::npos) << full.output;

    const ProgramRun roomy =
        Skirmish("--headless --no-log --autoplay --mode team --map level1 --seed 5" + folder);
    EXPECT_EQ(roomy.status, 0) << roomy.output;
    EXPECT_NE(roomy.output.find("paid as the results say"), std::string::npos) << roomy.output;
}

// The player learns where a damaged profile went even when the log is off.
TEST(AutoplayDisk, ADamagedProfileIsMovedAsideAndTheMessageSaysWhere) {
    profile_test::TempDir data;
    std::ofstream(data.path / "profile.db") << std::string(5000, 'x');
    const ProgramRun run = Skirmish("--headless --no-log --frames 3 --data-dir '" + data.path.string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    const size_t at = run.output.find("was moved to " + (data.path / "profile.db.corrupt-").string());
    EXPECT_NE(at, std::string::npos) << run.output;
    int asides = 0;
    for (const auto& entry : fs::directory_iterator(data.path))
        asides += entry.path().filename().string().starts_with("profile.db.corrupt-");
    EXPECT_EQ(asides, 1);
}
