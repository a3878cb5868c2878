/*
 * Turns finished pictures into bytes and files: bottom-up DIBs, region data, PNG and .ico files,
 * and the resource blob with its C++ index. Pictures are quantised here through ToByte, pixel by
 * pixel. ResourceSink encodes a picture when it is added and also keeps a copy, so Write works
 * from the encoded bytes while the PNG methods work from the copy. Entries keep the order in which
 * they were added, and that order fixes the blob's layout and the index. The writers report
 * failure by returning false.
 */
#include "tools/artwork/Output.h"

#include <png.h>

#include <cstdio>
#include <fstream>

namespace art {

namespace {

// Stores the low byte first whatever the host's byte order: 3780 becomes C4 0E 00 00. The vector
// must already reach at + 4, as nothing here grows it.
void Put32(std::vector<uint8_t>& v, size_t at, int32_t x) {
    const uint32_t u = static_cast<uint32_t>(x);
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(u >> (8 * i));
}
void Put16(std::vector<uint8_t>& v, size_t at, int x) {
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}

// Returns header and pixel area in one zeroed buffer, so callers only fill in pixels; row padding
// and the header fields not set here stay 0.
std::vector<uint8_t> DibHeader(int w, int h, int bpp, size_t imageSize) {
    std::vector<uint8_t> v(40 + imageSize, 0);
    Put32(v, 0, 40);
    Put32(v, 4, w);
    Put32(v, 8, h);  // positive: bottom row first
    Put16(v, 12, 1);
    Put16(v, 14, bpp);
    Put32(v, 16, 0);  // uncompressed
    Put32(v, 20, static_cast<int32_t>(imageSize));
    // The unit is pixels per metre: 96 / 0.0254 is about 3780.
    Put32(v, 24, 3780);  // 96 dpi
    Put32(v, 28, 3780);
    return v;
}

}  // namespace

std::vector<uint8_t> Dib24(const Canvas& c) {
    const int w = c.Width(), h = c.Height();
    // Rounds the row up to a multiple of four: 5 pixels take 15 bytes, stored as 16.
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> v = DibHeader(w, h, 24, stride * h);
    for (int y = 0; y < h; ++y) {
        // The top row of the canvas goes last, to match the positive height in the header.
        uint8_t* row = &v[40 + stride * (h - 1 - y)];
        for (int x = 0; x < w; ++x) {
            const Rgb p = c.At(x, y);
            row[3 * x] = ToByte(p.b);
            row[3 * x + 1] = ToByte(p.g);
            row[3 * x + 2] = ToByte(p.r);
        }
    }
    return v;
}

std::vector<uint8_t> Dib32(const Canvas& c, const Mask& alpha) {
    const int w = c.Width(), h = c.Height();
    // Four bytes a pixel are aligned already, so no padding is needed. The colours are stored as
    // they are, not multiplied by alpha.
    const size_t stride = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> v = DibHeader(w, h, 32, stride * h);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = &v[40 + stride * (h - 1 - y)];
        for (int x = 0; x < w; ++x) {
            const Rgb p = c.At(x, y);
            row[4 * x] = ToByte(p.b);
            row[4 * x + 1] = ToByte(p.g);
            row[4 * x + 2] = ToByte(p.r);
            row[4 * x + 3] = ToByte(alpha.At(x, y));
        }
    }
    return v;
}

// Cuts each row into runs of set pixels and merges consecutive rows with equal runs into one band.
// For example, the rows 0110, 0110, 1001 give the rectangles (1,0,3,2), (0,2,1,3) and (3,2,4,3),
// with bounds (0,0,4,3) and 32 + 48 = 80 bytes. `inside` must hold w * h values, row by row.
std::vector<uint8_t> RegionData(const std::vector<bool>& inside, int w, int h) {
    struct Rect {
        int l, t, r, b;
    };
    std::vector<Rect> rects;
    std::vector<std::pair<int, int>> prevSpans, spans;
    size_t bandStart = 0;
    // The extra pass at y == h reads no pixels and finds no spans, so it adds no rectangle.
    for (int y = 0; y <= h; ++y) {
        spans.clear();
        if (y < h) {
            for (int x = 0; x < w;) {
                if (!inside[static_cast<size_t>(y) * w + x]) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < w && inside[static_cast<size_t>(y) * w + x]) ++x;
                spans.emplace_back(start, x);
            }
        }
        // After a blank row bandStart equals rects.size(), so further blank rows grow nothing, and
        // equal spans below the gap start a band of their own.
        if (y > 0 && spans == prevSpans) {
            // Same spans as the row above: grow the current band.
            for (size_t i = bandStart; i < rects.size(); ++i) rects[i].b = y + 1;
            continue;
        }
        bandStart = rects.size();
        for (auto [l, r] : spans) rects.push_back({l, y, r, y + 1});
        prevSpans = spans;
    }
    const int n = static_cast<int>(rects.size());
    std::vector<uint8_t> v(32 + 16 * static_cast<size_t>(n), 0);
    // Starts from the first rectangle, since zeros would pin the left and top bounds to 0; a
    // region without pixels keeps the all-zero box.
    Rect box{0, 0, 0, 0};
    if (n > 0) {
        box = rects[0];
        for (const Rect& r : rects) {
            box.l = std::min(box.l, r.l);
            box.t = std::min(box.t, r.t);
            box.r = std::max(box.r, r.r);
            box.b = std::max(box.b, r.b);
        }
    }
    Put32(v, 0, 32);
    Put32(v, 4, 1);
    Put32(v, 8, n);
    Put32(v, 12, n * 16);
    Put32(v, 16, box.l);
    Put32(v, 20, box.t);
    Put32(v, 24, box.r);
    Put32(v, 28, box.b);
    for (int i = 0; i < n; ++i) {
        Put32(v, 32 + 16 * i, rects[i].l);
        Put32(v, 36 + 16 * i, rects[i].t);
        Put32(v, 40 + 16 * i, rects[i].r);
        Put32(v, 44 + 16 * i, rects[i].b);
    }
    return v;
}

