/*
 * Exercises the match manager's two outward effects: the in-game weapon chooser panel it shows and
 * hides, and the static Instance that lets the frontend know a match is running. A recording
 * component on the panel counts list refreshes, so opening can be told from mere activation. The
 * worlds are built by hand, with the panel assigned before the manager's object is activated. One
 * test follows a manager from activation to destruction, the other runs it with no panel.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "frontend/services/GameUtility.h"
#include "match/GameManager.h"
#include "match/MatchWeaponChooser.h"

namespace {

class RecordingChooser : public engine::Component, public MatchWeaponChooser {
public:
    int refreshes = 0;
    void UpdateWeaponListInfos() override { ++refreshes; }
};

TEST(GameManager, TheWeaponChooserOpensAndClosesRefreshingItsListAndStartsHidden) {
    engine::World world;
    engine::GameObject* panel = world.ActiveScene().CreateGameObject("WeaponChoose");
    auto* chooser = panel->AddComponent<RecordingChooser>();
    engine::GameObject* g = world.ActiveScene().CreateGameObject("GameManager");
    // Held inactive until the panel is assigned, so that activation already finds a panel to hide.
    g->SetActive(false);
    auto* manager = g->AddComponent<GameManager>();
    manager->weaponChooseInGame = panel;
    g->SetActive(true);
    EXPECT_EQ(GameManager::Instance, manager);
    EXPECT_TRUE(GameUtility::IsMatchManagerPresent()) << "in-game delays see the match";
    EXPECT_FALSE(panel->activeSelf()) << "the chooser is hidden when the match scene starts";
    EXPECT_EQ(manager->killEnemyNum + manager->headShotNum, 0);

    manager->ShowWeaponChooseInGame(true);
    EXPECT_TRUE(manager->isShowWeaponChoosePlane);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(chooser->refreshes, 1);
    manager->ShowWeaponChooseInGame(false);
    EXPECT_FALSE(manager->isShowWeaponChoosePlane);
    EXPECT_FALSE(panel->activeSelf());

    engine::Destroy(g);
    // The step lets the destruction go through before the static Instance is checked.
    world.Step(1.f / 60);
    EXPECT_EQ(GameManager::Instance, nullptr);
    EXPECT_FALSE(GameUtility::IsMatchManagerPresent());
}

TEST(GameManager, WithoutAChooserPanelOnlyTheFlagChanges) {
    engine::World world;
    auto* manager = world.ActiveScene().CreateGameObject("GameManager")->AddComponent<GameManager>();
    manager->ShowWeaponChooseInGame(true);
    EXPECT_TRUE(manager->isShowWeaponChoosePlane);
}

}  // namespace
