#pragma once

#include <array>
#include <optional>
#include <string_view>

// The kinds of reward the reward notice can show. Values are authored in window templates (task
// rows, prize slots), so they never change.
enum class SignInGiftType {
    Coin = 0,
    Grenade = 1,
    MedicalBag = 2,
    Gun = 3,
    Character = 4,
    Movie = 5,
    Ticket = 6
};

inline constexpr std::array<std::string_view, 7> kSignInGiftTypeNames{
    "Coin", "Grenade", "MedicalBag", "Gun", "Character", "Movie", "Ticket"};

// The enumerator named `name`, letter for letter; none for an unknown name.
constexpr std::optional<SignInGiftType> SignInGiftTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kSignInGiftTypeNames.size(); ++i)
        if (kSignInGiftTypeNames[i] == name) return static_cast<SignInGiftType>(i);
    return std::nullopt;
}
