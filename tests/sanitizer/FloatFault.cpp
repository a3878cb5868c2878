// One float fault, chosen by the argument, for the sanitized build to catch: proof that
// its float checks are on.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    // From the command line, so the compiler cannot see the fault coming.
    const float big = std::strtof("1e20", nullptr);
    const float zero = static_cast<float>(std::strlen(argv[1]) - std::strlen(argv[1]));
    if (std::strcmp(argv[1], "divide") == 0) std::printf("%f\n", 1.0f / zero);
    if (std::strcmp(argv[1], "cast") == 0) std::printf("%d\n", static_cast<int>(big));
    return 0;
}
