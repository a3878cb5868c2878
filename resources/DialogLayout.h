#pragma once

#include <cstddef>

// The controls of the configuration dialog (template 102) in dialog units, and the
// mapping to pixels the skin was drawn for. Shared by the dialog and the artwork
// generator, so skin, faces, controls and outline line up pixel for pixel.
namespace layout {

enum class ControlKind { Picture, ComboBox, Edit, Switch, Button };

struct Control {
    int id;
    ControlKind kind;
    int x, y, w, h;  // dialog units
};

// Template size in dialog units.
constexpr int kDialogWidth = 428;
constexpr int kDialogHeight = 295;

// Skin size in pixels (the region's frame as well).
constexpr int kSkinWidth = 640;
constexpr int kSkinHeight = 480;

// 100 dialog units are 150 × 163 pixels at the font metrics the skin was drawn for.
constexpr int kPixelsPer100UnitsX = 150;
constexpr int kPixelsPer100UnitsY = 163;

// Template order, which is also the tab order.
// clang-format off
inline constexpr Control kConfigControls[] = {
    {1043, ControlKind::Picture, 0, 0, 428, 297},
    {1006, ControlKind::ComboBox, 123, 29, 121, 100},
    {1009, ControlKind::Edit, 64, 66, 24, 12},
    {1012, ControlKind::Edit, 64, 86, 24, 12},
    {1019, ControlKind::Edit, 27, 117, 17, 12},
    {1021, ControlKind::Edit, 69, 117, 17, 12},
    {1027, ControlKind::Switch, 18, 137, 22, 21},
    {1025, ControlKind::Switch, 31, 171, 24, 24},
    {1026, ControlKind::Switch, 62, 146, 33, 32},
    {1046, ControlKind::Switch, 66, 191, 22, 21},
    {1031, ControlKind::Switch, 30, 214, 28, 26},
    {1028, ControlKind::Switch, 42, 247, 32, 30},
    {1032, ControlKind::Switch, 86, 249, 28, 25},
    {1045, ControlKind::Switch, 97, 207, 27, 25},
    {1033, ControlKind::Edit, 159, 66, 23, 12},
    {1010, ControlKind::Edit, 159, 86, 23, 12},
    {1011, ControlKind::Edit, 159, 106, 23, 12},
    {1039, ControlKind::Edit, 187, 160, 24, 12},
    {1035, ControlKind::Edit, 187, 181, 24, 12},
    {1042, ControlKind::Button, 191, 201, 11, 10},
    {1041, ControlKind::Button, 191, 222, 11, 10},
    {1014, ControlKind::Edit, 237, 63, 26, 12},
    {1015, ControlKind::Edit, 237, 83, 26, 12},
    {1017, ControlKind::Edit, 237, 113, 26, 12},
    {1044, ControlKind::Switch, 325, 69, 11, 9},
    {1008, ControlKind::Switch, 324, 85, 11, 9},
    {1060, ControlKind::Switch, 324, 115, 11, 10},
    {57664, ControlKind::Button, 339, 37, 32, 27},
    {2, ControlKind::Button, 345, 102, 33, 28},
    {1, ControlKind::Button, 375, 59, 48, 47},
};
// clang-format on
inline constexpr std::size_t kConfigControlCount = sizeof(kConfigControls) / sizeof(Control);

struct PixelRect {
    int x, y, w, h;
};

// Rounds halves away from zero, as the platform's dialog-unit mapping does.
constexpr int UnitsToPixelsX(int du) {
    const int v = du * kPixelsPer100UnitsX;
    return v >= 0 ? (v + 50) / 100 : -((-v + 50) / 100);
}
constexpr int UnitsToPixelsY(int du) {
    const int v = du * kPixelsPer100UnitsY;
    return v >= 0 ? (v + 50) / 100 : -((-v + 50) / 100);
}

constexpr PixelRect ToPixels(const Control& c) {
    return {UnitsToPixelsX(c.x), UnitsToPixelsY(c.y), UnitsToPixelsX(c.w), UnitsToPixelsY(c.h)};
}

// nullptr for an id that is not in the template.
constexpr const Control* FindControl(int id) {
    for (const Control& c : kConfigControls)
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace layout
