/*
 * Opens the in-match weapon chooser and checks which rows it shows, what a tap on a row does and
 * how the panel closes. Each test sets up the player with Build, opens the panel through the
 * manager, then reads its rows or sends taps, touches and keys. Results are read from shared
 * state: the rack for the weapon in hand, the archive for the stored first weapon, and the
 * manager's flag together with the panel object for whether the chooser is up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_hud/ControlsMatch.h"
#include "controls_hud/WeaponChooseInGame.h"
#include "controls_hud/WeaponChooseItemInGame.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// These are catalogue ids, compared with the id of a row's item; the rack uses the same numbers
// for currentWeapon and as indexes into weaponBehaviors.
constexpr int kGlock = 2;
constexpr int kM4 = 4;
constexpr int kFrag = 5;
constexpr int kAwp = 11;
constexpr int kMedKit = 14;

class Chooser : public controls_test::ControlsMatch {
protected:
    // Null until Open has run. The row helpers below use it without a check, so a test must call
    // Open before them.
    WeaponChooseInGame* panel = nullptr;

    void Open() {
        manager->ShowWeaponChooseInGame(true);
        Step();
        panel = chooser->GetComponent<WeaponChooseInGame>();
        ASSERT_NE(panel, nullptr);
    }
    // The rows shown, in grid order.
    std::vector<WeaponChooseItemInGame*> ShownRows() const {
        std::vector<WeaponChooseItemInGame*> out;
        // The list also keeps hidden rows for weapons that are not held, so only rows active in
        // the scene count as shown.
        for (auto& row : panel->_inGameWeaponItemList)
            if (row && row->gameObject().activeInHierarchy()) out.push_back(row.Get());
        return out;
    }
    std::vector<std::string> ShownNames() const {
        std::vector<std::string> out;
        for (WeaponChooseItemInGame* row : ShownRows())
            out.push_back(row->gameObject()
                              .transform()
                              .Find("Text_WeaponName")
                              ->gameObject()
                              .GetComponent<Text>()
                              ->text);
        return out;
    }
    // Gives null when no shown row has this id, so a test may only dereference the result for a
    // weapon the player holds.
    WeaponChooseItemInGame* RowOf(int id) const {
        for (WeaponChooseItemInGame* row : ShownRows())
            if (row->_currentItem && row->_currentItem->id == id) return row;
        return nullptr;
    }
};

TEST_F(Chooser, ListsTheHeldWeaponsInCatalogueOrderSkippingGrenadeAndMedKitEntries) {
    // Grenades and kits in stock, so the rack holds the grenade slot too.
    Build(3, 2, {kAwp, kM4});
    Open();
    // Build was given kAwp before kM4, yet kM4 is listed first, so the order comes from the
    // catalogue and not from the order of receipt. The first two entries are there without being
    // asked for.
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Combat Knife", "Glock 17", "M4A1", "AWP"}));
    for (WeaponChooseItemInGame* row : ShownRows()) {
        SCOPED_TRACE(row->_currentItem->displayName);
        EXPECT_TRUE(row->_isOwnedWeapon);
        EXPECT_TRUE(row->gameObject().transform().Find("Effect")->gameObject().activeSelf());
        EXPECT_EQ(row->transform().GetParent(), &panel->_ownedWeaponContent->transform());
        EXPECT_EQ(row->transform().Find("Image_Weapon")->gameObject().GetComponent<Image>()->sprite,
                  row->_currentItem->shopGunSprite);
    }
    EXPECT_EQ(RowOf(kFrag), nullptr);
    EXPECT_EQ(RowOf(kMedKit), nullptr);
    EXPECT_EQ(panel->_unownedWeaponContent->transform().ChildCount(), 0);
}

TEST_F(Chooser, RowsAreMadeOnceAndReusedOnEveryOpening) {
    Build(0, 0, {kM4});
    Open();
    const size_t made = panel->_inGameWeaponItemList.size();
    // There is one row for each catalogue entry, held or not; weapons that are not held merely
    // have theirs hidden, which is why only three of them show.
    EXPECT_EQ(made, weapons->weapons.size());
    const WeaponChooseItemInGame* first = panel->_inGameWeaponItemList.front().Get();
    EXPECT_EQ(ShownRows().size(), 3u);
    manager->ShowWeaponChooseInGame(false);
    Step();
    // A weapon picked up meanwhile shows on the next opening, in the same rows.
    rack->SetHaveWeapon(kAwp, true);
    Open();
    EXPECT_EQ(panel->_inGameWeaponItemList.size(), made);
    // An equal count alone could come from rows destroyed and made anew; the same pointer in front
    // shows that the old ones were kept.
    EXPECT_EQ(panel->_inGameWeaponItemList.front().Get(), first);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Combat Knife", "Glock 17", "M4A1", "AWP"}));
    EXPECT_EQ(panel->_ownedWeaponContent->transform().ChildCount(), static_cast<int>(made));
}

TEST_F(Chooser, TappingARowTakesThatWeaponStoresItWhenOwnedAndCloses) {
    struct Case {
        const char* name;
        bool ownedInCatalogue;
        int storedAfter;
    };
    const std::vector<Case> cases = {
        {"owned weapon becomes the first weapon", true, kAwp},
        {"a weapon lent for the match is not stored", false, kGlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own(kAwp, c.ownedInCatalogue);
        Build(0, 0);
        // Set back in each pass because the first case stores kAwp; without this the second case
        // could not tell an untouched value from a leftover one.
        ArchiveData::GetInstance().SetFirstWeaponIndex(kGlock);
        // A weapon not owned in the catalogue is put in the rack by hand, so it is held and gets a
        // row although it must not be stored.
        if (!c.ownedInCatalogue) rack->SetHaveWeapon(kAwp, true);
        Open();
        WeaponChooseItemInGame* awp = RowOf(kAwp);
        ASSERT_NE(awp, nullptr);
        Tap(&awp->gameObject());
        EXPECT_FALSE(chooser->activeSelf());
        EXPECT_FALSE(manager->isShowWeaponChoosePlane);
        // The panel closes right on the tap, but changing weapons takes time, so the rack is
        // checked only after 1.2 s.
        StepSeconds(1.2f);
        EXPECT_EQ(rack->currentWeapon, kAwp);
        EXPECT_EQ(rack->Current(), rack->weaponBehaviors[kAwp]);
        EXPECT_EQ(ArchiveData::GetInstance().GetFirstWeaponIndex(), c.storedAfter);
    }
}

TEST_F(Chooser, TappingARowLetsGoOfAHeldGrenadeFirst) {
    Build(2, 0, {kM4});
    input->grenadeHold = true;
    // This step lets the rack see the held control and pull the grenade; the test needs that state
    // before the chooser opens.
    Step();
    ASSERT_TRUE(rack->pullGrenadeState);
    Open();
    Tap(&RowOf(kM4)->gameObject());
    EXPECT_FALSE(input->grenadeHold);
    EXPECT_FALSE(rack->pullGrenadeState);
    StepSeconds(1.2f);
    EXPECT_EQ(rack->currentWeapon, kM4);
    EXPECT_EQ(ArchiveData::GetInstance().GetGrenadeNum(), 2) << "no grenade was thrown";
}

TEST_F(Chooser, ATouchOnTheDimmedBackgroundClosesButOneOnTheFrameDoesNot) {
    Build(0, 0, {kM4});
    const int inHand = rack->currentWeapon;
    Open();
    GameObject* frame = &chooser->transform().Find("Frame")->gameObject();
    // Layout is brought up to date first, as the touch points below are worked out from the
    // frame's rectangle on screen.
    Canvas::ForceUpdateCanvases();
    const UiRect r = frame->GetComponent<RectTransform>()->GetScreenRect();
    // Inside the frame, between two rows of the grid.
    script->PointerDown(4, {r.x + 6, r.y + r.height - 6});
    // The finger lifts in a later step than it lands, so Step(2) is needed to play the whole touch
    // before the panel is checked.
    script->PointerUpAt(Next() + 1, 4, {r.x + 6, r.y + r.height - 6});
    Step(2);
    EXPECT_TRUE(chooser->activeSelf());
    script->PointerDown(4, {20, 20});
    script->PointerUpAt(Next() + 1, 4, {20, 20});
    Step(2);
    EXPECT_FALSE(chooser->activeSelf());
    EXPECT_FALSE(manager->isShowWeaponChoosePlane);
    StepSeconds(1.f);
    EXPECT_EQ(rack->currentWeapon, inHand) << "closing chooses nothing";
}

// At a keyboard the mouse looks around; while the chooser shows, the pointer is free for clicking
// its rows, mouse look takes it back when it closes, and the back key closes it.
TEST_F(Chooser, ThePointerIsFreeWhileItShowsAndTheBackKeyClosesIt) {
    Build(0, 0, {kM4});
    kit->SetMouseLookEnabled(true);
    ASSERT_TRUE(kit->WantsPointerCapture());
    Open();
    EXPECT_FALSE(kit->WantsPointerCapture());
    EXPECT_TRUE(kit->mouseLookEnabled()) << "mouse look itself stays on, only held back";
    kit->PressButton("Escape", "test");
    Step();
    // The key is let go in a step of its own, so the final checks run with no key held down.
    kit->ReleaseButton("Escape", "test");
    Step();
    EXPECT_FALSE(chooser->activeSelf());
    EXPECT_FALSE(manager->isShowWeaponChoosePlane);
    EXPECT_TRUE(kit->WantsPointerCapture()) << "no click needed to look around again";
}

}  // namespace
