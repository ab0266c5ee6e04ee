/*
 * Runs the match HUD's touch helpers by polling: Update looks at the player, the weapon rack and
 * the touch kit once a frame and changes the screen only where the wanted state differs from the
 * one last applied. FindPlayer fills the references that the other steps read, so it runs first,
 * and those steps tolerate a reference that is still empty. Start must record the look pad's
 * rectangle before SetFullScreenLook stretches it, because that record is the only way back. The
 * counters follow their own slower path, a repeating routine that calls ShowUI.
 */
#include "controls_hud/ChangeControlMotion.h"

#include "combat/CombatHud.h"
#include "combat/FPSPlayer.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "controls_hud/HudSprites.h"
#include "controls_hud/InputControl.h"
#include "engine/ai/FirstPersonController.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchJoystick.h"
#include "engine/input/TouchKit.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "profile/ArchiveData.h"

using namespace engine;

REGISTER_COMPONENT(ChangeControlMotion);

namespace {
// Without a profile (content checks, tools) the stock reads as empty.
bool ProfileOpen() {
    return SettingsStore::HasCurrent();
}

// Zero and negative counts give an empty label: 3 becomes "3", 0 becomes "".
std::string CountLabel(int n) {
    return n > 0 ? std::to_string(n) : std::string();
}
}  // namespace

void ChangeControlMotion::Configure(ConfigReader& r) {
    r.Reference("rotatePad", rotatePad);
    r.Reference("moveControl", moveControl);
    r.Reference("sniperAimPic", sniperAimPic);
    r.Reference("grendaText", grendaText);
    r.Reference("healthText", healthText);
    r.Reference("fireBtnImage", fireBtnImage);
    r.Reference("crouchImg", crouchImg);
    r.Field("crouchOn", crouchOn);
    r.Field("crouchOff", crouchOff);
    r.Field("mouseLook", mouseLook);
    r.Field("aimWhileFiring", aimWhileFiring);
}

void ChangeControlMotion::Awake() {
    // The icons are shape descriptors: drawn once into the sprite library before the first frame.
    HudSprites::DrawTree(gameObject());
    // UpdateCrouchIcon assigns these two names at run time, so they are ensured by name instead of
    // relying on an image in the tree that already shows them.
    for (const std::string* name : {&crouchOn, &crouchOff})
        if (!name->empty()) HudSprites::Ensure(*name);
}

// On the first enable started_ is still false and the routine is left to Start; without that test
// the first showing would set up two refresh routines.
void ChangeControlMotion::OnEnable() {
    if (TouchKit* kit = TouchKit::Current()) kit->SetMouseLookEnabled(mouseLook);
    // Routines stop with the component; a HUD shown again refreshes as on its first start.
    if (started_) refresh_ = StartRepeating(kFirstRefreshSeconds, kRefreshSeconds, [this] { ShowUI(); });
}

void ChangeControlMotion::Start() {
    Instance.Set(this);
    // padRemembered_ guards both directions of SetFullScreenLook: a pad that was missing here is
    // neither stretched nor later "restored" to the zeros of an unfilled padRest_.
    if (RectTransform* pad = rotatePad.Get()) {
        padRest_ = {pad->anchorMin, pad->anchorMax, pad->pivot, pad->anchoredPosition, pad->sizeDelta};
        padRemembered_ = true;
        regionSize = pad->sizeDelta;
        regionLo = Vector3(pad->anchoredPosition, 0);
    }
    if (sniperAimPic) sniperAimPic->SetActive(false);
    FindPlayer();
    started_ = true;
    refresh_ = StartRepeating(kFirstRefreshSeconds, kRefreshSeconds, [this] { ShowUI(); });
}

void ChangeControlMotion::OnDisable() {
    if (TouchKit* kit = TouchKit::Current(); kit && mouseLook) kit->SetMouseLookEnabled(false);
}

