// The portable program may not reach for a platform's adapters.
#include "platform/qt/QtWindowSurface.h"
