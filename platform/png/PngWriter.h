#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit RGBA (or RGB) rows, top row first, to a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
              int channels = 4);
