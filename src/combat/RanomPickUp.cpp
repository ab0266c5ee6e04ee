/*
 * Shows and hides a configured list of pickups by chance. Configure sizes the list and leaves each
 * object to be filled in by a later callback; Start draws once and then repeats the draw on a
 * timer.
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
    const auto& list = r.Raw().at("pickUpList");
    if (!list.is_array()) r.Fail("pickUpList", "expected a list of {randomNum, item}");
    r.Consume("pickUpList");
    // Sized in full before the callbacks are made, since each of them writes to its entry by
    // index.
    pickUpList.assign(list.size(), RandomPickUpItem{});
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        if (!entry.is_object() || !entry.contains("randomNum") ||
            !entry.at("randomNum").is_number_integer() || !entry.contains("item") ||
            !entry.at("item").is_string())
            r.Fail("pickUpList", "every entry needs an integer \"randomNum\" and an \"item\" object path");
        pickUpList[i].randomNum = entry.at("randomNum").get<int>();
        // The item is resolved with the rest of the scene's references.
        r.PendingRefs().push_back(
            {"pickUpList", entry.at("item").get<std::string>(), [this, i](GameObject* go) {
                 pickUpList[i].item = go;
                 return go != nullptr;
             }});
    }
}

void RanomPickUp::Start() {
    RefreshPickUps();
    // The first repeat comes after a full interval, because Start has just made a draw itself.
    StartRepeating(kRefreshSeconds, kRefreshSeconds, [this] { RefreshPickUps(); });
}

void RanomPickUp::RefreshPickUps() {
    for (RandomPickUpItem& entry : pickUpList) {
        // Skips an object that was never resolved or has since been destroyed.
        if (!entry.item || !entry.item->IsAlive()) continue;
        const int r = Random::Range(0, 100);
        // With draws of 0 to 99, a randomNum of 30 passes on 31 of them, 99 always and -1 never.
        entry.item->SetActive(entry.randomNum >= r);
    }
}
