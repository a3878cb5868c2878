/*
 * Shows the stored settings in a skinned dialog and turns clicks into changes of `values`. The
 * constructor makes the button objects and loads the faces that never change. OnInitDialog, once
 * the window exists, attaches the buttons, shows the values, fills the mode list and registers the
 * tips. OnCommand then routes clicks to the switch, colour or about handler, and OnMessage passes
 * drawing requests to the button with that control id. `values` must be filled before DoModal,
 * because opening the dialog shows the fields and picks the switch faces from them.
 */
#include "config/win32/ConfigDialog.h"

#include <commctrl.h>
#include <commdlg.h>

#include "config/ResourceException.h"
#include "config/win32/AboutDialog.h"
#include "config/win32/DataExchange.h"
#include "config/win32/DibBitmap.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Alerts.h"
#include "resources/DialogLayout.h"
#include "resources/ResourceIds.h"
#include "system/Alerts.h"
#include "system/DisplayModes.h"
#include "system/Resources.h"

namespace {

using Faces = ConfigModel::Faces;
using Switch = ConfigModel::Switch;

bool LoadFaces(ToggleButton& button, const Faces& f) {
    return button.LoadFaces(f.normal, f.pressed, f.hover, f.disabled);
}

// The program's icon group in the size the system draws for `widthMetric`.
HICON LoadProgramIcon(int widthMetric, int heightMetric) {
    // Loaded without LR_SHARED, so the caller owns the icon and must call DestroyIcon, as the
    // destructor does.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(res::kIcon),
                                         IMAGE_ICON, GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), 0));
}

// Message boxes of the program are owned by the dialog while it decides about its
// fields, as the platform's validation boxes are; the refusal of a switch has none.
class AlertOwner {
public:
    // The cast gives null when the installed alerts are not the Win32 ones; the guard then does
    // nothing.
    explicit AlertOwner(HWND owner) : alerts_(dynamic_cast<Win32Alerts*>(&sys::GetAlerts())) {
        if (!alerts_) return;
        previous_ = alerts_->owner;
        alerts_->owner = owner;
    }
    ~AlertOwner() {
        // Puts back the earlier owner instead of clearing it, so guards can nest: OnOK holds one
        // while DoDataExchange makes another.
        if (alerts_) alerts_->owner = previous_;
    }
    AlertOwner(const AlertOwner&) = delete;
    AlertOwner& operator=(const AlertOwner&) = delete;

private:
    Win32Alerts* alerts_;
    HWND previous_ = nullptr;
};

}  // namespace

ConfigDialog::ConfigDialog(sys::ProfileStore& store, HWND parent)
    : SkinnedDialog(ConfigModel::kTemplateId, parent, res::kRegionName), store_(store) {
    // The objects exist before the window does; they are keyed by control id, so that Attach and
    // WM_DRAWITEM can find them later.
    for (const layout::Control& c : layout::kConfigControls)
        if (c.kind == layout::ControlKind::Switch || c.kind == layout::ControlKind::Button)
            buttons_[c.id] = std::make_unique<ToggleButton>();
    // The faces of the switches are not loaded here, since they depend on `values`, which the
    // caller sets after construction.
    for (const auto& fixed : ConfigModel::FixedButtons())
        if (!LoadFaces(*buttons_.at(fixed.id), fixed.faces))
            throw ResourceException(
                "a face of a fixed button of the configuration dialog is missing");
    icon_ = LoadProgramIcon(SM_CXICON, SM_CYICON);
    smallIcon_ = LoadProgramIcon(SM_CXSMICON, SM_CYSMICON);
}

ConfigDialog::~ConfigDialog() {
    // The buttons go before the faces' owner (this) and after the window.
    buttons_.clear();
    if (icon_) DestroyIcon(icon_);
    if (smallIcon_) DestroyIcon(smallIcon_);
    if (skin_) DeleteObject(skin_);
}

bool ConfigDialog::OnInitDialog() {
    HWND hwnd = Window();
    if (icon_) SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    if (smallIcon_)
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    SetWindowTextW(hwnd, Widen(ConfigModel::kTitle).c_str());
    skin_ = LoadDibBitmap(res::kSkin);
    if (skin_)
        SendDlgItemMessageW(hwnd, kSkinControlId, STM_SETIMAGE, IMAGE_BITMAP,
                            reinterpret_cast<LPARAM>(skin_));
    // From here on the buttons see their windows' messages, and loading new faces also repaints
    // the control.
    for (auto& [id, button] : buttons_) button->Attach(GetDlgItem(hwnd, id));

    // The base shows the fields through DoDataExchange, so this comes before FillVideoModeList,
    // which may replace the video-mode index in `values`.
    SkinnedDialog::OnInitDialog();
    FillVideoModeList();

    // The dialog owns this popup, so the system destroys it together with the dialog and the
    // destructor has no need to.
    tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    SendMessageW(tooltip_, TTM_ACTIVATE, TRUE, 0);
    for (const auto& tip : ConfigModel::Tips()) SetTip(tip.id, tip.text);
    for (const Switch& s : ConfigModel::Switches()) {
        const bool on = values.*s.field;
        LoadFaces(*buttons_.at(s.id), on ? s.on : s.off);
        SetTip(s.id, on ? s.tipOn : s.tipOff);
    }
    SetTip(ConfigModel::kCancelButton, ConfigModel::kCancelTip);
    SetTip(ConfigModel::kOkButton, ConfigModel::kOkTip);
    return true;
}

