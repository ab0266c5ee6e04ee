#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A record that cannot be applied; the text says which member is wrong and why.
class CloudRecordError : public std::runtime_error {
public:
    explicit CloudRecordError(const std::string& what) : std::runtime_error(what) {}
};

// The profile record kept in the cloud saved game, as typed values.
//
// Text form (one line, members in this order, peers and stored records rely on it):
//   {"SavedDataVersion":V, "Weapon":"...","Character":DIGITS,"PlayerMoney":M, "PlayerMapLevel":"t,s",
//    "NormalMapLevel":"n0,...,n6", "HeadshotNum":h,"KillNum":k,"Grenade":g,"Health":m,
//    "WatchVideoTimes":w,"DisplayName":"...","HeadID":i,"Tickets":t}
// "Character" is a bare run of digits that may start with 0 and may be longer than any integer,
// so it is kept as text, never as a number.
//
// Parse accepts any JSON object (whitespace, other members, other member order) whose required
// members are all present and well-formed; integers are 32-bit decimal numbers written as number
// tokens or as texts. It checks the whole record before returning, so a caller that applies the
// result never applies part of a broken record. Text that is not one JSON object throws.
//
// Ranges: a value the profile never holds under its key is refused, naming the member: a
// negative version, kill or head-shot total, team or solo level or video count, a mission level
// outside 0..kMaxMissionLevel, a head icon below -1. Money, tickets, grenades and med kits below 0
// are read as 0, which is what the profile's setters store for them. Totals up to the int's end
// are accepted: the game's counters stop there instead of wrapping.
class CloudRecord {
public:
    int savedDataVersion = 0;
    std::string weapon;     // one digit 0..4 per weapon record
    std::string character;  // one digit per character record
    int playerMoney = 0;
    int teamMode = 0;  // "PlayerMapLevel" part 0
    int soloMode = 0;  // "PlayerMapLevel" part 1; further parts are ignored
    // At most the seven mission maps; absent in records of earlier versions.
    std::optional<std::vector<int>> normalMapLevel;
    int headshotNum = 0;
    int killNum = 0;
    int grenade = 0;
    int health = 0;
    int watchVideoTimes = 0;
    std::string displayName;
    int headId = -1;
    std::optional<int> tickets;  // absent in records of earlier versions

    static constexpr int kMaxMissionLevel = 20;

    // Throws CloudRecordError.
    static CloudRecord Parse(std::string_view text);
    // This record with every value moved into the ranges Parse accepts, so that what the game
    // uploads always reads back (a profile damaged by hand, or wrapped by an earlier build).
    CloudRecord InReaderRanges() const;
    // The text form above; the optional members are written when present. A "Character" that is
    // not a run of digits is written with each other character as 0 (and an empty one as "0"),
    // and a name that is not valid UTF-8 gets U+FFFD for each bad byte, so the record always
    // reads back.
    std::string ToText() const;

    bool operator==(const CloudRecord&) const = default;
};
