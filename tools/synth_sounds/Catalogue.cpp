/*
 * Builds the table of clips, pairing each output path with a callable that makes its Signal.
 * Generators take nothing, a variant, a seed or the speech context, and the small helpers wrap
 * these forms into the one std::function type of ClipRecipe. No sound is made while the table is
 * built: a generator runs only when a caller invokes make with a SpeechContext. Recipes keep their
 * own copies of their arguments, so they stay usable after Catalogue has returned.
 */
#include "Catalogue.h"

#include <cstdint>

#include "AmbienceSounds.h"
#include "ImpactSounds.h"
#include "InterfaceSounds.h"
#include "MusicLoops.h"
#include "WeaponSounds.h"

namespace synth {

namespace {

using Plain = Signal (*)();

// For generators without parameters. The context is accepted to fit ClipRecipe::make and then
// ignored. Capturing make by value copies a function pointer, so the recipe does not refer back to
// this call's parameters.
ClipRecipe Clip(std::string path, Plain make) {
    return {std::move(path), [make](const SpeechContext&) { return make(); }};
}
// For families of similar sounds made by one function. Variants count from 0 while the file names
// count from 1, so Impact_Metal_1 is made by impacts::Metal(0) and Impact_Metal_3 by
// impacts::Metal(2).
ClipRecipe Clip(std::string path, Signal (*make)(int), int variant) {
    return {std::move(path), [make, variant](const SpeechContext&) { return make(variant); }};
}
// The generator's parameter type selects this overload over the int one, because pointers to
// functions with different parameters do not convert to each other. The seed is fixed in the
// recipe, so each call of make passes the same number: Distant_Battle_1 to 3 differ only in 701,
// 702 and 703.
ClipRecipe Clip(std::string path, Signal (*make)(std::uint64_t), std::uint64_t seed) {
    return {std::move(path), [make, seed](const SpeechContext&) { return make(seed); }};
}
// The recipe passes its context on to the voice code, so the caller of make has to supply one fit
// for speech. text is captured by value because the parameter is gone by the time the recipe runs.
ClipRecipe Spoken(std::string path, std::string text) {
    return {std::move(path), [text](const SpeechContext& ctx) { return voices::Announcement(ctx, text); }};
}

}  // namespace

// Returns a fresh list that belongs to the caller. To add a clip, pick the helper that matches the
// generator's parameters; one that takes only the context is written as a braced ClipRecipe, as
// Sound_HeadShoot is.
std::vector<ClipRecipe> Catalogue() {
    // The braces form an initializer list, whose elements are copied into the vector.
    // std::function also demands copyable callables, so a recipe cannot capture a move-only
    // object.
    std::vector<ClipRecipe> c = {
        Clip("Music/Music_MainInterface.wav", music::MainInterface),
        Clip("Music/Music_InGame.wav", music::InGame),
        Clip("Music/Sound_Button.wav", ui::Button),
        {"Music/Sound_HeadShoot.wav", [](const SpeechContext& ctx) { return voices::HeadShotEffect(ctx); }},
        Clip("Music/Sound_GetCoin.wav", ui::Coin),

        Clip("Sounds/Weapons/Pistol_Fire.wav", weapons::PistolFire),
        Clip("Sounds/Weapons/Smg_Fire.wav", weapons::SmgFire),
        Clip("Sounds/Weapons/Rifle_Fire.wav", weapons::RifleFire),
        Clip("Sounds/Weapons/Shotgun_Fire.wav", weapons::ShotgunFire),
        Clip("Sounds/Weapons/Sniper_Fire.wav", weapons::SniperFire),
        Clip("Sounds/Weapons/Launcher_Fire.wav", weapons::LauncherFire),
        Clip("Sounds/Weapons/Knife_Swish.wav", weapons::KnifeSwish),
        Clip("Sounds/Weapons/Reload_MagOut.wav", weapons::MagOut),
        Clip("Sounds/Weapons/Reload_MagIn.wav", weapons::MagIn),
        Clip("Sounds/Weapons/Reload_BoltPull.wav", weapons::BoltPull),
        Clip("Sounds/Weapons/Reload_BoltRelease.wav", weapons::BoltRelease),
        Clip("Sounds/Weapons/Reload_ShellInsert.wav", weapons::ShellInsert),
        Clip("Sounds/Weapons/Reload_Pump.wav", weapons::Pump),
        Clip("Sounds/Weapons/Empty_Click.wav", weapons::EmptyClick),
        Clip("Sounds/Weapons/Weapon_Draw.wav", weapons::Draw),
        Clip("Sounds/Weapons/Weapon_Switch.wav", weapons::Switch),
        Clip("Sounds/Weapons/Grenade_Pin.wav", weapons::GrenadePin),
        Clip("Sounds/Weapons/Grenade_Throw.wav", weapons::GrenadeThrow),

        Clip("Sounds/Impacts/Impact_Metal_1.wav", impacts::Metal, 0),
        Clip("Sounds/Impacts/Impact_Metal_2.wav", impacts::Metal, 1),
        Clip("Sounds/Impacts/Impact_Metal_3.wav", impacts::Metal, 2),
        Clip("Sounds/Impacts/Impact_Flesh_1.wav", impacts::Flesh, 0),
        Clip("Sounds/Impacts/Impact_Flesh_2.wav", impacts::Flesh, 1),
        Clip("Sounds/Impacts/Impact_Flesh_3.wav", impacts::Flesh, 2),
        Clip("Sounds/Impacts/Impact_Default_1.wav", impacts::Default, 0),
        Clip("Sounds/Impacts/Impact_Default_2.wav", impacts::Default, 1),
        Clip("Sounds/Impacts/Impact_Default_3.wav", impacts::Default, 2),
        Clip("Sounds/Impacts/Melee_Flesh.wav", impacts::MeleeFlesh),
        Clip("Sounds/Impacts/Melee_Default.wav", impacts::MeleeDefault),
        Clip("Sounds/Explosions/Explosion_Large.wav", impacts::ExplosionLarge),
        Clip("Sounds/Explosions/Explosion_Small.wav", impacts::ExplosionSmall),

        Clip("Sounds/Player/Pain_Small.wav", voices::PainSmall),
        Clip("Sounds/Player/Pain_Big.wav", voices::PainBig),
        Clip("Sounds/Player/Death.wav", voices::Death),
        Clip("Sounds/Player/Drowning.wav", voices::Drowning),
        Clip("Sounds/Player/Drowning_Death.wav", voices::DrowningDeath),
        Clip("Sounds/Player/Heartbeat_Loop.wav", ui::HeartbeatLoop),
        Clip("Sounds/Player/Hit_Marker.wav", ui::HitMarker),
        Clip("Sounds/Player/Heal.wav", ui::Heal),
        Clip("Sounds/Player/God_Mode.wav", ui::GodMode),
        Clip("Sounds/Bots/Bot_Hurt_1.wav", voices::BotHurt, 0),
        Clip("Sounds/Bots/Bot_Hurt_2.wav", voices::BotHurt, 1),
        Clip("Sounds/Bots/Bot_Hurt_3.wav", voices::BotHurt, 2),
        Clip("Sounds/Bots/Bot_Death_1.wav", voices::BotDeath, 0),
        Clip("Sounds/Bots/Bot_Death_2.wav", voices::BotDeath, 1),
        Clip("Sounds/Zombies/Zombie_Hurt.wav", voices::ZombieHurt),
        Clip("Sounds/Zombies/Zombie_Death.wav", voices::ZombieDeath),
        Clip("Sounds/Zombies/Zombie_Groan_1.wav", voices::ZombieGroan, 0),
        Clip("Sounds/Zombies/Zombie_Groan_2.wav", voices::ZombieGroan, 1),

        Clip("Sounds/Pickups/Pickup_Ammo.wav", ui::PickupAmmo),
        Clip("Sounds/Pickups/Pickup_Health.wav", ui::PickupHealth),
        Clip("Sounds/Pickups/Pickup_Weapon.wav", ui::PickupWeapon),
        Clip("Sounds/Pickups/Pickup_Full.wav", ui::PickupFull),

        Spoken("Sounds/Announcer/HeadShot.wav", "Head shot!"),
        Spoken("Sounds/Announcer/FirstBlood.wav", "First blood!"),
        Spoken("Sounds/Announcer/DoubleKill.wav", "Double kill!"),
        Spoken("Sounds/Announcer/TripleKill.wav", "Triple kill!"),
        Spoken("Sounds/Announcer/Kill.wav", "Kill!"),

        Clip("Sounds/Interface/Match_Start.wav", ui::MatchStart),
        Clip("Sounds/Interface/Victory.wav", ui::Victory),
        Clip("Sounds/Interface/Defeat.wav", ui::Defeat),
        Clip("Sounds/Interface/LuckyDraw_Tick.wav", ui::LuckyDrawTick),
        Clip("Sounds/Interface/LuckyDraw_Win.wav", ui::LuckyDrawWin),
        Clip("Sounds/Interface/Card_Flip.wav", ui::CardFlip),
        Clip("Sounds/Ambience/Wind_Loop.wav", ui::WindLoop),
        Clip("Sounds/Ambience/Distant_Battle_1.wav", ambience::DistantBattle, std::uint64_t{701}),
        Clip("Sounds/Ambience/Distant_Battle_2.wav", ambience::DistantBattle, std::uint64_t{702}),
        Clip("Sounds/Ambience/Distant_Battle_3.wav", ambience::DistantBattle, std::uint64_t{703}),
        Clip("Sounds/Ambience/Siren_Distant.wav", ambience::DistantSiren),
    };
    return c;
}

}  // namespace synth
