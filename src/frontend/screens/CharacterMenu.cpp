/*
 * Switches a list of character models so that the selected one alone is active, reading the
 * selection from the profile on each enable.
 */
#include "frontend/screens/CharacterMenu.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "profile/ArchiveData.h"

REGISTER_COMPONENT(CharacterMenu);

void CharacterMenu::Configure(engine::ConfigReader& r) {
    r.Reference("playerList", playerList);
}

void CharacterMenu::OnEnable() {
    ShowOnly(ArchiveData::GetInstance().GetFirstCharacterIndex());
}

// An invalid position is logged, and the loop still runs and hides all models. Empty list slots
// are skipped.
void CharacterMenu::ShowOnly(int position) {
    if (position < 0 || position >= static_cast<int>(playerList.size()))
        engine::Log::Warn("menu stage '{}': no model for character position {}", gameObject().name, position);
    for (size_t i = 0; i < playerList.size(); ++i)
        if (engine::GameObject* model = playerList[i]) model->SetActive(static_cast<int>(i) == position);
}
