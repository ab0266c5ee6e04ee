#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class GamesServices;
class Scene;

// The games service's own leaderboard screen as a person sees it: a full-screen canvas over the
// game listing the default board's rows (rank, name, score), scrolling, with a close button. It
// follows GamesServices::LeaderboardScreen and destroys itself once the screen is closed.
class GamesServicesLeaderboardView : public Component {
public:
    static constexpr int kSortingOrder = 29500;

    // Builds the view in `scene` (the persistent scene).
    static GamesServicesLeaderboardView* Create(Scene& scene, GamesServices& services);

    void Update() override;

private:
    GamesServices* services_ = nullptr;
};

}  // namespace engine
