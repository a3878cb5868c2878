#pragma once

#include <cstddef>
#include <vector>

#include "common/Vec3.h"
#include "render/ScreenCull.h"

// The bolts of one frame's pair pass, kept as plain arrays so both drawing passes replay
// them as two line primitives instead of recompiling a display list every frame. The
// arrays keep their capacity from frame to frame.
class BoltBatch {
public:
    void Clear();
    // One bolt segment: a translucent glow of the given colour, later a white core.
    void Add(const Vec3& from, const Vec3& to, float r, float g, float b);
    // Sets the pass's line state and draws every glow, then every core.
    void Draw();

    size_t SegmentCount() const { return vertices.size() / 6; }

private:
    std::vector<float> vertices;  // x y z per end, two ends per segment
    std::vector<float> colours;   // r g b a per end
    // The segments of the current draw that can show, and what decides it.
    std::vector<float> shownVertices;
    std::vector<float> shownColours;
    ScreenCull cull;
};
