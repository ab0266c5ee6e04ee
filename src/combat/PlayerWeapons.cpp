/*
 * Runs the player's weapon rack during a match: what each slot holds, which weapon is in hand and
 * how one gives way to the next. Awake builds the slot tables and settles ownership before it
 * selects the first weapon, because SelectWeapon turns down slots that are not owned. Keys, quick
 * throws, death and first selection all go through SelectWeapon, which checks the request and
 * starts SwitchRoutine; that coroutine changes the weapon in hand near its end, so until then the
 * old one still counts as current. Update handles death before throws and keys. The grenade flags
 * are shared between SelectWeapon and UpdateQuickThrow, so the order in which they are set
 * matters.
 */
#include "combat/PlayerWeapons.h"

#include <algorithm>
#include <limits>

#include "combat/CombatSound.h"
#include "combat/FPSPlayer.h"
#include "combat/GameLayers.h"
#include "combat/WeaponBehavior.h"
#include "controls_hud/InputControl.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SettingsStore.h"
#include "profile/ArchiveData.h"
#include "profile/WeaponManager.h"

using namespace engine;

REGISTER_COMPONENT(PlayerWeapons);

namespace {
// Stored in the profile to mean that no weapon is on loan; an empty name is treated the same way.
const char* const kNoTrialWeapon = "null";

// Without a profile (content checks, tools) the rack starts as a fresh profile would.
bool ProfileOpen() {
    return SettingsStore::HasCurrent();
}
int StockGrenades() {
    return ProfileOpen() ? ArchiveData::GetInstance().GetGrenadeNum() : 0;
}

// Returns a pointer into the manager's own list, or null when there is no manager or no such id.
// Use it at once rather than keeping it, since a change to that list can invalidate it.
const WeaponItem* CatalogueEntry(int id) {
    if (!WeaponManager::Instance) return nullptr;
    for (const WeaponItem& item : WeaponManager::Instance->weapons)
        if (item.id == id) return &item;
    return nullptr;
}
}  // namespace

void PlayerWeapons::Configure(ConfigReader& r) {
    r.Field("firstWeapon", firstWeapon);
    r.Field("backupWeapon", backupWeapon);
    r.Field("maxWeapons", maxWeapons);
    r.Field("waterMuzzleFlashColor", waterMuzzleFlashColor);
    r.Field("shellParentTime", shellParentTime);
    r.Field("shellDzParentTime", shellDzParentTime);
    r.Field("shellBtParentTime", shellBtParentTime);
    AudioClipLibrary::Field(r, "changesnd", changesnd);
    for (JsonReader& entry : r.Objects("slotRules")) {
        SlotRule rule;
        // Only the lower bound can be checked here, because the weapons are not collected until
        // Awake, which warns about and skips slots beyond the rack.
        entry.Required("slot", rule.slot, 0, std::numeric_limits<int>::max());
        entry.Field("cycleSelect", rule.cycleSelect);
        entry.Field("droppable", rule.droppable);
        entry.Field("addsToTotalWeaps", rule.addsToTotalWeaps);
        entry.Field("verticalWeapon", rule.verticalWeapon);
        entry.Field("weaponDropObj", rule.weaponDropObj);
        slotRules.push_back(rule);
    }
    if (maxWeapons < 1) r.Fail("maxWeapons", "must be at least 1");
}

