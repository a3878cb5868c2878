#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/artwork/Raster.h"

namespace art {

// 40-byte BITMAPINFOHEADER + rows bottom-up, BGR, rows padded to four bytes.
std::vector<uint8_t> Dib24(const Canvas& c);
// Same header with 32 bits per pixel, BGRA, bottom-up.
std::vector<uint8_t> Dib32(const Canvas& c, const Mask& alpha);

// Region data (32-byte header, banded rectangles, right and bottom exclusive) of the
// pixels where inside(x, y) holds, over a w × h frame.
std::vector<uint8_t> RegionData(const std::vector<bool>& inside, int w, int h);

bool WritePng(const std::string& path, const Canvas& c, const Mask* alpha = nullptr);
// One icon of several sizes as a Windows .ico: 32-bit pictures with their mask, the
// sizes above 64 as PNG, as Windows takes them since Vista.
struct IconPicture {
    Canvas picture;
    Mask alpha;
};
bool WriteIco(const std::string& path, const std::vector<IconPicture>& sizes);
// false when the file is missing or not a PNG libpng can read.
bool ReadPng(const std::string& path, Canvas& out);

// Collects every resource and writes the blob and its C++ index.
class ResourceSink {
public:
    enum class Kind { Bitmap, Icon, Cursor, Custom };
    void AddBitmap(int id, const Canvas& c);
    void AddIcon(int id, const Canvas& c, const Mask& alpha);
    void AddCursor(int id, const Canvas& c, const Mask& alpha);
    void AddCustom(const std::string& type, const std::string& name, std::vector<uint8_t> data);
    bool Write(const std::string& dir) const;
    // Also writes every picture as PNG into dir for review.
    bool WritePngs(const std::string& dir) const;
    // The first icon as one PNG file.
    bool WriteIconPng(const std::string& path) const;

private:
    struct Entry {
        Kind kind;
        int id;
        std::string type, name;
        std::vector<uint8_t> data;
        int width, height, bpp;
        Canvas picture;
        Mask alpha;
    };
    std::vector<Entry> entries_;
};

}  // namespace art
