// STUB: replaced by the headless renderer.
#include "app/HeadlessRenderer.h"
#include <cstdio>
int RunHeadlessRenderer(int, char**) {
    std::fprintf(stderr, "headless rendering is not available yet\n");
    return 1;
}
