/*
 * Draws the configuration dialog with Qt widgets and passes its decisions to ConfigModel. The
 * constructor builds the controls from the layout table and loads the faces that never change;
 * OnInitDialog then fills in what depends on the settings. Both sides share `values`: switches,
 * colours and the mode list change it at once, while typed text reaches it only through a data
 * exchange. The id maps filled by CreateControls serve the other methods, so it has to run before
 * them.
 */
#include "config/qt/ConfigDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>

#include "config/ConfigModel.h"
#include "config/ResourceException.h"
#include "config/qt/AboutDialog.h"
#include "config/qt/BitmapImage.h"
#include "config/qt/DataExchange.h"
#include "config/qt/ToggleButton.h"
#include "resources/DialogLayout.h"
#include "resources/ResourceIds.h"
#include "system/Alerts.h"
#include "system/DisplayModes.h"
#include "system/Resources.h"

namespace {

using Faces = ConfigModel::Faces;
using Switch = ConfigModel::Switch;

// False when a face could not be loaded. The constructor treats that as fatal for fixed buttons;
// the callers that set switch faces ignore the result.
bool LoadFaces(ToggleButton* button, const Faces& f) {
    return button->LoadFaces(f.normal, f.pressed, f.hover, f.disabled);
}

// Runs modally and returns nothing unless the user accepts, which OnColour takes as "leave the
// colour alone". It is reached through colourChooser_, not called directly.
std::optional<QColor> PlatformColourChooser(QWidget* parent, const QColor& initial) {
    QColorDialog chooser(initial, parent);
    if (chooser.exec() != QDialog::Accepted) return std::nullopt;
    return chooser.selectedColor();
}

void SetTip(QWidget* control, const char* text) {
    // Setting the text replaces the earlier one, so the tip names the latest state.
    if (control) control->setToolTip(QString::fromUtf8(text));
}

}  // namespace

// The platform name is matched by its start, so variants such as "wayland-egl" count as Wayland
// too. The result decides in FillVideoModeList whether modes can be chosen.
ConfigDialog::ConfigDialog(sys::ProfileStore& store)
    : SkinnedDialog(kTemplateId, nullptr, res::kRegionName),
      store_(store),
      // A Wayland compositor sets the outputs' modes itself.
      videoModesApply_(!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))),
      colourChooser_(PlatformColourChooser) {
    CreateControls();
    // Only the fixed buttons get faces here. A switch's face depends on its setting, so
    // OnInitDialog loads those.
    for (const auto& fixed : ConfigModel::FixedButtons())
        if (!LoadFaces(buttons_.at(fixed.id), fixed.faces))
            throw ResourceException(
                "a face of a fixed button of the configuration dialog is "
                "missing");
    // Unlike a fixed face, the icon is optional: when it is missing or unreadable the window keeps
    // its default one.
    if (const sys::BitmapResource* icon = sys::GetResources().FindIcon(res::kIcon)) {
        const QImage image = ImageFromBitmap(*icon);
        if (!image.isNull()) setWindowIcon(QIcon(QPixmap::fromImage(image)));
    }
}

ConfigDialog::~ConfigDialog() = default;

