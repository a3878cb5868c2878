#include "render/Texture.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "common/Vec3.h"
#include "render/BakeQueue.h"
#include "render/GLHeaders.h"
#include "render/PerlinNoise.h"
#include "render/SolidChecker.h"
#include "render/SolidColor.h"
#include "render/SolidNoiseBlend.h"
#include "render/SolidNoiseRings.h"
#include "render/SphereBake.h"
#include "system/Resources.h"

namespace {

// Bitmaps the loaders can read: 24-bit, non-empty, all rows present.
bool Readable(const sys::BitmapResource* bitmap) {
    if (!bitmap || !bitmap->data || bitmap->bitsPerPixel != 24) return false;
    if (bitmap->width <= 0 || bitmap->height <= 0) return false;
    const size_t need = 40 + static_cast<size_t>(bitmap->RowStride()) * bitmap->height;
    return bitmap->size >= need;
}

void SetTextureParameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

// Float colour component to byte: truncation toward zero, saturating outside 0..255
// (only wood's negative ring coordinates get there, and they saturate to light grain).
inline uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(static_cast<int>(v));
}

inline float Clamp255(float v) { return v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v); }

int bakeThreads = std::thread::hardware_concurrency() >= 2 ? 2 : 1;

struct SphereTables {
    double sinPhi[kBakeSize], cosPhi[kBakeSize];
    double sinTheta[kBakeSize], cosTheta[kBakeSize];

    SphereTables() {
        for (int k = 0; k < kBakeSize; ++k) {
            const double phi = std::numbers::pi * k / kBakeSize;
            const double theta = 2.0 * std::numbers::pi * k / kBakeSize;
            sinPhi[k] = std::sin(phi);
            cosPhi[k] = std::cos(phi);
            sinTheta[k] = std::sin(theta);
            cosTheta[k] = std::cos(theta);
        }
    }

    Vec3 Point(int row, int column) const {
        return {static_cast<float>(sinPhi[row] * sinTheta[column]),
                static_cast<float>(sinPhi[row] * cosTheta[column]),
                static_cast<float>(cosPhi[row])};
    }
};

const SphereTables& Sphere() {
    static const SphereTables tables;
    return tables;
}

// Calls shade (points, texels) for every row of the picture, rows dealt out round-robin
// to the threads. A texel depends only on its own point, so the split cannot change a
// single byte.
template <class Shade>
std::vector<uint8_t> BakeSphere(const Shade& shade, int threads) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kBakeSize) * kBakeSize * 4);
    const SphereTables& sphere = Sphere();
    auto rows = [&](int first, int step) {
        Vec3 points[kBakeSize];
        for (int i = first; i < kBakeSize; i += step) {
            for (int j = 0; j < kBakeSize; ++j) points[j] = sphere.Point(i, j);
            shade(points, &rgba[static_cast<size_t>(i) * kBakeSize * 4]);
        }
    };
    std::thread helper;
    int step = 1;
    if (threads > 1) {
        try {
            helper = std::thread(rows, 1, 2);
            step = 2;
        } catch (const std::system_error&) {
            // No second thread to be had: this one does every row.
        }
    }
    rows(0, step);
    if (helper.joinable()) helper.join();
    return rgba;
}

// One row of a solid texture seen at the sphere's points times scale, each colour
// component passed through convert.
template <class Convert>
void ShadeRow(const SolidTexture& solid, float scale, const Vec3* points, uint8_t* texel,
              uint8_t alpha, Convert convert) {
    Vec3 scaled[kBakeSize];
    Vec3 colours[kBakeSize];
    for (int j = 0; j < kBakeSize; ++j) scaled[j] = points[j] * scale;
    solid.ColorRow(scaled, kBakeSize, colours);
    for (int j = 0; j < kBakeSize; ++j, texel += 4) {
        texel[0] = convert(colours[j].x);
        texel[1] = convert(colours[j].y);
        texel[2] = convert(colours[j].z);
        texel[3] = alpha;
    }
}

// The texture takes its name now; the texels come now or, while a bake queue is in force,
// when the queue uploads them. shade must own whatever it reads: it may outlive the call.
template <class Shade>
void Bake(Texture& texture, Shade shade) {
    glGenTextures(1, &texture.name);
    texture.width = kBakeSize;
    texture.height = kBakeSize;
    if (BakeQueue* queue = BakeQueue::Current()) {
        // The unpack state a bitmap load in between would read is the one left by an
        // upload on the spot.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        queue->Add(texture.name, [shade = std::move(shade)] { return BakeSphere(shade, 1); });
        return;
    }
    UploadSphereTexels(texture.name, BakeSphere(shade, bakeThreads));
}

std::unique_ptr<SolidTexture> Flat(const Vec3& colour) {
    return std::make_unique<SolidColor>(colour);
}

const Vec3 kWoodLight{250, 184, 122};
const Vec3 kWoodDark{70, 29, 10};

}  // namespace

Vec3 SpherePoint(int row, int column) { return Sphere().Point(row, column); }

void UploadSphereTexels(uint32_t name, const std::vector<uint8_t>& rgba) {
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kBakeSize, kBakeSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    SetTextureParameters();
}

int BakeThreadCount() { return bakeThreads; }
void SetBakeThreadCount(int count) { bakeThreads = count > 1 ? 2 : 1; }

