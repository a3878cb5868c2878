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
inline constexpr Control kConfigControls[] = {
#define QV_CONTROL(id, kind, x, y, w, h, tab, caption) {id, ControlKind::kind, x, y, w, h},
#include "resources/ConfigControls.def"
#undef QV_CONTROL
};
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