QFont ConfigDialog::FieldFont(const QFont& dialogFont, bool narrowFace) {
    if (narrowFace) {
        QFont narrow = dialogFont;
        narrow.setFamilies(
            {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow")});
        // Qt substitutes another family without an error when the requested ones are absent, so
        // the family actually matched is checked, not the one asked for.
        if (QFontInfo(narrow).family().contains(QStringLiteral("Narrow"), Qt::CaseInsensitive))
            return narrow;
    }
    // No narrow face installed: the dialog's own, drawn narrower.
    QFont stretched = dialogFont;
    // A stretch is a percentage of the normal width: text 100 pixels wide is drawn about 82 wide.
    stretched.setStretch(82);
    return stretched;
}

void ConfigDialog::CreateControls() {
    // The template's font where it exists; otherwise faces of nearly the same metrics.
    // fontconfig's own fallback is far wider.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arimo"), QStringLiteral("Arial"),
                      QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    // A size in pixels, not points, does not grow with the screen's DPI, so the text keeps its
    // proportion to the controls, which are laid out in pixels as well.
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(layout::UnitsToPixelsX(layout::kDialogWidth),
                 layout::UnitsToPixelsY(layout::kDialogHeight));

    // Template order is the tab order, and Qt's focus chain follows creation order.
    for (const layout::Control& c : layout::kConfigControls) {
        const layout::PixelRect r = layout::ToPixels(c);
        QWidget* w = nullptr;
        switch (c.kind) {
            case layout::ControlKind::Picture: {
                auto* picture = new QLabel(this);
                picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                const QImage skin = LoadBitmapImage(res::kSkin);
                if (!skin.isNull()) picture->setPixmap(QPixmap::fromImage(skin));
                w = picture;
                break;
            }
            case layout::ControlKind::ComboBox: {
                // A list to choose from, never to type into: typed text was shown and
                // then ignored. Enter is left to the dialog (OK).
                auto* list = new QComboBox(this);
                list->setEditable(false);
                list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                videoModeList_ = list;
                w = list;
                break;
            }
            case layout::ControlKind::Edit: {
                auto* edit = new QLineEdit(this);
                // The fields are narrow for what they hold ("0.001" in 17 units): a thin
                // border, the text right inside it, and a narrow face.
                edit->setStyleSheet(QStringLiteral(
                    "QLineEdit { border: 1px solid #707070; padding: 0px; background: white; "
                    "color: black; }"));
                edit->setTextMargins(-2, 0, -2, 0);
                edit->setFont(FieldFont(font, true));
                edits_[c.id] = edit;
                w = edit;
                break;
            }
            case layout::ControlKind::Switch:
            case layout::ControlKind::Button: {
                auto* button = new ToggleButton(this);
                // ClickFocus lacks the Tab bit, so the Tab key passes over the about button, and
                // so does the search for the first focus in OnInitDialog.
                button->setFocusPolicy(c.id == kAboutButton ? Qt::ClickFocus : Qt::StrongFocus);
                if (c.id == 1046) button->setText(QStringLiteral(" "));
                buttons_[c.id] = button;
                w = button;
                break;
            }
        }
        SetControlId(w, c.id);
        if (c.kind == layout::ControlKind::ComboBox) {
            // The template's height includes the dropped-down list; the field itself is
            // one line of the font.
            w->setGeometry(r.x, r.y, r.w, layout::UnitsToPixelsY(13));
        } else {
            w->setGeometry(r.x, r.y, r.w, r.h);
        }
    }

    // The lambda copies the id, so it does not depend on the loop variable. at() throws when the
    // layout table has no button for a switch, so a mismatch between the two tables shows up at
    // construction.
    for (const Switch& s : ConfigModel::Switches())
        connect(buttons_.at(s.id), &QAbstractButton::clicked, this,
                [this, id = s.id] { OnSwitch(id); });
    connect(buttons_.at(kFirstColourButton), &QAbstractButton::clicked, this,
            [this] { OnColour(kFirstColourButton); });
    connect(buttons_.at(kSecondColourButton), &QAbstractButton::clicked, this,
            [this] { OnColour(kSecondColourButton); });
    connect(buttons_.at(kAboutButton), &QAbstractButton::clicked, this, &ConfigDialog::OnAbout);
    connect(buttons_.at(kOkButton), &QAbstractButton::clicked, this, &ConfigDialog::OnOK);
    connect(buttons_.at(kCancelButton), &QAbstractButton::clicked, this, &ConfigDialog::OnCancel);
}

// Gives nullptr for an id that is not a button, where the at() calls elsewhere throw.
ToggleButton* ConfigDialog::Button(int id) const {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

QLineEdit* ConfigDialog::Edit(int id) const {
    auto it = edits_.find(id);
    return it == edits_.end() ? nullptr : it->second;
}

// Runs one pass over the edit fields, into `values` when saving and out of it when showing. After
// a false result the fields before the refused one have already been stored.
bool ConfigDialog::DoDataExchange(bool saveAndValidate) {
    DataExchange dx(edits_);
    return ConfigModel::ExchangeFields(values, saveAndValidate, dx);
}

// Needs `values` to hold the settings already, since the switch faces and tips are chosen from it.
// The mode list is filled before the tips are set because that step also produces videoModeTip_.
bool ConfigDialog::OnInitDialog() {
    setWindowTitle(QString::fromUtf8(kTitle));
    SkinnedDialog::OnInitDialog();
    FillVideoModeList();

    for (const auto& tip : ConfigModel::Tips()) SetTip(DialogItem(tip.id), tip.text);
    for (const Switch& s : ConfigModel::Switches()) {
        const bool on = values.*s.field;
        LoadFaces(buttons_.at(s.id), on ? s.on : s.off);
        SetTip(buttons_.at(s.id), on ? s.tipOn : s.tipOff);
    }
    SetTip(buttons_.at(kCancelButton), ConfigModel::kCancelTip);
    SetTip(buttons_.at(kOkButton), ConfigModel::kOkTip);
    // Comes after the general tips so that the explanation for an unusable list replaces the usual
    // one.
    if (!videoModeTip_.isEmpty()) videoModeList_->setToolTip(videoModeTip_);

    // The list first, as the template's tab order has it, unless it cannot be used.
    QWidget* first = videoModeList_;
    // Walks the focus chain to the first enabled control that Tab can reach. The chain is
    // circular, so returning to the list ends the walk even when nothing qualifies.
    while (!(first->isEnabled() && (first->focusPolicy() & Qt::TabFocus)) &&
           first->nextInFocusChain() != videoModeList_)
        first = first->nextInFocusChain();
    first->setFocus(Qt::OtherFocusReason);
    return true;
}

// Rebuilds the list and takes the model's index after the entries are in. The order matters on a
// repeated call, when the slot is already connected: a combo box selects the first entry put into
// an empty list, and that signal would otherwise leave 0 as the chosen mode.
void ConfigDialog::FillVideoModeList() {
    videoModeList_->clear();
    const ConfigModel::VideoModeList list =
        ConfigModel::ListVideoModes(sys::GetDisplayModes(), store_, videoModesApply_);
    for (size_t i = 0; i < list.texts.size(); ++i)
        videoModeList_->insertItem(int(i), QString::fromStdString(list.texts[i]));
    // With no entry to show, the index keeps the stored number.
    values.videoModeIndex = list.index;
    // SaveConfirmed reads this flag; while it is false, the stored display values and Number stay
    // as they are.
    values.videoModeApplies = list.choosable;
    videoModeTip_ = QString::fromStdString(list.tip);
    videoModeList_->setCurrentIndex(list.selected);
    // Disabled, it still shows its tip, which says why.
    videoModeList_->setEnabled(list.choosable);
    // Connected after the first selection, so opening the dialog does not count as a choice by the
    // user. UniqueConnection keeps a second call from connecting the slot twice.
    connect(videoModeList_, &QComboBox::currentIndexChanged, this,
            &ConfigDialog::OnVideoModeChanged, Qt::UniqueConnection);
}

void ConfigDialog::OnVideoModeChanged(int index) {
    // An entry's position is its mode number, as the list has one text per mode in order. A
    // cleared selection reports -1 and must not replace the stored number.
    if (index >= 0) values.videoModeIndex = index;
}

void ConfigDialog::OnSwitch(int id) {
    const Switch* s = ConfigModel::FindSwitch(id);
    if (!s) return;
    // Flip has already undone a refused change, so returning here leaves the face and tip in
    // agreement with the setting.
    if (const char* refusal = ConfigModel::Flip(values, id)) {
        sys::GetAlerts().Show(refusal, kSorryCaption, sys::AlertIcon::Exclamation);
        return;
    }
    const bool on = values.*s->field;
    LoadFaces(buttons_.at(id), on ? s->on : s->off);
    SetTip(buttons_.at(id), on ? s->tipOn : s->tipOff);
}

uint32_t ConfigDialog::PackColour(const float rgb[3]) { return ConfigModel::PackColour(rgb); }

// rgb points into `values`, so the exchange below can change the colour it refers to; the packing
// has to follow it to start from the typed numbers.
void ConfigDialog::OnColour(int id) {
    float* rgb = ConfigModel::Colour(values, id);
    // Keeps what was typed so far; a failing field shows its message but does not stop
    // the choice.
    UpdateData(true);
    const uint32_t packed = PackColour(rgb);
    // Unpacks red from the lowest byte: 255, 128, 0 packs to 33023, or 0x80FF, and comes back as
    // 0xFF, 0x80 and 0. Packing drops fractions, so 127.9 is offered as 127.
    const QColor initial(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
    const std::optional<QColor> chosen = colourChooser_(this, initial);
    // Cancelling keeps the colour, but numbers accepted by the exchange above stay in `values`.
    if (!chosen) return;
    rgb[0] = float(chosen->red());
    rgb[1] = float(chosen->green());
    rgb[2] = float(chosen->blue());
    // Rewrites every edit field, not just the three of this colour, so a text refused above is
    // replaced by the value its setting still has.
    UpdateData(false);
}

void ConfigDialog::OnAbout() {
    // exec() blocks until the box closes, so a local object lives long enough.
    AboutDialog about(this);
    about.exec();
}
