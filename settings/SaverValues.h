#pragma once

#include "common/Vec3.h"

// Every scene setting as the saver takes it: read from the store, brought into the
// dialog's range and converted (gravity times ten, background detail truncated). A record
// made without a store holds the option table's defaults, converted the same way, so a
// scene nobody configured looks like a saver with nothing stored.
struct SaverValues {
    bool showStatistics = Flag("TexFps");
    bool verbose = Flag("TexVerb");
    bool interact = Flag("Interact");
    int lightCount = Whole("NoLights");
    int gForce = Whole("PhyGForce") * 10;
    int lightningDistance = Whole("LightnDi");
    int lightningDetail = Whole("LightnDa");
    int ballCount = Whole("NoBalls");
    int ballDetail = Whole("BaDetail");
    float ballRadiusMin = Real("BaRadMin");
    float ballRadiusMax = Real("BaRadMax");
    float explosionSize = Real("BaExp");
    bool solidBalls = Flag("BaSolid"), wireBalls = Flag("BaWire"), texturedBalls = Flag("BaText");
    bool useLuxo = Flag("BTLuxo"), useMarble = Flag("BTMarb"), useWood = Flag("BTWood"),
         useChecker1 = Flag("BTChe1"), useChecker2 = Flag("BTChe2");
    int starCount = Whole("BgNumSta");
    int backgroundDetail = Whole("BgDetail");
    Vec3 backgroundColour1{Real("BgCo1R"), Real("BgCo1G"), Real("BgCo1B")};
    Vec3 backgroundColour2{Real("BgCo2R"), Real("BgCo2G"), Real("BgCo2B")};
    int titleTime = Whole("TiShowTi");
    // Full screen: a scene on every monitor, or on the primary one with the others black.
    bool allMonitors = Flag("AllMonitors");
    // The frame budget: microseconds from one frame to the next at the least, and frames
    // a second at the most; 0 each for no limit.
    int frameDelay = Whole("FrameDelay");
    int maxFps = Whole("MaxFps");

    bool operator==(const SaverValues&) const = default;

private:
    // The option table's default; whole numbers truncated toward zero, as the reader does.
    static double Default(const char* setting);
    static bool Flag(const char* setting) { return Default(setting) != 0; }
    static int Whole(const char* setting) { return static_cast<int>(Default(setting)); }
    static float Real(const char* setting) { return static_cast<float>(Default(setting)); }
};
