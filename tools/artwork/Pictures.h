#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/artwork/Output.h"
#include "tools/artwork/Raster.h"
#include "tools/artwork/Text.h"

namespace art {

// The faces the pictures are lettered with.
struct Fonts {
    Font sansBold{"Liberation Sans:bold"};
    Font sans{"Liberation Sans"};
    Font serifBoldItalic{"DejaVu Serif:bold:italic"};
    Font serifBold{"DejaVu Serif:bold"};
};

// Pictures made so far, by resource id, for the ones built from others.
using Library = std::map<int, Canvas>;

void MakeTextures(ResourceSink& sink, Library& lib, Fonts& fonts);
// The skin, and which of its pixels lie inside the outline (row-major, 640 × 480).
void MakeSkin(ResourceSink& sink, Library& lib, Fonts& fonts, std::vector<bool>& inside);
void MakeFaces(ResourceSink& sink, Library& lib, Fonts& fonts);
// The skin with every face in place, as the dialog shows it (for review).
Canvas DialogPreview(const Library& lib, bool on, bool hover);
// sourceDir: where an optional art/about_scene.png backdrop may lie.
void MakeAbout(ResourceSink& sink, Library& lib, Fonts& fonts, const std::string& sourceDir);
void MakeIcons(ResourceSink& sink);
// The window icon, size × size pixels, and its coverage.
void DrawIcon(int size, Canvas& icon, Mask& alpha);

}  // namespace art
