/*
 * Converts the player's progress between a JSON object and a CloudRecord. Parse scans the whole
 * text into a map of values, then looks up each member by its profile key, converts it and checks
 * its range; the first problem throws a CloudRecordError, so no half-filled record comes out.
 * ToText writes the members by hand in a fixed order, using the same keys. It writes integers as
 * they stand, so a caller that needs them within the ranges Parse accepts takes a copy from
 * InReaderRanges first.
 */
#include "profile/CloudRecord.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <map>
#include <string>

#include "profile/ArchiveData.h"
#include "profile/GamePlayData.h"

namespace {

// One member value as the record needs it: texts decoded, number tokens kept as written.
struct Value {
    // Other covers true, false, null, objects and arrays. Its text stays empty, so a field reader
    // must look at the kind before it uses the text.
    enum class Kind { Text, Number, Other };
    Kind kind = Kind::Other;
    std::string text;
};

// Length of the UTF-8 sequence starting at s[i] (1..4), or 0 when it is not valid UTF-8
// (overlong forms, surrogates and values above U+10FFFF are invalid).
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    // Plain char may be signed, in which case bytes from 0x80 up would compare as negative
    // numbers.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t length = 0;
    uint32_t code = 0;
    // The lead byte gives the length and the top bits of the code. For C3 A9 the length is 2 and
    // the code starts at 3; the second byte adds its six low bits, giving 0xE9.
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        code = c & 0x07;
    } else {
        // A continuation byte without a lead (0x80 to 0xBF) or a byte from 0xF8 up cannot start a
        // sequence.
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length: the smallest code that needs that many bytes. C0 80 decodes to 0, which
    // is below 0x80, so it is refused as overlong.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Splits a code into six-bit groups behind a lead byte, so 0x20AC becomes E2 82 AC. The code is
// not checked here; the caller must already have ruled out lone surrogates.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A JSON reader for one object. It keeps number tokens as their text and allows leading zeros in
// them, because "Character" is a digit run such as 0110 that strict JSON would refuse.
class Scanner {
public:
    // Only a view is kept, so the text must outlive the scanner. The names and values it returns
    // are copies.
    explicit Scanner(std::string_view text) : s_(text) {}

    // Reads the members in a loop that can end only at '}'. After a comma the loop starts again
    // and demands a name, so a trailing comma is an error. A repeated name is refused as well, so
    // neither value silently wins.
    std::map<std::string, Value> ReadObject() {
        SkipSpace();
        if (!Peek('{')) Fail("the record is not a JSON object");
        std::map<std::string, Value> members;
        ++pos_;
        SkipSpace();
        if (Take('}')) return Finish(std::move(members));
        while (true) {
            SkipSpace();
            if (!Peek('"')) Fail("expected a member name");
            std::string name = ReadString();
            SkipSpace();
            if (!Take(':')) Fail("expected ':' after \"" + name + "\"");
            SkipSpace();
            Value value = ReadValue(1);
            if (!members.emplace(name, std::move(value)).second)
                Fail("member \"" + name + "\" appears twice");
            SkipSpace();
            if (pos_ >= s_.size()) Fail("the record ends early");
            if (Take(',')) continue;
            if (Take('}')) break;
            Fail("expected ',' or '}'");
        }
        return Finish(std::move(members));
    }

private:
    // Nested containers recurse through ReadValue and SkipContainer. The limit turns very deep
    // nesting into an error before it can exhaust the stack. A member's own value counts as depth
    // 1, so 64 levels pass and the next one fails.
    static constexpr int kMaxDepth = 64;

    [[noreturn]] void Fail(const std::string& why) const {
        throw CloudRecordError(why + " (at byte " + std::to_string(pos_) + ")");
    }
    bool Peek(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
    // On a mismatch the position does not move, so callers can try one character after another.
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++pos_;
        return true;
    }
    void SkipSpace() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }
    // The object must be the whole text: spaces may follow it, but a second value may not.
    std::map<std::string, Value> Finish(std::map<std::string, Value> members) {
        SkipSpace();
        if (pos_ != s_.size()) Fail("unexpected text after the record");
        return members;
    }

    // The first character decides the kind, and each branch leaves the position just behind the
    // value. Separators are the caller's concern.
    Value ReadValue(int depth) {
        if (pos_ >= s_.size()) Fail("the record ends early");
        const char c = s_[pos_];
        if (c == '"') return Value{Value::Kind::Text, ReadString()};
        if (c == '-' || (c >= '0' && c <= '9')) return Value{Value::Kind::Number, ReadNumber()};
        if (c == '{' || c == '[') {
            SkipContainer(depth);
            return Value{};
        }
        // Near the end of the text substr returns a shorter piece, which simply does not match.
        // Letters glued to the word, as in "truex", are caught by the caller, which expects a
        // comma or a closing bracket next.
        for (std::string_view word : {"true", "false", "null"})
            if (s_.substr(pos_, word.size()) == word) {
                pos_ += word.size();
                return Value{};
            }
        Fail("expected a value");
    }

    // Members the record does not use may hold any JSON; they are checked and dropped.
    void SkipContainer(int depth) {
        if (depth > kMaxDepth) Fail("values nested too deeply");
        const char close = s_[pos_] == '{' ? '}' : ']';
        ++pos_;
        SkipSpace();
        if (Take(close)) return;
        while (true) {
            SkipSpace();
            if (close == '}') {
                if (!Peek('"')) Fail("expected a member name");
                ReadString();
                SkipSpace();
                if (!Take(':')) Fail("expected ':'");
                SkipSpace();
            }
            // The value is read only to check its syntax and move past it; the result is dropped.
            ReadValue(depth + 1);
            SkipSpace();
            if (Take(',')) continue;
            if (Take(close)) return;
            Fail(std::string("expected ',' or '") + close + "'");
        }
    }

    // Checks the form of the token but does not convert it. 1.5 and 1e3 pass here, so they are
    // valid in unused members, and are refused later where an integer is needed.
    std::string ReadNumber() {
        const size_t start = pos_;
        Take('-');
        if (!ReadDigits()) Fail("expected digits");
        if (Take('.') && !ReadDigits()) Fail("expected digits after '.'");
        if (Take('e') || Take('E')) {
            // At most one sign is taken, so "1e+-5" fails for want of digits.
            if (!Take('+')) Take('-');
            if (!ReadDigits()) Fail("expected digits in the exponent");
        }
        return std::string(s_.substr(start, pos_ - start));
    }
    bool ReadDigits() {
        const size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
        return pos_ > start;
    }

    uint32_t ReadHex4() {
        // Checked once up front, since the loop below reads four characters without testing for
        // the end.
        if (pos_ + 4 > s_.size()) Fail("short \\u escape");
        uint32_t code = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = s_[pos_++];
            code <<= 4;
            if (h >= '0' && h <= '9')
                code |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                code |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                code |= static_cast<uint32_t>(h - 'A' + 10);
            else
                Fail("bad \\u escape");
        }
        return code;
    }

    std::string ReadString() {
        // The caller must have seen the quotation mark already; it is skipped without a test.
        ++pos_;  // the opening quotation mark
        std::string out;
        while (true) {
            if (pos_ >= s_.size()) Fail("unterminated text");
            const unsigned char c = static_cast<unsigned char>(s_[pos_]);
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (c < 0x20) Fail("control character in a text");
            if (c == '\\') {
                ++pos_;
                if (pos_ >= s_.size()) Fail("unterminated text");
                const char e = s_[pos_++];
                switch (e) {
                    case '"':
                        out += '"';
                        break;
                    case '\\':
                        out += '\\';
                        break;
                    case '/':
                        out += '/';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case 'f':
                        out += '\f';
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'u':
                        out += ReadUnicodeEscape();
                        break;
                    default:
                        Fail("bad escape in a text");
                }
                continue;
            }
            // Bytes outside escapes are copied one whole sequence at a time, so the result is
            // valid UTF-8 throughout.
            const size_t length = Utf8SequenceLength(s_, pos_);
            if (length == 0) Fail("text is not valid UTF-8");
            out.append(s_.substr(pos_, length));
            pos_ += length;
        }
    }
    std::string ReadUnicodeEscape() {
        uint32_t code = ReadHex4();
        if (code >= 0xDC00 && code <= 0xDFFF) Fail("lone low surrogate in a \\u escape");
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (!(Take('\\') && Take('u'))) Fail("lone high surrogate in a \\u escape");
            const uint32_t low = ReadHex4();
            if (low < 0xDC00 || low > 0xDFFF) Fail("bad surrogate pair in a \\u escape");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        std::string out;
        AppendUtf8(out, code);
        return out;
    }

    std::string_view s_;
    size_t pos_ = 0;
};

