/*
 * Runs the built program as a child process and judges it by its exit status and what it prints.
 * The usual path is to record a match or a run of the game into a temporary folder, replay that
 * file in a second process and look for the line that says both agree. The tests rely on three
 * statuses: 0 for a run that went well, 1 for a replay that drifted and 2 for options or files
 * that are refused. Since runs share nothing but files, each step has to finish before the next
 * one starts.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/replay/Recording.h"

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the program could not be started or did not exit normally, so it never
// passes for one of the program's own statuses.
struct ProgramRun {
    int status = -1;
    std::string output;
};

// The command goes through a shell, so callers put quotes around paths in `args`. The log on
// stderr is dropped unless it is asked for; then it is mixed into `output`, which tests of error
// messages need.
ProgramRun Skirmish(const std::string& args, bool withLog = false) {
    const std::string cmd = "'" SKIRMISH_BINARY "' " + args + (withLog ? " 2>&1" : " 2>/dev/null");
    ProgramRun out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.output.append(buf.data(), n);
    // The loop above has read to the end of the output by now, so the child cannot be stuck on a
    // full pipe while pclose waits for it.
    const int raw = pclose(pipe);
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// A folder of its own for one test.
// Made fresh, so that two runs of the suite on one machine never share it.
struct Folder {
    explicit Folder(const std::string& name) {
        // mkdtemp writes the chosen letters over the six X's in place, so it needs a string that
        // can be changed, and `path` is taken from it afterwards.
        std::string pattern = (fs::temp_directory_path() / ("skirmish-replay-" + name + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
        path = pattern;
    }
    // Takes all recordings and profiles in the folder along, also when an ASSERT leaves the test
    // early.
    ~Folder() { fs::remove_all(path); }
    std::string File(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

// Gives the text from the first place `starting` is found up to the end of that line, or an empty
// string if it is not there. Without a final newline the rest of the text is returned.
std::string Line(const std::string& text, const std::string& starting) {
    const std::size_t at = text.find(starting);
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

TEST(Replay, AnAutoplayedMatchReplayedHeadlessReachesTheSameResultsScoreboardAndPayment) {
    Folder dir("autoplay");
    const std::string file = dir.File("match.skrec");
    const ProgramRun played =
        Skirmish("--headless --autoplay --mode team --map level1 --seed 21 --no-log --record '" + file + "'");
    ASSERT_EQ(played.status, 0) << played.output;
    const ProgramRun replayed = Skirmish("--headless --no-log --replay '" + file + "'");
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("replay: same as the recording"), std::string::npos) << replayed.output;
    EXPECT_EQ(replayed.output.find("DRIFTED"), std::string::npos) << replayed.output;
    // The results line and the money paid are the autoplay's own.
    const std::string result = Line(played.output, "Team match on level1");
    ASSERT_FALSE(result.empty()) << played.output;
    EXPECT_EQ(Line(replayed.output, "Team match on level1"), result);
    const std::string money = Line(played.output, "  after");
    ASSERT_FALSE(money.empty()) << played.output;
    // Cuts the amount out of the line: from its first digit, then below up to the next space. A
    // line ending in "900 in all" would give "900". The replay must list that amount as
    // PlayerMoney's new value, from a store where the key was unset.
    const std::string paid = money.substr(money.find_first_of("0123456789"));
    EXPECT_NE(replayed.output.find("PlayerMoney: (unset) -> " + paid.substr(0, paid.find(' '))),
              std::string::npos)
        << replayed.output;

    const ProgramRun timed = Skirmish("--headless --no-log --timedemo '" + file + "'");
    EXPECT_EQ(timed.status, 0) << timed.output;
    // The figures depend on the machine, so just their labels are looked for.
    for (const char* part : {"frames in", "min", "median", "99th percentile", "max"})
        EXPECT_NE(timed.output.find(part), std::string::npos) << part << "\n" << timed.output;
}

TEST(Replay, AChangedInputShowsTheSecondItDriftedAt) {
    Folder dir("drift");
    const std::string file = dir.File("match.skrec");
    ASSERT_EQ(
        Skirmish("--headless --autoplay --mode team --map level1 --seed 22 --no-log --record '" + file + "'")
            .status,
        0);
    Recording rec = Recording::Load(file);
    // The look pad turned the other way from 20 s on.
    bool changed = false;
    // At 60 frames a second, frame 1200 is where second 20 begins. What comes before stays as it
    // was recorded.
    for (std::size_t i = 20 * 60; i < rec.frames.size(); ++i)
        for (Recording::Axis& a : rec.frames[i].axes)
            if (a.value.x != 0) {
                a.value.x = -a.value.x;
                changed = true;
            }
    // If no look axis had moved after that point the file would be unchanged, and the replay would
    // rightly report no drift.
    ASSERT_TRUE(changed);
    rec.Save(file);
    const ProgramRun replayed = Skirmish("--headless --no-log --replay '" + file + "'");
    EXPECT_EQ(replayed.status, 1) << replayed.output;
    const std::string drift = Line(replayed.output, "replay: DRIFTED at second ");
    ASSERT_FALSE(drift.empty()) << replayed.output;
    const int second = std::stoi(drift.substr(std::string("replay: DRIFTED at second ").size()));
    // Nothing differs before second 20, so an earlier report would be a false one. The upper bound
    // gives the turned view up to five seconds to alter the world that is hashed.
    EXPECT_GE(second, 20);
    EXPECT_LE(second, 25);
}

TEST(Replay, AWholeRunOfTheGameIsRecordedAndReplayed) {
    Folder dir("game");
    const std::string file = dir.File("run.skrec");
    const ProgramRun run = Skirmish("--headless --no-log --seed 5 --frames 420 --data-dir '" +
                                    dir.File("profile") + "' --record '" + file + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    const ProgramRun replayed = Skirmish("--headless --no-log --replay '" + file + "'");
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("replay of a run of the game (game, headless, 420 frames, seed 5)"),
              std::string::npos)
        << replayed.output;
    // 420 frames at 60 a second are 7 seconds, with one hash for each.
    EXPECT_NE(replayed.output.find("replay: same as the recording (7 world hashes checked"),
              std::string::npos)
        << replayed.output;
}

TEST(Replay, TheRecordSettingRecordsEveryRunIntoTheDataFolder) {
    Folder dir("setting");
    const std::string data = dir.File("profile");
    // A run before the setting is stored, which must leave no recording: just one file is expected
    // at the end.
    ASSERT_EQ(Skirmish("--headless --no-log --frames 2 --data-dir '" + data + "'").status, 0);
    // The settings store has no command of its own: the scripted driver sets the key.
    const std::string script = dir.File("set.txt");
    FILE* f = fopen(script.c_str(), "w");
    ASSERT_TRUE(f);
    fputs("set RecordReplays 1\n", f);
    fclose(f);
    ASSERT_EQ(Skirmish("--headless --no-log --script '" + script + "' --data-dir '" + data + "'").status, 0);
    // The run that is to be recorded. It is the only one of 30 frames, so the frame count checked
    // below shows that the file found is this run's and not the script's.
    ASSERT_EQ(Skirmish("--headless --no-log --frames 30 --data-dir '" + data + "'").status, 0);
    std::vector<fs::path> recorded;
    for (const auto& e : fs::directory_iterator(fs::path(data) / "replays")) recorded.push_back(e.path());
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].extension(), ".skrec");
    EXPECT_EQ(Recording::Load(recorded[0]).frames.size(), 30u);
    const ProgramRun replayed = Skirmish("--headless --no-log --replay '" + recorded[0].string() + "'");
    EXPECT_EQ(replayed.status, 0) << replayed.output;
}

TEST(Replay, OptionsThatCannotGoTogetherAreRefused) {
    Folder dir("refused");
    const std::string notRecording = dir.File("notes.txt");
    FILE* f = fopen(notRecording.c_str(), "w");
    ASSERT_TRUE(f);
    fputs("not a match\n", f);
    fclose(f);
    struct Case {
        std::string args;
        const char* says;
    };
    // The name x stands for a file that need not exist: those cases expect a complaint about the
    // options, not about reading it. The cases with a real path expect the file itself to be
    // refused.
    const std::vector<Case> cases = {
        {"--headless --replay '" + notRecording + "'", "not a Skirmish recording"},
        {"--headless --replay '" + dir.File("missing.skrec") + "'", "cannot be read"},
        {"--headless --timedemo '" + notRecording + "'", "not a Skirmish recording"},
        {"--headless --replay x --data-dir " + dir.File("d"), "--data-dir does not go with it"},
        {"--headless --replay x --seed 3", "--seed does not go with it"},
        {"--headless --replay x --timedemo x", "--replay and --timedemo do not go together"},
        {"--headless --replay x --match team --map level1", "go with neither --match"},
        {"--headless --match team --map level1 --record x",
         "--record goes with --play, --autoplay or the game"},
        {"--headless --autoplay --mode team --map level1 --matches 2 --record x", "--matches 1"},
        {"--headless --match team --map level1 --bots 7", "even"},
        {"--headless --match team --map level1 --bots 40", "--bots"},
        {"--headless --match mission --map NormalMap0 --bots 8", "--bots goes with team and solo"},
        {"--headless --bots 8", "go with --match"},
    };
    for (const Case& c : cases) {
        // The log is included, so a message counts whether it goes to stdout or stderr.
        const ProgramRun r = Skirmish(c.args, true);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

// The benchmark's recording stays readable; whether it still replays without drift depends on the
// game's rules of the day (the README says how to record it again).
TEST(Replay, TheShippedTimedemoPrintsItsFigures) {
    const ProgramRun r = Skirmish("--headless --no-log --timedemo '" SKIRMISH_SOURCE_ASSETS
                                  "/../bench/timedemo-level1.skrec'");
    // The exit status is left unchecked here, since drift alone could change it.
    EXPECT_NE(r.output.find("timedemo (headless, simulation only): 1800 frames in "), std::string::npos)
        << r.output;
}

TEST(Replay, BotsSetTheCombatantsOfAMatch) {
    const ProgramRun r = Skirmish("--headless --no-log --match team --map level1 --seed 3 --bots 16");
    ASSERT_EQ(r.status, 0) << r.output;
    // Scoreboard rows count from 0, so 16 combatants end at row 15 and a row 16 would be one too
    // many.
    EXPECT_NE(r.output.find("\n  15  "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("\n  16  "), std::string::npos) << r.output;
}

}  // namespace
