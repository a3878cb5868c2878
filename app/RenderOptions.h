#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The arguments of `quorvane --render`: where the frames go and how they are made.
struct RenderOptions {
    std::string directory;
    int width = 1280;
    int height = 720;
    int frames = 1;
    double dt = 0.04;
    std::optional<uint32_t> seed;
    bool bench = false;

    // argv[1] is "--render"; nullopt for anything the usage text does not allow.
    static std::optional<RenderOptions> Parse(int argc, const char* const* argv);
};
