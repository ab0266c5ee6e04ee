/*
 * Turns optional text into numbers, flags and strings, with bad input giving a plain result
 * instead of an exception. Each converter answers a missing value with the caller's default before
 * looking at any text. The numeric ones then trim a view of the string, split off the sign and
 * hand the rest to std::from_chars, which ignores the locale. A parse counts only when it consumes
 * the whole view, so "12px" gives 0, not 12.
 */
#include "frontend/services/ConvertUtil.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

std::string_view Trim(std::string_view s) {
    // The cast matters: std::isspace is undefined for a negative char, which a non-ASCII byte can
    // be.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// from_chars takes no leading '+'; a sign must be followed by the number itself.
bool SplitSign(std::string_view& s, bool& negative) {
    negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Refuses a bare or doubled sign. from_chars accepts a minus itself, so without this "--5"
    // would parse as -5 and be negated to 5.
    return !s.empty() && s.front() != '+' && s.front() != '-';
}

}  // namespace

int ConvertUtil::ToInt32(const std::optional<std::string>& val, int ret) {
    if (!val) return ret;
    std::string_view s = Trim(*val);
    bool negative = false;
    if (!SplitSign(s, negative)) return 0;
    long long magnitude = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (ec != std::errc() || end != s.data() + s.size()) return 0;
    // The sign is applied in the wider type because "-2147483648" has the magnitude 2147483648,
    // which fits an int only once negated.
    long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(value);
}

float ConvertUtil::ToFloat(const std::optional<std::string>& val, float ret) {
    if (!val) return ret;
    std::string_view s = Trim(*val);
    bool negative = false;
    if (!SplitSign(s, negative)) return 0;
    const float sign = negative ? -1.f : 1.f;
    // The words must be matched before the character filter below, which refuses their letters.
    if (EqualsNoCase(s, "Infinity")) return sign * std::numeric_limits<float>::infinity();
    if (EqualsNoCase(s, "NaN")) return std::numeric_limits<float>::quiet_NaN();
    // Only plain numbers: from_chars would also take "inf", "nan(...)" and hexadecimal forms.
    if (!std::all_of(s.begin(), s.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' ||
                   c == '+' || c == '-';
        }))
        return 0;
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size()) return 0;
    return sign * value;
}

bool ConvertUtil::ToBool(const std::optional<std::string>& val, bool ret) {
    if (!val) return ret;
    std::string_view s = Trim(*val);
    return EqualsNoCase(s, "true");
}

std::string ConvertUtil::ToString(const std::optional<std::string>& val, const std::string& ret) {
    return val ? *val : ret;
}