void ConfigDialog::SetTip(int control, const char* text) {
    if (!tooltip_) return;
    std::wstring wide = Widen(text);
    TOOLINFOW tool{};
    // The size the common controls of every Windows version accept.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // uId holds a window handle instead of a number, and the tooltip subclasses that control to
    // follow the mouse by itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Window();
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(Window(), control));
    tool.lpszText = wide.data();
    // A tooltip keeps the first text registered for a control, so a later one replaces it.
    TOOLINFOW existing = tool;
    // The query only asks whether the control is registered. With a null pointer no old text is
    // copied back, which would otherwise overwrite `wide`.
    existing.lpszText = nullptr;
    if (SendMessageW(tooltip_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&existing)))
        SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    else
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ConfigDialog::FillVideoModeList() {
    HWND list = GetDlgItem(Window(), ConfigModel::kVideoModeList);
    const ConfigModel::VideoModeList modes =
        ConfigModel::ListVideoModes(sys::GetDisplayModes(), store_);
    // Inserting at an explicit position keeps the model's order even in a sorting list, so the
    // selection index read in OnCommand is the model's index.
    for (size_t i = 0; i < modes.texts.size(); ++i)
        SendMessageW(list, CB_INSERTSTRING, i,
                     reinterpret_cast<LPARAM>(Widen(modes.texts[i]).c_str()));
    // With no entry to show, the index keeps the stored number.
    values.videoModeIndex = modes.index;
    // Selecting by message sends no CBN_SELCHANGE, so OnCommand does not run and the index set
    // above stays.
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(modes.selected), 0);
}

bool ConfigDialog::DoDataExchange(bool saveAndValidate) {
    AlertOwner owner(Window());
    DataExchange dx(Window());
    return ConfigModel::ExchangeFields(values, saveAndValidate, dx);
}

void ConfigDialog::OnOK() {
    ReleasePointer();
    // Covers the confirm step too, which runs inside the base's OnOK after the fields' own guard
    // has ended.
    AlertOwner owner(Window());
    SkinnedDialog::OnOK();
}

void ConfigDialog::ReleasePointer() {
    // Not while the dialog itself is being dragged: no command arrives then.
    for (auto& [id, button] : buttons_)
        if (button->Window() && GetCapture() == button->Window()) ReleaseCapture();
}

// Returning false hands the command back to the base, which is how OK and Cancel reach OnOK and
// OnCancel.
bool ConfigDialog::OnCommand(int id, int code, HWND) {
    if (id == ConfigModel::kVideoModeList) {
        if (code == CBN_SELCHANGE) {
            const LRESULT index =
                SendDlgItemMessageW(Window(), ConfigModel::kVideoModeList, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL gives -1 when nothing is selected; the previous index is then kept.
            if (index >= 0) values.videoModeIndex = static_cast<int32_t>(index);
        }
        return true;
    }
    if (code != BN_CLICKED) return false;
    if (ConfigModel::FindSwitch(id)) {
        OnSwitch(id);
        return true;
    }
    if (id == ConfigModel::kFirstColourButton || id == ConfigModel::kSecondColourButton) {
        OnColour(id);
        return true;
    }
    if (id == ConfigModel::kAboutButton) {
        OnAbout();
        return true;
    }
    return false;
}

bool ConfigDialog::OnMessage(UINT message, WPARAM, LPARAM lParam, INT_PTR* result) {
    if (message != WM_DRAWITEM) return false;
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    auto it = buttons_.find(static_cast<int>(item->CtlID));
    // An owner-drawn control without a button object is left to the default handling.
    if (it == buttons_.end()) return false;
    it->second->DrawItem(*item);
    *result = TRUE;
    return true;
}

void ConfigDialog::OnSwitch(int id) {
    const Switch* s = ConfigModel::FindSwitch(id);
    if (!s) return;
    ReleasePointer();
    // Flip returns the refusal text, or null when the switch was changed. After a refusal the face
    // and the tip stay as they are.
    if (const char* refusal = ConfigModel::Flip(values, id)) {
        AlertOwner none(nullptr);
        sys::GetAlerts().Show(refusal, ConfigModel::kSorryCaption, sys::AlertIcon::Exclamation);
        return;
    }
    const bool on = values.*s->field;
    LoadFaces(*buttons_.at(id), on ? s->on : s->off);
    SetTip(id, on ? s->tipOn : s->tipOff);
}

void ConfigDialog::OnColour(int id) {
    ReleasePointer();
    // Points into `values`, so the exchange below can still change the three numbers before they
    // are packed.
    float* rgb = ConfigModel::Colour(values, id);
    // Keeps what was typed so far; a failing field shows its message but does not stop
    // the choice.
    UpdateData(true);
    // Static, so custom colours the user mixes are still offered the next time the chooser opens
    // in this run.
    static COLORREF customColours[16] = {};
    CHOOSECOLORW chooser{};
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = Window();
    // The packing is the platform's colour value: red + green * 256 + blue * 65536.
    chooser.rgbResult = ConfigModel::PackColour(rgb);
    chooser.lpCustColors = customColours;
    chooser.Flags = CC_FULLOPEN | CC_RGBINIT;
    // On Cancel the colour is left alone, but what the exchange above took from the edit fields
    // stays in `values`.
    if (!ChooseColorW(&chooser)) return;
    // The parts stay in the range 0 to 255. A result of 33023 is 255 + 128 * 256, which gives 255,
    // 128 and 0.
    rgb[0] = float(GetRValue(chooser.rgbResult));
    rgb[1] = float(GetGValue(chooser.rgbResult));
    rgb[2] = float(GetBValue(chooser.rgbResult));
    UpdateData(false);
}

void ConfigDialog::OnAbout() {
    ReleasePointer();
    AboutDialog::DoModal(Window());
}
