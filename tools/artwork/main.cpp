// Generates every picture and the dialog outline into one resource blob and its index.
//   quorvane_artwork OUTDIR [--source DIR] [--png DIR]
//   quorvane_artwork --icon FILE.png     (the window icon alone)
//   quorvane_artwork --menu-icons DIR    (the menu icon in every hicolor size, and as SVG)
//   quorvane_artwork --ico FILE.ico      (the program's icon for Windows, in every size)
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "resources/DialogLayout.h"
#include "tools/artwork/MenuIcons.h"
#include "tools/artwork/Output.h"
#include "tools/artwork/Pictures.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--menu-icons")
        return art::WriteMenuIcons(argv[2]) ? 0 : 1;
    if (argc == 3 && std::string(argv[1]) == "--icon") {
        art::ResourceSink sink;
        art::MakeIcons(sink);
        return sink.WriteIconPng(argv[2]) ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--ico") {
        // The sizes Explorer, the taskbar and Add/Remove Programs ask for.
        std::vector<art::IconPicture> sizes;
        for (const int size : {16, 24, 32, 48, 64, 256}) {
            art::IconPicture& icon = sizes.emplace_back();
            art::DrawIcon(size, icon.picture, icon.alpha);
        }
        return art::WriteIco(argv[2], sizes) ? 0 : 1;
    }
    std::string out, source, png;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--source" && i + 1 < argc)
            source = argv[++i];
        else if (a == "--png" && i + 1 < argc)
            png = argv[++i];
        else if (out.empty() && a.rfind("--", 0) != 0)
            out = a;
        else {
            std::fprintf(stderr, "usage: %s OUTDIR [--source DIR] [--png DIR]\n", argv[0]);
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: %s OUTDIR [--source DIR] [--png DIR]\n", argv[0]);
        return 2;
    }
    try {
        art::Fonts fonts;
        art::Library lib;
        art::ResourceSink sink;
        art::MakeTextures(sink, lib, fonts);
        std::vector<bool> inside;
        art::MakeSkin(sink, lib, fonts, inside);
        sink.AddCustom("RGN", "BACKGROUND",
                       art::RegionData(inside, layout::kSkinWidth, layout::kSkinHeight));
        art::MakeFaces(sink, lib, fonts);
        art::MakeAbout(sink, lib, fonts, source);
        art::MakeIcons(sink);
        if (!sink.Write(out)) {
            std::fprintf(stderr, "cannot write into %s\n", out.c_str());
            return 1;
        }
        if (!png.empty() &&
            (!sink.WritePngs(png) ||
             !art::WritePng(png + "/preview_dialog_on.png", art::DialogPreview(lib, true, false)) ||
             !art::WritePng(png + "/preview_dialog_off_hover.png",
                            art::DialogPreview(lib, false, true)))) {
            std::fprintf(stderr, "cannot write PNGs into %s\n", png.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvane_artwork: %s\n", e.what());
        return 1;
    }
    return 0;
}
