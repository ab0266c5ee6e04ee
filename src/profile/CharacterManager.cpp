/*
 * Loads the character catalogue, overlays the player's stored ownership and writes it back as a
 * string of digits. The order matters: Awake fills the records, Start marks them from the store,
 * and OnDisable saves only after that.
 */
#include "profile/CharacterManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "platform_services/GamesServicesManager.h"
#include "profile/CatalogueContent.h"

REGISTER_COMPONENT(CharacterManager);

void CharacterManager::Awake() {
    characters = CatalogueContent::Characters(engine::Resources::LoadJson(CatalogueContent::kCharactersFile),
                                              CatalogueContent::kCharactersFile);
    // Reached only if the catalogue loaded, since a content error leaves Awake earlier.
    Instance.SetIfEmpty(this);
}

void CharacterManager::Start() {
    InitCharacter();
}

void CharacterManager::OnDisable() {
    // Without the flag, a manager disabled before Start would overwrite the stored ownership with
    // the authored values.
    if (ownershipLoaded_) Save2File(false);
}

void CharacterManager::OnDestroy() {
    Instance.Clear(this);
}

void CharacterManager::InitCharacter() {
    const std::string stored = engine::SettingsStore::Current().GetString(kOwnershipKey, "");
    ownershipLoaded_ = true;
    if (stored.empty()) {
        for (size_t k = 1; k < characters.size(); ++k) characters[k].owned = false;
        Save2File(false);
    } else {
        // With "1001" and five characters, 0 and 3 are owned and 4, past the end, is not.
        for (size_t k = 0; k < characters.size(); ++k)
            characters[k].owned = k < stored.size() && stored[k] != '0';
    }
    for (int id : {0, CatalogueContent::kSecondSideFirstId})
        if (static_cast<size_t>(id) < characters.size()) characters[id].owned = true;
}

void CharacterManager::Save2File(bool upload) {
    engine::SettingsStore::Current().SetString(kOwnershipKey, CharacterString());
    if (upload && GamesServicesManager::Instance) GamesServicesManager::Instance->SaveToCloud();
}

std::string CharacterManager::CharacterString() const {
    std::string s;
    for (const auto& c : characters) s += c.owned ? "1" : "0";
    return s;
}
