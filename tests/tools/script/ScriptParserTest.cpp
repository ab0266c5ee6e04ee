/*
 * Checks the script parser from a single line up to a whole script, with no game running. Tables
 * of lines go through ParseLine, which can end in three ways: a command and an empty error, no
 * command and an empty error for a line that says nothing, or no command and a message for a bad
 * line. The last test hands whole texts to Parse and checks how lines are numbered and what is
 * kept from before a bad one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tools/script/ScriptParser.h"

namespace {

using namespace std::chrono;
using Kind = ScriptCommand::Kind;

// Midnight of the date plus the given durations, with no time zone applied: At(2027, 1, 3, 8, 5)
// is 08:05:00 on that day. The date itself is not checked here, so callers must pass one that
// exists.
local_seconds At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    return local_days(year_month_day{year(y), month(mo), day(d)}) + hours(h) + minutes(mi) + seconds(s);
}

// Rows fill the members in this order, so a drag row has to write {} for the value to reach dx.
// Members a row leaves out stay empty or 0 and are compared too, which catches a parser that fills
// a field its command has no use for.
struct Expected {
    const char* line;
    Kind kind;
    std::string name = {};
    std::string value = {};
    double dx = 0, dy = 0, seconds = 0;
};

TEST(ScriptParser, EachCommandReadsItsWordsAndANameThatEndsTheLineIsTheRestOfIt) {
    // For until, a number is the timeout only as the last word after a name: "until Level 3 0.5"
    // looks for 'Level 3' for 0.5 s, while "until 7" looks for '7' with the default timeout. For
    // set, the first word is the key and the rest is the value, inner double blanks included.
    const std::vector<Expected> cases = {
        {"tap Frag Grenade", Kind::Tap, "Frag Grenade"},
        {"  tap   Button_Start  ", Kind::Tap, "Button_Start"},
        {"tap ShopPlane/Button_Close", Kind::Tap, "ShopPlane/Button_Close"},
        {"tap Two  Blanks Kept", Kind::Tap, "Two  Blanks Kept"},
        {"tap Name\r", Kind::Tap, "Name"},
        {"drag Look Pad 120 -40", Kind::Drag, "Look Pad", {}, 120, -40},
        {"drag Slider +1.5 0", Kind::Drag, "Slider", {}, 1.5, 0},
        {"wait 2.5", Kind::Wait, {}, {}, 0, 0, 2.5},
        {"wait 0", Kind::Wait, {}, {}, 0, 0, 0},
        {"until Logo", Kind::Until, "Logo", {}, 0, 0, ScriptParser::kDefaultUntilTimeout},
        {"until Frag Grenade 12", Kind::Until, "Frag Grenade", {}, 0, 0, 12},
        {"until Level 3 0.5", Kind::Until, "Level 3", {}, 0, 0, 0.5},
        {"until 7", Kind::Until, "7", {}, 0, 0, ScriptParser::kDefaultUntilTimeout},
        {"text Loading Text", Kind::Text, "Loading Text"},
        {"shown Card_0", Kind::Shown, "Card_0"},
        {"window", Kind::Window},
        {"scene", Kind::Scene},
        {"restart", Kind::Restart},
        {"get Money", Kind::Get, "Money"},
        {"get A Key With Blanks", Kind::Get, "A Key With Blanks"},
        {"set PlayerName John  Smith ", Kind::Set, "PlayerName", "John  Smith"},
        {"set Money 500", Kind::Set, "Money", "500"},
        {"clock", Kind::Clock},
        {"screenshot shots/menu 1.png", Kind::Screenshot, "shots/menu 1.png"},
        {"key Escape", Kind::Key, "Escape"},
        {"key 7", Kind::Key, "7"},
        {"key Alt+Return", Kind::Key, "Alt+Return"},
        {"type InputField_Name Ann  Lee ", Kind::Type, "InputField_Name", "Ann  Lee"},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.line);
        std::string error;
        // The 7 is arbitrary: ParseLine sees one line and can't know its number, so it must hand
        // back the one it was given.
        const std::optional<ScriptCommand> c = ScriptParser::ParseLine(e.line, 7, error);
        // ASSERT leaves the test here, because the checks below read through c and an empty
        // optional must not be dereferenced.
        ASSERT_TRUE(c.has_value()) << error;
        EXPECT_EQ(error, "");
        EXPECT_EQ(c->kind, e.kind);
        EXPECT_EQ(c->line, 7);
        EXPECT_EQ(c->name, e.name);
        EXPECT_EQ(c->value, e.value);
        EXPECT_DOUBLE_EQ(c->dx, e.dx);
        EXPECT_DOUBLE_EQ(c->dy, e.dy);
        EXPECT_DOUBLE_EQ(c->seconds, e.seconds);
    }
    // The line is quoted back as written, without the blanks around it.
    std::string error;
    EXPECT_EQ(ScriptParser::ParseLine("   text  Money Label \t", 1, error)->source, "text  Money Label");
}

// A date after the word sets the clock, a sign shifts it. A date without a time means midnight,
// and seconds left out are 0. A shift without a unit is in seconds, so +90 is 90 s, and -2d comes
// out as -48 hours.
TEST(ScriptParser, TheClockIsSetToALocalDateTimeOrShifted) {
    struct Case {
        const char* line;
        Kind kind;
        // Rows that shift leave this at the epoch and rows that set leave the shift at zero; both
        // are compared in each row, so the parser must not touch the one that doesn't belong to
        // the kind.
        local_seconds at;
        seconds shift;
    };
    const std::vector<Case> cases = {
        {"clock 2027-01-03 23:59:30", Kind::ClockSet, At(2027, 1, 3, 23, 59, 30), {}},
        {"clock 2027-01-03T08:05", Kind::ClockSet, At(2027, 1, 3, 8, 5), {}},
        {"clock 2027-01-03", Kind::ClockSet, At(2027, 1, 3), {}},
        {"clock 2028-02-29 00:00:00", Kind::ClockSet, At(2028, 2, 29), {}},
        {"clock +1d", Kind::ClockShift, {}, hours(24)},
        {"clock +3h", Kind::ClockShift, {}, hours(3)},
        {"clock -30m", Kind::ClockShift, {}, minutes(-30)},
        {"clock +45s", Kind::ClockShift, {}, seconds(45)},
        {"clock +90", Kind::ClockShift, {}, seconds(90)},
        {"clock -2d", Kind::ClockShift, {}, hours(-48)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        const std::optional<ScriptCommand> command = ScriptParser::ParseLine(c.line, 1, error);
        ASSERT_TRUE(command.has_value()) << error;
        EXPECT_EQ(command->kind, c.kind);
        EXPECT_EQ(command->at, c.at);
        EXPECT_EQ(command->shift, c.shift);
    }
}

// An empty error is all that tells a line to skip from a bad one, as neither gives a command.
// Blanks before the # don't matter, so "   #tap Start" is a comment and not a tap.
TEST(ScriptParser, BlankAndCommentLinesSayNothing) {
    for (const char* line : {"", "   ", "\t", "\r", "# a comment", "   #tap Start", "#"}) {
        SCOPED_TRACE(line);
        std::string error;
        EXPECT_FALSE(ScriptParser::ParseLine(line, 1, error).has_value());
        EXPECT_EQ(error, "");
    }
}

TEST(ScriptParser, ABadLineSaysWhatIsWrongWithIt) {
    struct Case {
        const char* line;
        // Only has to occur somewhere in the message, so a row may leave out its beginning.
        const char* says;
    };
    // Many rows are near misses of accepted forms: 2027 has no 29 February though 2028 has, 24:00
    // and 12:60 are one past the last hour and minute, and 2027-1-3 lacks the two-digit month and
    // day. A timeout of 0 is refused although "wait 0" is fine. +999999999d is well formed but
    // refused for its size.
    const std::vector<Case> cases = {
        {"tapp Start", "unknown command 'tapp'"},
        {"Tap Start", "unknown command 'Tap'"},
        {"tap", "tap: needs the NAME"},
        {"text", "text: needs the NAME"},
        {"until", "until: needs the NAME"},
        {"until Logo 0", "until: the timeout must be more than 0"},
        {"until Logo -3", "until: the timeout must be more than 0"},
        {"drag Slider 10", "drag: needs NAME DX DY"},
        {"drag Slider ten 0", "drag: DX and DY are pixels"},
        {"drag Slider 10 nan", "drag: DX and DY are pixels"},
        {"wait", "wait: needs SECONDS"},
        {"wait 2 s", "wait: needs SECONDS and nothing else"},
        {"wait soon", "wait: 'soon' is not a number of seconds"},
        {"wait -1", "wait: '-1' is not a number of seconds"},
        {"get", "get: needs a KEY"},
        {"set Money", "set: needs a KEY and a VALUE"},
        {"screenshot", "screenshot: needs a FILE"},
        {"key", "key: needs the NAME of one key"},
        {"key Left Shift", "key: needs the NAME of one key"},
        {"type Field", "type: needs the NAME of an input field and the TEXT"},
        {"window main", "window: takes nothing after it"},
        {"scene Start", "scene: takes nothing after it"},
        {"restart now", "restart: takes nothing after it"},
        {"clock 2027-02-29 10:00", "clock: '2027-02-29 10:00' is not a date and time"},
        {"clock 2027-13-01", "is not a date and time"},
        {"clock 2027-01-03 24:00", "is not a date and time"},
        {"clock 2027-01-03 12:60", "is not a date and time"},
        {"clock 2027-1-3", "is not a date and time"},
        {"clock 2027-01-03 8:00", "is not a date and time"},
        {"clock 2027-01-03 08:00 PM", "is not a date and time"},
        {"clock tomorrow", "is not a date and time"},
        {"clock +", "clock: '+' is not a shift"},
        {"clock +3w", "clock: '+3w' is not a shift"},
        {"clock +1.5h", "is not a shift"},
        {"clock +-1d", "is not a shift"},
        {"clock +999999999d", "is not a shift"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        EXPECT_FALSE(ScriptParser::ParseLine(c.line, 1, error).has_value());
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ScriptParser, AScriptIsReadUpToItsFirstBadLineWhichIsNamedByNumber) {
    const ScriptParser::Result good = ScriptParser::Parse(
        "\xEF\xBB\xBF# checks the splash\r\n"
        "until Logo\r\n"
        "\r\n"
        "text Logo\n"
        "set Key two words");
    ASSERT_FALSE(good.error.has_value()) << good.error->message;
    ASSERT_EQ(good.commands.size(), 3u);
    EXPECT_EQ(good.commands[0].kind, Kind::Until);
    EXPECT_EQ(good.commands[0].line, 2);
    EXPECT_EQ(good.commands[1].line, 4);
    EXPECT_EQ(good.commands[1].name, "Logo");
    EXPECT_EQ(good.commands[2].line, 5);
    EXPECT_EQ(good.commands[2].value, "two words");

    // What was read before the bad line stays in the result: scene and wait 1 make 2 commands, and
    // tap Start is not added. Code that runs a result must look at its error first, or it would
    // run half a script.
    const ScriptParser::Result bad = ScriptParser::Parse("scene\n# fine so far\nwait 1\nwiat 2\ntap Start\n");
    ASSERT_TRUE(bad.error.has_value());
    EXPECT_EQ(bad.error->line, 4);
    EXPECT_NE(bad.error->message.find("unknown command 'wiat'"), std::string::npos) << bad.error->message;
    EXPECT_EQ(bad.commands.size(), 2u);

    const ScriptParser::Result empty = ScriptParser::Parse("");
    EXPECT_FALSE(empty.error.has_value());
    EXPECT_TRUE(empty.commands.empty());
}

}  // namespace