// The order matters: collect the weapons, size the rules to match, apply configured rules, number
// the weapons, find the grenade, then work out ownership and draw the first weapon.
void PlayerWeapons::Awake() {
    levelStart_ = Time::time();
    player_ = gameObject().GetComponentInParent<FPSPlayer>();
    input_ = gameObject().GetComponentInParent<InputControl>();
    if (!input_) input_ = GameObject::FindObjectOfType<InputControl>();
    zoomPic = GameObject::FindWithTag(GameLayers::kZoomTag);
    switchSource_ = gameObject().AddComponent<AudioSource>();
    switchSource_->spatialBlend = 0;

    weaponOrder.clear();
    weaponBehaviors.clear();
    grenadeOrder.clear();
    for (Transform* child : transform().Children()) {
        auto* weapon = child->gameObject().GetComponent<WeaponBehavior>();
        if (!weapon) continue;
        weaponOrder.push_back(&child->gameObject());
        weaponBehaviors.push_back(weapon);
    }
    // Every slot starts with default rules and its own number. A configured rule then replaces the
    // whole entry, so fields it leaves out take the SlotRule defaults, and of two rules for one
    // slot the later wins.
    rules_.assign(weaponBehaviors.size(), SlotRule{});
    for (size_t i = 0; i < rules_.size(); ++i) rules_[i].slot = static_cast<int>(i);
    for (const SlotRule& rule : slotRules) {
        if (rule.slot >= SlotCount()) {
            Log::Warn("weapon rack {}: slot rule for slot {} beyond its {} weapons", gameObject().name,
                      rule.slot, SlotCount());
            continue;
        }
        rules_[static_cast<size_t>(rule.slot)] = rule;
    }
    for (size_t i = 0; i < weaponBehaviors.size(); ++i) {
        weaponBehaviors[i]->weaponNumber = static_cast<int>(i);
        // Everything starts inactive; SwitchRoutine activates the chosen weapon, which keeps at
        // most one showing.
        weaponOrder[i]->SetActive(false);
        if (weaponBehaviors[i]->isGrenadeWeapon) grenadeOrder.push_back(weaponOrder[i]);
    }
    // The first grenade weapon in child order serves quick throws. With none, the component
    // pointer stays null and UpdateQuickThrow and AddGrendaNum return at once.
    if (!grenadeOrder.empty()) {
        GrenadeWeaponBehaviorComponent = grenadeOrder.front()->GetComponent<WeaponBehavior>();
        grenadeWeapon = GrenadeWeaponBehaviorComponent->weaponNumber;
    }
    if (!rules_.empty()) rules_[0].haveWeapon = true;
    RefreshWeaponOwn(0);
    SelectFirstWeapon();
    // Done before the count below, so the backup weapon is left out of totalWeapons.
    if (backupWeapon >= 0 && backupWeapon < SlotCount()) {
        rules_[static_cast<size_t>(backupWeapon)].droppable = false;
        rules_[static_cast<size_t>(backupWeapon)].addsToTotalWeaps = false;
    }
    UpdateTotalWeapons();
}

// Any slot number may be asked about; one outside the rack is simply not owned.
bool PlayerWeapons::HaveWeapon(int slot) const {
    return slot >= 0 && slot < SlotCount() && rules_[static_cast<size_t>(slot)].haveWeapon;
}

void PlayerWeapons::SetHaveWeapon(int slot, bool value) {
    if (slot >= 0 && slot < SlotCount()) rules_[static_cast<size_t>(slot)].haveWeapon = value;
}

// An out-of-range slot yields a shared default rule, so the returned reference is valid for any
// argument. Defaults say selectable and counted but not owned.
const PlayerWeapons::SlotRule& PlayerWeapons::Rule(int slot) const {
    static const SlotRule none;
    return slot >= 0 && slot < SlotCount() ? rules_[static_cast<size_t>(slot)] : none;
}

// Matches slot i with catalogue id index + i, so with index 0 slot and id are equal. Slots without
// a catalogue entry keep their ownership and ammunition.
void PlayerWeapons::RefreshWeaponOwn(int index) {
    const int stock = StockGrenades();
    for (int i = 0; i < SlotCount(); ++i) {
        const WeaponItem* item = CatalogueEntry(index + i);
        if (!item) continue;
        WeaponBehavior* weapon = weaponBehaviors[static_cast<size_t>(i)];
        SlotRule& rule = rules_[static_cast<size_t>(i)];
        if (item->isGrenade) {
            // Grenades are recounted from scratch: a stock of 3 with 2 picked up gives 5, and a
            // negative stock counts as 0. At 0 the slot is no longer owned.
            const int held = std::max(stock, 0) + pickGrendaNum;
            rule.haveWeapon = held > 0;
            weapon->ammo = held;
        } else {
            // Ownership is only ever added here, so a lent weapon or one given during the match
            // survives a refresh; its ammunition is still reset to the catalogue amount.
            rule.haveWeapon = rule.haveWeapon || item->owned;
            weapon->ammo = item->bulletNum;
        }
    }
}

