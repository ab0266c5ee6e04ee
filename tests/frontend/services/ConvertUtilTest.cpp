/*
 * Runs tables of optional texts through the ConvertUtil conversions to pin down two separate
 * fallbacks. A null text yields the caller's default, while text that does not parse yields zero
 * or false. Text results are passed through as they are.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "frontend/services/ConvertUtil.h"

namespace {

using Text = std::optional<std::string>;

TEST(ConvertUtil, ToInt32) {
    struct Case {
        Text val;
        // The default is 5 in each row and no text stands for 5, so a result of 5 can only come
        // from the null rule.
        int ret;
        int expected;
    };
    // The last rows probe the range: 2147483648 is one above the largest int and gives 0, neither
    // wrapped nor clamped.
    const std::vector<Case> cases = {
        {std::nullopt, 5, 5},  // null gives the default
        {"abc", 5, 0},         // unparsable text gives 0, not the default
        {"", 5, 0},            //
        {"42", 5, 42},         //
        {"  -17 ", 5, -17},    // white space around is fine
        {"+8", 5, 8},          //
        {"3.5", 5, 0},         // no fractions
        {"12abc", 5, 0},       //
        {"- 3", 5, 0},         //
        {"+-3", 5, 0},         //
        {"2147483647", 5, 2147483647},
        {"-2147483648", 5, std::numeric_limits<int>::min()},
        {"2147483648", 5, 0},  // out of range does not parse
        {"99999999999999999999", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.val.value_or("<null>"));
        EXPECT_EQ(ConvertUtil::ToInt32(c.val, c.ret), c.expected);
    }
}

TEST(ConvertUtil, ToFloat) {
    struct Case {
        Text val;
        float ret;
        float expected;
    };
    // Infinity is accepted only when spelled out, while inf and the too large 1e60 both give 0.
    const std::vector<Case> cases = {
        {std::nullopt, 2.5f, 2.5f},
        {"abc", 2.5f, 0.f},
        {"1.25", 2.5f, 1.25f},
        {" -0.5 ", 2.5f, -0.5f},
        {"+3", 2.5f, 3.f},
        {"1e3", 2.5f, 1000.f},
        {".5", 2.5f, 0.5f},
        {"1,5", 2.5f, 0.f},  // the decimal separator is always "."
        {"0x10", 2.5f, 0.f},
        {"inf", 2.5f, 0.f},
        {"1e60", 2.5f, 0.f},  // beyond the float range
        {"Infinity", 2.5f, std::numeric_limits<float>::infinity()},
        {"-Infinity", 2.5f, -std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.val.value_or("<null>"));
        // Exact comparison works because the finite values here, such as 1.25 and -0.5, have exact
        // float forms.
        EXPECT_EQ(ConvertUtil::ToFloat(c.val, c.ret), c.expected);
    }
    // Kept out of the table because NaN compares unequal even to itself.
    EXPECT_TRUE(std::isnan(ConvertUtil::ToFloat("NaN", 1.f)));
}

TEST(ConvertUtil, ToBoolAndToString) {
    struct Case {
        Text val;
        bool ret;
        bool expected;
    };
    // In the rows with text the default is the opposite of the expected value, so returning it by
    // mistake would fail.
    const std::vector<Case> cases = {
        {std::nullopt, true, true}, {std::nullopt, false, false},
        {"true", false, true},      {"TRUE", false, true},
        {" False ", true, false},   {"1", true, false},
        {"yes", true, false},       {"", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.val.value_or("<null>"));
        EXPECT_EQ(ConvertUtil::ToBool(c.val, c.ret), c.expected);
    }
    EXPECT_EQ(ConvertUtil::ToString(std::nullopt, "fallback"), "fallback");
    // Empty text is still a value, so it does not trigger the fallback.
    EXPECT_EQ(ConvertUtil::ToString("", "fallback"), "");
    EXPECT_EQ(ConvertUtil::ToString(" as is ", "fallback"), " as is ");
}

}  // namespace
