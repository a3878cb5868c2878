#include "app/win32/SaverApp.h"

#include <cstdio>

#include "app/win32/ScreenCovers.h"
#include "settings/Settings.h"
#include "system/FaultGrace.h"
#include "system/Quit.h"

namespace {

constexpr wchar_t kFullScreenMutex[] = L"Local\\Quorvane full-screen saver";
// How often a preview looks whether its host's window still exists.
constexpr DWORD kHostPollMs = 100;

DWORD WINAPI WatchHost(void* host) {
    // Scene construction keeps the message loop busy for seconds, and a host that ends
    // without destroying its window first leaves ours without a parent: a preview has
    // nothing to save or restore, so the end of the host's window ends the process.
    while (IsWindow(static_cast<HWND>(host))) Sleep(kHostPollMs);
    TerminateProcess(GetCurrentProcess(), 0);
    return 0;
}

}  // namespace

HWND WindowFromHandleNumber(uint32_t number) {
    return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(number)));
}

SaverApp::SaverApp(sys::ProfileStore& store, sys::DisplayModes* modes)
    : SaverAppCore(store, modes) {}

SaverApp::~SaverApp() {
    saverWnd.reset();
    if (fullScreenClaim_) CloseHandle(fullScreenClaim_);
}

bool SaverApp::ClaimFullScreen() {
    fullScreenClaim_ = CreateMutexW(nullptr, FALSE, kFullScreenMutex);
    if (fullScreenClaim_ && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(fullScreenClaim_);
        fullScreenClaim_ = nullptr;
        return false;
    }
    // Without the mutex the saver runs as if it were alone.
    return true;
}

SaverAppCore::GuestWindow SaverApp::CreatePreviewWindow(uint32_t hostWindow) {
    HWND host = WindowFromHandleNumber(hostWindow);
    RECT client{};
    if (!IsWindow(host) || !GetClientRect(host, &client)) {
        std::fprintf(stderr, "quorvane: there is no window 0x%x (%u) to preview in\n", hostWindow,
                     hostWindow);
        return GuestWindow::Failed;
    }
    // The host's window can go while the driver draws into ours; the watcher then ends the
    // process within its poll, and a fault meanwhile waits for that quiet end.
    sys::ArmFaultGrace(500);
    HANDLE watcher = CreateThread(nullptr, 0, WatchHost, host, 0, nullptr);
    if (watcher) CloseHandle(watcher);
    saverWnd = std::make_unique<SaverWnd>(store_);
    saverWnd->view.clientWidth = client.right - client.left;
    saverWnd->view.clientHeight = client.bottom - client.top;
    saverWnd->view.modeName = "Preview";
    return saverWnd->Create(0, WS_CHILD | WS_VISIBLE, client, host) ? GuestWindow::Created
                                                                    : GuestWindow::Failed;
}

bool SaverApp::CreateFullScreenWindow() {
    saverWnd = std::make_unique<SaverWnd>(store_);
    saverWnd->view.modeName = "Saver";
    // Read after the switch, so the primary monitor has the new mode's size.
    const MonitorLayout::Rect scene = ScreenCovers::CurrentLayout().Scene();
    const RECT rect{scene.left, scene.top, scene.right, scene.bottom};
    saverWnd->view.clientWidth = scene.Width();
    saverWnd->view.clientHeight = scene.Height();
    ShowCursor(FALSE);
    // Before the scene's start-up, which takes seconds: meanwhile no other monitor shows
    // the desktop.
    saverWnd->CoverOtherMonitors(Settings::LoadForSaver(store_, false).allMonitors);
    return saverWnd->Create(WS_EX_TOPMOST | WS_EX_APPWINDOW, WS_POPUP | WS_VISIBLE, rect, nullptr);
}

SaverAppCore::GuestWindow SaverApp::CreateHostWindow(uint32_t) {
    // The X11 hosts' conventions; Windows hosts use /p.
    std::fprintf(stderr, "quorvane: there is no host mode on Windows; use /p <window>\n");
    return GuestWindow::Failed;
}

int SaverApp::ExecEventLoop() {
    MSG msg;
    for (;;) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!saverWnd || !saverWnd->WantsFrame()) {
            // Paused, hidden or ending: no frames, no CPU. A quit already posted may have
            // been marked seen by a filtered peek, and WaitMessage would sleep past it.
            if (!sys::QuitRequested()) WaitMessage();
            continue;
        }
        // Within a frame budget, input is handled while the next frame waits for its time.
        const DWORD wait = saverWnd->MsUntilNextFrame();
        if (wait == 0)
            saverWnd->OnPaint();
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
    }
}

void SaverApp::QuitEventLoop(int code) { PostQuitMessage(code); }