void PlayerWeapons::SelectFirstWeapon() {
    if (!ProfileOpen()) {
        SelectWeapon(HaveWeapon(firstWeapon) ? firstWeapon : FallbackWeapon());
        return;
    }
    ArchiveData& profile = ArchiveData::GetInstance();
    // The local copy keeps the name intact while CheckIsHasTryWeapon overwrites the profile's
    // entry before looking the weapon up.
    const std::string trial = profile.GetPlayerTryWeaponName();
    if (!trial.empty() && trial != kNoTrialWeapon) {
        CheckIsHasTryWeapon(trial);
        return;
    }
    // The profile's choice replaces the configured firstWeapon, which therefore matters only when
    // no profile is open.
    firstWeapon = profile.GetFirstWeaponIndex();
    SelectWeapon(HaveWeapon(firstWeapon) ? firstWeapon : FallbackWeapon());
    if (WeaponManager::Instance) WeaponManager::Instance->tryWeaponName = trial;
}

void PlayerWeapons::CheckIsHasTryWeapon(const std::string& name) {
    if (!ProfileOpen()) return;
    ArchiveData& profile = ArchiveData::GetInstance();
    // The loan lasts one match, whether or not the name still matches a weapon.
    profile.SetPlayerTryWeaponName(kNoTrialWeapon);
    if (WeaponManager::Instance) WeaponManager::Instance->tryWeaponName = name;
    const WeaponItem* found = nullptr;
    if (WeaponManager::Instance)
        for (const WeaponItem& item : WeaponManager::Instance->weapons)
            if (item.displayName == name) found = &item;
    // An id past the last slot has no weapon on this rack, so it is handled like an unknown name
    // and the normal first weapon is drawn.
    if (!found || found->id >= SlotCount()) {
        Log::Warn("weapon rack: no weapon named \"{}\" to lend", name);
        SelectWeapon(HaveWeapon(profile.GetFirstWeaponIndex()) ? profile.GetFirstWeaponIndex()
                                                               : FallbackWeapon());
        return;
    }
    // Ownership comes first because SelectWeapon refuses unowned slots; the refresh between them
    // loads the catalogue ammunition.
    SetHaveWeapon(found->id, true);
    RefreshWeaponOwn(0);
    SelectWeapon(found->id);
}

void PlayerWeapons::AddGrendaNum(int num) {
    if (!GrenadeWeaponBehaviorComponent) return;
    GrenadeWeaponBehaviorComponent->ammo += num;
    if (num > 0) SetHaveWeapon(grenadeWeapon, true);
}

void PlayerWeapons::ConsumeGrenade() {
    // With 1 picked up and 3 in stock, the first throw leaves the stock at 3 and the second brings
    // it to 2.
    if (pickGrendaNum > 0) {
        --pickGrendaNum;
        return;
    }
    if (!ProfileOpen()) return;
    ArchiveData& profile = ArchiveData::GetInstance();
    profile.SetGrenadeNum(profile.GetGrenadeNum() - 1);
}

// Counts from slot 1, as slot 0 is being unarmed. Call it after changing ownership or
// addsToTotalWeaps, since totalWeapons is not kept up to date by SetHaveWeapon.
void PlayerWeapons::UpdateTotalWeapons() {
    totalWeapons = 0;
    for (int i = 1; i < SlotCount(); ++i)
        if (HaveWeapon(i) && Rule(i).addsToTotalWeaps) ++totalWeapons;
}

float PlayerWeapons::LevelTime() const {
    return Time::time() - levelStart_;
}

bool PlayerWeapons::Sprinting() const {
    return CurrentWeaponBehaviorComponent && CurrentWeaponBehaviorComponent->sprintState;
}

// Sets the trigger on the weapon mesh's animator, or on one under the weapon itself when it has no
// mesh. A null weapon or a missing animator is ignored, so SwitchRoutine can pass an absent old
// weapon.
void PlayerWeapons::Play(WeaponBehavior* weapon, const char* trigger) {
    if (!weapon) return;
    GameObject& go = weapon->weaponMesh ? *weapon->weaponMesh : weapon->gameObject();
    if (auto* animator = go.GetComponentInChildren<Animator>(true)) animator->SetTrigger(trigger);
}

