/*
 * Checks that a match recording survives being written and read back, that it stays small, and
 * that files which are damaged, cut short or of another format are refused. One sample recording
 * feeds most tests: it is encoded or saved, sometimes altered at a fixed byte, then decoded, and a
 * field-by-field comparison or an expected error decides. The byte offsets used here belong to the
 * file's header, so a change of its layout has to be followed in these tests. The last test covers
 * the listing of what a match changed in the stored values.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <string>
#include <vector>

#include "match/MatchRunner.h"
#include "tools/replay/Recording.h"
#include "tools/replay/StoreDump.h"

namespace {

using engine::UiInput;

// Fills in kind, pointer and position and leaves the rest at its defaults; a scroll has to have
// its delta set by the caller.
UiInput Pointer(UiInput::Kind kind, int id, float x, float y) {
    UiInput in;
    in.kind = kind;
    in.pointerId = id;
    in.at = {x, y};
    return in;
}

// A recording that uses every kind of data a frame can hold.
Recording Sample() {
    Recording rec;
    Recording::Setup& s = rec.setup;
    s.mode = "solo";
    s.map = "level5";
    s.level = 3;
    s.bots = 12;
    s.seed = 0xdeadbeef;
    s.width = 2340;
    s.height = 1080;
    s.input = "play";
    s.window = true;
    s.language = "Japanese";
    // Comes to -259183, so a negative time has to survive the file too.
    s.localSeconds = -86400 * 3 + 17;
    s.profile = {
        {"PlayerMoney", 'i', -5, 0, ""}, {"Sensitivity", 'f', 0, 0.35f, ""}, {"weapon", 's', 0, 0, "0102"}};

    // 130 frames are enough for the rarer data below to come round more than once: the hash falls
    // on frames 59 and 119, as seconds 1 and 2. Each seventh frame has a different delta, so the
    // step is not constant over the file.
    for (int i = 0; i < 130; ++i) {
        Recording::Frame& f = rec.frames.emplace_back();
        f.delta = i % 7 == 0 ? 0.0123f : 1.f / 60.f;
        f.audioClock = i * 1024.0 / 48000.0;
        // The order of the inputs counts, with an AtStart entry between two Before ones. A pause
        // entry carries no UI event, and the pointer values include a negative id, a negative
        // coordinate and one as small as 1e-7.
        if (i == 2) {
            f.inputs.push_back(
                {Recording::Input::When::Before, false, false, Pointer(UiInput::Kind::Down, -1, 10.5f, 700)});
            f.inputs.push_back(
                {Recording::Input::When::AtStart, false, false, Pointer(UiInput::Kind::Move, 3, -1, 1e-7f)});
            f.inputs.push_back({Recording::Input::When::Before, true, true, {}});
        }
        // The kinds that carry something other than a press: a scroll's delta, text with
        // characters of several bytes, a key, and a cancel that has just its pointer id to keep.
        if (i == 3) {
            UiInput scroll = Pointer(UiInput::Kind::Scroll, -1, 5, 6);
            scroll.delta = {0, -2};
            UiInput text;
            text.kind = UiInput::Kind::Text;
            text.text = "名前 ok";
            UiInput key;
            key.kind = UiInput::Kind::Key;
            key.key = engine::UiKey::Backspace;
            f.inputs.push_back({Recording::Input::When::Before, false, false, scroll});
            f.inputs.push_back({Recording::Input::When::Before, false, false, text});
            f.inputs.push_back({Recording::Input::When::Before, false, false, key});
            f.inputs.push_back(
                {Recording::Input::When::AtStart, false, false, Pointer(UiInput::Kind::Cancel, 3, 0, 0)});
        }
        if (i % 10 == 4) f.buttons.push_back({i % 20 == 4 ? "Fire" : "Jump", true, i % 20 == 4, false});
        if (i % 3 == 0) f.axes.push_back({"lookPad", {0.25f * static_cast<float>(i % 5), -1}});
        if (i % 60 == 59) {
            f.second = (i + 1) / 60;
            // The product uses the full 64 bits: at frame 119 its top bit is set, which a field
            // too narrow or a signed conversion on the way could spoil.
            f.hash = 0x0123456789abcdefull * static_cast<std::uint64_t>(i);
        }
        if (i % 11 == 0) {
            // The lists run from 1 to 13 flags, so they lie on both sides of the eight that fit a
            // byte. Frame 0 has one flag, frame 11 has twelve and frame 77 has thirteen. The first
            // flag is false so that a list of nothing but true is not enough.
            f.playing = std::vector<bool>(static_cast<std::size_t>(i % 13) + 1, true);
            f.playing[0] = false;
        }
        // Frames 20 to 24 hold 1 and frame 25 holds 300, a count too large for one byte.
        if (i >= 20 && i < 26) f.built = i == 25 ? 300 : 1;
    }
    rec.ending.report = "Solo match on level5 (Demo 2), level 3: win after 12.0 s\n";
    rec.ending.payment = "PlayerMoney: -5 -> 1000\n";
    return rec;
}

// Compares two recordings, but for the inputs just the fields that mean something for their kind.
// The sizes are asserted before each loop, because the loop indexes both sides with the first
// one's count.
void ExpectSame(const Recording& a, const Recording& b) {
    EXPECT_EQ(a.setup.mode, b.setup.mode);
    EXPECT_EQ(a.setup.map, b.setup.map);
    EXPECT_EQ(a.setup.level, b.setup.level);
    EXPECT_EQ(a.setup.bots, b.setup.bots);
    EXPECT_EQ(a.setup.seed, b.setup.seed);
    EXPECT_EQ(a.setup.width, b.setup.width);
    EXPECT_EQ(a.setup.height, b.setup.height);
    EXPECT_EQ(a.setup.input, b.setup.input);
    EXPECT_EQ(a.setup.window, b.setup.window);
    EXPECT_EQ(a.setup.language, b.setup.language);
    EXPECT_EQ(a.setup.localSeconds, b.setup.localSeconds);
    EXPECT_EQ(a.setup.profile, b.setup.profile);
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        const Recording::Frame &x = a.frames[i], &y = b.frames[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        // Compared as bits, so a step that came back with the slightest rounding, or as another
        // kind of zero, is a difference.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(x.delta), std::bit_cast<std::uint32_t>(y.delta));
        EXPECT_EQ(x.audioClock, y.audioClock);
        ASSERT_EQ(x.inputs.size(), y.inputs.size());
        for (std::size_t k = 0; k < x.inputs.size(); ++k) {
            const Recording::Input &p = x.inputs[k], &q = y.inputs[k];
            EXPECT_EQ(p.when, q.when);
            EXPECT_EQ(p.isPause, q.isPause);
            EXPECT_EQ(p.paused, q.paused);
            // For a pause the two flags above are the whole entry; its UI event is not part of the
            // promise.
            if (p.isPause) continue;
            EXPECT_EQ(p.ui.kind, q.ui.kind);
            EXPECT_EQ(p.ui.text, q.ui.text);
            EXPECT_EQ(p.ui.key, q.ui.key);
            // Text and keys have no pointer, so its id and position are left out for them; a
            // cancel is checked for its id but not for a place.
            if (p.ui.kind == UiInput::Kind::Text || p.ui.kind == UiInput::Kind::Key) continue;
            EXPECT_EQ(p.ui.pointerId, q.ui.pointerId);
            if (p.ui.kind == UiInput::Kind::Cancel) continue;
            EXPECT_EQ(p.ui.at, q.ui.at);
            EXPECT_EQ(p.ui.delta, q.ui.delta);
        }
        ASSERT_EQ(x.buttons.size(), y.buttons.size());
        for (std::size_t k = 0; k < x.buttons.size(); ++k) {
            EXPECT_EQ(x.buttons[k].name, y.buttons[k].name);
            EXPECT_EQ(x.buttons[k].held, y.buttons[k].held);
            EXPECT_EQ(x.buttons[k].down, y.buttons[k].down);
            EXPECT_EQ(x.buttons[k].up, y.buttons[k].up);
        }
        ASSERT_EQ(x.axes.size(), y.axes.size());
        for (std::size_t k = 0; k < x.axes.size(); ++k) {
            EXPECT_EQ(x.axes[k].name, y.axes[k].name);
            EXPECT_EQ(x.axes[k].value, y.axes[k].value);
        }
        EXPECT_EQ(x.second, y.second);
        // A hash belongs to a second's mark. Without one the field has no meaning and may differ.
        if (x.second) {
            EXPECT_EQ(x.hash, y.hash);
        }
        EXPECT_EQ(x.playing, y.playing);
        EXPECT_EQ(x.built, y.built);
    }
    EXPECT_EQ(a.ending.report, b.ending.report);
    EXPECT_EQ(a.ending.payment, b.ending.payment);
}

TEST(Recording, AFileGivesBackExactlyWhatWasRecorded) {
    const Recording rec = Sample();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "skirmish-recording-test.skrec";
    rec.Save(file);
    ExpectSame(rec, Recording::Load(file));
    // Nothing with the extra ending may remain beside the finished file once Save has returned.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
    std::filesystem::remove(file);
}

TEST(Recording, AQuietFrameTakesOneByte) {
    Recording rec = Sample();
    const std::size_t before = rec.Encode().size();
    // The new frames are copies of frame 129, so they share its delta, audio clock and zero scene
    // builds. That frame still has a look axis, since 129 divides by 3, which is why the lists are
    // emptied below. What remains is a frame in which nothing changed from the one before.
    rec.frames.resize(rec.frames.size() + 1000, rec.frames.back());
    for (std::size_t i = rec.frames.size() - 1000; i < rec.frames.size(); ++i) {
        rec.frames[i].inputs.clear();
        rec.frames[i].buttons.clear();
        rec.frames[i].axes.clear();
        rec.frames[i].playing.clear();
        rec.frames[i].second.reset();
    }
    // The frame count's own bytes may grow by one.
    EXPECT_LE(rec.Encode().size(), before + 1001);
}

// A file of the version before scene builds were kept still plays; one that holds them is damaged.
TEST(Recording, AVersion1FileIsReadWithoutSceneBuilds) {
    Recording rec = Sample();
    for (Recording::Frame& f : rec.frames) f.built = 0;
    std::string v1 = rec.Encode();
    // Byte 7 holds the format version. Relabelling is enough because a recording whose frames have
    // no builds reads the same in both versions.
    v1[7] = 1;
    ExpectSame(rec, Recording::Decode(v1, "old.skrec"));

    std::string v1WithBuilds = Sample().Encode();
    // This sample still has the builds of frames 20 to 25, which version 1 has no place for, so
    // the same relabelling must now fail.
    v1WithBuilds[7] = 1;
    EXPECT_THROW(Recording::Decode(v1WithBuilds, "old.skrec"), Recording::Error);
}

// Every damaged or foreign file is refused with a message naming it, never read as a match.
TEST(Recording, BadFilesAreRefusedWithTheirNameAndWhy) {
    const std::string good = Sample().Encode();
    std::string otherVersion = good;
    otherVersion[7] = 9;
    std::string badFlags = good;
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // Each case spoils one thing, so that the message can be tied to it. The mode's letters start
    // at byte 10, and "duel" is as long as "solo", so the replacement shifts nothing after it and
    // the mode itself is what gets refused.
    const std::vector<Case> cases = {
        {"empty", "", "not a Skirmish recording"},
        {"text", "hello world, this is not a match", "not a Skirmish recording"},
        {"png", "\x89PNG\r\n\x1a\n", "not a Skirmish recording"},
        {"newer format", otherVersion, "format version 9; this build plays versions 1 to 2"},
        {"trailing bytes", good + "x", "data after the end"},
        {"unknown mode", std::string(good).replace(9 + 1, 4, "duel"), "none of team, solo, mission, game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Recording::Decode(c.bytes, "match.skrec");
            // Reached when Decode returns instead of throwing; the try block is needed because the
            // message is examined, not just the type.
            ADD_FAILURE() << "read as a recording";
        } catch (const Recording::Error& e) {
            const std::string what = e.what();
            // A search from the back that may start at position 0 at the latest finds the name
            // there or not at all, so this asks whether the message begins with it.
            EXPECT_EQ(what.rfind("match.skrec: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

TEST(Recording, EveryCutShortFileIsRefused) {
    const std::string good = Sample().Encode();
    // Tries each length from 0 to one byte short of the whole, so a cut inside a number, a string
    // or between two frames has to be noticed as well.
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE("first " + std::to_string(n) + " bytes");
        EXPECT_THROW(Recording::Decode(good.substr(0, n), "cut.skrec"), Recording::Error);
    }
}

TEST(Recording, AMissingFileSaysSo) {
    try {
        Recording::Load("/nonexistent/folder/match.skrec");
        ADD_FAILURE() << "loaded";
    } catch (const Recording::Error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/folder/match.skrec: cannot be read"),
                  std::string::npos);
    }
}

TEST(StoreDump, ThePaymentListsEveryChangedKeyOnce) {
    using V = Recording::StoredValue;
    const std::vector<V> before = {{"a", 'i', 1, 0, ""}, {"b", 's', 0, 0, "x"}, {"gone", 'f', 0, 2.5f, ""}};
    const std::vector<V> after = {{"a", 'i', 1, 0, ""}, {"b", 's', 0, 0, "y"}, {"new", 'i', 7, 0, ""}};
    // The unchanged "a" is left out, and a key that is missing on one side reads as (unset) there.
    EXPECT_EQ(StoreDump::Changes(before, after),
              "b: \"x\" -> \"y\"\ngone: 2.5 -> (unset)\nnew: (unset) -> 7\n");
    EXPECT_EQ(StoreDump::Changes(after, after), "");
    // A window replaying a headless recording stores its render choices; that is not the match's.
    std::vector<V> drawn = after;
    // RenderScale is new on one side here, which for another key would give a line like that of
    // "new" above.
    drawn.push_back({"RenderScale", 'i', 100, 0, ""});
    EXPECT_EQ(StoreDump::Changes(after, drawn), "");
}

}  // namespace
