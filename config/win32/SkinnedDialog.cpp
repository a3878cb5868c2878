/*
 * Runs a modal dialog from a template, cuts its window to a scaled outline and lets the user drag
 * it by its body. DoModal passes the object to DialogProc, which ties it to the window at
 * WM_INITDIALOG and sends messages on to Dispatch. Dispatch offers a message to the virtual
 * OnMessage first, and a command to OnCommand, before the base acts on it. OK passes through the
 * field exchange and then the confirm callback, and either one can keep the dialog open.
 */
#include "config/win32/SkinnedDialog.h"

#include <windowsx.h>

#include <vector>

#include "config/WindowPlacement.h"
#include "system/Resources.h"

SkinnedDialog::SkinnedDialog(int templateId, HWND parent, std::string regionName)
    : regionName_(std::move(regionName)), templateId_(templateId), parent_(parent) {}

SkinnedDialog::~SkinnedDialog() = default;

// Blocks until the dialog ends. The window holds a bare pointer to this object, so the object must
// outlive the call.
INT_PTR SkinnedDialog::DoModal() {
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), parent_,
                           DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK SkinnedDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<SkinnedDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<SkinnedDialog*>(lParam);
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        self->hwnd_ = hwnd;
    }
    // Some messages, such as WM_SETFONT, come before WM_INITDIALOG, when no object is tied to the
    // window yet.
    if (!self) return FALSE;
    const INT_PTR result = self->Dispatch(message, wParam, lParam);
    // Cleared only after Dispatch, so handlers can still use the handle during the window's last
    // message.
    if (message == WM_NCDESTROY) self->hwnd_ = nullptr;
    return result;
}