bool WritePng(const std::string& path, const Canvas& c, const Mask* alpha) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so a failure in the calls below also
    // ends in this cleanup. The null checks come first because png_jmpbuf needs a valid struct.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    const int channels = alpha ? 4 : 3;
    png_init_io(png, file);
    png_set_IHDR(png, info, c.Width(), c.Height(), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row buffer is reused for the whole picture. Channels run R, G, B here, the reverse of
    // the DIB rows.
    std::vector<uint8_t> row(static_cast<size_t>(c.Width()) * channels);
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const Rgb p = c.At(x, y);
            row[channels * x] = ToByte(p.r);
            row[channels * x + 1] = ToByte(p.g);
            row[channels * x + 2] = ToByte(p.b);
            if (alpha) row[channels * x + 3] = ToByte(alpha->At(x, y));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at fclose, so its result decides success.
    return std::fclose(file) == 0;
}

namespace {

// libpng hands over the encoded stream piece by piece; the io pointer is the vector given to
// png_set_write_fn, and each piece is appended to it.
void PngToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Passed because libpng would replace a null flush function with its default, which treats the io
// pointer as a FILE.
void NoFlush(png_structp) {}

// The picture as a PNG file's bytes; empty when libpng fails.
std::vector<uint8_t> PngBytes(const Canvas& c, const Mask& alpha) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, PngToMemory, NoFlush);
    png_set_IHDR(png, info, c.Width(), c.Height(), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(c.Width()) * 4);
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const Rgb p = c.At(x, y);
            row[4 * x] = ToByte(p.r);
            row[4 * x + 1] = ToByte(p.g);
            row[4 * x + 2] = ToByte(p.b);
            row[4 * x + 3] = ToByte(alpha.At(x, y));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An icon picture as .ico and icon resources hold it: the 32-bit DIB at twice its
// height, then the 1-bit mask (set where nothing covers), rows padded to four bytes.
std::vector<uint8_t> IconDib(const Canvas& c, const Mask& alpha) {
    const int w = c.Width(), h = c.Height();
    std::vector<uint8_t> v = Dib32(c, alpha);
    // The height counts the colour rows and the mask rows together, so Dib32's value is
    // overwritten.
    Put32(v, 8, 2 * h);
    // One bit a pixel, rounded up to 32 bits: 48 pixels need 6 bytes and get 8. The leftmost pixel
    // is the highest bit, so x = 10 sets 0x20 in byte 1.
    const size_t maskStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    const size_t maskAt = v.size();
    v.resize(maskAt + maskStride * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ToByte(alpha.At(x, y)) == 0)
                v[maskAt + maskStride * (h - 1 - y) + x / 8] |=
                    static_cast<uint8_t>(0x80 >> (x % 8));
    // The size now covers both parts: at 16 x 16 that is 1024 bytes of colour plus 64 of mask,
    // 1088 in all.
    Put32(v, 20, static_cast<int32_t>(v.size() - 40));
    return v;
}

}  // namespace

bool WriteIco(const std::string& path, const std::vector<IconPicture>& sizes) {
    constexpr size_t kHeader = 6, kEntry = 16;
    // The directory gets its full size up front, so file.size() is the next picture's offset while
    // the loop appends. With two pictures the first starts at 6 + 2 * 16 = 38; if it is 16 x 16 it
    // takes 1128 bytes and the second starts at 1166.
    std::vector<uint8_t> file(kHeader + kEntry * sizes.size(), 0);
    Put16(file, 2, 1);  // an icon, not a cursor
    Put16(file, 4, static_cast<int>(sizes.size()));
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Canvas& c = sizes[i].picture;
        // The file is opened only after the loop, so a refused size leaves an existing .ico
        // untouched.
        if (c.Width() < 1 || c.Width() > 256 || c.Height() != c.Width()) return false;
        const std::vector<uint8_t> image =
            c.Width() > 64 ? PngBytes(c, sizes[i].alpha) : IconDib(c, sizes[i].alpha);
        if (image.empty()) return false;
        const size_t entry = kHeader + kEntry * i;
        // 256 is written as 0.
        file[entry] = static_cast<uint8_t>(c.Width() & 0xFF);
        file[entry + 1] = static_cast<uint8_t>(c.Height() & 0xFF);
        Put16(file, entry + 4, 1);   // planes
        Put16(file, entry + 6, 32);  // bits per pixel
        Put32(file, entry + 8, static_cast<int32_t>(image.size()));
        Put32(file, entry + 12, static_cast<int32_t>(file.size()));
        file.insert(file.end(), image.begin(), image.end());
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    return out.good();
}

