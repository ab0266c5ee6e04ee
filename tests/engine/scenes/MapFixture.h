#pragma once

#include "engine/scenes/SceneFixture.h"
#include "match/MatchScene.h"

// A SceneFixture whose map scenes load as the map alone: their match (player, controller,
// effects, UI) is left out, so what is tested is the place itself.
class MapFixture : public SceneFixture {
protected:
    MapFixture() { scenes->leftOutRoots = MatchScene::MatchRoots(); }
};
