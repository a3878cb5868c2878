#pragma once

// Where the skin puts things, shared by the skin and the faces drawn over it.
namespace art {

// Height of the video-mode list's closed box in pixels: the template gives the height
// of the open list.
constexpr int kComboHeight = 22;

// The small switches at the right, drawn as lamps in round sockets.
constexpr int kLedSwitches[] = {1044, 1008, 1060, 1061};

struct SkinRound {
    float cx, cy, r;
};
// The circle a round button (About, OK, Cancel) fills, in skin pixels.
SkinRound RoundButton(int id);

// Signed distance to the slab's outline (negative inside), in skin pixels.
float SkinOutline(float px, float py);

}  // namespace art
