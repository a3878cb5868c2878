/*
 * Serves dialogs under test known pixels and a known outline from memory. The constructor fills
 * the tables and then installs the object as the current source; the destructor clears that source
 * without restoring an earlier one, so two instances must not overlap. Lookups return pointers
 * into storage the object owns, so they end with it.
 */
#pragma once

#include <QColor>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/RegionData.h"
#include "resources/ResourceIds.h"
#include "system/Resources.h"

// Resources for dialog tests, built in memory and installed while alive: every button
// face as a solid colour unique to its id (so a grab of a button tells which face it
// drew), the skin, the about picture, the icon and an outline.
class FakeDialogResources : public sys::Resources {
public:
    static constexpr int kFaceSize = 20;

    FakeDialogResources() {
        for (int id = res::kFirstFace; id <= res::kLastFace; ++id)
            AddBitmap(id, kFaceSize, kFaceSize, ColourFor(id));
        AddBitmap(182, 640, 480, qRgb(90, 90, 96));
        AddBitmap(260, 350, 283, qRgb(10, 20, 200));
        AddBitmap(128, 32, 32, qRgb(250, 150, 20), /*icon=*/true);
        // Two bands: a wide top and a narrower bottom, like a rounded slab.
        SetRegion(MakeRegion({{0, 0, 640, 300}, {40, 300, 600, 479}}, {0, 0, 640, 479}));
        sys::SetResources(this);
    }
    ~FakeDialogResources() override { sys::SetResources(nullptr); }

    // 37 is odd, so red alone differs between any two ids less than 256 apart; id 1 gives (37,
    // 118, 144).
    static QRgb ColourFor(int id) {
        return qRgb((id * 37) & 0xFF, (id * 101 + 17) & 0xFF, (id * 53 + 91) & 0xFF);
    }

    void AddBitmap(int id, int w, int h, QRgb colour, bool icon = false) {
        const int bpp = icon ? 32 : 24;
        // Rows are padded to a multiple of four bytes: 350 pixels at 24 bits take 1050 bytes,
        // stored as 1052.
        const int stride = ((w * bpp / 8) + 3) & ~3;
        // Pixels start at byte 40 and the bytes before stay zero, so size and depth come from the
        // fields set below.
        std::vector<uint8_t> bytes(40 + size_t(stride) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = bytes.data() + 40 + size_t(y) * stride + size_t(x) * (bpp / 8);
                p[0] = qBlue(colour);
                p[1] = qGreen(colour);
                p[2] = qRed(colour);
                if (icon) p[3] = 255;
            }
        auto& stored = (icon ? iconBytes_ : bitmapBytes_)[id];
        stored = std::move(bytes);
        sys::BitmapResource b;
        b.width = w;
        b.height = h;
        b.bitsPerPixel = bpp;
        // Taken after the move, from the vector in the map. Map nodes stay put when other ids are
        // added, so the pointer holds until this id is added again or removed.
        b.data = stored.data();
        b.size = stored.size();
        (icon ? icons_ : bitmaps_)[id] = b;
    }
    void RemoveBitmap(int id) {
        bitmaps_.erase(id);
        bitmapBytes_.erase(id);
    }
    // Bytes go in unchecked, so a test can install a damaged outline; an empty vector makes
    // FindCustom find none.
    void SetRegion(std::vector<uint8_t> bytes) { region_ = std::move(bytes); }

    // Writes a 32-byte header (its size, the type, the count, the list size, the bounds), then 16
    // bytes a rectangle: two rectangles give 64 bytes.
    static std::vector<uint8_t> MakeRegion(const std::vector<RegionRect>& rects,
                                           RegionRect bounds) {
        std::vector<uint8_t> out;
        auto put = [&out](uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
        };
        auto putRect = [&put](const RegionRect& r) {
            put(uint32_t(r.left));
            put(uint32_t(r.top));
            put(uint32_t(r.right));
            put(uint32_t(r.bottom));
        };
        put(32);
        put(1);
        put(uint32_t(rects.size()));
        put(uint32_t(rects.size() * 16));
        putRect(bounds);
        for (const RegionRect& r : rects) putRect(r);
        return out;
    }

    const sys::BitmapResource* FindBitmap(int id) const override { return Find(bitmaps_, id); }
    const sys::BitmapResource* FindIcon(int id) const override { return Find(icons_, id); }
    const sys::BitmapResource* FindCursor(int) const override { return nullptr; }
    sys::RawResource FindCustom(const std::string& type, const std::string& name) const override {
        if (type != "RGN" || name != "BACKGROUND" || region_.empty()) return {};
        return {region_.data(), region_.size()};
    }

private:
    static const sys::BitmapResource* Find(const std::map<int, sys::BitmapResource>& table,
                                           int id) {
        auto it = table.find(id);
        return it == table.end() ? nullptr : &it->second;
    }

    std::map<int, std::vector<uint8_t>> bitmapBytes_, iconBytes_;
    std::map<int, sys::BitmapResource> bitmaps_, icons_;
    std::vector<uint8_t> region_;
};
