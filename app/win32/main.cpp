#include <windows.h>
// After windows.h, whose macros it uses.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/HeadlessRenderer.h"
#include "app/HostCommandLine.h"
#include "app/RunMode.h"
#include "app/win32/OffscreenPlatform.h"
#include "app/win32/SaverApp.h"
#include "platform/win32/GdiGlyphRasteriser.h"
#include "platform/win32/RegistryProfileStore.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Alerts.h"
#include "platform/win32/Win32DisplayModes.h"
#include "system/Alerts.h"
#include "system/DisplayModes.h"
#include "system/GlyphRasteriser.h"

namespace {

// The command line as UTF-8 arguments; argv[0] is the program file.
std::vector<std::string> Arguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(Narrow(wide[i]));
    if (wide) LocalFree(wide);
    return args;
}

// The program file's base name, as message-box captions and the settings key use it.
std::string ProgramBaseName() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, length);
    const size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos) name.erase(0, slash + 1);
    const size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0) name.erase(dot);
    return Narrow(name);
}

// abort() ends through SIGABRT and the handler waiting there, without the C runtime's
// "abnormal program termination" box (or an error report) holding the process first.
void QuietAbort() {
    _set_error_mode(_OUT_TO_STDERR);
    // Not in every msvcrt.dll (Wine's has none): looked up, not imported.
    using SetAbortBehavior = unsigned(__cdecl*)(unsigned, unsigned);
    const auto set = reinterpret_cast<SetAbortBehavior>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"msvcrt.dll"), "_set_abort_behavior")));
    if (set) set(0, _WRITE_ABORT_MSG | _CALL_REPORTFAULT);
}

// Windows 10 1607 and later let one thread of a DPI-aware program draw at 96 dpi.
void StayUnawareOfDpi() {
    using SetContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
    const auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
    if (set) set(DPI_AWARENESS_CONTEXT_UNAWARE);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    QuietAbort();
    const std::vector<std::string> args = Arguments();
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);

    if (argc > 1 && std::string(argv[1]) == "--version") {
        std::fputs(HostCommandLine::VersionText().c_str(), stdout);
        std::fflush(stdout);
        return 0;
    }
    // The saver and the renderer alike print the console with GDI's glyphs.
    static GdiGlyphRasteriser glyphs;
    sys::SetGlyphRasteriser(&glyphs);
    // Rendering to files shows no boxes: its messages go to stderr.
    if (argc > 1 && std::string(argv[1]) == "--render") {
        RegistryProfileStore store(ProgramBaseName());
        OffscreenPlatform platform(store);
        const int code = RunHeadlessRenderer(argc, argv.data(), platform);
        std::fflush(stdout);
        return code;
    }
    // Anything the host conventions do not know ends at once, touching nothing.
    const RunMode mode = ChooseRunMode(argc, argv.data());
    if (mode == RunMode::None) return 0;

    // The saver draws in the screen's own pixels (the manifest says so), not in a picture
    // Windows stretches. The dialog stays at 96 dpi and Windows scales it whole: aware of a
    // scaled display, its controls would grow with the system font around skin pictures
    // that keep their pixels.
    if (mode == RunMode::Configuration) StayUnawareOfDpi();
    sys::SetApplicationName(ProgramBaseName());
    static Win32Alerts alerts;
    sys::SetAlerts(&alerts);
    Win32DisplayModes modes;
    sys::SetDisplayModes(&modes);
    RegistryProfileStore store(sys::ApplicationName());

    SaverApp saver(store, &modes);
    if (const auto owner = ConfigurationOwner(argc, argv.data()))
        saver.configurationOwner = WindowFromHandleNumber(*owner);
    const int code = saver.Run(argc, argv.data());
    sys::SetDisplayModes(nullptr);
    sys::SetAlerts(nullptr);
    return code;
}