// The move stick was switched off in the touch kit, not on this object, so a HUD destroyed in
// mid-zoom has to switch it on again.
void ChangeControlMotion::OnDestroy() {
    if (fullScreen_) SetFullScreenLook(false);
    Instance.Clear(this);
}

// An early return leaves the references as they were; they are replaced only once the main camera
// carries a FirstPersonLook.
void ChangeControlMotion::FindPlayer() {
    Camera* cam = Camera::main();
    if (!cam) return;
    GameObject& eye = cam->gameObject();
    auto* look = eye.GetComponent<FirstPersonLook>();
    if (!look) return;
    player_ = eye.GetComponentInParent<FPSPlayer>();
    walker_ = eye.GetComponentInParent<FirstPersonController>();
    InputControl* input = eye.GetComponentInParent<InputControl>();
    input_ = input ? input : GameObject::FindObjectOfType<InputControl>();
    rack_ = eye.GetComponentInChildren<PlayerWeapons>(true);
}

void ChangeControlMotion::Update() {
    if (!player_ || !rack_ || !walker_) FindPlayer();
    ReadButtons();
    FollowFireFinger();
    UpdateZoomLook();
    UpdateCrouchIcon();
}

// The tests are independent, so buttons that go down in the same frame all act.
void ChangeControlMotion::ReadButtons() {
    TouchKit* kit = TouchKit::Current();
    if (!kit) return;
    if (kit->GetButtonDown(kGrenadeButton)) selectGrende();
    if (kit->GetButtonDown(kMedKitButton)) SelectHealth();
    if (kit->GetButtonDown(kWeaponChooseButton) && GameManager::Instance)
        GameManager::Instance->ShowWeaponChooseInGame(true);
}

// Acts on changes only: for held states no, yes, yes, no it calls TouchPadSwipe(true) on the
// second frame and TouchPadSwipe(false) on the fourth. A missing image or button counts as
// released, which ends a swipe in progress.
void ChangeControlMotion::FollowFireFinger() {
    if (!aimWhileFiring) return;
    Image* img = fireBtnImage.Get();
    auto* button = img ? img->gameObject().GetComponent<TouchButton>() : nullptr;
    const bool held = button && button->isPressed();
    if (held == fireFinger_) return;
    fireFinger_ = held;
    TouchPadSwipe(held);
}

bool ChangeControlMotion::ZoomedWithoutMoving() const {
    PlayerWeapons* rack = rack_.Get();
    WeaponBehavior* weapon = rack ? rack->Current() : nullptr;
    return weapon && weapon->cantMoveOnZoom && weapon->zoomed;
}

void ChangeControlMotion::UpdateZoomLook() {
    // The display waits for the weapon rack: no rack, no zoom to show.
    if (!rack_) return;
    const bool want = ZoomedWithoutMoving();
    // The pad is laid out only when the zoom state flips; between flips nothing here writes to its
    // rectangle.
    if (want != fullScreen_) SetFullScreenLook(want);
}

void ChangeControlMotion::SetFullScreenLook(bool on) {
    fullScreen_ = on;
    if (RectTransform* pad = rotatePad.Get(); pad && padRemembered_) {
        if (on) {
            // Stretched over the whole HUD (the HUD root covers the screen).
            pad->anchorMin = {0, 0};
            // With the anchors at opposite corners the size is the parent's plus sizeDelta, so the
            // zero sizeDelta below means an exact fit.
            pad->anchorMax = {1, 1};
            pad->pivot = {0.5f, 0.5f};
            pad->anchoredPosition = {0, 0};
            pad->sizeDelta = {0, 0};
        } else {
            // All five values were overwritten by the stretch, so all five come back; leaving one
            // out would shift or resize the pad after the first zoom.
            pad->anchorMin = padRest_.anchorMin;
            pad->anchorMax = padRest_.anchorMax;
            pad->pivot = padRest_.pivot;
            pad->anchoredPosition = padRest_.anchoredPosition;
            pad->sizeDelta = padRest_.sizeDelta;
        }
    }
    // The kit knows the stick by name, so the stick can be switched even when moveControl is not
    // set, through the fallback name.
    if (TouchKit* kit = TouchKit::Current()) {
        const std::string stick = moveControl ? moveControl->controlName : std::string("moveJoystick");
        kit->SetControlActive(stick, !on);
    }
    if (sniperAimPic) sniperAimPic->SetActive(on);
}

