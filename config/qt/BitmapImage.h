#pragma once

#include <QImage>

#include "system/Resources.h"

// A bitmap resource (bottom-up BGR rows, or BGRA for icons) as a QImage. A null image
// when the resource's sizes do not add up.
QImage ImageFromBitmap(const sys::BitmapResource& bitmap);

// Bitmap `id` of the program's resources; a null image when it is missing.
QImage LoadBitmapImage(int id);
