/*
 * Turns script text into ScriptCommand records, one line at a time. Parse cuts the text at line
 * breaks and hands each piece to ParseLine, which splits it into words, looks the first one up in
 * a table and checks the rest by the command's kind. Words keep their offset in the line, so a
 * name is cut from the original text instead of being glued together from pieces. An empty result
 * from ParseLine means either nothing to do or a bad line, and only the error string tells the two
 * apart.
 */
#include "tools/script/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <map>

namespace {

using Kind = ScriptCommand::Kind;

// Goes into the message for an unknown command. The list is written by hand beside the table in
// Commands(), so a new command has to be added to both.
constexpr const char* kCommands =
    "tap, drag, wait, until, text, shown, window, scene, get, set, clock, restart, screenshot, key, type";
// Far enough for any test of days and dates, near enough to stay inside the clock's range.
constexpr long long kMaxShiftSeconds = 100LL * 366 * 24 * 3600;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

struct Word {
    std::string_view text;
    // Where it starts in the line.
    size_t at = 0;
};

// The words are views into `line` and can be used only while its text lives.
std::vector<Word> Split(std::string_view line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        // Trailing blanks leave `start` at the end of the line; the test keeps an empty word from
        // coming out of them.
        if (i > start) words.push_back({line.substr(start, i - start), start});
    }
    return words;
}

// Takes '\r' off too, so a script with CRLF line ends does not carry it into the last name or
// number.
std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// From word `first` to the end of the line.
std::string Rest(std::string_view line, const std::vector<Word>& words, size_t first) {
    return std::string(TrimEnd(line.substr(words[first].at)));
}

// From word `first` to the end of word `last`, inner blanks as written.
std::string Span(std::string_view line, const std::vector<Word>& words, size_t first, size_t last) {
    // For "drag Frag Grenade 120 0" with words 1 to 2, the cut runs from offset 5 up to 10 + 7 =
    // 17 and gives "Frag Grenade".
    const size_t end = words[last].at + words[last].text.size();
    return std::string(line.substr(words[first].at, end - words[first].at));
}

std::optional<double> Number(std::string_view text) {
    double value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars reads a minus but no plus, so "+5" is read from its second character.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole word has to be the number: in "12px" reading stops at the p and the word is
    // refused. from_chars also reads "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Reads exactly `count` digits. For an unsigned value from_chars accepts no sign, so "+1" cannot
// pass as a two-digit field. `out` is written only on success.
template <class T>
bool Digits(std::string_view text, size_t count, T& out) {
    if (text.size() != count) return false;
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    out = static_cast<T>(value);
    return true;
}

const std::map<std::string_view, Kind>& Commands() {
    static const std::map<std::string_view, Kind> kKinds = {
        {"tap", Kind::Tap},
        {"drag", Kind::Drag},
        {"wait", Kind::Wait},
        {"until", Kind::Until},
        {"text", Kind::Text},
        {"shown", Kind::Shown},
        {"window", Kind::Window},
        {"scene", Kind::Scene},
        {"get", Kind::Get},
        {"set", Kind::Set},
        {"clock", Kind::Clock},
        {"restart", Kind::Restart},
        {"screenshot", Kind::Screenshot},
        {"key", Kind::Key},
        {"type", Kind::Type},
    };
    return kKinds;
}

}  // namespace

std::optional<std::chrono::local_seconds> ScriptParser::ReadDateTime(std::string_view text) {
    using namespace std::chrono;
    // "YYYY-MM-DD" then, after a blank or "T", "HH:MM" or "HH:MM:SS".
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int y = 0;
    unsigned mo = 0, d = 0;
    if (!Digits(text.substr(0, 4), 4, y) || !Digits(text.substr(5, 2), 2, mo) ||
        !Digits(text.substr(8, 2), 2, d))
        return std::nullopt;
    // Digits alone would let through month 13 or 2027-02-30; ok() holds the date against the
    // calendar, leap years included.
    const year_month_day date{year(y), month(mo), day(d)};
    if (!date.ok()) return std::nullopt;
    unsigned h = 0, mi = 0, s = 0;
    std::string_view clock = text.substr(10);
    if (!clock.empty()) {
        if (clock[0] != ' ' && clock[0] != 'T') return std::nullopt;
        clock.remove_prefix(1);
        // Only "HH:MM" (5) and "HH:MM:SS" (8) go on, which keeps the fixed positions read below
        // inside the text.
        if (clock.size() != 5 && clock.size() != 8) return std::nullopt;
        if (clock[2] != ':' || !Digits(clock.substr(0, 2), 2, h) || !Digits(clock.substr(3, 2), 2, mi))
            return std::nullopt;
        if (clock.size() == 8 && (clock[5] != ':' || !Digits(clock.substr(6, 2), 2, s))) return std::nullopt;
        if (h > 23 || mi > 59 || s > 59) return std::nullopt;
    }
    // A date without a time leaves all three at zero and means midnight at the start of that day.
    return local_days(date) + hours(h) + minutes(mi) + seconds(s);
}

