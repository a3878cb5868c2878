/*
 * Builds plain bitmaps in memory and serves them through the resource interface. AddBitmap fills a
 * byte buffer and a descriptor pointing into it, both under the same id, and FindBitmap hands out
 * that descriptor or null. Icon, cursor and custom lookups find nothing.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "system/Resources.h"

// Resources for tests: only the bitmaps a test adds exist. Installs itself while alive.
class FakeResources final : public sys::Resources {
public:
    FakeResources() { sys::SetResources(this); }
    ~FakeResources() override { sys::SetResources(nullptr); }
    FakeResources(const FakeResources&) = delete;
    FakeResources& operator=(const FakeResources&) = delete;

    // A 24-bit bitmap filled with one colour (given as red, green, blue).
    void AddBitmap(int id, int width, int height, uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t>& bytes = storage_[id];
        // Rows are padded to a multiple of four bytes: a width of 5 gives 15 pixel bytes and a
        // stride of 16.
        const int stride = ((width * 3) + 3) & ~3;
        bytes.assign(40 + static_cast<size_t>(stride) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = bytes.data() + 40 + y * stride + x * 3;
                p[0] = b;
                p[1] = g;
                p[2] = r;
            }
        sys::BitmapResource& res = bitmaps_[id];
        res.width = width;
        res.height = height;
        res.bitsPerPixel = 24;
        // Points into storage_, whose map nodes never move, so other ids can be added freely;
        // adding this id again refills the buffer and renews the pointer.
        res.data = bytes.data();
        res.size = bytes.size();
    }

    const sys::BitmapResource* FindBitmap(int id) const override {
        auto it = bitmaps_.find(id);
        return it == bitmaps_.end() ? nullptr : &it->second;
    }
    const sys::BitmapResource* FindIcon(int) const override { return nullptr; }
    const sys::BitmapResource* FindCursor(int) const override { return nullptr; }
    sys::RawResource FindCustom(const std::string&, const std::string&) const override {
        return {};
    }

private:
    std::map<int, std::vector<uint8_t>> storage_;
    std::map<int, sys::BitmapResource> bitmaps_;
};