// Typed access to the scanned members. Reading an absent one throws, so optional members must be
// tested with Has first.
class Members {
public:
    explicit Members(std::map<std::string, Value> values) : values_(std::move(values)) {}

    bool Has(const char* name) const { return values_.count(name) != 0; }

    const Value& Get(const char* name) const {
        auto it = values_.find(name);
        if (it == values_.end()) throw CloudRecordError(std::string("member \"") + name + "\" is missing");
        return it->second;
    }

    std::string Text(const char* name) const {
        const Value& v = Get(name);
        if (v.kind != Value::Kind::Text) Fail(name, "is not a text");
        return v.text;
    }

    // Takes a number token or a text that holds one, so 5 and "5" give the same result.
    int Integer(const char* name) const {
        const Value& v = Get(name);
        if (v.kind == Value::Kind::Other) Fail(name, "is not an integer");
        return ParseInteger(name, v.text);
    }

    // An integer the profile can hold under its key: one outside [low, high] is refused.
    int Integer(const char* name, int low, int high) const { return InRange(name, Integer(name), low, high); }

    static int InRange(const char* name, int value, int low, int high) {
        if (value < low || value > high)
            Fail(name, "holds " + std::to_string(value) + ", outside " + std::to_string(low) + ".." +
                           std::to_string(high));
        return value;
    }

