#pragma once

#include <optional>
#include <string>

// Lenient converters for values read from text (remote records, configuration). A null value
// (std::nullopt) gives the caller's default; any other text is parsed, and text that does not
// parse gives 0 (false), not the default. Surrounding white space is ignored.
class ConvertUtil {
public:
    // Optional sign and decimal digits; a value outside the 32-bit range does not parse.
    static int ToInt32(const std::optional<std::string>& val, int ret);
    // Optional sign, digits with an optional decimal point and exponent ("-1.5e3"), "Infinity",
    // "NaN"; the decimal separator is always ".". A value beyond the float range does not parse.
    static float ToFloat(const std::optional<std::string>& val, float ret);
    // "true" or "false" in any letter case.
    static bool ToBool(const std::optional<std::string>& val, bool ret);
    static std::string ToString(const std::optional<std::string>& val, const std::string& ret);
};
