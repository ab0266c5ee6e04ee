#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "profile/CharacterItem.h"

// Owns the character catalogue for the whole run and keeps the player's ownership in the stored
// string "character": one character per record, '1' owned, '0' not.
//
// Lifecycle as WeaponManager: `Instance` set by the first manager created (never replaced,
// cleared when destroyed), records read from assets/content/characters.json when created,
// InitCharacter when started, Save2File(false) when disabled once ownership was loaded.
class CharacterManager : public engine::Component {
public:
    static inline engine::InstanceSlot<CharacterManager> Instance;
    static constexpr const char* kOwnershipKey = "character";

    std::vector<CharacterItem> characters;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Loads "character" into the records. An absent or empty string: every record from position 1
    // on is not owned (record 0 keeps its authored value) and that is stored. Then characters 0
    // and 3 (one starter per side) are owned; that reaches the store with the next save.
    void InitCharacter();
    void Save2File(bool upload);
    std::string CharacterString() const;

private:
    bool ownershipLoaded_ = false;
};
