#pragma once

#include <QObject>
#include <utility>
#include <vector>

#include "platform/wayland/WaylandOutput.h"

class QScreen;

// Pixels of each screen per unit of Qt's coordinates. On Wayland Qt takes a fractional
// output scale (1.5) for the next whole one (2), so there each output's own mode says;
// elsewhere Qt's ratio is exact.
class OutputScales final : public QObject {
public:
    explicit OutputScales(bool wayland);

    qreal PixelsPerUnit(const QScreen* screen) const;

private:
    void Refresh();

    bool wayland_;
    std::vector<WaylandOutput> outputs_;
    std::vector<std::pair<const QScreen*, qreal>> scales_;
};
