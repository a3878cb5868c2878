#pragma once

#include <benchmark/benchmark.h>

#include "platform/freetype/FreeTypeGlyphRasteriser.h"
#include "system/GlyphRasteriser.h"

// A benchmark program's main() with the console's glyphs as the program has them: the
// core has no font engine of its own.
#define QUORVANE_BENCHMARK_MAIN()                   \
    int main(int argc, char** argv) {               \
        static sys::FreeTypeGlyphRasteriser glyphs; \
        sys::SetGlyphRasteriser(&glyphs);           \
        benchmark::Initialize(&argc, argv);         \
        benchmark::RunSpecifiedBenchmarks();        \
        benchmark::Shutdown();                      \
        return 0;                                   \
    }
