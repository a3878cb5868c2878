// STUB: replaced by the console implementation.
#include "render/ConsoleText.h"
ConsoleText::ConsoleText(const std::string&, int) {}
ConsoleText::~ConsoleText() = default;
void ConsoleText::SetPosition(float x, float y) {
    rasterX = x;
    rasterY = y;
}
void ConsoleText::SetColor(int r, int g, int b) {
    red = r;
    green = g;
    blue = b;
}
void ConsoleText::Print(const char*, ...) {}