// An empty sprite name keeps the picture now shown, and comparing first avoids assigning the same
// name each frame.
void ChangeControlMotion::UpdateCrouchIcon() {
    Image* img = crouchImg.Get();
    FirstPersonController* walker = walker_.Get();
    if (!img || !walker) return;
    const std::string& want = walker->isCrouched() ? crouchOn : crouchOff;
    if (!want.empty() && img->sprite != want) img->sprite = want;
}

int ChangeControlMotion::StoredGrenades() {
    return ProfileOpen() ? ArchiveData::GetInstance().GetGrenadeNum() : 0;
}

int ChangeControlMotion::StoredMedKits() {
    return ProfileOpen() ? ArchiveData::GetInstance().GetHealthNum() : 0;
}

int ChangeControlMotion::pickGrendaNum() const {
    PlayerWeapons* rack = rack_.Get();
    return rack ? rack->pickGrendaNum : 0;
}

// With 2 stored and 1 picked up the label reads "3". SelectHealth does not call this, so a spent
// kit shows at the next tick, about kRefreshSeconds later at most.
void ChangeControlMotion::ShowUI() {
    grendaNum = StoredGrenades() + pickGrendaNum();
    if (grendaText) grendaText->text = CountLabel(grendaNum);
    healthNum = StoredMedKits();
    if (healthText) healthText->text = CountLabel(healthNum);
}

void ChangeControlMotion::CancelHeldGrenade(PlayerWeapons& rack, InputControl* input) {
    rack.pullGrenadeState = false;
    if (input) input->grenadeHold = false;
}

// Counts the stock afresh because grendaNum may be a refresh old. With none left, a cancelled hold
// stays cancelled.
void ChangeControlMotion::selectGrende() {
    PlayerWeapons* rack = rack_.Get();
    if (rack && rack->Current() && rack->Current()->gameObject().name == kFrag) return;
    InputControl* input = input_.Get();
    if (rack && (rack->pullGrenadeState || (input && input->grenadeHold))) CancelHeldGrenade(*rack, input);
    if (StoredGrenades() + pickGrendaNum() > 0 && input) input->grenadeHold = true;
}

// The checks come before the healing, so the player is not healed without a kit to pay for it, and
// the stored count cannot drop below zero: 1 becomes 0, and the next press returns early.
void ChangeControlMotion::SelectHealth() {
    FPSPlayer* player = player_.Get();
    if (!player || !ProfileOpen()) return;
    ArchiveData& profile = ArchiveData::GetInstance();
    const int kits = profile.GetHealthNum();
    if (kits <= 0) return;
    player->HealPlayer(kMedKitHeal);
    if (CombatHud* hud = CombatHud::Current()) hud->ShowAddHpEffect();
    profile.SetHealthNum(kits - 1);
}

// Does not touch fireFinger_, so a value set by another caller stays until the fire button next
// changes state.
void ChangeControlMotion::TouchPadSwipe(bool value) {
    if (TouchKit* kit = TouchKit::Current()) kit->SetSwipeIn(kLookPad, value);
    if (fireBtnImage) fireBtnImage->raycastTarget = !value;
}

void ChangeControlMotion::TouchPadSwipeOut(bool value) {
    if (TouchKit* kit = TouchKit::Current()) kit->SetSwipeOut(kLookPad, value);
}

// The icon needs no change here: UpdateCrouchIcon reads the walker's state on the next Update.
void ChangeControlMotion::ResetCrouch() {
    if (FirstPersonController* walker = walker_.Get()) walker->SetCrouch(false);
}
