// The settings file as a user may leave it: any bytes, read through the store and every
// typed reader, then saved and read back.
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/SceneSetup.h"
#include "platform/egl/EglSurface.h"
#include "platform/qt/QtProfileStore.h"
#include "scene/Scene.h"
#include "settings/IniDocument.h"
#include "settings/OptionTable.h"
#include "settings/Settings.h"
#include "tests/support/FakeDisplayModes.h"

namespace {

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "settings fuzz: %s\n", what);
    std::abort();
}

// Made once and shared by all inputs. mkdtemp() fills in the X's in place, so the pattern has to
// be a writable array. The destructor removes both files first because rmdir() takes only an empty
// directory.
struct Files {
    std::string directory, input, output;
    Files() {
        char pattern[] = "/tmp/quorvane-settings-fuzz.XXXXXX";
        directory = mkdtemp(pattern);
        input = directory + "/in.conf";
        output = directory + "/out.conf";
    }
    ~Files() {
        std::remove(input.c_str());
        std::remove(output.c_str());
        rmdir(directory.c_str());
    }
};

// "wb" truncates, so nothing of a longer earlier input is left behind the new bytes. An empty
// input still produces an empty file.
void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    Require(f != nullptr, "cannot write the scratch file");
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// One scene for every input: ApplySettingsToScene only sets fields, and a GL context per input
// would leave no time for fuzzing.
Scene& SharedScene() {
    // The scene is given the surface's address, so the surface is declared first: statics are
    // destroyed in reverse order, and the surface outlives the scene.
    static EglSurface surface(64, 64);
    static Scene scene(&surface);
    return scene;
}

// Both ends of the range are allowed. The test is written as "inside, then return" so that NaN,
// which fails every comparison, falls through to the abort.
void RequireInRange(const char* setting, double value) {
    const Option* option = FindOption(setting);
    Require(option != nullptr, "a setting missing from the option table");
    if (value >= option->min && value <= option->max) return;
    std::fprintf(stderr, "settings fuzz: %s = %g is outside %g..%g\n", setting, value, option->min,
                 option->max);
    std::abort();
}

// Every value the dialog gets lies in the range the dialog accepts.
void RequireDialogRanges(const ConfigValues& v) {
    RequireInRange("NoBalls", v.balls);
    RequireInRange("NoLights", v.lights);
    RequireInRange("BaDetail", v.ballDetail);
    RequireInRange("LightnDi", v.lightningDistance);
    RequireInRange("LightnDa", v.lightningDetail);
    RequireInRange("PhyGForce", v.gravity);
    RequireInRange("BgNumSta", v.stars);
    RequireInRange("TiShowTi", v.titleTime);
    RequireInRange("BaRadMin", v.radiusMin);
    RequireInRange("BaRadMax", v.radiusMax);
    RequireInRange("BaExp", v.explosionSize);
    RequireInRange("BgDetail", v.backgroundDetail);
    // The first index picks the colour, the second its red, green or blue channel, matching the
    // order of the components in `colour1` and `colour2`.
    const char* channels[2][3] = {{"BgCo1R", "BgCo1G", "BgCo1B"}, {"BgCo2R", "BgCo2G", "BgCo2B"}};
    for (int c = 0; c < 3; ++c) {
        RequireInRange(channels[0][c], v.colour1[c]);
        RequireInRange(channels[1][c], v.colour2[c]);
    }
}

