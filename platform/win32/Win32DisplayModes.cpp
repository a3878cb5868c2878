/*
 * Lists the primary display's modes and switches between them. Change walks the driver's list with
 * EnumerateRaw, compares entries in the form FromDevMode gives them, and applies the raw DEVMODEW
 * it kept. A change is recorded twice: changed_ serves the object's Restore, while the file-wide
 * changedForFault serves the exception filter and the SIGABRT handler, which have no object to
 * ask.
 */
#include "platform/win32/Win32DisplayModes.h"

#include <atomic>
#include <csignal>

#include "platform/win32/WinApi.h"

namespace {

// Windows puts the user's mode back when the process ends however it ends; Wine does not,
// so a fault or abort() puts it back itself before it takes its course.
std::atomic<bool> changedForFault{false};
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
void (*previousAbort)(int) = SIG_DFL;

// The exchange clears the flag as it reads it, so the reset runs once even if both handlers are
// reached.
void RestoreAfterFault() {
    if (changedForFault.exchange(false)) ChangeDisplaySettingsW(nullptr, 0);
}

LONG WINAPI OnFault(EXCEPTION_POINTERS* exception) {
    RestoreAfterFault();
    return previousFilter ? previousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

void OnAbort(int number) {
    RestoreAfterFault();
    std::signal(number, previousAbort);
    std::raise(number);
}

void RestoreOnFault() {
    // A local static is initialised once. Installing again on a second change would store OnFault
    // as its own previousFilter, and it would then call itself without end.
    static const bool installed = [] {
        previousFilter = SetUnhandledExceptionFilter(OnFault);
        previousAbort = std::signal(SIGABRT, OnAbort);
        return true;
    }();
    (void)installed;
    changedForFault = true;
}

bool EnumerateRaw(int index, DEVMODEW& mode) {
    mode = DEVMODEW{};
    mode.dmSize = sizeof mode;
    return EnumDisplaySettingsW(nullptr, static_cast<DWORD>(index), &mode) != FALSE;
}

sys::DisplayMode FromDevMode(const DEVMODEW& mode) {
    sys::DisplayMode result;
    result.pelsWidth = static_cast<int32_t>(mode.dmPelsWidth);
    result.pelsHeight = static_cast<int32_t>(mode.dmPelsHeight);
    result.bitsPerPel = static_cast<int32_t>(mode.dmBitsPerPel);
    // 0 and 1 both stand for the hardware's default rate.
    result.displayFrequency =
        mode.dmDisplayFrequency > 1 ? static_cast<int32_t>(mode.dmDisplayFrequency) : 0;
    result.displayFlags = static_cast<int32_t>(mode.dmDisplayFlags);
    return result;
}

bool Fits(const sys::DisplayMode& mode, const sys::DisplayMode& request) {
    return mode.pelsWidth == request.pelsWidth && mode.pelsHeight == request.pelsHeight &&
           sys::DisplayModes::RateMatches(mode.displayFrequency, request.displayFrequency) &&
           (request.displayFlags == -1 || mode.displayFlags == request.displayFlags);
}

}  // namespace

std::optional<sys::DisplayMode> Win32DisplayModes::Enumerate(int index) {
    // Below -1 are the API's other requests (the registry's mode), not list entries.
    if (index < kCurrentSettings) return std::nullopt;
    DEVMODEW mode;
    if (!EnumerateRaw(index == kCurrentSettings ? ENUM_CURRENT_SETTINGS : index, mode))
        return std::nullopt;
    return FromDevMode(mode);
}

bool Win32DisplayModes::Change(const sys::DisplayMode& request) {
    std::optional<DEVMODEW> chosen;
    DEVMODEW mode;
    for (int i = 0; EnumerateRaw(i, mode); ++i) {
        const sys::DisplayMode listed = FromDevMode(mode);
        if (!Fits(listed, request)) continue;
        if (listed.bitsPerPel == request.bitsPerPel) {
            chosen = mode;
            break;
        }
        // Remember the first fit but keep looking for the exact depth: a request for 16 bits on a
        // list with only 32-bit entries ends with the first 32-bit one.
        if (!chosen) chosen = mode;
    }
    if (!chosen) return false;

    DEVMODEW current;
    // Already in that mode: no switch is made and changed_ stays as it was. The rates are compared
    // after conversion, so 0 and 1 count as equal.
    if (EnumerateRaw(ENUM_CURRENT_SETTINGS, current) &&
        current.dmPelsWidth == chosen->dmPelsWidth &&
        current.dmPelsHeight == chosen->dmPelsHeight &&
        current.dmBitsPerPel == chosen->dmBitsPerPel &&
        FromDevMode(current).displayFrequency == FromDevMode(*chosen).displayFrequency)
        return true;

    // ChangeDisplaySettingsW uses only the members named in dmFields.
    chosen->dmFields =
        DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY | DM_DISPLAYFLAGS;
    if (ChangeDisplaySettingsW(&*chosen, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) return false;
    changed_ = true;
    RestoreOnFault();
    return true;
}

void Win32DisplayModes::Restore() {
    if (!changed_) return;
    changedForFault = false;
    ChangeDisplaySettingsW(nullptr, 0);
    changed_ = false;
}
