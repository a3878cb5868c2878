// A stand-in for the preview area of Windows' screen-saver settings: shows one window with a
// client area of the given size (default 320 x 240) and prints its handle in decimal.
// Commands, one per line on stdin:
//   children  prints "child <title> <width>x<height>" for each child window, then "end"
//   destroy   destroys the window; the program stays until "exit" or the end of stdin
//   exit      ends the program at once, leaving Windows to take its window along
//   syscommand  posts the system's close and start-screen-saver commands to the window
//             titled "Quorvane 2.0"; prints "posted" or "no saver", then "end"
//   fault, abort  starts a thread in that window's process that faults at once, or that
//             calls abort() of the C runtime the two programs share; prints "started" or
//             "no saver", then "end"
#include <windows.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr UINT kCommand = WM_APP + 1;
enum Command : WPARAM { kChildren, kDestroy };

HWND window = nullptr;

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
    char title[256] = {};
    GetWindowTextA(child, title, sizeof title);
    RECT rect{};
    GetClientRect(child, &rect);
    std::printf("child %s %ldx%ld\n", title[0] ? title : "-", rect.right - rect.left,
                rect.bottom - rect.top);
    return TRUE;
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCommand) {
        if (wParam == kChildren) {
            EnumChildWindows(hwnd, PrintChild, 0);
            std::printf("end\n");
            std::fflush(stdout);
        } else if (wParam == kDestroy) {
            DestroyWindow(hwnd);
        }
        return 0;
    }
    if (message == WM_DESTROY) {
        window = nullptr;
        std::printf("destroyed\n");
        std::fflush(stdout);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The address of msvcrt.dll's abort() in process `id`: as far into its msvcrt.dll as into
// ours. Null when it cannot be found.
LPTHREAD_START_ROUTINE AbortIn(DWORD id) {
    HMODULE ours = LoadLibraryA("msvcrt.dll");
    FARPROC abort = ours ? GetProcAddress(ours, "abort") : nullptr;
    // A snapshot can fail while the process changes its modules: a few tries.
    HANDLE snapshot = INVALID_HANDLE_VALUE;
    for (int i = 0; i < 20 && snapshot == INVALID_HANDLE_VALUE; ++i) {
        snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, id);
        if (snapshot == INVALID_HANDLE_VALUE) Sleep(50);
    }
    if (!abort || snapshot == INVALID_HANDLE_VALUE) return nullptr;
    MODULEENTRY32W module{};
    module.dwSize = sizeof module;
    LPTHREAD_START_ROUTINE found = nullptr;
    for (BOOL more = Module32FirstW(snapshot, &module); more && !found;
         more = Module32NextW(snapshot, &module))
        if (lstrcmpiW(module.szModule, L"msvcrt.dll") == 0)
            found = reinterpret_cast<LPTHREAD_START_ROUTINE>(
                module.modBaseAddr +
                (reinterpret_cast<BYTE*>(abort) - reinterpret_cast<BYTE*>(ours)));
    CloseHandle(snapshot);
    return found;
}

DWORD WINAPI ReadCommands(void*) {
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        if (std::strncmp(line, "exit", 4) == 0) break;
        // A window already destroyed takes no more commands; "end" keeps the reader in step.
        HWND target = window;
        if (std::strncmp(line, "children", 8) == 0) {
            if (!target || !PostMessageA(target, kCommand, kChildren, 0)) {
                std::printf("end\n");
                std::fflush(stdout);
            }
        } else if (std::strncmp(line, "syscommand", 10) == 0) {
            HWND saver = FindWindowA(nullptr, "Quorvane 2.0");
            const bool posted = saver && PostMessageA(saver, WM_SYSCOMMAND, SC_CLOSE, 0) &&
                                PostMessageA(saver, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
            std::printf("%s\nend\n", posted ? "posted" : "no saver");
            std::fflush(stdout);
        } else if (std::strncmp(line, "fault", 5) == 0 || std::strncmp(line, "abort", 5) == 0) {
            HWND saver = FindWindowA(nullptr, "Quorvane 2.0");
            DWORD id = 0;
            if (saver) GetWindowThreadProcessId(saver, &id);
            HANDLE process = id ? OpenProcess(PROCESS_ALL_ACCESS, FALSE, id) : nullptr;
            // Nothing is mapped at 16.
            auto start = reinterpret_cast<LPTHREAD_START_ROUTINE>(16);
            if (line[0] == 'a') start = AbortIn(id);
            HANDLE thread =
                process ? CreateRemoteThread(process, nullptr, 0, start, nullptr, 0, nullptr)
                        : nullptr;
            std::printf("%s\nend\n", thread ? "started" : "no saver");
            std::fflush(stdout);
            if (thread) CloseHandle(thread);
            if (process) CloseHandle(process);
        } else if (std::strncmp(line, "destroy", 7) == 0 && target) {
            PostMessageA(target, kCommand, kDestroy, 0);
        }
    }
    ExitProcess(0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int width = argc > 1 ? std::atoi(argv[1]) : 320;
    const int height = argc > 2 ? std::atoi(argv[2]) : 240;
    WNDCLASSA wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "QuorvaneTestHost";
    RegisterClassA(&wc);
    RECT rect{0, 0, width, height};
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN;
    AdjustWindowRect(&rect, style, FALSE);
    window = CreateWindowA("QuorvaneTestHost", "Quorvane test host", style, 10, 10,
                           rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                           wc.hInstance, nullptr);
    if (!window) return 1;
    std::printf("%lu\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window)));
    std::fflush(stdout);
    CreateThread(nullptr, 0, ReadCommands, nullptr, 0, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
