/*
 * Checks the files WriteBmp leaves on disk, byte by byte, against the well-known layout of 24-bit
 * bitmaps. One test writes a tiny image to the temporary folder, reads it back and compares header
 * fields and pixel rows; the other passes arguments that must be refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "render/BmpWriter.h"

namespace {

// Reads four bytes, lowest first. Bytes widen to int, so the top one is cast before its shift:
// 0x80 << 24 does not fit a signed int.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

}  // namespace

// Three pixels a row pad each row to 12 bytes; rows go bottom first, blue before red.
TEST(BmpWriter, WritesPaddedRowsBottomFirstInBlueGreenRed) {
    const std::vector<uint8_t> rgb = {
        1,  2,  3,  4,  5,  6,  7,  8,  9,   // top row
        10, 11, 12, 13, 14, 15, 16, 17, 18,  // bottom row
    };
    const auto path = std::filesystem::temp_directory_path() / "quorvane-bmp-test.bmp";
    ASSERT_TRUE(WriteBmp(path.string(), 3, 2, rgb));
    std::vector<uint8_t> file;
    {
        std::ifstream in(path, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Closed first: Windows removes no file that is open.
    std::filesystem::remove(path);

    // Headers of 14 + 40 bytes and two rows make 78. Asserted, because the reads below index into
    // the file.
    ASSERT_EQ(file.size(), 54u + 2 * 12);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Get32(file, 2), file.size());
    EXPECT_EQ(Get32(file, 10), 54u);
    EXPECT_EQ(Get32(file, 18), 3u);
    EXPECT_EQ(Get32(file, 22), 2u);  // positive: bottom-up
    EXPECT_EQ(file[28], 24);
    EXPECT_EQ(Get32(file, 30), 0u);  // uncompressed
    const std::vector<uint8_t> rows(file.begin() + 54, file.end());
    const std::vector<uint8_t> expected = {
        12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0,  // bottom row
        3,  2,  1,  6,  5,  4,  9,  8,  7,  0, 0, 0,
    };
    EXPECT_EQ(rows, expected);
}

TEST(BmpWriter, RefusesPixelsThatDoNotFitTheSize) {
    const auto path = std::filesystem::temp_directory_path() / "quorvane-bmp-refused.bmp";
    // 2 x 2 pixels need 12 bytes, so 11 is one short.
    EXPECT_FALSE(WriteBmp(path.string(), 2, 2, std::vector<uint8_t>(11)));
    EXPECT_FALSE(WriteBmp(path.string(), 0, 1, {}));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(WriteBmp("/nonexistent-dir/x.bmp", 1, 1, {1, 2, 3}));
}
