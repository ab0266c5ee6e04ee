#pragma once

#include <array>
#include <string_view>

// Interface effects of the audio service. An effect is found by its enumerator's name, so the
// clip files under "Music/" carry exactly these names.
enum class SoundType { Sound_Button = 0, Sound_HeadShoot = 1, Sound_GetCoin = 2 };

inline constexpr std::array<std::string_view, 3> kSoundTypeNames = {"Sound_Button", "Sound_HeadShoot",
                                                                    "Sound_GetCoin"};

// The clip name of `type`; empty for a value outside the enumeration.
constexpr std::string_view SoundTypeName(SoundType type) {
    const auto i = static_cast<size_t>(type);
    return i < kSoundTypeNames.size() ? kSoundTypeNames[i] : std::string_view();
}
