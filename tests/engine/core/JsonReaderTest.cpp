/*
 * Checks how JsonReader turns the members of a JSON object into typed values and how it words each
 * refusal. A table pairs a JSON text with a callback that does the reading and with the exact
 * error text expected. One parameterised test parses the text, runs the callback, finishes the
 * reader and compares the outcome. Small factories build the common callbacks, so that a row
 * states just a key, a type and perhaps a range. The plain tests at the end cover what the table
 * can't show: the values stored, a target left alone after a refusal, and the message for an
 * object without a label.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/JsonReader.h"

using engine::JsonReader;
using nlohmann::json;

namespace {

// One row of the table. The name becomes the suffix of a GoogleTest test name, so it must be
// unique among the rows and hold only letters, digits and underscores.
struct Case {
    const char* name;
    const char* text;                       // the object read, as "object 'Crate'" of data/crate.json
    std::function<void(JsonReader&)> read;  // what the loader reads; it then finishes the reader
    std::string message;                    // the whole ContentError text; empty: accepted
};

// Reads an optional member: the result of Field is ignored, so an absent key passes. The callback
// keeps the bare pointer and not a copy of the text, so the key has to outlive it, as the string
// literals in the table do.
template <class T>
std::function<void(JsonReader&)> Read(const char* key) {
    return [key](JsonReader& r) {
        T v{};
        r.Field(key, v);
    };
}

// Like Read, but an absent member is refused. The value returned by Required is dropped, since the
// table only compares messages.
template <class T>
std::function<void(JsonReader&)> Require(const char* key) {
    return [key](JsonReader& r) { r.Required<T>(key); };
}

// Reads with inclusive bounds: with 0 and 31, the value 31 is accepted and 32 refused. T is spelt
// out by the caller so that both bounds and the target have the same type.
template <class T>
std::function<void(JsonReader&)> Ranged(const char* key, T low, T high) {
    return [=](JsonReader& r) {
        T v = low;
        r.Field(key, v, low, high);
    };
}

// The place that starts each expected message. It must stay above kCases: globals of one source
// file are initialised in the order they are written, and the rows append to this string while the
// table is being built.
const std::string kAt = "data/crate.json: object 'Crate': ";

// The number rows are chosen so that a plain cast would hide the fault: 4294967297 is 2^32 + 1 and
// would narrow to 1 in a 32-bit int, and 256 would become 0 in a byte. A range closed by the
// type's own limit is worded by the bound that matters, so 0 against 1..INT32_MAX reads "less than
// 1" and not "outside".
const std::vector<Case> kCases = {
    // Unknown members.
    {"UnreadMember", R"({"mass": 2, "masss": 3})", Read<float>("mass"), kAt + "field 'masss': unknown field"},
    {"NothingRead", R"({"colour": "#ff0000"})", [](JsonReader&) {}, kAt + "field 'colour': unknown field"},
    {"CommentIsANote", R"({"comment": "the red one"})", [](JsonReader& r) { r.Comment(); }, ""},
    {"CommentMustBeText", R"({"comment": 3})", [](JsonReader& r) { r.Comment(); },
     kAt + "field 'comment': expected a text"},
    {"CommentOnlyWhereAllowed", R"({"comment": "x"})", [](JsonReader&) {},
     kAt + "field 'comment': unknown field"},

    // Missing members.
    {"RequiredAbsent", R"({})", Require<std::string>("name"), kAt + "field 'name': missing"},
    {"RequiredPresent", R"({"name": "Crate"})", Require<std::string>("name"), ""},
    {"FirstOfSeveralAbsent", R"({"a": 1})",
     [](JsonReader& r) {
         // Both "b" and "c" are absent, but the message names just "b", the first one missing in
         // the order asked for.
         r.Require({"a", "b", "c"});
     },
     kAt + "field 'b': missing"},
    {"OptionalAbsentIsFine", R"({})", Read<int>("count"), ""},
    {"RequiredObjectAbsent", R"({})", [](JsonReader& r) { r.Object("settings"); },
     kAt + "field 'settings': missing"},

    // Mistyped members.
    {"TextForInteger", R"({"count": "3"})", Read<int>("count"), kAt + "field 'count': expected an integer"},
    {"FractionForInteger", R"({"count": 2.5})", Read<int>("count"),
     kAt + "field 'count': expected an integer"},
    {"TextForNumber", R"({"mass": "heavy"})", Read<float>("mass"), kAt + "field 'mass': expected a number"},
    {"TextForFlag", R"({"on": "yes"})", Read<bool>("on"), kAt + "field 'on': expected true or false"},
    {"NumberForText", R"({"name": 7})", Read<std::string>("name"), kAt + "field 'name': expected a text"},
    {"ShortVector", R"({"size": [1, 2]})", Read<engine::Vector3>("size"),
     kAt + "field 'size': expected [x, y, z]"},
    {"TextInVector", R"({"size": [1, "2", 3]})", Read<engine::Vector3>("size"),
     kAt + "field 'size': expected numbers"},
    {"ColourName", R"({"tint": "red"})", Read<engine::Color>("tint"),
     kAt + "field 'tint': 'red' is not #rrggbb or #rrggbbaa"},
    {"BadHexColour", R"({"tint": "#ff00zz"})", Read<engine::Color>("tint"),
     kAt + "field 'tint': '#ff00zz' is not #rrggbb or #rrggbbaa"},
    {"ScalarForList", R"({"ids": 3})", Read<std::vector<int>>("ids"), kAt + "field 'ids': expected a list"},
    {"ListElementMistyped", R"({"ids": [1, 2, "3"]})", Read<std::vector<int>>("ids"),
     kAt + "field 'ids': [2]: expected an integer"},
    {"ObjectMemberNotAnObject", R"({"settings": [1]})", [](JsonReader& r) { r.Object("settings"); },
     kAt + "field 'settings': expected an object"},
    {"ListOfObjectsNotAList", R"({"pieces": {}})", [](JsonReader& r) { r.Objects("pieces"); },
     kAt + "field 'pieces': expected a list"},
    {"ListElementNotAnObject", R"({"pieces": [{}, 4]})", [](JsonReader& r) { r.Objects("pieces"); },
     kAt + "pieces[1]: expected an object"},
    {"ChoiceOutsideTheNames", R"({"shape": "Cone"})",
     [](JsonReader& r) {
         // Choice maps a text to a number through the listed pairs. "Cone" matches neither name,
         // and the message repeats the names in the order given here.
         int shape = 0;
         r.Choice("shape", shape, {{"Box", 0}, {"Sphere", 1}});
     },
     kAt + "field 'shape': 'Cone' is not one of Box, Sphere"},

    // Numbers too large (or small) for their field are refused, never narrowed.
    {"IntPastItsType", R"({"count": 4294967297})", Read<int>("count"),
     kAt + "field 'count': 4294967297 is more than 2147483647"},
    {"IntBelowItsType", R"({"count": -2147483649})", Read<int>("count"),
     kAt + "field 'count': -2147483649 is less than -2147483648"},
    {"IntAtItsLimit", R"({"count": 2147483647})", Read<int>("count"), ""},
    {"ByteOverflow", R"({"level": 256})", Read<std::uint8_t>("level"),
     kAt + "field 'level': 256 is more than 255"},
    {"NegativeForUnsigned", R"({"level": -1})", Read<unsigned>("level"),
     kAt + "field 'level': -1 is less than 0"},
    {"PastEveryInteger", R"({"count": 18446744073709551615})", Read<std::int64_t>("count"),
     kAt + "field 'count': 18446744073709551615 is more than 9223372036854775807"},
    {"PastEveryFloat", R"({"mass": 1e39})", Read<float>("mass"),
     kAt + "field 'mass': 1e+39 is more than 3.4028235e+38"},
    {"IntegerForFloat", R"({"mass": 3})", Read<float>("mass"), ""},
    {"IntegerInsideRange", R"({"layer": 31})", Ranged<int>("layer", 0, 31), ""},
    {"IntegerOutsideRange", R"({"layer": 32})", Ranged<int>("layer", 0, 31),
     kAt + "field 'layer': 32 is outside 0..31"},
    {"BelowALowerBound", R"({"size": 0})", Ranged<int>("size", 1, INT32_MAX),
     kAt + "field 'size': 0 is less than 1"},
    {"FloatOutsideRange", R"({"alpha": 1.5})", Ranged<float>("alpha", 0.f, 1.f),
     kAt + "field 'alpha': 1.5 is outside 0..1"},

    // Nested objects name their place inside the file.
    {"NestedUnknown", R"({"settings": {"fog": true, "fogg": 1}})",
     [](JsonReader& r) {
         // The callback reads "fog" without complaint and leaves "fogg" unread. The test finishes
         // the outer reader only, so that call has to reach the nested reader for the fault to be
         // found.
         bool fog = false;
         r.Object("settings").Field("fog", fog);
     },
     kAt + "settings: field 'fogg': unknown field"},
    {"NestedMistyped", R"({"settings": {"fog": "on"}})",
     [](JsonReader& r) {
         // Here the read itself throws, before anything is finished; the nested reader puts
         // "settings: " into the message on its own.
         bool fog = false;
         r.Object("settings").Field("fog", fog);
     },
     kAt + "settings: field 'fog': expected true or false"},
    {"ListElementsByPositionAndLabel",
     R"({"pieces": [{"name": "floor", "size": [1, 1, 1]}, {"name": "wall", "size": [1, 1]}]})",
     [](JsonReader& r) {
         // The second argument names the member whose text labels an element, which gives
         // pieces[1] "wall" in the message. The first piece has a full size of three numbers and
         // passes, so the loop reaches the second, whose size has two.
         for (JsonReader& piece : r.Objects("pieces", "name")) {
             engine::Vector3 size;
             piece.Consume("name");
             piece.Field("size", size);
         }
     },
     kAt + "pieces[1] \"wall\": field 'size': expected [x, y, z]"},
    {"DeepNesting", R"({"gamepad": {"sticks": [{"x": "leftx"}, {"x": "rightx", "scael": 2}]}})",
     [](JsonReader& r) {
         // Each level adds its own part to the place: the object "gamepad", then the list with its
         // index. Without a label member the index stands alone. Both elements have "x" marked as
         // known, which leaves "scael" as the single stray member.
         for (JsonReader& s : r.Object("gamepad").Objects("sticks")) s.Consume("x");
     },
     kAt + "gamepad: sticks[1]: field 'scael': unknown field"},
    {"NestedMissing", R"({"boxes": [{"center": [0, 0, 0]}]})",
     [](JsonReader& r) {
         for (JsonReader& box : r.Objects("boxes")) {
             // Consume marks "center" as known without taking its value, so the missing "size" is
             // the one fault here.
             box.Consume("center");
             box.Required<engine::Vector3>("size");
         }
     },
     kAt + "boxes[0]: field 'size': missing"},
    {"ObjectKeyedByName", R"({"palette": {"sand": "#c2b280", "rust": "brown"}})",
     [](JsonReader& r) {
         // Keys serves objects whose member names are data and not known beforehand. "sand" is a
         // valid colour, so in whatever order the keys come, "rust" is the one that can be
         // refused.
         JsonReader& palette = r.Object("palette");
         for (const std::string& name : palette.Keys()) {
             engine::Color c;
             palette.Field(name, c);
         }
     },
     kAt + "palette: field 'rust': 'brown' is not #rrggbb or #rrggbbaa"},
    {"WholeObjectFault", R"({"a": 1})",
     [](JsonReader& r) {
         // Fail reports a fault of the object as a whole, so its text follows the place directly,
         // with no "field" part.
         r.Consume("a");
         r.Fail("a crate needs a lid");
     },
     kAt + "a crate needs a lid"},
};

class JsonReaderCase : public ::testing::TestWithParam<Case> {};

}  // namespace

// Runs one row. The reader is built inside the try block, so a refusal by its constructor would be
// compared like the others. A row that expects a message but gets no exception fails with
// "accepted"; a row that expects none but is refused fails by showing the unexpected text.
TEST_P(JsonReaderCase, RefusesWithFileObjectAndField) {
    const Case& c = GetParam();
    const json value = json::parse(c.text);
    try {
        JsonReader r(value, "data/crate.json", "object 'Crate'");
        c.read(r);
        // Finish reports the members nobody read. Without this call the rows about unknown fields
        // would all be accepted.
        r.Finish();
        EXPECT_EQ(c.message, "") << "accepted";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.what(), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(JsonReader, JsonReaderCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The good path, with one member for each kind of target. Field returns true when the member is
// there and has been stored, and false when it is absent. 4000000000 doesn't fit a signed 32-bit
// int, so it shows that the 64-bit target is filled without a detour through int.
TEST(JsonReader, ValuesReadAreTheNumbersWritten) {
    const json value = json::parse(
        R"({"big": 4000000000, "small": -5, "tint": "#ff000080", "flag": 1, "ids": [3, 4], "mass": 2.5})");
    JsonReader r(value, "data/crate.json");
    std::int64_t big = 0;
    int small = 0;
    engine::Color tint;
    bool flag = false;
    std::vector<int> ids;
    double mass = 0;
    EXPECT_TRUE(r.Field("big", big));
    EXPECT_TRUE(r.Field("small", small, -10, 10));
    EXPECT_TRUE(r.Field("tint", tint));
    // A number is accepted for a flag as well: 1 reads as true, while the table above refuses the
    // text "yes".
    EXPECT_TRUE(r.Field("flag", flag));
    EXPECT_TRUE(r.Field("ids", ids));
    EXPECT_TRUE(r.Field("mass", mass));
    int untouched = 9;
    EXPECT_FALSE(r.Field("absent", untouched));
    // Must not throw: the six members of the object have all been read, and "absent" was never one
    // of them.
    r.Finish();
    EXPECT_EQ(big, 4000000000);
    EXPECT_EQ(small, -5);
    EXPECT_FLOAT_EQ(tint.r, 1.f);
    // The last two hex digits are the alpha: 80 is 128 in decimal, so the value is 128/255, about
    // 0.502 and not exactly 0.5.
    EXPECT_NEAR(tint.a, 128.f / 255.f, 1e-6);
    EXPECT_TRUE(flag);
    EXPECT_EQ(ids, (std::vector<int>{3, 4}));
    EXPECT_EQ(mass, 2.5);
    EXPECT_EQ(untouched, 9) << "an absent member keeps the default";
}

TEST(JsonReader, ARefusedNumberLeavesTheFieldAsItWas) {
    const json value = json::parse(R"({"layer": 40})");
    JsonReader r(value, "data/crate.json");
    int layer = 3;
    // 40 lies outside 0..31. The check has to come before the assignment, or a caller that catches
    // the error would go on with a bad layer.
    EXPECT_THROW(r.Field("layer", layer, 0, 31), engine::ContentError);
    EXPECT_EQ(layer, 3);
}

// Without the third constructor argument the message goes straight from the file name to the
// field.
TEST(JsonReader, ATopObjectNamesOnlyTheFile) {
    const json value = json::parse(R"({"maps": [], "map": 1})");
    JsonReader r(value, "content/maps.json");
    // Asking for the list marks "maps" as read, and an empty list is accepted. That leaves "map"
    // for Finish to refuse.
    r.List("maps");
    try {
        r.Finish();
        FAIL() << "accepted";
    } catch (const engine::ContentError& e) {
        EXPECT_STREQ(e.what(), "content/maps.json: field 'map': unknown field");
    }
    // A value that is no object is refused on construction, before any member is asked for.
    EXPECT_THROW(JsonReader(json::array(), "content/maps.json"), engine::ContentError);
}
