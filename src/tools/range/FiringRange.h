#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The firing range: a flat lane with standing target bots at 5, 10, 25 and 50 m. For each weapon
// template under templates/weapons (or the one whose display name is given) the range holds the
// touch kit's "Fire" button for 10 s of game time (a weapon thrown on release is pulled and let go
// again and again), turning to the next target every 2.5 s, then
// times a kill of a standard bot (health 100) at 10 m. Runs headless in its own world, reading
// the profile of the current settings store for upgrades and the selected character.
class FiringRange {
public:
    static constexpr float kHoldSeconds = 10.f;
    static constexpr float kFrame = 1.f / 60.f;

    struct Result {
        std::string weapon;
        float fireRate = 0;
        int shots = 0;
        int expectedShots = 0;
        std::map<int, int> hits;
        float meanDamage = 0;
        int reloads = 0;
        std::optional<float> ttk10;
    };

    static const std::vector<int>& Distances();
    // Every weapon template path, in catalogue order.
    static std::vector<std::string> WeaponTemplates();
    // Runs one weapon; throws engine::ContentError for a broken template.
    static Result Run(const std::string& weaponTemplate);
    // Seconds from pressing the trigger to the death of a standard bot at 10 m; none within 10 s.
    static std::optional<float> TimeToKill(const std::string& weaponTemplate);
    static void Print(const Result& r, bool json, std::ostream& out);
    // The range in the running world's scene for a person to watch (a window): the weapon of that
    // display name (M4A1 when empty) fires at the 25 m target, reloads and kills a standard bot at
    // 10 m (a knife's targets stand within its reach), driven through the touch kit; each step is
    // logged. Throws engine::ContentError for an unknown name.
    static void OpenInWindow(const std::string& weaponName);
    // The command: `weaponName` empty runs them all. Returns the exit status.
    static int Main(const std::string& weaponName, bool json, std::ostream& out, std::ostream& err);
};
