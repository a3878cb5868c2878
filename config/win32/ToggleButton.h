#pragma once

#include <windows.h>

#include <cstdint>

// An owner-drawn push button of the configuration dialog, drawn entirely from four
// bitmap faces (normal, pressed, hover, disabled). It notices the pointer coming over it
// by holding the mouse capture while it hovers. It keeps no on/off state: the dialog
// gives it the faces of a switch's state.
class ToggleButton {
public:
    enum VisualState { kNormal = 0, kPressed = 1, kHover = 2, kDisabled = 3 };

    ToggleButton() = default;
    ~ToggleButton();
    ToggleButton(const ToggleButton&) = delete;
    ToggleButton& operator=(const ToggleButton&) = delete;

    // Takes over the template's owner-drawn button.
    void Attach(HWND button);
    // Releases all four faces, then loads the normal one and each other that is not 0.
    // False at the first face that cannot be loaded. Works before Attach too.
    bool LoadFaces(uint16_t normal, uint16_t pressed, uint16_t hover, uint16_t disabled);
    void SetVisualState(int state);
    void BeginHover();
    void EndHover();
    // WM_DRAWITEM for this button, sent to the dialog.
    void DrawItem(const DRAWITEMSTRUCT& item);

    HWND Window() const { return hwnd_; }
    int VisualStateNow() const { return visualState_; }

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void ReleaseFaces();
    void Repaint();
    HBITMAP FaceFor(int state) const;

    HWND hwnd_ = nullptr;
    int hovering_ = 0;
    int visualState_ = kNormal;
    HBITMAP pressed_ = nullptr;
    HBITMAP hover_ = nullptr;
    HBITMAP normal_ = nullptr;
    HBITMAP disabled_ = nullptr;
    // A left press began on the button and its release has not come yet.
    bool pressing_ = false;
};
