#include "platform/x11/LatinKey.h"

// clang-format off
#include <QGuiApplication>
// Xlib's macros (None, Bool, Status) break Qt headers included after it.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on

namespace x11keys {
namespace {

Display* QtDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Asks the server each time: the layout may have changed since start, and Xlib's own
// copy is not told because Qt reads the events.
char LatinOfOtherGroups(Display* display, uint32_t keycode) {
    if (!display || keycode < 8 || keycode > 255) return 0;
    XkbDescPtr map = XkbGetMap(display, XkbKeySymsMask, XkbUseCoreKbd);
    if (!map) return 0;
    char letter = 0;
    const auto code = static_cast<KeyCode>(keycode);
    if (code >= map->min_key_code && code <= map->max_key_code) {
        const int groups = XkbKeyNumGroups(map, code);
        const int levels = XkbKeyGroupsWidth(map, code);
        for (int g = 0; g < groups && !letter; ++g)
            for (int level = 0; level < levels && level < 2 && !letter; ++level)
                letter = LatinOfKeysym(static_cast<uint32_t>(XkbKeySymEntry(map, code, level, g)));
    }
    XkbFreeKeyboard(map, 0, True);
    return letter;
}

}  // namespace

char LatinOfKeysym(uint32_t keysym) {
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<char>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<char>('A' + (keysym - XK_A));
    return 0;
}

char LetterAtKeycode(uint32_t keycode) {
    static constexpr struct {
        uint32_t first;
        const char* letters;
    } kRows[] = {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
    for (const auto& row : kRows)
        for (uint32_t i = 0; row.letters[i]; ++i)
            if (keycode == row.first + i) return row.letters[i];
    return 0;
}

char LatinLetterOfKey(uint32_t keycode, uint32_t keysym) {
    return LatinLetterOfKey(nullptr, keycode, keysym);
}

char LatinLetterOfKey(Display* display, uint32_t keycode, uint32_t keysym) {
    if (const char own = LatinOfKeysym(keysym)) return own;
    // Only letters have another meaning worth finding; digits, Escape and the like
    // are what they are in every layout.
    if (keysym < 0x100 || (keysym & 0xFF00) == 0xFF00) return 0;
    if (const char other = LatinOfOtherGroups(display ? display : QtDisplay(), keycode))
        return other;
    return LetterAtKeycode(keycode);
}

}  // namespace x11keys