    [[noreturn]] static void Fail(const char* name, const std::string& why) {
        throw CloudRecordError(std::string("member \"") + name + "\" " + why);
    }

    // A 32-bit decimal integer with an optional minus sign, nothing else.
    static int ParseInteger(const char* name, std::string_view text) {
        int value = 0;
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        // from_chars skips no spaces and stops at the first character it cannot use, so " 3",
        // "12a" and "1.5" are all refused, the last two because ptr falls short of the end.
        // Overflow shows only in ec. Leading zeros are accepted: "007" is 7.
        if (text.empty() || text[0] == '+' || ptr != end || ec != std::errc())
            Fail(name, "holds \"" + std::string(text) + "\", not a 32-bit integer");
        return value;
    }

    // The first `count` comma-separated integers of a text; parts after them are not read.
    static std::vector<int> IntegerList(const char* name, std::string_view text, size_t count) {
        std::vector<int> out;
        size_t start = 0;
        while (out.size() < count) {
            const size_t comma = text.find(',', start);
            // For the last part comma is npos, and the huge length that results is cut by substr
            // to the rest of the text.
            out.push_back(ParseInteger(name, text.substr(start, comma - start)));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        return out;
    }

private:
    std::map<std::string, Value> values_;
};

// True for an empty text, so a caller that needs at least one character must test for that
// separately.
bool AllOf(const std::string& text, char low, char high) {
    for (char c : text)
        if (c < low || c > high) return false;
    return true;
}

// Writes a JSON string that ReadString can read back. The loop header has no step, because
// multi-byte sequences advance by their own length.
void AppendEscaped(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else if (c >= 0x80) {
            const size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                // The bytes of U+FFFD, the replacement character, stand in for one invalid byte,
                // since ReadString would refuse the raw byte. Advancing by only one keeps a valid
                // sequence that starts right after it.
                out += "\xEF\xBF\xBD";
                ++i;
                continue;
            }
            out.append(text, i, length);
            i += length;
            continue;
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

std::string JoinIntegers(const std::vector<int>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(values[i]);
    }
    return out;
}

}  // namespace

CloudRecord CloudRecord::Parse(std::string_view text) {
    // Parts past the mission maps have no profile key to go to.
    constexpr size_t kMissionMaps = ArchiveData::kMissionMapCount;
    // The whole text is scanned before a member is looked at, so a syntax error near the end is
    // reported ahead of a bad value near the start.
    const Members m(Scanner(text).ReadObject());
    CloudRecord r;
    r.savedDataVersion = m.Integer(GamePlayData::savedDataVersion, 0, INT_MAX);

    r.weapon = m.Text(GamePlayData::weapon);
    if (!AllOf(r.weapon, '0', '4'))
        Members::Fail(GamePlayData::weapon, "holds a character other than 0 to 4");

    // Get is used instead of Text because a number token is accepted too, with its leading zeros
    // intact. The digit test then refuses signs, points and exponents.
    const Value& character = m.Get(GamePlayData::character);
    if (character.kind == Value::Kind::Other || character.text.empty() || !AllOf(character.text, '0', '9'))
        Members::Fail(GamePlayData::character, "is not a run of digits");
    r.character = character.text;

    // Read without bounds, because a negative balance is raised to 0 further down and not refused.
    r.playerMoney = m.Integer(GamePlayData::money);

    // "4,7" means team progress 4 and solo progress 7. Parts after the second are not read.
    const std::vector<int> mapLevel =
        Members::IntegerList(GamePlayData::mapLevel, m.Text(GamePlayData::mapLevel), 2);
    if (mapLevel.size() < 2) Members::Fail(GamePlayData::mapLevel, "needs the team and the solo progress");
    r.teamMode = Members::InRange(GamePlayData::mapLevel, mapLevel[0], 0, INT_MAX);
    r.soloMode = Members::InRange(GamePlayData::mapLevel, mapLevel[1], 0, INT_MAX);

    // An absent member leaves the optional empty, which keeps "not recorded" distinct from a list
    // of zeros. The same holds for the tickets.
    if (m.Has(GamePlayData::normalMapLevel)) {
        r.normalMapLevel = Members::IntegerList(GamePlayData::normalMapLevel,
                                                m.Text(GamePlayData::normalMapLevel), kMissionMaps);
        for (int level : *r.normalMapLevel)
            Members::InRange(GamePlayData::normalMapLevel, level, 0, kMaxMissionLevel);
    }

    // Counters only ever grow from 0 (and stop at the int's end), so a negative one is damage.
    r.headshotNum = m.Integer(GamePlayData::headshotNum, 0, INT_MAX);
    r.killNum = m.Integer(GamePlayData::killNum, 0, INT_MAX);
    // Stocks and balances below 0 are what the profile's own setters turn into 0.
    r.grenade = std::max(m.Integer(GamePlayData::grenadeNum), 0);
    r.health = std::max(m.Integer(GamePlayData::healthNum), 0);
    r.playerMoney = std::max(r.playerMoney, 0);
    r.watchVideoTimes = m.Integer(GamePlayData::watchVideoTimes, 0, INT_MAX);
    r.displayName = m.Text(GamePlayData::disPlayName);
    r.headId = m.Integer(GamePlayData::headID, -1, INT_MAX);
    if (m.Has(GamePlayData::tickets)) r.tickets = std::max(m.Integer(GamePlayData::tickets), 0);
    return r;
}

