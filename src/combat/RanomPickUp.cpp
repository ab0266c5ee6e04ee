/*
 * Gives the listed pickups a fresh roll at start and again on a repeating timer. Configure sizes
 * the list and reads the odds, while the item pointers arrive later through the queued reference
 * callbacks, so an entry whose item is missing is skipped.
 */
#include "combat/RanomPickUp.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

using namespace engine;

REGISTER_COMPONENT(RanomPickUp);

void RanomPickUp::Configure(ConfigReader& r) {
    if (!r.Has("pickUpList")) return;
    auto entries = r.Objects("pickUpList");
    pickUpList.assign(entries.size(), RandomPickUpItem{});
    for (size_t i = 0; i < entries.size(); ++i) {
        JsonReader& entry = entries[i];
        entry.Required("randomNum", pickUpList[i].randomNum);
        // The item is resolved with the rest of the scene's references.
        r.PendingRefs().push_back(
            {"pickUpList", entry.Required<std::string>("item"), [this, i](GameObject* go) {
                 pickUpList[i].item = go;
                 return go != nullptr;
             }});
    }
}

void RanomPickUp::Start() {
    RefreshPickUps();
    StartRepeating(kRefreshSeconds, kRefreshSeconds, [this] { RefreshPickUps(); });
}

void RanomPickUp::RefreshPickUps() {
    for (RandomPickUpItem& entry : pickUpList) {
        if (!entry.item || !entry.item->IsAlive()) continue;
        const int r = Random::Range(0, 100);
        // With randomNum 29 the draws 0 to 29 switch the item on, and 99 passes on any draw.
        entry.item->SetActive(entry.randomNum >= r);
    }
}
