#pragma once

#include <cstdint>
#include <vector>

// The current read buffer as RGBA rows, top row first (GL hands them bottom first).
// `rgba` is resized to fit and may be reused from frame to frame.
void ReadFrameRgba(int width, int height, std::vector<uint8_t>& rgba);
