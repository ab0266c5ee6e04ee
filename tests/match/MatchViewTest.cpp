/*
 * Checks that MatchView, the static view of the running match, answers for whichever controller
 * the scene holds and falls back to empty answers once that controller is gone. Each row creates
 * one kind of controller, runs a frame and compares the answers with the row's flags; then the
 * controller is destroyed and the view is asked again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "match/GameController.h"
#include "match/GameControllerCopy.h"
#include "match/GameControllerNormalMode.h"
#include "match/MatchFixture.h"
#include "match/MatchView.h"
#include "profile/GameConst.h"

namespace {

using matchtest::RecordingBodies;

enum class Kind { None, Team, Solo, Mission, OlderMission };

// The flags are the answers expected from the view, not properties of the controller: OlderMission
// has a controller and still expects false throughout.
struct KindRow {
    std::string name;
    Kind kind;
    bool deathmatch, team, mission, player;
};

class MatchViewKinds : public matchtest::MatchWorld, public ::testing::WithParamInterface<KindRow> {
protected:
    template <class Controller>
    Controller* Make() {
        return MakeController<Controller>();
    }
    engine::Component* Make(Kind kind) {
        // Set before the controller is made. Team and Solo create the same class and differ by
        // this flag alone.
        GameConst::GetInstance().isTeamMode = kind == Kind::Team;
        switch (kind) {
            case Kind::Team:
            case Kind::Solo:
                return Make<GameController>();
            case Kind::Mission:
                return Make<GameControllerNormalMode>();
            case Kind::OlderMission:
                return Make<GameControllerCopy>();
            case Kind::None:
                break;
        }
        return nullptr;
    }
};

TEST_P(MatchViewKinds, TheViewShowsTheControllerOfTheSceneUntilItIsGone) {
    const KindRow& k = GetParam();
    engine::Component* controller = Make(k.kind);
    // The controller reaches INGAME in its first frame; the bots come later, so the player is
    // still alone.
    Frames(1);
    EXPECT_EQ(MatchView::IsDeathmatch(), k.deathmatch);
    EXPECT_EQ(MatchView::IsTeamMatch(), k.team);
    EXPECT_EQ(MatchView::IsMission(), k.mission);
    EXPECT_EQ(MatchView::Player(), k.player ? player : nullptr) << "the player tagged in the scene";
    EXPECT_EQ(MatchView::DeathmatchState(), k.deathmatch ? GameStatu::INGAME : GameStatu::NONE);
    EXPECT_EQ(MatchView::AllPlayers().size(), k.deathmatch ? 1u : 0u) << "the player alone before the bots";
    EXPECT_EQ(MatchView::EnemiesCount(), k.mission ? 4 : 0) << "level 0 has 4 enemies";
    EXPECT_EQ(MatchView::GetLivePeople(), k.mission ? 4 : 0);
    // The None row ends here, as it has nothing to destroy.
    if (!controller) return;

    // The frame after Destroy lets the removal take effect before the view is asked again.
    engine::Destroy(&controller->gameObject());
    Frames(1);
    EXPECT_FALSE(MatchView::IsDeathmatch());
    EXPECT_FALSE(MatchView::IsMission());
    EXPECT_EQ(MatchView::Player(), nullptr);
    EXPECT_TRUE(MatchView::GetSoloInfo().empty());
    EXPECT_FALSE(MatchView::IsMaxKiller());
}

INSTANTIATE_TEST_SUITE_P(Match, MatchViewKinds,
                         ::testing::Values(KindRow{"None", Kind::None, false, false, false, false},
                                           KindRow{"Team", Kind::Team, true, true, false, true},
                                           KindRow{"Solo", Kind::Solo, true, false, false, true},
                                           KindRow{"Mission", Kind::Mission, false, false, true, true},
                                           // The HUD and the results never knew the older variant.
                                           KindRow{"OlderMission", Kind::OlderMission, false, false, false,
                                                   false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