// The document keeps the file byte for byte, and a value set reads back after a save.
void CheckDocument(std::string_view text) {
    IniDocument doc = IniDocument::Parse(text);
    // Compared before the first Set(), since only an unedited document has to come out unchanged.
    Require(doc.Serialize() == text, "parsing and saving changed the file");
    // The fuzzed text may or may not have this section and key already, so Set() is tried both as
    // a replacement and as an addition.
    doc.Set(Settings::kSection, "NoBalls", "42");
    // Quotes, a comma and a semicolon can each have a meaning of their own in an INI file, so this
    // value comes back whole only if saving and parsing agree on how to protect them.
    doc.Set("Quorvane Fuzz", "Key", "a \"quoted\", ;value");
    const IniDocument again = IniDocument::Parse(doc.Serialize());
    Require(again.Get(Settings::kSection, "NoBalls") == "42", "a set value reads back different");
    Require(again.Get("Quorvane Fuzz", "Key") == "a \"quoted\", ;value",
            "a set text reads back different");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Files files;
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, and it keeps references to `argc` and `argv`,
    // so all of them are static.
    static QCoreApplication app(argc, argv);

    CheckDocument(std::string_view(reinterpret_cast<const char*>(data), size));
    WriteFile(files.input, data, size);
    QtProfileStore store(QString::fromStdString(files.input));
    const ConfigValues values = Settings::LoadForDialog(store);
    RequireDialogRanges(values);
    // The results of these two readers are not compared with anything; the calls only have to get
    // through whatever the file holds.
    Settings::ReadVideoModeIndex(store);
    Settings::ReadFullScreenMode(store);
    Scene& scene = SharedScene();
    ApplySettingsToScene(store, scene, false);
    // The two radii only have to be finite here, while the explosion size and the three counts
    // must also lie within their options' ranges.
    Require(std::isfinite(scene.settings.ballRadiusMin) &&
                std::isfinite(scene.settings.ballRadiusMax) &&
                std::isfinite(scene.settings.explosionSize),
            "a scene size is not finite");
    RequireInRange("NoBalls", scene.settings.ballCount);
    RequireInRange("NoLights", scene.settings.lightCount);
    RequireInRange("BgNumSta", scene.settings.starCount);
    RequireInRange("BaExp", scene.settings.explosionSize);

    // Saving what was read and reading it again gives the same whole numbers and flags.
    WriteFile(files.output, data, size);
    // Starts from the same fuzzed bytes as the input, not from an empty file, so the save has to
    // work its values into whatever entries, broken or repeated, are already there.
    QtProfileStore out(QString::fromStdString(files.output));
    FakeDisplayModes modes;
    // With a single mode in the list, 0 is the only index that names one. That is why `saved` gets
    // index 0 below, whatever the file said.
    modes.modes.push_back({800, 600, 24, 60, 0});
    ConfigValues saved = values;
    saved.videoModeIndex = 0;
    // A save that reports failure ends the input here, as there is then nothing to read back.
    if (!Settings::SaveAfterConfirmation(out, saved, &modes)) return 0;
    // A separate store on the same path, so that the values come from the saved file and not from
    // anything `out` may still hold.
    QtProfileStore again(QString::fromStdString(files.output));
    const ConfigValues back = Settings::LoadForDialog(again);
    // Compared with `saved`, which already went through LoadForDialog() once, so a value the first
    // load had to correct does not count as a difference. Radii, gravity and explosion size are
    // left out of the comparison.
    Require(back.balls == saved.balls && back.lights == saved.lights &&
                back.ballDetail == saved.ballDetail &&
                back.lightningDistance == saved.lightningDistance &&
                back.lightningDetail == saved.lightningDetail,
            "a saved count reads back different");
    Require(back.showFps == saved.showFps && back.verboseStartup == saved.verboseStartup &&
                back.interaction == saved.interaction && back.allMonitors == saved.allMonitors &&
                back.solid == saved.solid && back.wireframe == saved.wireframe &&
                back.texture == saved.texture && back.luxo == saved.luxo &&
                back.marble == saved.marble && back.wood == saved.wood &&
                back.checker1 == saved.checker1 && back.checker2 == saved.checker2,
            "a saved flag reads back different");
    // The fuzzed file may have named another mode; reading 0 shows that the save replaced it.
    Require(back.videoModeIndex == 0, "the saved mode number reads back different");
    return 0;
}