// Returns a corrected copy and leaves this record alone. Where Parse would refuse a negative
// counter or progress value, this raises it to the lower bound. The texts (weapon, character and
// display name) are not touched.
CloudRecord CloudRecord::InReaderRanges() const {
    CloudRecord r = *this;
    const auto atLeast = [](int& v, int low) { v = std::max(v, low); };
    atLeast(r.savedDataVersion, 0);
    atLeast(r.playerMoney, 0);
    atLeast(r.teamMode, 0);
    atLeast(r.soloMode, 0);
    if (r.normalMapLevel)
        for (int& level : *r.normalMapLevel) level = std::clamp(level, 0, kMaxMissionLevel);
    atLeast(r.headshotNum, 0);
    atLeast(r.killNum, 0);
    atLeast(r.grenade, 0);
    atLeast(r.health, 0);
    atLeast(r.watchVideoTimes, 0);
    atLeast(r.headId, -1);
    if (r.tickets) atLeast(*r.tickets, 0);
    return r;
}

std::string CloudRecord::ToText() const {
    // The digits go out without quotation marks, so they must form a number token: an empty string
    // becomes "0" and "1x01" becomes "1001".
    std::string digits = character.empty() ? "0" : character;
    for (char& c : digits)
        if (c < '0' || c > '9') c = '0';

    // Names are written without escaping, so a key must not contain a quotation mark or a
    // backslash.
    const auto key = [](std::string& out, const char* name) {
        out += '"';
        out += name;
        out += "\":";
    };
    std::string out = "{";
    key(out, GamePlayData::savedDataVersion);
    out += std::to_string(savedDataVersion) + ", ";
    key(out, GamePlayData::weapon);
    AppendEscaped(out, weapon);
    out += ',';
    key(out, GamePlayData::character);
    out += digits + ",";
    key(out, GamePlayData::money);
    out += std::to_string(playerMoney) + ", ";
    key(out, GamePlayData::mapLevel);
    AppendEscaped(out, std::to_string(teamMode) + "," + std::to_string(soloMode));
    out += ',';
    // Left out when unset, so that Parse finds the member absent and leaves its optional empty as
    // well.
    if (normalMapLevel) {
        key(out, GamePlayData::normalMapLevel);
        AppendEscaped(out, JoinIntegers(*normalMapLevel));
        out += ", ";
    }
    key(out, GamePlayData::headshotNum);
    out += std::to_string(headshotNum) + ",";
    key(out, GamePlayData::killNum);
    out += std::to_string(killNum) + ",";
    key(out, GamePlayData::grenadeNum);
    out += std::to_string(grenade) + ",";
    key(out, GamePlayData::healthNum);
    out += std::to_string(health) + ",";
    key(out, GamePlayData::watchVideoTimes);
    out += std::to_string(watchVideoTimes) + ",";
    key(out, GamePlayData::disPlayName);
    AppendEscaped(out, displayName);
    out += ',';
    key(out, GamePlayData::headID);
    out += std::to_string(headId);
    // The head id is written without a comma after it, and the tickets bring their own in front.
    // Either way no comma precedes the closing brace, which ReadObject would refuse.
    if (tickets) {
        out += ',';
        key(out, GamePlayData::tickets);
        out += std::to_string(*tickets);
    }
    out += '}';
    return out;
}
