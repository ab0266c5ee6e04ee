/*
 * Checks how program arguments become AppOptions. Register ties the fields of an AppOptions to a
 * CommandLine, and Parse then writes into those fields and returns a Result that is either ok or
 * names the refused option with a message. A table runs accepted and refused lines through
 * ParseInto, and two further tests cover the usage text and the options a game adds beside the
 * shared ones. The options object has to stay alive while the parser is used, since Parse writes
 * straight into it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/CommandLine.h"

using engine::AppOptions;
using engine::CommandLine;

namespace {

// One row of the table. A row fills either check, for an accepted line, or badOption and message,
// for a refused one.
struct Case {
    std::vector<std::string> args;
    // Empty: the line is accepted. Otherwise the refused option and a piece of the message.
    std::string badOption;
    // Compared as a part of the error, so a row can name just the piece that matters, such as the
    // range or the value as typed.
    std::string message;
    // Null in the refused rows, where the loop does not look at the options.
    std::function<void(const AppOptions&)> check;
};

// Builds a new parser for each call, so no row sees what an earlier one left behind. The options
// come from the caller, who can inspect them after the parser is gone.
CommandLine::Result ParseInto(AppOptions& options, const std::vector<std::string>& args) {
    CommandLine cli("skirmish");
    options.Register(cli);
    return cli.Parse(args);
}

}  // namespace

TEST(CommandLine, ProgramOptionsParseOrNameTheBadOne) {
    // A repeated option keeps its last value: 10 then 20 gives 20. An argument that is itself an
    // option is not swallowed as a value, so "--frames --headless" lacks one, whereas "--seed -1"
    // takes -1 and fails on the range. With several faults on a line the first is reported:
    // "--bogus" before the bad "--frames x".
    const std::vector<Case> cases = {
        {{},
         "",
         "",
         [](const AppOptions& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_FALSE(o.fixedStep);
             EXPECT_EQ(o.frames, 0);
             // Neither a rate nor a headless run was asked for, and the effective rate still comes
             // out as 60.
             EXPECT_EQ(o.EffectiveFps(), 60);
             // The seed is optional instead of defaulting to 0, because 0 is a seed a user may
             // choose; a later row passes it.
             EXPECT_FALSE(o.seed.has_value());
             EXPECT_EQ(o.width, 1280);
             EXPECT_EQ(o.height, 720);
         }},
        {{"--headless", "--frames", "120", "--fps", "30"},
         "",
         "",
         [](const AppOptions& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 120);
             EXPECT_EQ(o.EffectiveFps(), 30);
         }},
        {{"--seed=4294967295", "--width", "800", "--height=600"},
         "",
         "",
         [](const AppOptions& o) {
             // 4294967295 is 2^32 - 1, the largest seed that fits 32 bits; a refused row tries the
             // number after it. The comparison also fails if the optional is empty.
             EXPECT_EQ(o.seed, 4294967295u);
             EXPECT_EQ(o.width, 800);
             EXPECT_EQ(o.height, 600);
         }},
        {{"--seed", "0"}, "", "", [](const AppOptions& o) { EXPECT_EQ(o.seed, 0u); }},
        {{"--fixed-step", "--fps", "30"},
         "",
         "",
         [](const AppOptions& o) {
             EXPECT_TRUE(o.fixedStep);
             EXPECT_EQ(o.EffectiveFps(), 30);
         }},
        {{"--data-dir", "/tmp/d", "--assets", "a b", "--screenshot", "shot.png"},
         "",
         "",
         [](const AppOptions& o) {
             EXPECT_EQ(o.dataDir, "/tmp/d");
             // Arguments arrive already split, so the blank belongs to the value and must survive.
             EXPECT_EQ(o.assetsDir, "a b");
             EXPECT_EQ(o.screenshot, "shot.png");
         }},
        {{"--no-log", "--verbose", "--offline", "--help", "--version"},
         "",
         "",
         [](const AppOptions& o) { EXPECT_TRUE(o.noLog && o.verbose && o.offline && o.help && o.version); }},
        {{"--frames", "10", "--frames", "20"}, "", "", [](const AppOptions& o) { EXPECT_EQ(o.frames, 20); }},

        {{"--frmes", "10"}, "--frmes", "unknown option '--frmes'", nullptr},
        {{"-h"}, "-h", "unknown option '-h'", nullptr},
        {{"match"}, "match", "unexpected argument 'match'", nullptr},
        {{"--frames"}, "--frames", "needs a value (N)", nullptr},
        {{"--frames", "--headless"}, "--frames", "needs a value", nullptr},
        {{"--screenshot="}, "--screenshot", "needs a non-empty value", nullptr},
        {{"--frames", "ten"}, "--frames", "expects a whole number from 1", nullptr},
        {{"--frames", "0"}, "--frames", "got '0'", nullptr},
        {{"--fps", "60.5"}, "--fps", "got '60.5'", nullptr},
        {{"--fps", "+60"}, "--fps", "got '+60'", nullptr},
        {{"--fps", "100000"}, "--fps", "from 1 to 1000", nullptr},
        {{"--seed", "-1"}, "--seed", "from 0 to 4294967295, got '-1'", nullptr},
        {{"--seed", "4294967296"}, "--seed", "got '4294967296'", nullptr},
        {{"--width", "99999999999"}, "--width", "got '99999999999'", nullptr},
        {{"--headless=yes"}, "--headless", "takes no value", nullptr},
        {{"--headless", "--bogus", "--frames", "x"}, "--bogus", "unknown option", nullptr},
    };
    for (const Case& c : cases) {
        // Joined just for the failure messages, to show which row went wrong.
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        AppOptions options;
        CommandLine::Result r = ParseInto(options, c.args);
        if (c.badOption.empty()) {
            EXPECT_TRUE(r.ok) << line << ": " << r.error;
            // Guarded by ok, so a line refused by mistake gives one clear failure instead of a
            // string of wrong option values.
            if (r.ok && c.check) c.check(options);
        } else {
            EXPECT_FALSE(r.ok) << line;
            EXPECT_EQ(r.option, c.badOption) << line;
            EXPECT_NE(r.error.find(c.message), std::string::npos) << line << ": " << r.error;
        }
    }
}

TEST(CommandLine, UsageListsEveryOptionWithItsValueAndHelp) {
    AppOptions options;
    CommandLine cli("skirmish", "Skirmish");
    options.Register(cli);
    std::string usage = cli.Usage();
    // Options with a value are looked up together with their placeholder, as in "--frames N". Each
    // text is searched for on its own, so the order of the usage lines is free.
    for (const char* expected :
         {"--help", "--version", "--headless", "--frames N", "--fps N", "--seed S", "--data-dir DIR",
          "--assets DIR", "--screenshot FILE", "--width W", "--height H", "--fixed-step", "--no-log",
          "--verbose", "--offline", "usage: skirmish"})
        EXPECT_NE(usage.find(expected), std::string::npos) << expected;
}

TEST(CommandLine, GameAddsItsOwnOptionsInOneLine) {
    AppOptions options;
    std::string map;
    // The starting 4 is what a game gets without the option; the test then passes 8, which shows
    // that the upper bound of 0 to 8 is itself allowed.
    int bots = 4;
    CommandLine cli("skirmish");
    options.Register(cli);
    cli.AddText("--map", "NAME", "map to play", map);
    cli.AddNumber("--bots", "N", "bots per team", bots, 0, 8);
    // The handler returns nullopt to accept a value, or the tail of a sentence to refuse it. Parse
    // puts the option's name in front, so "ctf" yields "option '--mode' expects deathmatch or
    // mission, got 'ctf'".
    cli.AddOption("--mode", "MODE", "deathmatch or mission",
                  [](std::string_view v) -> std::optional<std::string> {
                      if (v == "deathmatch" || v == "mission") return std::nullopt;
                      return "expects deathmatch or mission, got '" + std::string(v) + "'";
                  });
    EXPECT_TRUE(cli.Parse(
        std::vector<std::string>{"--map", "Demo 3", "--bots=8", "--headless", "--mode", "mission"}));
    EXPECT_EQ(map, "Demo 3");
    EXPECT_EQ(bots, 8);
    EXPECT_TRUE(options.headless);
    // The same parser is used a second time, so a Parse must not depend on being the first.
    auto r = cli.Parse(std::vector<std::string>{"--mode", "ctf"});
    EXPECT_EQ(r.error, "option '--mode' expects deathmatch or mission, got 'ctf'");
    EXPECT_NE(cli.Usage().find("--map NAME"), std::string::npos);
}
