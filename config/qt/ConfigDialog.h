#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "config/ConfigModel.h"
#include "config/qt/SkinnedDialog.h"
#include "settings/ConfigValues.h"
#include "system/ProfileStore.h"

class QComboBox;
class QLineEdit;
class ToggleButton;

// The configuration dialog (template 102): every setting in edit fields, bitmap
// switches, two colour buttons and the full-screen video-mode list.
class ConfigDialog : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = ConfigModel::kTemplateId;
    static constexpr int kVideoModeList = ConfigModel::kVideoModeList;
    static constexpr int kAboutButton = ConfigModel::kAboutButton;
    static constexpr int kOkButton = ConfigModel::kOkButton;
    static constexpr int kCancelButton = ConfigModel::kCancelButton;
    static constexpr int kFirstColourButton = ConfigModel::kFirstColourButton;
    static constexpr int kSecondColourButton = ConfigModel::kSecondColourButton;

    static constexpr const char* kTitle = ConfigModel::kTitle;
    static constexpr const char* kSorryCaption = ConfigModel::kSorryCaption;
    static constexpr const char* kNeedTexture = ConfigModel::kNeedTexture;
    static constexpr const char* kNeedBallKind = ConfigModel::kNeedBallKind;

    // The chooser gets the dialog and the starting colour; nothing when cancelled.
    using ColourChooser = std::function<std::optional<QColor>(QWidget*, const QColor&)>;

    // Throws ResourceException when a face of a button whose look never changes
    // (OK, Cancel, About, the colour buttons) is missing. `store` is where Number is read.
    explicit ConfigDialog(sys::ProfileStore& store);
    ~ConfigDialog() override;

    // Replaces the platform's colour chooser (tests).
    void SetColourChooser(ColourChooser chooser) { colourChooser_ = std::move(chooser); }
    // Whether the video-mode list offers the display's modes; false on Wayland, where the
    // compositor sets them. Takes effect when the dialog is initialised.
    void SetVideoModesApply(bool apply) { videoModesApply_ = apply; }

    ToggleButton* Button(int id) const;
    QLineEdit* Edit(int id) const;
    QComboBox* VideoModeList() const { return videoModeList_; }

    // The edit fields' font: a narrow face where one is installed (Liberation Sans Narrow,
    // Arial Narrow), else the dialog's font drawn narrower; narrowFace false skips the
    // search (tests).
    static QFont FieldFont(const QFont& dialogFont, bool narrowFace);

    // red + green * 256 + blue * 65536 of the fields truncated toward zero, low 8 bits each.
    static uint32_t PackColour(const float rgb[3]);

    // Command handlers.
    void OnSwitch(int id);
    void OnColour(int id);
    void OnAbout();
    void OnVideoModeChanged(int index);

    // The dialog's fields (only these survive the window).
    ConfigValues values;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void CreateControls();
    void FillVideoModeList();

    sys::ProfileStore& store_;
    std::map<int, ToggleButton*> buttons_;
    std::map<int, QLineEdit*> edits_;
    QComboBox* videoModeList_ = nullptr;
    bool videoModesApply_;
    QString videoModeTip_;
    ColourChooser colourChooser_;
};
