/*
 * Builds the whole image in memory, header first and then the pixel rows, and writes it out in one
 * call. Bad dimensions or a buffer of the wrong size return false before any file is opened; after
 * that the result is the stream's state once closed.
 */
#include "render/BmpWriter.h"

#include <filesystem>
#include <fstream>

namespace {

// Stores the low byte first, as BMP requires, whatever the host's byte order: 0x1234 becomes 34
// 12.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    Put16(out, at, value & 0xFFFF);
    Put16(out, at + 2, value >> 16);
}

}  // namespace

bool WriteBmp(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3)
        return false;
    constexpr size_t kHeader = 14 + 40;
    // Rows are padded to four bytes and stored bottom row first, blue before red.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    // A width of 5 gives 15 pixel bytes and a stride of 16; the zero-filled buffer supplies the
    // padding.
    const size_t imageSize = stride * static_cast<size_t>(height);
    std::vector<uint8_t> file(kHeader + imageSize, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, static_cast<uint32_t>(file.size()));
    Put32(file, 10, kHeader);
    Put32(file, 14, 40);
    Put32(file, 18, static_cast<uint32_t>(width));
    // A positive height declares the rows bottom-up, which the copy loop relies on.
    Put32(file, 22, static_cast<uint32_t>(height));
    Put16(file, 26, 1);
    Put16(file, 28, 24);
    Put32(file, 34, static_cast<uint32_t>(imageSize));
    Put32(file, 38, 2835);  // 72 dpi
    Put32(file, 42, 2835);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = &rgb[static_cast<size_t>(height - 1 - y) * width * 3];
        uint8_t* out = &file[kHeader + static_cast<size_t>(y) * stride];
        for (int x = 0; x < width; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    std::ofstream stream(std::filesystem::path(std::u8string(path.begin(), path.end())),
                         std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(file.data()),
                 static_cast<std::streamsize>(file.size()));
    // Closing flushes what is still buffered, so a late write error reaches the returned state.
    stream.close();
    return static_cast<bool>(stream);
}
