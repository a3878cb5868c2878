#pragma once

#include <string>

#include "system/GlyphSet.h"

// The console's bitmap glyphs: rasterised by the installed font engine (see
// sys::GlyphRasteriser), compiled into display lists here.

// One display list per glyph from listBase on: each draws the glyph with its origin on
// the baseline at the raster position and then advances by the glyph's advance. Needs a
// current context; nothing is made for an unreadable set.
void CompileGlyphLists(const sys::GlyphSet& glyphs, int listBase);

// Rasterises with the installed engine and compiles the lists. False (and no list made)
// when the face cannot be had.
bool BuildGlyphBlock(const std::string& face, int cellHeight, int first, int count, int listBase,
                     sys::GlyphMetrics* metrics = nullptr);
