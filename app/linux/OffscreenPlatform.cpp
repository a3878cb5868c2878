/*
 * Serves rendering without a window: EGL surfaces made on request, one Qt settings store opened at
 * construction, and PNG frames.
 */
#include "app/linux/OffscreenPlatform.h"

#include <sys/resource.h>

#include <filesystem>

#include "platform/egl/EglSurface.h"
#include "platform/png/PngWriter.h"
#include "platform/qt/QtProfileStore.h"
#include "settings/Settings.h"

namespace {

// The settings file is named after the program file, as the saver window's store is;
// there is no Qt application here to ask for that name.
std::string ProgramBaseName(const char* argv0) {
    std::error_code error;
    // Resolves to the program file even when it was started through a symlink; argv0 serves only
    // when this read fails.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) program = argv0 ? argv0 : "quorvane";
    return program.stem().string();
}

}  // namespace

OffscreenPlatform::OffscreenPlatform(const char* argv0)
    : store_(std::make_unique<QtProfileStore>(QString::fromLatin1(Settings::kCompanyKey),
                                              QString::fromStdString(ProgramBaseName(argv0)))) {}

// Defined here because the header only forward-declares QtProfileStore, and unique_ptr needs the
// complete type to delete it.
OffscreenPlatform::~OffscreenPlatform() = default;

std::unique_ptr<sys::GLSurface> OffscreenPlatform::MakeSurface(int width, int height) {
    return std::make_unique<EglSurface>(width, height);
}

sys::ProfileStore& OffscreenPlatform::Store() { return *store_; }

bool OffscreenPlatform::WriteFrame(const std::string& path, int width, int height,
                                   const std::vector<uint8_t>& rgb) {
    return WritePng(path, width, height, rgb, 3);
}

double OffscreenPlatform::ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    // User plus system time over all threads, so it can outrun the wall clock; 1 s and 250000 us
    // make 1250 ms.
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}
