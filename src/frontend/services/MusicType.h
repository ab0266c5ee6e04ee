#pragma once

#include <array>
#include <string_view>

// Music loops of the audio service. A loop is found by its enumerator's name, so the clip files
// under "Music/" carry exactly these names.
enum class MusicType { Music_MainInterface = 0, Music_InGame = 1 };

inline constexpr std::array<std::string_view, 2> kMusicTypeNames = {"Music_MainInterface", "Music_InGame"};

// The clip name of `type`; empty for a value outside the enumeration.
constexpr std::string_view MusicTypeName(MusicType type) {
    const auto i = static_cast<size_t>(type);
    return i < kMusicTypeNames.size() ? kMusicTypeNames[i] : std::string_view();
}
