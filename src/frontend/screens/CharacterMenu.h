#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// The main menu's 3D stage: one character model per catalogue position (`playerList`, in
// catalogue order). Each time it is enabled only the model at the selected character's position
// ("FirstCharacter") is shown; a position the list lacks shows none.
class CharacterMenu : public engine::Component {
public:
    std::vector<engine::GameObject*> playerList;

    // Fields: playerList (object paths).
    void Configure(engine::ConfigReader& reader) override;
    void OnEnable() override;

    // Shows the model at `position` and hides the others.
    void ShowOnly(int position);
};
