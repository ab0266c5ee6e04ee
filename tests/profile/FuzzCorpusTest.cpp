/*
 * Replays the stored fuzz inputs through the fuzzers' own checks as ordinary tests. A cloud input
 * is checked on a profile of its own, then dealt again on an emptied store so that its outcome can
 * be tallied. A catalogue input only has to pass its check without an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../../fuzz/FuzzTargets.h"
#include "engine/core/Log.h"
#include "profile/ProfileTestSupport.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> CorpusFiles(const char* folder) {
    std::vector<fs::path> files;
    for (const auto& e :
         fs::directory_iterator(fs::path(SKIRMISH_SOURCE_ASSETS) / ".." / "fuzz" / "corpus" / folder))
        if (e.is_regular_file()) files.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes the failures come in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fuzzers' inputs are noisy by design; keep the test output readable.
class QuietLog {
public:
    QuietLog() : was_(engine::Log::Enabled()) { engine::Log::SetEnabled(false); }
    ~QuietLog() { engine::Log::SetEnabled(was_); }

private:
    bool was_;
};

TEST(FuzzCorpusReplay, EveryCloudInputKeepsTheMergePromises) {
    const auto files = CorpusFiles("cloud");
    ASSERT_GE(files.size(), 5u);
    QuietLog quiet;
    std::map<GamePlayData::CloudDataResult, int> outcomes;
    for (const auto& file : files) {
        profile_test::TempProfile profile;
        const std::string text = Read(file);
        EXPECT_NO_THROW(fuzz::CheckCloudInput(text)) << file.filename();
        // The check may leave data behind, and the tally must come from an empty store.
        profile.store().DeleteAll();
        ++outcomes[GamePlayData::DealCloudData(text)];
    }
    // A result that no file produced reads as 0 through operator[], so a corpus that no longer
    // reaches one of the two paths fails here.
    EXPECT_GT(outcomes[GamePlayData::CloudDataResult::Restored], 0) << "the corpus reaches the restore";
    EXPECT_GT(outcomes[GamePlayData::CloudDataResult::Rejected], 0) << "the corpus reaches the refusal";
}

TEST(FuzzCorpusReplay, EveryCatalogueInputIsLoadedOrRefusedCleanly) {
    const auto files = CorpusFiles("catalogue");
    ASSERT_GE(files.size(), 5u);
    for (const auto& file : files) EXPECT_NO_THROW(fuzz::CheckCatalogueInput(Read(file))) << file.filename();
}

}  // namespace
