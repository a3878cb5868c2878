/*
 * Backs the headless renderer on Windows with a hidden WGL surface, BMP output and the process's
 * own CPU time.
 */
#include "app/win32/OffscreenPlatform.h"

#include <windows.h>

#include "platform/win32/HiddenWglSurface.h"
#include "render/BmpWriter.h"

std::unique_ptr<sys::GLSurface> OffscreenPlatform::MakeSurface(int width, int height) {
    return std::make_unique<HiddenWglSurface>(width, height);
}

bool OffscreenPlatform::WriteFrame(const std::string& path, int width, int height,
                                   const std::vector<uint8_t>& rgb) {
    return WriteBmp(path, width, height, rgb);
}

double OffscreenPlatform::ProcessCpuMs() {
    FILETIME created{}, exited{}, kernel{}, user{};
    // A failed query reads as 0 ms.
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    // In units of 100 ns.
    const auto ms = [](const FILETIME& t) {
        // The two 32-bit halves are joined before dividing: 156250 units give 15.625 ms.
        return ((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
    };
    return ms(kernel) + ms(user);
}
