// STUB: replaced by the title implementation.
#include "objects/Title.h"
Title::Title(float t) : showTime(t) {}
Title::~Title() = default;
void Title::Draw(float) {}
