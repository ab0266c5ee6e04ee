#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "profile/CharacterItem.h"
#include "profile/WeaponItem.h"

// Reads the weapon and character catalogues from content and checks the fixed indices the rest of
// the game relies on (listed in assets/content/README.md). A broken file stops with an
// engine::ContentError naming the file, the record and what is wrong; nothing is guessed.
class CatalogueContent {
public:
    static constexpr const char* kWeaponsFile = "content/weapons.json";
    static constexpr const char* kCharactersFile = "content/characters.json";

    // Weapon positions (0-based) with a fixed meaning.
    static constexpr int kStarterWeapons = 2;              // positions 0 and 1 are always owned
    static constexpr int kDefaultFirstWeaponPosition = 3;  // "FirstWeapon" default id 4
    static constexpr int kGrenadeSlot = 5;                 // the rack's grenade slot = the grenade entry's id
    static constexpr int kLuckyDrawWeaponPosition = 6;     // paid by the first spins of the lucky draw
    // Character ids below this fight on the first side; 0 and this one are always owned.
    static constexpr int kSecondSideFirstId = 3;

    static std::vector<WeaponItem> Weapons(const nlohmann::json& content, const std::string& file);
    // The asset path (without ".json") of the template a catalogue weapon is played with; none
    // for the med kit, which is stock, not a weapon in the hand.
    static std::optional<std::string> WeaponTemplate(const WeaponItem& item);
    // Every template the catalogue names, then every scene, loaded and their template references
    // followed (engine::TemplateReferences): a missing file stops the start with its path.
    static void CheckReferencedTemplates();
    static std::vector<CharacterItem> Characters(const nlohmann::json& content, const std::string& file);

    // The same from raw text (a JSON syntax error is a ContentError too).
    static std::vector<WeaponItem> WeaponsFromText(std::string_view text, const std::string& file);
    static std::vector<CharacterItem> CharactersFromText(std::string_view text, const std::string& file);
};
