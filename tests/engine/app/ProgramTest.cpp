/*
 * Runs the built program as a child process and judges it by its exit status and printed text.
 * RunProgram puts a shell command together and collects the output, and the ProgramTest fixture
 * gives each test a data folder that Data turns into an argument. The checks expect status 0 for a
 * good run, 2 for options that do not go together and 1 for broken content. The test of broken
 * content damages one asset folder step by step, so the order of its steps matters.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    // Stays -1 if the command could not be started, so it cannot be taken for a success.
    int status = -1;
    std::string output;  // stdout and stderr
};

// The binary's path is a string literal from the build, joined to the quotes around it. The
// arguments reach the shell as they are, so callers must quote paths themselves. The error stream
// is merged into the output, where tests look for messages.
Outcome RunProgram(const std::string& args, const std::string& envPrefix = "") {
    std::string cmd = envPrefix + " '" SKIRMISH_BINARY "' " + args + " 2>&1";
    Outcome out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf{};
    // Reads until the program closes its end, since a child with much to say would block on a full
    // pipe if nobody emptied it.
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.output.append(buf.data(), n);
    // pclose returns a wait status, not the exit code, so the code has to be taken out; an end
    // other than a normal exit gives -1.
    int raw = pclose(pipe);
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs at the same time from sharing a data folder.
        dataDir = fs::path(::testing::TempDir()) / ("program-data-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    // Starts with a blank, so it can be appended directly to other arguments, and quotes the path
    // for the shell.
    std::string Data() const { return " --data-dir '" + dataDir.string() + "'"; }
    fs::path dataDir;
};

}  // namespace

TEST_F(ProgramTest, PrintsVersionAndUsage) {
    Outcome v = RunProgram("--version");
    EXPECT_EQ(v.status, 0);
    // An exact match, so a stray log line on either stream would fail it.
    EXPECT_EQ(v.output, "skirmish " SKIRMISH_VERSION "\n");
    Outcome h = RunProgram("--help");
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.output.find("--screenshot FILE"), std::string::npos) << h.output;
}

// A plain run is the game: the start-up scene with its splash, then after the splash's 5 s the
// menu scene "Start". Headless it lasts long enough to get there unless told otherwise.
TEST_F(ProgramTest, APlainRunGoesFromTheStartUpSceneToTheMenu) {
    struct Case {
        const char* frames;
        bool reachesMenu;
    };
    // At the default 60 frames a second, 240 frames last 4 s and end before the 5 s splash does.
    // The empty case relies on the program's own headless length.
    for (const Case& c : {Case{"", true}, Case{" --frames 240", false}}) {
        SCOPED_TRACE(c.frames);
        // Cleared for each case, so the files checked below must come from this very run.
        fs::remove_all(dataDir);
        Outcome o = RunProgram(std::string("--headless --verbose --seed 7") + c.frames + Data());
        EXPECT_EQ(o.status, 0) << o.output;
        const size_t startup = o.output.find("scene 'Startup' loaded");
        const size_t menu = o.output.find("scene 'Start' loaded");
        // Stops here if the scene is missing, because comparing positions would then mean nothing.
        ASSERT_NE(startup, std::string::npos) << o.output;
        if (c.reachesMenu) {
            ASSERT_NE(menu, std::string::npos) << o.output;
            EXPECT_LT(startup, menu);
        } else {
            EXPECT_EQ(menu, std::string::npos) << "the splash stays 5 s\n" << o.output;
        }
        EXPECT_TRUE(fs::exists(dataDir / "device-id"));
        EXPECT_TRUE(fs::exists(dataDir / "profile.db"));
    }

    Outcome quiet = RunProgram("--headless --no-log" + Data());
    EXPECT_EQ(quiet.status, 0);
    // The output holds both streams, so --no-log has to silence a whole default run, errors
    // included.
    EXPECT_EQ(quiet.output, "");
}

TEST_F(ProgramTest, WithoutADisplayTheProgramRunsHeadless) {
    // env removes both display variables for the child alone. Headless is not asked for, so the
    // program has to fall back to it by itself.
    Outcome o = RunProgram("--frames 2" + Data(), "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("no display: running headless"), std::string::npos) << o.output;
}

// One run is one mode: the range would otherwise win headless and lose in a window.
TEST_F(ProgramTest, TheRangeGoesWithNoMatchAndNoScene) {
    // The second line leaves out --headless, so the refusal has to hold for windowed runs too.
    for (const char* args : {"--headless --range --match team --map level1",
                             "--range --play team --map level1", "--headless --range --scene Start"}) {
        Outcome o = RunProgram(std::string(args) + Data());
        EXPECT_EQ(o.status, 2) << args << "\n" << o.output;
        EXPECT_NE(o.output.find("--range goes with neither"), std::string::npos) << args << "\n" << o.output;
    }
}

TEST_F(ProgramTest, ScreenshotOfAHeadlessRunIsRefused) {
    Outcome o = RunProgram("--headless --screenshot shot.png" + Data());
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.output.find("--screenshot needs a window"), std::string::npos) << o.output;
}

TEST_F(ProgramTest, BrokenContentStopsWithTheFileAndTheFault) {
    Outcome missing = RunProgram("--headless --assets /nonexistent-assets" + Data());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("error: asset folder '/nonexistent-assets' does not exist"),
              std::string::npos)
        << missing.output;

    // Holds just the assets the following runs need, copied from the source tree so that the
    // faults planted below are the ones reported.
    fs::path assets = dataDir / "assets";
    fs::create_directories(assets / "scenes");
    fs::create_directories(assets / "input");
    fs::create_directories(assets / "content");
    fs::copy_file(fs::path(SKIRMISH_SOURCE_ASSETS) / "input" / "bindings.json",
                  assets / "input" / "bindings.json");
    fs::copy_file(fs::path(SKIRMISH_SOURCE_ASSETS) / "content" / "layers.json",
                  assets / "content" / "layers.json");
    // The catalogue and the templates it names are checked at start.
    fs::copy_file(fs::path(SKIRMISH_SOURCE_ASSETS) / "content" / "weapons.json",
                  assets / "content" / "weapons.json");
    fs::copy(fs::path(SKIRMISH_SOURCE_ASSETS) / "templates", assets / "templates",
             fs::copy_options::recursive);
    // The scene is valid JSON with an unknown component type, so the message has to lead from the
    // file through the object and the component index to the field.
    std::ofstream(assets / "scenes" / "Startup.json")
        << R"({ "name": "Startup", "objects": [ { "name": "Splash", "components": [ { "type": "Nope" } ] } ] })";
    Outcome broken = RunProgram("--headless --assets '" + assets.string() + "'" + Data());
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.output.find("error: scenes/Startup.json: object 'Splash': components[0]: field 'type': "
                                 "unknown component type 'Nope'"),
              std::string::npos)
        << broken.output;

    // A template a scene names, or one the catalogue plays with, is missed at start, with its path.
    fs::remove(assets / "scenes" / "Startup.json");
    // The component fault is replaced by a missing template. The expected message gives both the
    // name as written and the full path that was tried.
    std::ofstream(assets / "scenes" / "Startup.json")
        << R"({ "name": "Startup", "objects": [ { "template": "templates/props/Gone" } ] })";
    Outcome gone = RunProgram("--headless --assets '" + assets.string() + "'" + Data());
    EXPECT_EQ(gone.status, 1);
    EXPECT_NE(gone.output.find(
                  "error: scenes/Startup.json: template 'templates/props/Gone' not found (looked for " +
                  (assets / "templates/props/Gone.json").string() + ")"),
              std::string::npos)
        << gone.output;
    // Startup.json still names the missing template, but a range run is expected to report the
    // weapon whose template has gone.
    fs::remove(assets / "templates" / "weapons" / "AWP.json");
    Outcome weapon = RunProgram("--headless --range --assets '" + assets.string() + "'" + Data());
    EXPECT_EQ(weapon.status, 1);
    EXPECT_NE(weapon.output.find("weapon 'AWP': template 'templates/weapons/AWP' not found"),
              std::string::npos)
        << weapon.output;

    // The map table of a match or an autoplay run comes from --assets too.
    fs::copy_file(fs::path(SKIRMISH_SOURCE_ASSETS) / "content" / "maps.json",
                  assets / "content" / "maps.json");
    // Words after the end of a valid document make it malformed, while the copy in the source tree
    // stays untouched.
    std::ofstream(assets / "content" / "maps.json", std::ios::app) << "trailing words";
    for (const char* run :
         {"--headless --match team --map level1", "--headless --autoplay --mode team --map level1"}) {
        // The faults planted earlier are still in place, yet the output has to name the map table.
        Outcome maps = RunProgram(std::string(run) + " --assets '" + assets.string() + "'" + Data());
        EXPECT_EQ(maps.status, 1) << run;
        EXPECT_NE(maps.output.find("content/maps.json"), std::string::npos) << run << "\n" << maps.output;
    }

    // The layer table is read first, whatever the run.
    std::ofstream(assets / "content" / "layers.json") << R"({ "layers": [], "tags": ["Water"] })";
    Outcome layers = RunProgram("--headless --assets '" + assets.string() + "'" + Data());
    EXPECT_EQ(layers.status, 1);
    EXPECT_NE(layers.output.find("error: content/layers.json: layers: expected a list of 32 names"),
              std::string::npos)
        << layers.output;
}
