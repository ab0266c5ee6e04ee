/*
 * Pairs picture names with the functions that paint them; a new picture needs an entry here.
 * PaintIcon takes a size, so it has no entry.
 */
#include "Pictures.h"

namespace paint {

std::vector<PictureRecipe> Catalogue() {
    return {
        {"Splash/Logo", PaintLogo},
        {"Splash/Backdrop", PaintBackdrop},
        {"Splash/Art_0_Team", PaintCardTeam},
        {"Splash/Art_1_Zombies", PaintCardZombies},
        {"Splash/Art_2_Sniper", PaintCardSniper},
        {"Splash/Art_3_Arsenal", PaintCardArsenal},
        {"Splash/CardFrame", PaintCardFrame},
        {"Splash/BarFrame", PaintBarFrame},
        {"Splash/BarFill", PaintBarFill},
    };
}

}  // namespace paint