bool ReadPng(const std::string& path, Canvas& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer from it; begin_read had stored
    // the file's own format here.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> buf(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buf.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // `out` is replaced only once decoding has succeeded, so on failure the caller's canvas stays
    // as it was.
    out = Canvas(static_cast<int>(image.width), static_cast<int>(image.height));
    size_t k = 0;
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x, k += 3)
            out.At(x, y) = {buf[k] / 255.0f, buf[k + 1] / 255.0f, buf[k + 2] / 255.0f};
    return true;
}

// The initialiser follows the member order of Entry. A bitmap has no coverage, so its mask is left
// default-constructed. Ids are not checked for duplicates: two bitmaps with one id give two index
// rows, and WritePngs writes both to the same file name.
void ResourceSink::AddBitmap(int id, const Canvas& c) {
    entries_.push_back({Kind::Bitmap, id, "", "", Dib24(c), c.Width(), c.Height(), 24, c, {}});
}

void ResourceSink::AddIcon(int id, const Canvas& c, const Mask& alpha) {
    entries_.push_back(
        {Kind::Icon, id, "", "", Dib32(c, alpha), c.Width(), c.Height(), 32, c, alpha});
}

void ResourceSink::AddCursor(int id, const Canvas& c, const Mask& alpha) {
    entries_.push_back(
        {Kind::Cursor, id, "", "", Dib32(c, alpha), c.Width(), c.Height(), 32, c, alpha});
}

// Custom data has no picture and is found by type and name, so id, dimensions and depth are 0.
void ResourceSink::AddCustom(const std::string& type, const std::string& name,
                             std::vector<uint8_t> data) {
    entries_.push_back({Kind::Custom, 0, type, name, std::move(data), 0, 0, 0, {}, {}});
}

bool ResourceSink::Write(const std::string& dir) const {
    std::vector<uint8_t> blob;
    std::string index =
        "// Written by quorvane_artwork.\n"
        "#include \"resources/ResourceIndex.h\"\n\n"
        "namespace resources {\n\n"
        "const ResourceEntry kResourceIndex[] = {\n";
    // Indexed by the numeric value of Kind, so the order must match the enum.
    static const char* kKinds[] = {"Bitmap", "Icon", "Cursor", "Custom"};
    for (const Entry& e : entries_) {
        // Each entry starts at a multiple of 16: a blob of 100 bytes is first padded with zeros to
        // 112. The index records the unpadded data size.
        blob.resize((blob.size() + 15) & ~size_t{15}, 0);
        const size_t offset = blob.size();
        blob.insert(blob.end(), e.data.begin(), e.data.end());
        char line[256];
        std::snprintf(line, sizeof line,
                      "    {ResourceKind::%s, %d, \"%s\", \"%s\", %zu, %zu, %d, %d, %d},\n",
                      kKinds[static_cast<int>(e.kind)], e.id, e.type.c_str(), e.name.c_str(),
                      offset, e.data.size(), e.width, e.height, e.bpp);
        index += line;
    }
    index +=
        "};\n\nconst size_t kResourceCount = sizeof(kResourceIndex) / "
        "sizeof(kResourceIndex[0]);\n\n"
        "}  // namespace resources\n";
    std::ofstream b(dir + "/resources.blob", std::ios::binary);
    b.write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
    std::ofstream i(dir + "/ResourceIndex.cpp");
    i << index;
    return b.good() && i.good();
}

bool ResourceSink::WriteIconPng(const std::string& path) const {
    // Entries are searched in the order they were added; without an icon the result is false and
    // no file is created.
    for (const Entry& e : entries_)
        if (e.kind == Kind::Icon) return WritePng(path, e.picture, &e.alpha);
    return false;
}

bool ResourceSink::WritePngs(const std::string& dir) const {
    bool ok = true;
    for (const Entry& e : entries_) {
        if (e.kind == Kind::Custom) continue;
        static const char* kPrefix[] = {"bitmap", "icon", "cursor", ""};
        const std::string path =
            dir + "/" + kPrefix[static_cast<int>(e.kind)] + "_" + std::to_string(e.id) + ".png";
        // The &= still calls WritePng after an earlier failure, so one bad file does not stop the
        // rest. Bitmaps pass no mask because theirs is empty.
        ok &= WritePng(path, e.picture, e.kind == Kind::Bitmap ? nullptr : &e.alpha);
    }
    return ok;
}

}  // namespace art