std::optional<std::chrono::seconds> ScriptParser::ReadShift(std::string_view text) {
    if (text.size() < 2 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
    // The sign is taken off here and applied at the end. A second one, as in "+-5", makes the
    // count negative and is refused.
    const bool back = text[0] == '-';
    text.remove_prefix(1);
    long long unit = 1;
    switch (text.back()) {
        case 'd':
            unit = 24 * 3600;
            break;
        case 'h':
            unit = 3600;
            break;
        case 'm':
            unit = 60;
            break;
        case 's':
            unit = 1;
            break;
        default:
            // Zero marks that there is no unit letter, so the last character belongs to the number
            // and must stay. "+90" is 90 seconds, while "+3h" loses its h and becomes 3 * 3600 =
            // 10800.
            unit = 0;
            break;
    }
    if (unit == 0)
        unit = 1;
    else
        text.remove_suffix(1);
    long long count = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
    // Dividing the limit by the unit, before anything is multiplied, keeps count * unit from
    // overflowing. With unit d the largest count is 36600. A bare "+d" has no digits left here and
    // is refused.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || count < 0 ||
        count > kMaxShiftSeconds / unit)
        return std::nullopt;
    return std::chrono::seconds(back ? -count * unit : count * unit);
}

// `error` is set on a bad line but not cleared on a good or blank one, so the caller has to pass
// it in empty.
std::optional<ScriptCommand> ScriptParser::ParseLine(std::string_view line, int number, std::string& error) {
    line = TrimEnd(line);
    const std::vector<Word> words = Split(line);
    // A "#" counts only at the start of the first word; further on it is part of a name or value.
    if (words.empty() || words[0].text[0] == '#') return std::nullopt;

    ScriptCommand c;
    c.line = number;
    c.source = std::string(line.substr(words[0].at));
    const std::string_view command = words[0].text;
    const auto known = Commands().find(command);
    if (known == Commands().end()) {
        error = "unknown command '" + std::string(command) + "' (commands: " + kCommands + ")";
        return std::nullopt;
    }
    c.kind = known->second;
    // The number of words after the command. The cases check it before they index `words`, because
    // Rest and Span do not check their positions.
    const size_t args = words.size() - 1;
    auto fail = [&](const std::string& why) -> std::optional<ScriptCommand> {
        error = std::string(command) + ": " + why;
        return std::nullopt;
    };

    switch (c.kind) {
        case Kind::Tap:
        case Kind::Text:
        case Kind::Shown:
            if (args == 0) return fail("needs the NAME of a widget");
            c.name = Rest(line, words, 1);
            return c;
        case Kind::Get:
            if (args == 0) return fail("needs a KEY");
            c.name = Rest(line, words, 1);
            return c;
        case Kind::Screenshot:
            if (args == 0) return fail("needs a FILE");
            c.name = Rest(line, words, 1);
            return c;
        case Kind::Key:
            if (args != 1)
                return fail("needs the NAME of one key (Escape, F11, 1, Alt+Return) and nothing else");
            c.name = std::string(words[1].text);
            return c;
        case Kind::Type:
            if (args < 2) return fail("needs the NAME of an input field and the TEXT to type");
            c.name = std::string(words[1].text);
            c.value = Rest(line, words, 2);
            return c;
        case Kind::Set:
            if (args < 2) return fail("needs a KEY and a VALUE");
            c.name = std::string(words[1].text);
            c.value = Rest(line, words, 2);
            return c;
        case Kind::Drag: {
            // Three arguments leave at least one word for the name. "drag Frag Grenade 120 0" has
            // five words: 3 and 4 are the numbers, 1 to 2 the name.
            if (args < 3) return fail("needs NAME DX DY");
            const std::optional<double> dx = Number(words[words.size() - 2].text);
            const std::optional<double> dy = Number(words.back().text);
            if (!dx || !dy)
                return fail("DX and DY are pixels, e.g. 'drag Slider 120 0' (got '" +
                            std::string(words[words.size() - 2].text) + " " + std::string(words.back().text) +
                            "')");
            c.dx = *dx;
            c.dy = *dy;
            c.name = Span(line, words, 1, words.size() - 3);
            return c;
        }
        case Kind::Wait: {
            if (args != 1) return fail("needs SECONDS and nothing else");
            const std::optional<double> s = Number(words[1].text);
            // Zero is accepted here, unlike the timeout of until.
            if (!s || *s < 0) return fail("'" + std::string(words[1].text) + "' is not a number of seconds");
            c.seconds = *s;
            return c;
        }
        case Kind::Until: {
            if (args == 0) return fail("needs the NAME of a widget");
            c.seconds = kDefaultUntilTimeout;
            // A single argument is the name even if it is a number, as in "until 5". With more, a
            // last word that reads as a number is the timeout: "until Wave 2 30" waits up to 30
            // seconds for "Wave 2", but "until Wave 2" waits 2 seconds for "Wave".
            const std::optional<double> timeout = args >= 2 ? Number(words.back().text) : std::nullopt;
            if (!timeout) {
                c.name = Rest(line, words, 1);
                return c;
            }
            if (*timeout <= 0) return fail("the timeout must be more than 0 seconds");
            c.seconds = *timeout;
            c.name = Span(line, words, 1, words.size() - 2);
            return c;
        }
        case Kind::Clock: {
            if (args == 0) return c;
            const std::string rest = Rest(line, words, 1);
            // With at least one argument `rest` is not empty. The sign alone can choose the
            // reading, since a date has to begin with a digit.
            if (rest[0] == '+' || rest[0] == '-') {
                const std::optional<std::chrono::seconds> shift = ReadShift(rest);
                if (!shift)
                    return fail("'" + rest + "' is not a shift such as +1d, +3h, -30m or +90 (seconds)");
                c.kind = Kind::ClockShift;
                c.shift = *shift;
                return c;
            }
            const std::optional<std::chrono::local_seconds> at = ReadDateTime(rest);
            if (!at) return fail("'" + rest + "' is not a date and time such as 2027-01-03 23:59:30");
            c.kind = Kind::ClockSet;
            c.at = *at;
            return c;
        }
        case Kind::Window:
        case Kind::Scene:
        case Kind::Restart:
            if (args != 0) return fail("takes nothing after it");
            return c;
        // The table has no word for these two; the clock case sets them and returns by itself.
        case Kind::ClockSet:
        case Kind::ClockShift:
            // Only "clock" is written; its words decide which of these it is.
            break;
    }
    return c;
}

ScriptParser::Result ScriptParser::Parse(std::string_view script) {
    Result result;
    // A byte-order mark some editors write is not part of the first command.
    if (script.starts_with("\xEF\xBB\xBF")) script.remove_prefix(3);
    // Blank and comment lines are counted too, so the number in an error is the one an editor
    // shows.
    for (int number = 1;; ++number) {
        const size_t end = script.find('\n');
        // Has to be new for each line, or an old message could turn a blank line into a bad one.
        std::string error;
        if (std::optional<ScriptCommand> c = ParseLine(script.substr(0, end), number, error)) {
            result.commands.push_back(std::move(*c));
        } else if (!error.empty()) {
            result.error = ScriptError{number, std::move(error)};
            return result;
        }
        // On the last line `end` is npos and substr has taken all that was left, so no final line
        // break is needed. If there is one, the empty rest makes one more round as a blank line.
        if (end == std::string_view::npos) return result;
        script.remove_prefix(end + 1);
    }
}
