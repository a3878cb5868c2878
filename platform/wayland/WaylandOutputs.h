#pragma once

#include <string>
#include <vector>

#include "platform/wayland/WaylandOutput.h"

// The outputs of the compositor WAYLAND_DISPLAY names, read over a connection of our own
// (toolkits round a fractional output scale, so theirs cannot say how many pixels an
// output really has).
class WaylandOutputs {
public:
    // Empty when there is no compositor, or it does not describe its outputs' layout.
    static std::vector<WaylandOutput> Read();

    // Output pixels per compositor unit on the output named `name`, or failing that the
    // one whose place is exactly x, y, width, height; `fallback` when none matches.
    static double PixelsPerUnit(const std::vector<WaylandOutput>& outputs, const std::string& name,
                                int x, int y, int width, int height, double fallback);
};
