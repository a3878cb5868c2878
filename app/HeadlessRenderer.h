#pragma once

// `quorvane --render DIR --size WxH --frames N --dt SECONDS --seed N [--bench]`:
// renders frames on the offscreen context with no X server. Returns the exit code.
int RunHeadlessRenderer(int argc, char** argv);
