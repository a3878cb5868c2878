#pragma once

// Resource identifiers shared by code and artwork.
namespace res {

// Textures.
constexpr int kFlare = 132;
constexpr int kGlow = 153;
constexpr int kFloorTop = 165;
constexpr int kFloorSide = 167;
constexpr int kLuxo = 177;
constexpr int kSpark = 180;
constexpr int kLogoMask = 189;
constexpr int kLogo = 190;

// Configuration dialog.
constexpr int kSkin = 182;
constexpr int kAboutPicture = 260;
constexpr int kFirstFace = 201;
constexpr int kLastFace = 276;

constexpr int kIcon = 128;
constexpr int kCursor = 200;

constexpr const char* kRegionType = "RGN";
constexpr const char* kRegionName = "BACKGROUND";

// Dialog templates.
constexpr int kAboutTemplate = 100;
constexpr int kConfigTemplate = 102;

}  // namespace res
