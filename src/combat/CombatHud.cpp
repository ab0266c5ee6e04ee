/*
 * Finds the in-match HUD by a fresh search on each call.
 */
#include "combat/CombatHud.h"

#include "engine/core/GameObject.h"

CombatHud* CombatHud::Current() {
    return engine::GameObject::FindObjectOfType<CombatHud>();
}
