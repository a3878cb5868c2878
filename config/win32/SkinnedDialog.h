#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "config/RegionData.h"

// A frameless dialog whose look is one large bitmap (the template's picture control
// 1043) and whose outline comes from a region resource of type "RGN". With no caption
// the user moves it by dragging its body.
class SkinnedDialog {
public:
    static constexpr int kSkinControlId = 1043;

    SkinnedDialog(int templateId, HWND parent, std::string regionName);
    virtual ~SkinnedDialog();
    SkinnedDialog(const SkinnedDialog&) = delete;
    SkinnedDialog& operator=(const SkinnedDialog&) = delete;

    // Runs the dialog modally from its template; IDOK, IDCANCEL, or -1 when the window
    // could not be made.
    INT_PTR DoModal();
    // Runs when OK has validated every field; the dialog ends only when it returns true,
    // so a save that failed leaves the user's entries on screen.
    void SetOnConfirm(std::function<bool()> confirm) { confirm_ = std::move(confirm); }
    // Moves values between controls and fields; false when a field failed validation.
    bool UpdateData(bool saveAndValidate) { return DoDataExchange(saveAndValidate); }

    HWND Window() const { return hwnd_; }
    float HorizontalScale() const { return horizontalScale_; }
    float VerticalScale() const { return verticalScale_; }

    // The outline's rectangles scaled to window pixels; null when there are none.
    static HRGN RegionFromData(const RegionData& data, float horizontal, float vertical);

protected:
    // Skin, outline, then the exchange in the showing direction. Derived classes call it
    // after setting caption and icon and before filling their controls.
    virtual bool OnInitDialog();
    virtual bool DoDataExchange(bool saveAndValidate);
    // A command from a control or the keyboard; false leaves it to the base.
    virtual bool OnCommand(int id, int code, HWND control);
    // Messages a derived dialog wants first; true when it handled one (result in *result).
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result);
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void ApplyOutline();
    void PlaceOnScreen();
    void MoveToPointer(POINT screen);

    float horizontalScale_ = 1.0f;
    float verticalScale_ = 1.0f;
    std::string regionName_;
    int dragging_ = 0;
    POINT grabPoint_{};
    int templateId_;
    HWND parent_;
    HWND hwnd_ = nullptr;
    std::function<bool()> confirm_;
};
