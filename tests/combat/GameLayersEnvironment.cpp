#include <gtest/gtest.h>

#include "combat/GameLayers.h"

namespace {

// Every test runs with the game's layer table loaded, as the program loads it when it starts:
// content names layers and the loaders check tags against it.
class GameLayersEnvironment : public ::testing::Environment {
public:
    void SetUp() override { GameLayers::Load(); }
};

::testing::Environment* const kGameLayers = ::testing::AddGlobalTestEnvironment(new GameLayersEnvironment);

}  // namespace