bool Texture::LoadBitmap(uint16_t id) {
    const sys::BitmapResource* bitmap = sys::GetResources().FindBitmap(id);
    if (!Readable(bitmap)) return false;
    width = bitmap->width;
    height = bitmap->height;
    source = bitmap->data;

    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    // Rows are laid out for whatever unpack alignment is in force; texture widths make
    // every alignment agree, but an odd width must not shear the picture.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    if (alignment < 1) alignment = 1;
    const size_t rowBytes =
        (static_cast<size_t>(width) * 3 + alignment - 1) / alignment * alignment;
    std::vector<uint8_t> rgb(rowBytes * height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = bitmap->Pixels() + static_cast<size_t>(y) * bitmap->RowStride();
        uint8_t* out = &rgb[y * rowBytes];
        for (int x = 0; x < width; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }

    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    SetTextureParameters();
    return true;
}

bool Texture::LoadBitmapWithAlpha(uint16_t colourId, uint16_t alphaId) {
    const sys::Resources& resources = sys::GetResources();
    const sys::BitmapResource* colour = resources.FindBitmap(colourId);
    const sys::BitmapResource* mask = resources.FindBitmap(alphaId);
    if (!Readable(colour) || !Readable(mask)) return false;
    // The mask gives the size; a colour picture of another size would be read out of
    // bounds, so the pair is refused like a missing one.
    if (colour->width != mask->width || colour->height != mask->height) return false;
    width = mask->width;
    height = mask->height;
    source = colour->data;

    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    uint8_t* out = rgba.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* c = colour->Pixels() + static_cast<size_t>(y) * colour->RowStride();
        const uint8_t* a = mask->Pixels() + static_cast<size_t>(y) * mask->RowStride();
        for (int x = 0; x < width; ++x, c += 3, a += 3, out += 4) {
            out[0] = c[2];
            out[1] = c[1];
            out[2] = c[0];
            out[3] = static_cast<uint8_t>((a[0] + a[1] + a[2]) / 3);
        }
    }

    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    SetTextureParameters();
    return true;
}

bool Texture::MakeMarble(const Vec3& colour1, const Vec3& colour2) {
    auto light = Flat(colour1);
    auto dark = Flat(colour2);
    auto blend = std::make_shared<const SolidNoiseBlend>(std::move(light), std::move(dark),
                                                         Vec3{1, 1, 1}, 2.0f, 6);
    Bake(*this, [blend](const Vec3* points, uint8_t* texels) {
        ShadeRow(*blend, 1.0f, points, texels, 20,
                 [](float v) { return ToByte(Clamp255((v - 50.0f) * 2.0f)); });
    });
    return true;
}

bool Texture::MakeWood() {
    auto light = Flat(kWoodLight);
    auto dark = Flat(kWoodDark);
    auto rings = std::make_shared<const SolidNoiseRings>(std::move(light), std::move(dark),
                                                         Vec3{20, 160, 20}, 2.0f, 6, 18);
    Bake(*this, [rings](const Vec3* points, uint8_t* texels) {
        ShadeRow(*rings, 10.0f, points, texels, 255, ToByte);
    });
    return true;
}

bool Texture::MakeChecker1(const Vec3& colour1, const Vec3& colour2) {
    auto first = Flat(colour1);
    auto second = Flat(colour2);
    auto checker =
        std::make_shared<const SolidChecker>(std::move(first), std::move(second), Vec3{10, 10, 10});
    Bake(*this, [checker](const Vec3* points, uint8_t* texels) {
        ShadeRow(*checker, 10.0f, points, texels, 255, ToByte);
    });
    return true;
}

bool Texture::MakeChecker2(const Vec3& colour1, const Vec3& colour2) {
    // One statement per node: each noise draws its tables from the stream as it is built,
    // so the marble cell must be complete before the wood cell starts.
    auto marbleLight = Flat(colour1);
    auto marbleDark = Flat(colour2);
    std::unique_ptr<SolidTexture> marble = std::make_unique<SolidNoiseBlend>(
        std::move(marbleLight), std::move(marbleDark), Vec3{5, 5, 5}, 2.0f, 6);
    auto woodLight = Flat(kWoodLight);
    auto woodDark = Flat(kWoodDark);
    std::unique_ptr<SolidTexture> wood = std::make_unique<SolidNoiseRings>(
        std::move(woodLight), std::move(woodDark), Vec3{10, 80, 10}, 2.0f, 6, 18);
    auto checker =
        std::make_shared<const SolidChecker>(std::move(marble), std::move(wood), Vec3{10, 10, 10});
    Bake(*this, [checker](const Vec3* points, uint8_t* texels) {
        ShadeRow(*checker, 10.0f, points, texels, 255, [](float v) { return ToByte(Clamp255(v)); });
    });
    return true;
}

bool Texture::MakeSky(const Vec3& colourA, const Vec3& colourB, const Vec3& colourC, float scale,
                      float alpha, float octaves) {
    const PerlinNoise* noise = &SharedNoise();
    const int n = static_cast<int>(octaves);
    const float g = octaves - 2.0f;
    Bake(*this, [=](const Vec3* points, uint8_t* texel) {
        float x[kBakeSize], y[kBakeSize], z[kBakeSize], heights[kBakeSize];
        for (int j = 0; j < kBakeSize; ++j) {
            const Vec3 q = points[j] * scale;
            x[j] = q.x;
            y[j] = q.y;
            z[j] = q.z;
        }
        noise->Fractal3Batch(x, y, z, kBakeSize, alpha, n, heights);
        for (int j = 0; j < kBakeSize; ++j, texel += 4) {
            float h = heights[j] * g;
            if (h > 1.0f) h = 1.0f;
            Vec3 c;
            if (h > 0.5f) {
                const float t = 2.0f * (h - 0.5f);
                c = colourA * t + colourB * (1.0f - t);
            } else if (h > 0.0f) {
                c = colourB * (2.0f * h) + colourC * (1.0f - 2.0f * h);
            } else {
                c = colourC;
            }
            texel[0] = ToByte(c.x);
            texel[1] = ToByte(c.y);
            texel[2] = ToByte(c.z);
            texel[3] = 255;
        }
    });
    return true;
}
