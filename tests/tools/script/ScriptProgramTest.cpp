/*
 * Runs the built game as a separate process on script files and compares its exit status, standard
 * output and standard error with what is expected. RunScript writes the script and adds the
 * headless options, then RunProgram starts the program through a shell and gathers the Outcome.
 * Runs within one test share a data folder, so a later run can read what an earlier one stored,
 * while each test starts with an empty folder of its own. It needs a POSIX system for popen and
 * the wait macros.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/PixelImage.h"
#include "engine/app/Window.h"

namespace fs = std::filesystem;

namespace {

// A device set to English, so the splash's texts read as the README shows them.
constexpr const char* kEnglish = "SDL_AUDIODRIVER=dummy LANGUAGE=en LANG=en_US.UTF-8";

// A status of -1 means there is no exit code, as when the pipe could not be opened.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The program's own folder and scripts, removed afterwards.
class ScriptProgram : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep tests that run side by side apart. A process id
        // can come round again, hence the removal of leftovers before the folder is made.
        folder = fs::path(::testing::TempDir()) /
                 ("script-program-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Starts with a blank so that it can be appended to other arguments. The quotes keep a path
    // with blanks in one piece for the shell; the path must not contain a single quote itself.
    std::string Data() const { return " --data-dir '" + (folder / "data").string() + "'"; }

    fs::path Script(const std::string& text, const std::string& name = "script.txt") {
        const fs::path file = folder / name;
        // The stream is a temporary, so the file is closed and flushed at the end of this
        // statement, before the program can read it. A second script of the same name replaces the
        // first.
        std::ofstream(file) << text;
        return file;
    }

    // The arguments go to the shell as they are, so callers quote their own paths. An env passed
    // in replaces the default whole, which is why kEnglish names the audio driver again.
    Outcome RunProgram(const std::string& args, const std::string& env = "SDL_AUDIODRIVER=dummy") {
        // popen hands back only one stream, so standard error takes the way through a file, which
        // the shell empties at the start of each run.
        const fs::path err = folder / "stderr.txt";
        const std::string cmd = "env " + env + " '" SKIRMISH_BINARY "' " + args + " 2>'" + err.string() + "'";
        Outcome o;
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) return o;
        std::array<char, 4096> buf{};
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) o.out.append(buf.data(), n);
        // Waits for the child, so it has to come after the output is read to its end. The raw
        // value is a wait status and not the exit code. It belongs to the shell, so a program
        // killed by a signal may show as 128 plus the signal's number instead of -1.
        const int raw = pclose(pipe);
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ostringstream text;
        // Copying an empty file sets the fail bit on text, which does no harm: str() is still the
        // empty string.
        text << std::ifstream(err).rdbuf();
        o.err = text.str();
        return o;
    }
    // The seed is the same in each run, so expected output can be written down exactly. `more`
    // must begin with a blank, since it follows the data folder directly.
    Outcome RunScript(const std::string& script, const std::string& more = "") {
        return RunProgram("--headless --seed 5 --script '" + Script(script).string() + "'" + Data() + more);
    }

    fs::path folder;
};

// The README's example runs as it is shipped.
TEST_F(ScriptProgram, TheExampleScriptRunsOnTheGameAsShipped) {
    const fs::path example =
        fs::path(SKIRMISH_SOURCE_ASSETS).parent_path() / "tools" / "script" / "example.txt";
    ASSERT_TRUE(fs::exists(example)) << example;
    const Outcome o = RunProgram("--headless --script '" + example.string() + "'" + Data(), kEnglish);
    EXPECT_EQ(o.status, 0) << o.err;
    // The first get finds no value because the data folder is new; on a folder kept from an
    // earlier run it could print the greeting already.
    EXPECT_EQ(o.out,
              "text Tagline = TEAM MATCH  ·  SOLO  ·  MISSIONS\n"
              "scene = Startup\n"
              "scene = Start\n"
              "window = SignPlane none\n"
              "window = none none\n"
              "get ExampleGreeting = (unset)\n"
              "get ExampleGreeting = hello from a script\n");
}

// The statuses are 0 when the whole script ran, 1 when a line is bad or a command fails, and 2
// when the program can't take its arguments or read the script.
TEST_F(ScriptProgram, TheExitStatusSaysWhetherEveryCommandDidWhatItSays) {
    struct Case {
        const char* what;
        std::string script;
        std::string more;
        int status;
        std::string out;
        // On standard error; "FILE" stands for the script's path.
        std::string says;
    };
    // The bad line in "scene\nfly away\n" leaves the output empty although scene is fine, so the
    // script is parsed whole before its first command runs. A failing command differs: what ran
    // before it has already printed.
    const std::vector<Case> cases = {
        {"all well", "scene\n# nothing else\n", "", 0, "scene = Startup\n", ""},
        {"a failing command stops the run", "scene\ntap Nowhere\nscene\n", "", 1, "scene = Startup\n",
         "FILE:2: tap Nowhere: no shown widget named 'Nowhere'\n"},
        {"an until that times out", "until Nothing 0.5\n", "", 1, "",
         "FILE:1: until Nothing 0.5: no widget named 'Nothing' was shown within 0.5 s (the scene is "
         "'Startup')\n"},
        {"a bad line runs nothing", "scene\nfly away\n", "", 1, "", "FILE:2: unknown command 'fly'"},
        {"a screenshot without a window", "screenshot shot.png\n", "", 1, "",
         "FILE:1: screenshot shot.png: a screenshot needs a window, and this run is headless\n"},
        {"the run ends under the script", "wait 5\n", " --frames 10", 1, "",
         "FILE:1: wait 5: the program stopped"},
        {"the script goes with no other mode", "scene\n", " --match team --map level1", 2, "",
         "--script goes with neither --match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = RunScript(c.script, c.more);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_EQ(o.out, c.out);
        std::string says = c.says;
        if (says.starts_with("FILE")) says.replace(0, 4, (folder / "script.txt").string());
        // An empty text is found at position 0, so the first row asks nothing of standard error.
        EXPECT_NE(o.err.find(says), std::string::npos) << o.err;
    }

    // RunScript would write the file it names, so this run is put together by hand around a file
    // that isn't there.
    const Outcome missing =
        RunProgram("--headless --script '" + (folder / "none.txt").string() + "'" + Data());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos) << missing.err;
}

// A restart is the game closed and opened again: from the start-up scene, on the same data
// folder, with the device's clock where it was.
TEST_F(ScriptProgram, ARestartStartsTheGameAgainOnTheSameDataFolder) {
    // The first wait 6 brings the game to Start, so Startup printed after restart shows that it
    // began anew. Restart happens inside one run of the program, and the commands after it carry
    // on from there.
    const Outcome o = RunScript(
        "set RestartKey 7\n"
        "clock 2031-03-04 10:00:00\n"
        "wait 6\n"
        "scene\n"
        "restart\n"
        "scene\n"
        "get RestartKey\n"
        "set AfterRestart yes\n"
        "until Logo\n"
        "wait 6\n"
        "scene\n"
        "clock\n");
    EXPECT_EQ(o.status, 0) << o.err;
    // The seconds are left open: the waits alone add 12 to 10:00:00, and until adds however long
    // the logo takes.
    EXPECT_TRUE(
        o.out.starts_with("scene = Start\n"
                          "scene = Startup\n"
                          "get RestartKey = 7\n"
                          "scene = Start\n"
                          "clock = 2031-03-04 10:00:"))
        << o.out;

    // Both values are on disk in that folder, for the next run.
    const Outcome next = RunScript("get RestartKey\nget AfterRestart\n");
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.out, "get RestartKey = 7\nget AfterRestart = yes\n");
}

TEST_F(ScriptProgram, InAWindowAScreenshotWritesWhatTheWindowShows) {
    if (!engine::Window::DisplayAvailable()) GTEST_SKIP() << "no display";
    const fs::path shot = folder / "splash.png";
    const Outcome o =
        RunProgram("--script '" + Script("until Logo\nscreenshot " + shot.string() + "\n").string() + "'" +
                   Data() + " --width 640 --height 360");
    // Stops here on failure, as the picture to load may not have been written.
    ASSERT_EQ(o.status, 0) << o.err;
    const engine::PixelImage picture = engine::PixelImage::LoadPng(shot.string());
    EXPECT_EQ(picture.width(), 640);
    EXPECT_EQ(picture.height(), 360);
    // The splash's picture, not a cleared screen: dark and bright parts both.
    int darkest = 255 * 3, brightest = 0;
    // Every fourth pixel both ways is enough, 160 by 90 samples here. Each sum of the first three
    // channels lies between 0 and 765, and the two extremes start at the opposite ends so that the
    // first sample replaces them.
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4) {
            const auto* p =
                picture.pixels().data() + (static_cast<size_t>(y) * picture.width() + x) * picture.channels();
            const int sum = p[0] + p[1] + p[2];
            darkest = std::min(darkest, sum);
            brightest = std::max(brightest, sum);
        }
    // 150 is an average of 50 per channel and 450 below one of 150; a screen of a single colour
    // can't meet both.
    EXPECT_LT(darkest, 150);
    EXPECT_GT(brightest, 450);
}

// A player's settings, as a person changes them: the back key closes the layout editor, then the
// window; in a match a fresh profile holds the starter pistol and the back key closes the
// settings panel; every choice is still there after the game starts again.
TEST_F(ScriptProgram, SettingsAreStoredAtOnceAndTheBackKeyClosesTheInnermostPanel) {
    // The waits of 1 after taps and keys give windows time to open or close before the next
    // command. The first Escape must leave Setting open and the second closes it. The drag of -600
    // goes far to the left, which ends as Sensivity 0.01. The gets come after restart, so they
    // show stored values and not ones still held by the open panel.
    const Outcome o = RunScript(
        "until Menu_Setting 60\n"
        "wait 2\n"
        "tap Button_Close\n"
        "wait 1\n"
        "tap Menu_Setting\n"
        "wait 1\n"
        "window\n"
        "tap Toggle_Music\n"
        "tap Toggle_Blood3\n"
        "drag SensivitySlider/Slider -600 0\n"
        "tap CustomBtn\n"
        "shown CustomPlane\n"
        "key Escape\n"
        "shown CustomPlane\n"
        "window\n"
        "key Escape\n"
        "wait 1\n"
        "window\n"
        "tap Menu_Map\n"
        "wait 1\n"
        "tap Button_Play\n"
        "until Button_Set 40\n"
        "wait 3\n"
        "text Button_Weapon/ClipLeft\n"
        "text Button_Weapon/ClipRight\n"
        "tap Button_Set\n"
        "shown Setting\n"
        "key Escape\n"
        "shown Setting\n"
        "restart\n"
        "get IsMusicOn\n"
        "get BloodColor\n"
        "get Sensivity\n");
    // A tap or until that finds nothing ends the run with status 1, and the message printed here
    // names the script line.
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out,
              "window = Setting none\n"
              "shown CustomPlane = true\n"
              "shown CustomPlane = false\n"
              "window = Setting none\n"
              "window = none none\n"
              "text Button_Weapon/ClipLeft = 17\n"
              "text Button_Weapon/ClipRight = /17\n"
              "shown Setting = true\n"
              "shown Setting = false\n"
              "get IsMusicOn = 0\n"
              "get BloodColor = 2\n"
              "get Sensivity = 0.01\n");
}

}  // namespace