// A refused request returns silently and leaves any running switch alone. isOffhandThrow lifts the
// cycleSelect rule, while endOffhandThrow lifts the hidden-weapon and grenade-pull blocks so the
// rack can take the hand back after the last throw.
void PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
    if (index < 0 || index >= SlotCount()) return;
    WeaponBehavior* next = weaponBehaviors[static_cast<size_t>(index)];
    if (zoomPic) zoomPic->SetActive(next->canZoom);
    if (index != 0 && !HaveWeapon(index)) return;
    if (!Rule(index).cycleSelect && !isOffhandThrow) return;
    // A weapon put away (a spent throwable) keeps the hand until the rack itself takes it away.
    if (CurrentWeaponBehaviorComponent && CurrentWeaponBehaviorComponent->hideAnimState && !endOffhandThrow)
        return;
    if (pullGrenadeState && !endOffhandThrow) return;
    // A new request replaces one still waiting to lower the old weapon, so of two quick presses
    // the later wins and two routines never compete over which weapon is active.
    if (switchRoutine_.Valid()) StopRoutine(switchRoutine_);
    switchRoutine_ = StartRoutine(SwitchRoutine(index, isOffhandThrow, endOffhandThrow));
}

// Lowers the old weapon, waits, then deactivates all the others and raises the new one. The wait
// is skipped when there is no old weapon, when it is the same one, or in the first
// kLevelSettleSeconds; the rest then runs without a pause.
Routine PlayerWeapons::SwitchRoutine(int index, bool isOffhandThrow, bool endOffhandThrow) {
    WeaponBehavior* next = weaponBehaviors[static_cast<size_t>(index)];
    WeaponBehavior* old = CurrentWeaponBehaviorComponent;
    if (index != 0) SetHaveWeapon(0, false);
    if (old) {
        old->zoomed = false;
        if (old->muzzleLightObj) old->muzzleLightObj->SetActive(false);
        // A weapon that loads less than a full clip at a time and was stopped partway is sent to
        // Neutral and its progress cleared, so it does not come back in the middle of a reload.
        if (old->bulletsToReload != old->bulletsPerClip && old->bulletsReloaded > 0) {
            Play(old, "Neutral");
            old->bulletsReloaded = 0;
        }
    }
    next->reloading = false;
    next->bulletsReloaded = 0;
    // Stamped before the wait, so the 0.87 s of switching includes the 0.2 s of lowering and
    // leaves about 0.67 s for the new weapon to rise.
    switchTime = Time::time();

    // The first draw of a match happens as the level starts, so it passes without sound or switch
    // animations.
    if (LevelTime() > kLevelSoundSeconds) {
        if (!isOffhandThrow && !displayingGrenade && changesnd) {
            switchSource_->volume = CombatSound::SoundOn() ? 1.f : 0.f;
            switchSource_->PlayOneShot(changesnd);
        }
        if (old && old->cameraTransform())
            if (auto* cam = old->cameraTransform()->gameObject().GetComponent<Animator>())
                cam->SetTrigger("CamSwitch");
        Play(old, Sprinting() ? "SprintBack" : "Switch");
    }
    if (LevelTime() > kLevelSettleSeconds && old && old != next) {
        const float down = isOffhandThrow ? 0.4f : Rule(old->weaponNumber).verticalWeapon ? 1.2f : 0.4f;
        Transform& t = old->transform();
        t.SetLocalPosition(t.GetLocalPosition() - Vector3(0, down, 0));
        co_await WaitSeconds(kSwitchDelay);
    }

    // Goes over every slot, not just the old one, so a weapon left lowered or active by an
    // interrupted switch is also reset. The trigger is sent before deactivation, while the object
    // is still active.
    for (size_t i = 0; i < weaponOrder.size(); ++i) {
        if (static_cast<int>(i) == index) continue;
        GameObject* go = weaponOrder[i];
        go->transform().SetLocalPosition(Vector3(0));
        if (go->activeSelf()) Play(weaponBehaviors[i], "SprintBack");
        weaponBehaviors[i]->sprintState = true;
        go->SetActive(false);
    }
    GameObject* nextObj = weaponOrder[static_cast<size_t>(index)];
    nextObj->transform().SetLocalPosition(Vector3(0));
    nextObj->SetActive(true);
    // Set before InitializeWeapon so the weapon already knows it was drawn for a throw when it
    // initialises.
    if (isOffhandThrow) next->isOffhandThrow = true;
    next->sprintState = false;
    next->InitializeWeapon();
    // Shortens the lockout after a throw: a switch stamped at 10.0 s stops counting as switching
    // at 10.37 s instead of 10.87 s.
    if (endOffhandThrow) switchTime -= 0.5f;
    currentWeapon = index;
    CurrentWeaponBehaviorComponent = next;
    // The weapon rises back into view by its own animation.
    nextObj->transform().SetLocalPosition(Vector3(0, -0.3f, 0));
    if (LevelTime() < kLevelSettleSeconds)
        Play(next, "IdleForward");
    else
        Play(next, Sprinting() ? "SprintBack" : "SwitchReverse");
    // Baseline for UpdateQuickThrow, so that only throws made after this draw are counted as
    // spent.
    if (next == GrenadeWeaponBehaviorComponent) grenadeShots_ = next->shotsFired();
}

