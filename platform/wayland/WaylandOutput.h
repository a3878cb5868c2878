#pragma once

#include <string>

// One output as the compositor describes it: where it lies in the compositor's
// coordinates, and the pixels of its current mode as it shows them (turned).
struct WaylandOutput {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
};
