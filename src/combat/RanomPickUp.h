#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// One switchable pickup of a random spawner: present with (randomNum + 1) percent odds.
struct RandomPickUpItem {
    int randomNum = 0;
    engine::GameObject* item = nullptr;
};

// A map-level spawner that switches its pickups on and off at random when it starts and every
// kRefreshSeconds after: each item is active exactly when randomNum >= a draw in 0..99. Items
// that were collected and destroyed are not recreated.
class RanomPickUp : public engine::Component {
public:
    static constexpr float kRefreshSeconds = 45.f;

    std::vector<RandomPickUpItem> pickUpList;

    // Fields: pickUpList (list of {randomNum, item (object path)}).
    void Configure(engine::ConfigReader& reader) override;
    void Start() override;

    void RefreshPickUps();
};
