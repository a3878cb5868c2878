#pragma once

#include <QObject>
#include <utility>
#include <vector>

#include "platform/wayland/WaylandOutput.h"

class QScreen;

// Pixels of each Wayland output per unit of Qt's coordinates. Qt takes a fractional
// output scale (1.5) for the next whole one (2), so each output's own mode says; where
// the compositor does not tell, Qt's ratio stands.
class OutputScales final : public QObject {
public:
    OutputScales();

    qreal PixelsPerUnit(const QScreen* screen) const;

private:
    void Refresh();

    std::vector<WaylandOutput> outputs_;
    std::vector<std::pair<const QScreen*, qreal>> scales_;
};