// Raises the flag before selecting, which keeps the change sound quiet and holds off quick throws.
// Update clears it after the same time as well, so it does not stay set if this routine ends
// early.
Routine PlayerWeapons::DisplayGrenadeSwitch() {
    displayingGrenade = true;
    grenDisplayTime = Time::time();
    SelectWeapon(grenadeWeapon, true, false);
    co_await WaitSeconds(kGrenadeDisplaySeconds);
    displayingGrenade = false;
}

void PlayerWeapons::Update() {
    const float now = Time::time();
    switching = now - switchTime < kSwitchSeconds;
    if (displayingGrenade && now - grenDisplayTime > kGrenadeDisplaySeconds) displayingGrenade = false;
    sprintSwitching = now - sprintSwitchTime < kSprintSwitchSeconds;
    // While time is stopped no input or death handling runs. pausedAudio_ remembers that the rack
    // did the pausing, so only a sound it interrupted is resumed.
    if (Time::timeScale() == 0) {
        if (switchSource_->isPlaying()) {
            switchSource_->Pause();
            pausedAudio_ = true;
        }
        return;
    }
    if (pausedAudio_) {
        switchSource_->UnPause();
        pausedAudio_ = false;
    }
    UpdateDeathDrop();
    UpdateDeathHide();
    UpdateQuickThrow();
    UpdateWeaponKeys();
}

// Skips the unarmed slot, the grenade and melee weapons. The final 1 is returned without an
// ownership check; SelectWeapon still makes that check.
int PlayerWeapons::FallbackWeapon() const {
    for (int i = 1; i < SlotCount(); ++i)
        if (i != grenadeWeapon && HaveWeapon(i) && !weaponBehaviors[static_cast<size_t>(i)]->IsMelee())
            return i;
    return 1;
}

// Rebuilt on each use, so it follows ownership as it changes: with slots 1, 2 and 4 held, key 3
// picks slot 4.
std::vector<int> PlayerWeapons::KeySlots() const {
    std::vector<int> slots;
    for (int i = 1; i < SlotCount(); ++i)
        if (i != grenadeWeapon && HaveWeapon(i) && Rule(i).cycleSelect) slots.push_back(i);
    return slots;
}

// A number key takes precedence over the wheel, and a number past the end of the list does
// nothing. Keys are ignored during a grenade pull, which SelectWeapon would refuse anyway.
void PlayerWeapons::UpdateWeaponKeys() {
    if (!input_ || pullGrenadeState) return;
    const int number = input_->selectWeaponNumber;
    const int step = input_->selectNextPress ? 1 : input_->selectPrevPress ? -1 : 0;
    if (number == 0 && step == 0) return;
    const std::vector<int> slots = KeySlots();
    if (slots.empty()) return;
    int target = -1;
    if (number > 0) {
        if (number <= static_cast<int>(slots.size())) target = slots[static_cast<size_t>(number - 1)];
    } else {
        // From a weapon outside the list (the grenade) the wheel starts at either end.
        const auto at = std::find(slots.begin(), slots.end(), currentWeapon);
        const int count = static_cast<int>(slots.size());
        const int from = at == slots.end() ? (step > 0 ? -1 : count) : static_cast<int>(at - slots.begin());
        // Adding count before the second remainder keeps the index from going negative. With slots
        // {1, 2, 4}, a step back from slot 1 gives (-1 % 3 + 3) % 3 = 2, slot 4; a step forward
        // from slot 4 gives 0, slot 1.
        target = slots[static_cast<size_t>(((from + step) % count + count) % count)];
    }
    if (target >= 0 && target != currentWeapon) SelectWeapon(target);
}

