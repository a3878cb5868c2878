#pragma once

#include <cstddef>
#include <cstdint>

namespace resources {

enum class ResourceKind { Bitmap, Icon, Cursor, Custom };

// One entry of the generated index into the resource blob.
struct ResourceEntry {
    ResourceKind kind;
    int id;            // bitmaps, icons, cursors
    const char* type;  // custom resources, e.g. "RGN"
    const char* name;  // custom resources, e.g. "BACKGROUND"
    size_t offset;     // into the blob
    size_t size;
    int width;
    int height;
    int bitsPerPixel;
};

// Written by the artwork tool at build time.
extern const ResourceEntry kResourceIndex[];
extern const size_t kResourceCount;

}  // namespace resources

// The blob itself, linked in by ResourceBlob.S.
extern "C" const uint8_t quorvane_resource_blob[];
extern "C" const uint8_t quorvane_resource_blob_end[];
