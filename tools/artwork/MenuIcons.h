#pragma once

#include <string>

#include "tools/artwork/Canvas.h"
#include "tools/artwork/Mask.h"

// The program's icon for desktop menus, drawn for each size rather than scaled: the red
// ball with its spark, crisp on the pixel grid at the small sizes, and from 48 pixels on a
// blue ball joined to it by a lightning bolt.
namespace art {

// The sizes of the freedesktop hicolor theme that menus, docks and launchers ask for.
inline constexpr int kMenuIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

void DrawMenuIcon(int size, Canvas& icon, Mask& alpha);
// The same picture as SVG, for the theme's scalable folder.
std::string MenuIconSvg();
// DIR/NxN.png for every size and DIR/scalable.svg; false when one cannot be written.
bool WriteMenuIcons(const std::string& dir);

}  // namespace art