void PlayerWeapons::UpdateDeathHide() {
    // The dead see the world from the floor: no gun in front of them until they are back.
    const bool dead = player_ && player_->hitPoints < 1;
    // Acts only when the player dies or comes back, so the list is filled once per death.
    if (dead == hiddenForDeath_) return;
    hiddenForDeath_ = dead;
    if (dead) {
        // Only models visible at that moment are hidden and remembered; those already hidden for
        // another reason stay hidden on revival.
        for (WeaponBehavior* w : weaponBehaviors)
            if (w && w->weaponMesh && w->weaponMesh->activeSelf()) {
                w->weaponMesh->SetActive(false);
                deathHidden_.emplace_back(w->weaponMesh);
            }
        return;
    }
    for (const Ref<GameObject>& g : deathHidden_)
        if (GameObject* mesh = g.Get()) mesh->SetActive(true);
    deathHidden_.clear();
}

// Works in two stages: a rise in the shot count spends a grenade and decides what the hand holds
// next; otherwise a held grenade button starts a new pull.
void PlayerWeapons::UpdateQuickThrow() {
    WeaponBehavior* grenade = GrenadeWeaponBehaviorComponent;
    if (!grenade || !input_) return;
    // A throw left the hand: one grenade is spent, then stay ready or go back.
    if (CurrentWeaponBehaviorComponent == grenade && grenade->shotsFired() > grenadeShots_) {
        grenadeShots_ = grenade->shotsFired();
        ConsumeGrenade();
        grenadeThrownState = true;
    }
    if (grenadeThrownState) {
        grenadeThrownState = false;
        // Checked after ConsumeGrenade, so it sees what is really left. Both the count and the
        // weapon's own ammunition must be above zero for the next grenade to stay in hand.
        if (StockGrenades() + pickGrendaNum <= 0 || grenade->ammo <= 0) {
            pullGrenadeState = false;
            offhandThrowActive = false;
            input_->grenadeHold = false;
            // Drawn from the chooser there is no weapon to go back to: the backup weapon then.
            SelectWeapon(prevWepToGrenIndex > 0 ? prevWepToGrenIndex : backupWeapon, false, true);
        } else {
            // Grenades left: the next one stays in hand, thrown by the trigger.
            pullGrenadeState = true;
            offhandThrowActive = true;
        }
        return;
    }
    if (grenade->ammo > 0 && !displayingGrenade && input_->grenadeHold && !pullGrenadeState && !switching) {
        if (CurrentWeaponBehaviorComponent) CurrentWeaponBehaviorComponent->CancelWeaponPull(false);
        offhandThrowActive = true;
        // Saved before the switch, so the rack knows which weapon to return to after the last
        // grenade.
        prevWepToGrenIndex = currentWeapon;
        SelectWeapon(grenadeWeapon, true, false);
        // Must follow SelectWeapon, which refuses requests while this flag is set; raised earlier,
        // it would block the draw of the grenade itself.
        pullGrenadeState = true;
    }
}

// Runs once per death: deadDropped blocks repeats until RefillForRevival or SetDeadDropped clears
// it.
void PlayerWeapons::UpdateDeathDrop() {
    if (!player_ || player_->hitPoints >= 1 || deadDropped) return;
    if (CurrentWeaponBehaviorComponent) {
        rules_[static_cast<size_t>(currentWeapon)].droppable = true;
        if (CurrentWeaponBehaviorComponent->muzzleFlash)
            CurrentWeaponBehaviorComponent->muzzleFlash->SetActive(false);
    }
    deadDropped = true;
    DropWeapon(currentWeapon);
}

