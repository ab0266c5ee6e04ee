/*
 * Runs the built program through a shell and judges its command line by exit status and printed
 * text. Every test goes through Skirmish, which waits for the program to end and returns both. The
 * cases cover the help text, combinations of options that must be refused, and a complete mission
 * run that has to leave its temporary folder empty.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct ProgramRun {
    int status = -1;
    std::string output;
};

// `env`: assignments put before the program ("TMPDIR=... ").
ProgramRun Skirmish(const std::string& args, const std::string& env = "") {
    // `env` is joined directly to the quoted program path, so it must end with a space. Errors are
    // merged into the output, so a message is found whichever stream it was written to.
    const std::string cmd = env + "'" SKIRMISH_BINARY "' " + args + " 2>&1";
    ProgramRun out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.output.append(buf.data(), n);
    // Called only once fread has returned 0, so the output is complete; pclose then waits for the
    // program and yields a raw wait status, which still has to be decoded.
    const int raw = pclose(pipe);
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

TEST(AutoplayCommandLine, TheHelpListsTheMatchCommands) {
    const ProgramRun help = Skirmish("--help");
    EXPECT_EQ(help.status, 0);
    // Each option is searched for on its own, together with its placeholder, so the order of the
    // help text is free.
    for (const char* option : {"--play MODE", "--autoplay", "--mode MODE", "--matches N", "--input STYLE",
                               "--fps-report", "--json"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

// Each refused before any match starts, with exit status 2 and a line saying why.
TEST(AutoplayCommandLine, OptionsThatCannotGoTogetherAreRefused) {
    struct Case {
        const char* args;
        // A fragment of the expected message. For `--matches 0` it is just the option's name, so
        // the rest of that wording is not pinned down.
        const char* says;
    };
    const std::vector<Case> cases = {
        {"--headless --autoplay --map level1", "--autoplay needs --mode"},
        {"--headless --autoplay --mode team", "--autoplay needs --map"},
        {"--headless --autoplay --mode duel --map level1", "expects team, solo or mission"},
        {"--headless --mode team --map level1", "--mode goes with --autoplay"},
        {"--headless --matches 3 --match team --map level1", "--matches goes with --autoplay"},
        {"--headless --autoplay --matches 0 --mode team --map level1", "--matches"},
        {"--headless --autoplay --mode team --map level1 --match team", "do not go together"},
        {"--headless --autoplay --mode solo --map level1", "is not a solo map"},
        {"--headless --autoplay --mode team --map level1 --stats", "--stats and --ai-log go with --match"},
        {"--headless --play team --map level1", "--play needs a window"},
        {"--play team --map level1 --autoplay --mode team", "--play goes with neither"},
        {"--headless --autoplay --mode team --map level1 --autopilot", "unknown option '--autopilot'"},
        {"--headless --autoplay --mode team --map level1 --input mouse", "--input mouse needs a window"},
        {"--headless --autoplay --mode mission --map NormalMap0 --input keyboard",
         "--input keyboard needs a window"},
        {"--headless --autoplay --mode team --map level1 --input pen", "expects fingers, mouse or keyboard"},
        {"--headless --match team --map level1 --input mouse", "--input goes with --autoplay"},
        {"--headless --from-launch", "--from-launch goes with --autoplay"},
        {"--headless --autoplay --from-launch --mode team --map level1 --level 2",
         "--level with --from-launch goes with --mode mission"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = Skirmish(c.args);
        // Exactly 2 is required: a run that was accepted and failed later with 1, or died from a
        // signal (-1), does not pass as a refusal.
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

}  // namespace

namespace {

// A run without --data-dir plays on a scratch profile; neither it nor its cloud account stays.
TEST(AutoplayCommandLine, AScratchRunLeavesNothingInTheTemporaryFolder) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/skirmish-tmpdir-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path tmp = pattern;
    const ProgramRun r = Skirmish(
        "--headless --no-log --autoplay --from-launch --mode mission --map NormalMap0 "
        "--json",
        "TMPDIR='" + tmp.string() + "' ");
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(tmp)) left.push_back(entry.path().string());
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(left.empty()) << left.front();
    std::filesystem::remove_all(tmp);
}

}  // namespace
