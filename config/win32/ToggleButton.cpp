/*
 * Turns a platform button into a picture button with normal, hover, pressed and disabled faces.
 * Attach subclasses the control, and OnMessage then follows the mouse and keeps `visualState_`,
 * which DrawItem uses to choose the face. Hovering holds the mouse capture so that leaving the
 * button is noticed, and a release over the button sends the click to the parent directly. The
 * dialog must pass WM_DRAWITEM on to DrawItem. Faces can be loaded before or after Attach.
 */
#include "config/win32/ToggleButton.h"

#include <commctrl.h>
#include <windowsx.h>

#include <initializer_list>

#include "config/win32/DibBitmap.h"

ToggleButton::~ToggleButton() {
    // The subclass holds a bare pointer to this object, so it must go first. The handle is null if
    // the window was destroyed earlier.
    if (hwnd_) RemoveWindowSubclass(hwnd_, SubclassProc, 0);
    ReleaseFaces();
}

void ToggleButton::Attach(HWND button) {
    hwnd_ = button;
    SetWindowSubclass(button, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

// Setting the handles to null prevents a second delete and leaves a face that is not loaded again
// absent.
void ToggleButton::ReleaseFaces() {
    for (HBITMAP* face : {&pressed_, &hover_, &normal_, &disabled_}) {
        if (*face) DeleteObject(*face);
        *face = nullptr;
    }
}

bool ToggleButton::LoadFaces(uint16_t normal, uint16_t pressed, uint16_t hover, uint16_t disabled) {
    ReleaseFaces();
    // The normal face is required, while a zero id for another face means there is none and is no
    // failure. Loading stops at the first face that fails; those already loaded stay.
    bool ok = (normal_ = LoadDibBitmap(normal)) != nullptr;
    if (ok && pressed) ok = (pressed_ = LoadDibBitmap(pressed)) != nullptr;
    if (ok && hover) ok = (hover_ = LoadDibBitmap(hover)) != nullptr;
    if (ok && disabled) ok = (disabled_ = LoadDibBitmap(disabled)) != nullptr;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
    return ok;
}

void ToggleButton::SetVisualState(int state) {
    visualState_ = state;
    switch (state) {
        case kPressed:
        case kHover:
            EnableWindow(hwnd_, TRUE);
            SendMessageW(hwnd_, BM_SETSTATE, state, 0);
            break;
        case kDisabled:
            EnableWindow(hwnd_, FALSE);
            break;
        // Any other value counts as normal, and the stored state is corrected to match.
        default:
            EnableWindow(hwnd_, TRUE);
            SendMessageW(hwnd_, BM_SETSTATE, 0, 0);
            visualState_ = kNormal;
            break;
    }
}

void ToggleButton::Repaint() {
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
}

void ToggleButton::BeginHover() {
    hovering_ = 1;
    visualState_ = kHover;
    // The capture brings in moves outside the button too; without it the pointer's leaving would
    // go unseen and the hover face would stay.
    SetCapture(hwnd_);
    Repaint();
}

void ToggleButton::EndHover() {
    visualState_ = kNormal;
    // Cleared before the release, so WM_CAPTURECHANGED finds no hover left to end.
    hovering_ = 0;
    Repaint();
    if (GetCapture() == hwnd_) ReleaseCapture();
}

LRESULT CALLBACK ToggleButton::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR self) {
    if (message == WM_NCDESTROY) {
        auto* button = reinterpret_cast<ToggleButton*>(self);
        // This is the window's last message, so the subclass is removed and the handle dropped;
        // the destructor then leaves the dead window alone.
        RemoveWindowSubclass(hwnd, SubclassProc, 0);
        button->hwnd_ = nullptr;
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    return reinterpret_cast<ToggleButton*>(self)->OnMessage(message, wParam, lParam);
}

LRESULT ToggleButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE: {
            const LRESULT result = DefSubclassProc(hwnd_, message, wParam, lParam);
            const POINT pointer{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT client;
            GetClientRect(hwnd_, &client);
            const bool holdsCapture = hovering_ && GetCapture() == hwnd_;
            // A pressed button matches neither branch, so it keeps its pressed face even when the
            // pointer is dragged off it.
            if (!holdsCapture && visualState_ == kNormal)
                BeginHover();
            else if (visualState_ == kHover && !PtInRect(&client, pointer))
                EndHover();
            return result;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A quick second click is a click too, not the platform's double-click
            // notification the dialog does not listen for.
            SetVisualState(kPressed);
            pressing_ = true;
            // A double click is passed on as a plain press, so the platform button starts a normal
            // press and takes the capture.
            return DefSubclassProc(hwnd_, WM_LBUTTONDOWN, wParam, lParam);
        case WM_LBUTTONUP: {
            const POINT pointer{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT client;
            GetClientRect(hwnd_, &client);
            // Worked out before the capture is released, since WM_CAPTURECHANGED clears
            // `pressing_`. Pressing inside and letting go outside gives no click.
            const bool click = pressing_ && GetCapture() == hwnd_ && PtInRect(&client, pointer);
            pressing_ = false;
            hovering_ = 0;
            // The click may open a box, the colour chooser or the about box; while we
            // hold the pointer none of them would see the mouse. The platform button ends
            // its press when it loses the capture, so the click is sent here instead.
            if (GetCapture() == hwnd_) ReleaseCapture();
            // The click handler may destroy the window, which sets `hwnd_` to null, so the handle
            // is kept in a local for the test afterwards.
            HWND self = hwnd_;
            if (click)
                SendMessageW(GetParent(self), WM_COMMAND,
                             MAKEWPARAM(GetDlgCtrlID(self), BN_CLICKED),
                             reinterpret_cast<LPARAM>(self));
            // The handler may have loaded new faces: the normal face shown is the new one.
            if (IsWindow(self) && hwnd_) {
                SetVisualState(kNormal);
                Repaint();
            }
            // The release is not passed on to the platform button, which has no part in sending
            // the click.
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Someone else took the pointer (a box opened by the keyboard): stop hovering.
            if (reinterpret_cast<HWND>(lParam) != hwnd_) {
                pressing_ = false;
                if (hovering_) {
                    hovering_ = 0;
                    visualState_ = kNormal;
                    InvalidateRect(hwnd_, nullptr, TRUE);
                }
            }
            return DefSubclassProc(hwnd_, message, wParam, lParam);
        default:
            return DefSubclassProc(hwnd_, message, wParam, lParam);
    }
}

// Null for a face that was not loaded. There is no fallback to the normal one; DrawItem then draws
// just the caption.
HBITMAP ToggleButton::FaceFor(int state) const {
    switch (state) {
        case kPressed:
            return pressed_;
        case kHover:
            return hover_;
        case kDisabled:
            return disabled_;
        default:
            return normal_;
    }
}

void ToggleButton::DrawItem(const DRAWITEMSTRUCT& item) {
    HDC target = item.hDC;
    HDC memory = CreateCompatibleDC(target);
    // Restored at the end, so the text colour and background mode set here do not leak into the
    // caller's context.
    const int saved = SaveDC(target);
    const RECT rect = item.rcItem;
    SetBkMode(target, TRANSPARENT);
    SetTextColor(target, GetSysColor(COLOR_WINDOWFRAME));
    HBITMAP face = FaceFor(visualState_);
    // Longer captions are cut to 63 characters and the terminator.
    wchar_t caption[64] = {};
    GetWindowTextW(hwnd_, caption, 64);

    bool drawn = true;
    if (face) {
        BITMAP description;
        HGDIOBJ previous = nullptr;
        // A face that cannot be drawn ends the drawing quietly, caption and all.
        drawn = GetObjectW(face, sizeof description, &description) != 0 &&
                (previous = SelectObject(memory, face)) != nullptr;
        if (drawn)
            drawn = BitBlt(target, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, memory, 0, 0, SRCCOPY) != 0;
        // A bitmap cannot be deleted while it is selected into a context, and ReleaseFaces must be
        // able to delete this one later.
        if (previous) SelectObject(memory, previous);
    }
    if (drawn && caption[0]) {
        RECT text = rect;
        // Disabled text looks engraved: a light copy one pixel down and right, then the
        // shadow-coloured text over it.
        if (visualState_ == kDisabled) {
            OffsetRect(&text, 1, 1);
            SetTextColor(target, GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawTextW(target, caption, -1, &text, DT_CENTER);
            text = rect;
            SetTextColor(target, GetSysColor(COLOR_BTNSHADOW));
        }
        DrawTextW(target, caption, -1, &text, DT_CENTER);
    }
    // Shown once the keyboard has moved the focus in this window, as for any button.
    if (drawn && (item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        // The shorter side decides: a 60 by 20 button gets an inset of 2, a 60 by 24 one gets 3. A
        // button of 4 by 4 would leave an empty rectangle, so no mark is drawn.
        const int inset = (width < height ? width : height) >= 24 ? 3 : 2;
        RECT mark = rect;
        InflateRect(&mark, -inset, -inset);
        if (mark.right > mark.left && mark.bottom > mark.top) DrawFocusRect(target, &mark);
    }
    RestoreDC(target, saved);
    DeleteDC(memory);
}