// Throws a copy of the slot's drop template and empties the hand. The slot itself stays owned;
// without a template or camera only the switch to unarmed takes place.
void PlayerWeapons::DropWeapon(int weapon) {
    if (weapon < 0 || weapon >= SlotCount()) return;
    WeaponBehavior* w = weaponBehaviors[static_cast<size_t>(weapon)];
    if (HaveWeapon(weapon))
        for (AudioSource* s : w->gameObject().GetComponents<AudioSource>()) s->Stop();
    if (weapon != 0) dropWeapon = true;
    const std::string& drop = Rule(weapon).weaponDropObj;
    Transform* cam = w->cameraTransform();
    if (!drop.empty() && cam) {
        const Transform& body = player_ ? player_->transform() : transform();
        // Starts a quarter of a metre ahead of and below the camera; the push is twice as strong
        // when the player is moving, and the random spin makes each drop tumble differently.
        const Vector3 at = cam->GetPosition() + body.Forward() * 0.25f - body.Up() * 0.25f;
        if (GameObject* copy = Instantiate(drop, at, cam->GetRotation())) {
            if (auto* rb = copy->GetComponent<Rigidbody>()) {
                const bool moving = input_ && (input_->moveY != 0 || input_->moveX != 0);
                rb->AddForce(body.Forward() * (moving ? 4.f : 2.f), ForceMode::Impulse);
                rb->AddTorque(copy->transform().Up() * Random::Range(-7.f, 7.f), ForceMode::Impulse);
                rb->AddTorque(copy->transform().Right() * Random::Range(-7.f, 7.f), ForceMode::Impulse);
            }
            engine::Destroy(copy, 1.f);
        }
    }
    // Gives back the unarmed slot, which SwitchRoutine takes away whenever another weapon is
    // drawn.
    SetHaveWeapon(0, true);
    SelectWeapon(0);
}

// Fills the reserve only and leaves the clips as they are, unlike RefillForRevival; the total is
// recounted because ownership changed.
void PlayerWeapons::GiveAllWeaponsAndAmmo() {
    for (int i = 0; i < SlotCount(); ++i) {
        SetHaveWeapon(i, true);
        weaponBehaviors[static_cast<size_t>(i)]->ammo = weaponBehaviors[static_cast<size_t>(i)]->maxAmmo;
    }
    UpdateTotalWeapons();
}

// Keeps the rack at the camera's position after the frame's updates. A rack under the camera
// already moves with it, and is left alone.
void PlayerWeapons::LateUpdate() {
    if (WeaponBehavior* w = CurrentWeaponBehaviorComponent)
        if (Transform* cam = w->cameraTransform(); cam && cam != &transform() && !transform().IsChildOf(cam))
            transform().SetPosition(cam->GetPosition());
}

bool PlayerWeapons::HidesCrosshair() const {
    const WeaponBehavior* weapon = Current();
    return weapon && weapon->zoomed && !weapon->showZoomedCrosshair;
}

bool PlayerWeapons::IsShooting() const {
    const WeaponBehavior* weapon = Current();
    return weapon && !weapon->reloading && weapon->shooting;
}

// Fields not filled in keep their defaults, so zoomIsBlock stays false and blockDefenseAmt 0. With
// a fire rate of 0.5 and a shot at 8.0, fireRateElapsed turns true just after 8.5.
PlayerArsenal::Stance PlayerWeapons::CurrentStance() const {
    Stance s;
    if (WeaponBehavior* w = CurrentWeaponBehaviorComponent) {
        s.zoomed = w->zoomed;
        s.isMelee = w->IsMelee();
        s.fireRateElapsed = Time::time() - w->shootStartTime > w->fireRate;
    }
    return s;
}

void PlayerWeapons::PlayBlock() {}

// The grenade slot is skipped because its ammunition follows the stock and pick-up counts.
// Clearing deadDropped lets the next death drop a weapon again.
void PlayerWeapons::RefillForRevival() {
    for (int i = 0; i < SlotCount(); ++i) {
        if (i == grenadeWeapon) continue;
        WeaponBehavior* w = weaponBehaviors[static_cast<size_t>(i)];
        w->ammo = w->maxAmmo;
        w->bulletsLeft = w->bulletsPerClip;
    }
    deadDropped = false;
}
