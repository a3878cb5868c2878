/*
 * Reads the resources of the built program back through the Windows API. The fixture maps the file
 * as data for each test; Resource hands out the raw bytes of the icon group and the manifest,
 * while LoadImageW and LoadStringW work on the same module handle. The version test does not use
 * the handle and queries the file by its path.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// What Windows itself reads from the built quorvane.scr (QUORVANE_SCR), read the way
// Explorer and the screen-saver settings read it.
namespace {

std::wstring ProgramPath() {
    // Widens char by char, which is right only for an ASCII path.
    const std::string path = QUORVANE_SCR;
    return std::wstring(path.begin(), path.end());
}

class ProgramResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        // As a data file the program is mapped without running its code or loading its imports.
        module_ = LoadLibraryExW(ProgramPath().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << "cannot open " << QUORVANE_SCR;
    }
    void TearDown() override {
        // TearDown also runs when SetUp has failed, with module_ still null.
        if (module_) FreeLibrary(module_);
    }
    // The bytes lie in the mapped module: they need no freeing and last until FreeLibrary. A
    // missing resource gives nullptr and leaves size untouched.
    const uint8_t* Resource(const wchar_t* type, int id, DWORD* size = nullptr) {
        HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), type);
        if (!found) return nullptr;
        if (size) *size = SizeofResource(module_, found);
        return static_cast<const uint8_t*>(LockResource(LoadResource(module_, found)));
    }

    HMODULE module_ = nullptr;
};

// Puts a little-endian word together: the bytes 2C 01 give 0x2C + 0x100 = 300.
int Read16(const uint8_t* p) { return p[0] | p[1] << 8; }

TEST_F(ProgramResourcesTest, IconGroup128HoldsEverySizeTheShellAsksFor) {
    const uint8_t* group = Resource(RT_GROUP_ICON, 128);
    ASSERT_NE(group, nullptr);
    // A header of three words, then 14 bytes an icon: width (0 for 256), height, colours,
    // reserved, planes, bits per pixel, bytes, resource id.
    ASSERT_EQ(Read16(group + 2), 1);
    const int count = Read16(group + 4);
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = group + 6 + 14 * i;
        const int width = entry[0] ? entry[0] : 256;
        sizes.push_back(width);
        EXPECT_EQ(entry[1] ? entry[1] : 256, width);
        EXPECT_EQ(Read16(entry + 6), 32) << width << " pixels";
        EXPECT_NE(Resource(RT_ICON, Read16(entry + 12)), nullptr) << width << " pixels";
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 256}));

    // The system makes icons of it, at sizes it holds and between them.
    for (const int size : {16, 32, 40, 256}) {
        // Without LR_SHARED the caller owns the icon, hence DestroyIcon below. No 40-pixel image
        // is stored, so that size has to be scaled.
        HICON icon = static_cast<HICON>(
            LoadImageW(module_, MAKEINTRESOURCEW(128), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr) << size << " pixels";
        if (icon) DestroyIcon(icon);
    }
}

TEST_F(ProgramResourcesTest, StringOneIsTheNameInTheScreenSaverList) {
    wchar_t name[64] = {};
    ASSERT_GT(LoadStringW(module_, 1, name, 64), 0);
    EXPECT_STREQ(name, L"Quorvane");
}

TEST_F(ProgramResourcesTest, TheVersionNamesTheProgramAndItsNumber) {
    const std::wstring path = ProgramPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<uint8_t> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
    // value points into info, so the text is copied out. A string missing from this block comes
    // back empty and fails its comparison.
    auto text = [&](const wchar_t* name) -> std::wstring {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
        if (!VerQueryValueW(info.data(), query.c_str(), &value, &length) || !value) return {};
        return static_cast<const wchar_t*>(value);
    };
    EXPECT_EQ(text(L"ProductName"), L"Quorvane");
    EXPECT_EQ(text(L"FileDescription"), L"Quorvane screen saver");
    EXPECT_EQ(text(L"OriginalFilename"), L"quorvane.scr");
    const std::string version = QUORVANE_VERSION;
    EXPECT_EQ(text(L"FileVersion"), std::wstring(version.begin(), version.end()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // One double word holds both numbers, the major one in the high half: 2.5 would be 0x00020005.
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), QUORVANE_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), QUORVANE_VERSION_MINOR);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(ProgramResourcesTest, TheManifestAsksForCommonControls6AndNamesTheSystems) {
    DWORD size = 0;
    const uint8_t* manifest = Resource(RT_MANIFEST, 1, &size);
    ASSERT_NE(manifest, nullptr);
    // The resource's size sets the length, so no terminator is needed. The parts are then matched
    // as exact text, attribute order and spacing included.
    const std::string text(reinterpret_cast<const char*>(manifest), size);
    for (const char* part : {
             "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
             "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // 10 and 11
             "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",  // 7
             ">true</dpiAware>",
             "level=\"asInvoker\"",
         })
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

}  // namespace
