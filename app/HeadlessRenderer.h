#pragma once

class HeadlessPlatform;

// `quorvane --render DIR --size WxH --frames N --dt SECONDS --seed N [--bench]`: renders
// numbered frames on a surface nobody sees. Returns the exit code.
int RunHeadlessRenderer(int argc, const char* const* argv, HeadlessPlatform& platform);
