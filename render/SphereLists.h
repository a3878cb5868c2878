#pragma once

#include <array>

class GLUquadric;

// GLU's unit spheres, one display list per detail and style, compiled on first use and
// shared by every ball of a scene: a ball scales one rather than keeping a list of its own,
// so the memory follows the details in use, not the balls.
class SphereLists {
public:
    // The dialog's range of the ball detail; finer requests draw at this one.
    static constexpr int kMaxStacks = 100;

    SphereLists() = default;
    ~SphereLists();
    SphereLists(const SphereLists&) = delete;
    SphereLists& operator=(const SphereLists&) = delete;

    // The list of a unit sphere of 2 × stacks slices and `stacks` stacks with smooth
    // normals, filled or as lines, with texture coordinates when textured. 0 when GLU could
    // not make a quadric. Compiling needs the current context in render mode.
    unsigned List(int stacks, bool solid, bool textured);

    // A display list number of the spheres' own range, clear of the background's, the
    // lightning's and the console's (and of the numbers unknown characters select).
    // Numbers only grow, so scenes on one context never share one.
    static unsigned NewListNumber();

private:
    static constexpr int kStyles = 3;  // lines, filled, filled and textured
    std::array<unsigned, kStyles*(kMaxStacks + 1)> lists{};
    GLUquadric* quadric = nullptr;
    bool quadricFailed = false;
};