INT_PTR SkinnedDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = 0;
    if (OnMessage(message, wParam, lParam, &result)) return result;
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog();
            PlaceOnScreen();
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            if (OnCommand(id, code, reinterpret_cast<HWND>(lParam))) return TRUE;
            if (id == IDOK) {
                OnOK();
                return TRUE;
            }
            if (id == IDCANCEL) {
                OnCancel();
                return TRUE;
            }
            return FALSE;
        }
        case WM_ERASEBKGND:
            // The picture covers the client area.
            SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, TRUE);
            // The return value only says that the message was handled; the message's own result
            // goes through DWLP_MSGRESULT.
            return TRUE;
        // Nothing is drawn, but the pair marks the window as painted. Without it WM_PAINT would
        // keep coming back.
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd_, &ps);
            EndPaint(hwnd_, &ps);
            return TRUE;
        }
        case WM_LBUTTONDOWN:
            grabPoint_ = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            dragging_ = 1;
            // With the capture, moves keep arriving when a fast pointer leaves the window before
            // it has caught up.
            SetCapture(hwnd_);
            return TRUE;
        case WM_MOUSEMOVE:
            if (!dragging_) return FALSE;
            MoveToPointer({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return TRUE;
        case WM_LBUTTONUP:
            if (!dragging_) return FALSE;
            // Cleared before the release, so the drag is already over when WM_CAPTURECHANGED
            // arrives.
            dragging_ = 0;
            ReleaseCapture();
            MoveToPointer({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return TRUE;
        case WM_CAPTURECHANGED:
            // Another window took the pointer: the drag ends where it is.
            if (reinterpret_cast<HWND>(lParam) != hwnd_) dragging_ = 0;
            return FALSE;
        default:
            return FALSE;
    }
}

// Keeps the grabbed point under the pointer. A body grabbed at (30, 10) with the pointer now at
// screen (500, 300) puts the corner at (470, 290). Screen coordinates are needed because client
// ones shift with the window itself.
void SkinnedDialog::MoveToPointer(POINT client) {
    POINT screen = client;
    ClientToScreen(hwnd_, &screen);
    // No frame: the window's top-left corner is its client origin.
    SetWindowPos(hwnd_, nullptr, screen.x - grabPoint_.x, screen.y - grabPoint_.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

bool SkinnedDialog::OnInitDialog() {
    // Measures how many pixels 100 dialog units take in this dialog's font. The factors are 1/150
    // and 1/163, so 150 by 163 pixels give a scale of 1, and a width of 300 gives 2.
    RECT hundred{0, 0, 100, 100};
    MapDialogRect(hwnd_, &hundred);
    horizontalScale_ = float(hundred.right) * 0.006666667f;
    verticalScale_ = float(hundred.bottom) * 0.006134969f;

    if (HWND skin = GetDlgItem(hwnd_, kSkinControlId)) {
        RECT client;
        GetClientRect(hwnd_, &client);
        // At the bottom of the z-order, so it never paints over the controls; it has no
        // tab stop, so the tab order stays the template's.
        SetWindowPos(skin, HWND_BOTTOM, client.left, client.top, client.right - client.left,
                     client.bottom - client.top, SWP_NOACTIVATE);
        InvalidateRect(skin, nullptr, TRUE);
    }
    // Needs the two scales computed above.
    ApplyOutline();
    UpdateData(false);
    return true;
}

HRGN SkinnedDialog::RegionFromData(const RegionData& data, float horizontal, float vertical) {
    const std::vector<RegionRect> rects = data.Scaled(horizontal, vertical);
    if (rects.empty()) return nullptr;
    // One block holds the header and then the rectangles: three of them take 32 + 3 * 16 = 80
    // bytes.
    std::vector<uint8_t> bytes(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* region = reinterpret_cast<RGNDATA*>(bytes.data());
    region->rdh.dwSize = sizeof(RGNDATAHEADER);
    region->rdh.iType = RDH_RECTANGLES;
    region->rdh.nCount = static_cast<DWORD>(rects.size());
    region->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    // Starts from the first rectangle and grows with the others, so the bounds enclose the whole
    // outline.
    RECT bounds{rects[0].left, rects[0].top, rects[0].right, rects[0].bottom};
    auto* out = reinterpret_cast<RECT*>(region->Buffer);
    for (size_t i = 0; i < rects.size(); ++i) {
        out[i] = {rects[i].left, rects[i].top, rects[i].right, rects[i].bottom};
        UnionRect(&bounds, &bounds, &out[i]);
    }
    region->rdh.rcBound = bounds;
    return ExtCreateRegion(nullptr, static_cast<DWORD>(bytes.size()), region);
}

void SkinnedDialog::ApplyOutline() {
    // A missing or malformed outline leaves the window rectangular and fully usable.
    const sys::RawResource raw = sys::GetResources().FindCustom("RGN", regionName_);
    const std::optional<RegionData> data = RegionData::Parse(raw.data, raw.size);
    if (!data) return;
    HRGN region = RegionFromData(*data, horizontalScale_, verticalScale_);
    if (!region) return;
    // The window owns the region from here on.
    if (!SetWindowRgn(hwnd_, region, TRUE)) DeleteObject(region);
}

void SkinnedDialog::PlaceOnScreen() {
    // Centred on the work area of the screen under the pointer, wholly on it where it
    // fits.
    RECT window;
    GetWindowRect(hwnd_, &window);
    POINT pointer{};
    GetCursorPos(&pointer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    HMONITOR screen = MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY);
    // Without monitor data the window stays where the template put it.
    if (!GetMonitorInfoW(screen, &monitor)) return;
    const RECT& work = monitor.rcWork;
    const int x = CentredStart(work.left, work.right - work.left, window.right - window.left);
    const int y = CentredStart(work.top, work.bottom - work.top, window.bottom - window.top);
    SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The base has no fields, so it reports success and OK can go on.
bool SkinnedDialog::DoDataExchange(bool) { return true; }

bool SkinnedDialog::OnCommand(int, int, HWND) { return false; }

bool SkinnedDialog::OnMessage(UINT, WPARAM, LPARAM, INT_PTR*) { return false; }

void SkinnedDialog::OnOK() {
    if (!UpdateData(true)) return;
    // With no callback set, valid fields alone are enough to close.
    if (confirm_ && !confirm_()) return;
    EndDialog(IDOK);
}

void SkinnedDialog::OnCancel() { EndDialog(IDCANCEL); }

// The system call only marks the dialog as ending; the window is destroyed after the current
// message returns.
void SkinnedDialog::EndDialog(int result) { ::EndDialog(hwnd_, result); }
