#pragma once

#include <cstdint>

typedef struct _XDisplay Display;

// The Latin letter a key stands for whatever keyboard layout is active, so the steering
// keys stay on P and F with a Russian or Greek layout as they do on Windows.
namespace x11keys {

// 'A'..'Z' for a Latin letter keysym, else 0.
char LatinOfKeysym(uint32_t keysym);
// The letter at this key's place on a US keyboard (the letter block has the same X
// keycodes under evdev and the older xfree86 rules), else 0.
char LetterAtKeycode(uint32_t keycode);
// The layout's own letter; else the first Latin letter another group of the keyboard
// map puts on the key; else the letter at the key's place. 0 for keys without one. The
// keyboard map comes from `display`, or from the toolkit's connection.
char LatinLetterOfKey(uint32_t keycode, uint32_t keysym);
char LatinLetterOfKey(Display* display, uint32_t keycode, uint32_t keysym);

}  // namespace x11keys
