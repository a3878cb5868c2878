// The compiled-in window outline, taken as untrusted bytes: parsed, then scaled the way
// the dialog scales it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/RegionData.h"

namespace {

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "region fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first 8 bytes pick the scale; the rest is the region data.
    float scale[2] = {1.0f, 1.0f};
    if (size >= 8) {
        std::memcpy(scale, data, 8);
        data += 8;
        size -= 8;
    }
    const auto region = RegionData::Parse(data, size);
    if (!region) return 0;
    Require(!region->Rects().empty(), "an outline without rectangles was accepted");
    for (const RegionRect& r : region->Rects())
        Require(r.left <= r.right && r.top <= r.bottom, "an inside-out rectangle was accepted");
    for (float h : {scale[0], 1.0f, 1.5f})
        for (float v : {scale[1], 1.0f, 2.0f})
            for (const RegionRect& r : region->Scaled(h, v))
                Require(r.left < r.right && r.top < r.bottom, "scaling kept an empty rectangle");
    return 0;
}
