#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit RGB rows, top row first, as an uncompressed 24-bit BMP file. The path is
// UTF-8.
bool WriteBmp(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
