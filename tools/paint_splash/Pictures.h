#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "Raster.h"

namespace paint {

// One picture of the splash: its sprite name (its path under the generated-assets folder,
// without ".png") and how it is painted.
struct PictureRecipe {
    std::string sprite;
    Canvas (*paint)();
};

// The title "SKIRMISH" in its logo dress, on a transparent ground.
Canvas PaintLogo();
// The key art behind the splash: a battlefield at dusk, wide enough for 19.5:9.
Canvas PaintBackdrop();
// The picture cycle: the team match, the zombie mission, the sniper's view and the arsenal.
Canvas PaintCardTeam();
Canvas PaintCardZombies();
Canvas PaintCardSniper();
Canvas PaintCardArsenal();
// The frame laid over the picture cycle, and the loading bar's frame, track and fill.
Canvas PaintCardFrame();
Canvas PaintBarFrame();
Canvas PaintBarFill();

std::vector<PictureRecipe> Catalogue();

// The first letter of the title as the logo draws it: a 100-high capital, 78 wide, y down.
std::vector<Contour> TitleLetterS();
// The program's icon, `size` pixels square: the title's S in its chrome gold on a red tile.
Canvas PaintIcon(int size);
// The sizes of the desktop's icon theme that the icon is painted at.
std::vector<int> IconSizes();

}  // namespace paint
