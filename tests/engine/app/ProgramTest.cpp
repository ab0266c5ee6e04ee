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
    int status = -1;
    std::string output;  // stdout and stderr
};

Outcome RunProgram(const std::string& args, const std::string& envPrefix = "") {
    std::string cmd = envPrefix + " '" SKIRMISH_BINARY "' " + args + " 2>&1";
    Outcome out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.output.append(buf.data(), n);
    int raw = pclose(pipe);
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dataDir = fs::path(::testing::TempDir()) / ("program-data-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    std::string Data() const { return " --data-dir '" + dataDir.string() + "'"; }
    fs::path dataDir;
};

}  // namespace

TEST_F(ProgramTest, PrintsVersionAndUsage) {
    Outcome v = RunProgram("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.output, "skirmish " SKIRMISH_VERSION "\n");
    Outcome h = RunProgram("--help");
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.output.find("--screenshot FILE"), std::string::npos) << h.output;
}

TEST_F(ProgramTest, HeadlessDemoRunsItsFramesAndLogsEverySecond) {
    Outcome o = RunProgram("--headless --frames 130 --seed 7" + Data());
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("frame 60 at 1.00 s: Crate at"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("frame 120 at 2.00 s"), std::string::npos) << o.output;
    EXPECT_TRUE(fs::exists(dataDir / "device-id"));

    Outcome quiet = RunProgram("--headless --frames 130 --no-log" + Data());
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.output, "");
}

TEST_F(ProgramTest, WithoutADisplayTheProgramRunsHeadless) {
    Outcome o = RunProgram("--frames 2" + Data(), "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("no display: running headless"), std::string::npos) << o.output;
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

    fs::path assets = dataDir / "assets";
    fs::create_directories(assets / "demo");
    fs::create_directories(assets / "input");
    fs::create_directories(assets / "content");
    fs::copy_file(fs::path(SKIRMISH_SOURCE_ASSETS) / "input" / "bindings.json", assets / "input" / "bindings.json");
    fs::copy_file(fs::path(SKIRMISH_SOURCE_ASSETS) / "content" / "layers.json", assets / "content" / "layers.json");
    std::ofstream(assets / "demo" / "HeadlessDemo.json")
        << R"({ "name": "Demo", "components": [ { "type": "Nope" } ] })";
    Outcome broken = RunProgram("--headless --assets '" + assets.string() + "'" + Data());
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.output.find("error: demo/HeadlessDemo: object 'Demo': components[0]: field 'type': "
                                 "unknown component type 'Nope'"),
              std::string::npos)
        << broken.output;

    // The layer table is read first, whatever the run.
    std::ofstream(assets / "content" / "layers.json") << R"({ "layers": [], "tags": ["Water"] })";
    Outcome layers = RunProgram("--headless --assets '" + assets.string() + "'" + Data());
    EXPECT_EQ(layers.status, 1);
    EXPECT_NE(layers.output.find("error: content/layers.json: layers: expected a list of 32 names"),
              std::string::npos)
        << layers.output;
}
