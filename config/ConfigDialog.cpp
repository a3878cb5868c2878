/*
 * Builds the configuration dialog from a layout table and keeps its widgets and the settings in
 * values in step. Construction creates the widgets, records edits and buttons by control id and
 * connects the clicks; OnInitDialog then fills the mode list and picks faces and tips from values,
 * so values must be loaded before it runs. A click on a switch changes values at once, while typed
 * numbers get there only through DoDataExchange. The tables below drive these loops, so a new
 * switch needs a row here and a layout control with the same id.
 */
#include "config/ConfigDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <type_traits>

#include "config/AboutDialog.h"
#include "config/BitmapImage.h"
#include "config/DataExchange.h"
#include "config/ResourceException.h"
#include "config/ToggleButton.h"
#include "platform/Alerts.h"
#include "platform/DisplayModes.h"
#include "platform/Resources.h"
#include "resources/DialogLayout.h"
#include "resources/ResourceIds.h"
#include "settings/OptionTable.h"
#include "settings/Settings.h"

namespace {

// Switches that share a group other than None must keep at least one member on; ConfirmFlip turns
// down the click that would switch off the last one.
enum class Group { None, BallKind, Texture };

// Bitmap resource ids for the four looks of a button, in the order ToggleButton::LoadFaces takes
// them.
struct Faces {
    uint16_t normal, pressed, hover, disabled;
};

// One on/off button. The pointer to member names the bool it flips, so the same loops and the same
// click handler serve each row.
struct Switch {
    int id;
    bool ConfigValues::*field;
    Group group;
    Faces on;
    Faces off;
    const char* tipOn;
    const char* tipOff;
};

// In the order the dialog gives each switch its faces at start-up.
constexpr Switch kSwitches[] = {
    {1025,
     &ConfigValues::solid,
     Group::BallKind,
     {243, 250, 244, 250},
     {250, 243, 249, 243},
     "Solid ON",
     "Solid OFF"},
    {1026,
     &ConfigValues::wireframe,
     Group::BallKind,
     {251, 254, 255, 251},
     {254, 251, 227, 251},
     "Wireframe ON",
     "Wireframe OFF"},
    {1027,
     &ConfigValues::texture,
     Group::BallKind,
     {248, 247, 246, 248},
     {247, 248, 245, 248},
     "Texture ON",
     "Texture OFF"},
    {1028,
     &ConfigValues::luxo,
     Group::Texture,
     {239, 241, 240, 241},
     {241, 239, 242, 241},
     "Luxo Jr. ON",
     "Luxo Jr. OFF"},
    {1046,
     &ConfigValues::wood,
     Group::Texture,
     {207, 210, 208, 210},
     {210, 207, 209, 210},
     "Wood ON",
     "Wood OFF"},
    {1045,
     &ConfigValues::marble,
     Group::Texture,
     {222, 218, 223, 218},
     {218, 222, 225, 218},
     "Marble ON",
     "Marble OFF"},
    {1032,
     &ConfigValues::checker2,
     Group::Texture,
     {224, 220, 219, 220},
     {220, 224, 221, 220},
     "Checker 2 ON",
     "Checker 2 OFF"},
    {1031,
     &ConfigValues::checker1,
     Group::Texture,
     {253, 229, 228, 229},
     {229, 253, 230, 229},
     "Checker 1 ON",
     "Checker 1 OFF"},
    {1008,
     &ConfigValues::showFps,
     Group::None,
     {268, 263, 262, 263},
     {263, 268, 264, 263},
     "Show Fps ON",
     "Show Fps OFF"},
    {1044,
     &ConfigValues::verboseStartup,
     Group::None,
     {265, 267, 266, 267},
     {267, 265, 261, 267},
     "Verbose Startup ON",
     "Verbose Startup OFF"},
    {1060,
     &ConfigValues::interaction,
     Group::None,
     {269, 271, 270, 271},
     {271, 269, 272, 271},
     "Particle Ball Interaction ON",
     "Particle Ball Interaction OFF"},
};

// Buttons whose look never changes; a missing face here means no dialog.
constexpr struct {
    // The constructor looks this up with at(), so it must be the id of a button the layout
    // creates; an unknown id throws.
    int id;
    Faces faces;
} kFixedButtons[] = {
    {ConfigDialog::kCancelButton, {203, 201, 211, 201}},
    {ConfigDialog::kOkButton, {216, 212, 215, 212}},
    {ConfigDialog::kAboutButton, {213, 214, 217, 214}},
    {ConfigDialog::kFirstColourButton, {235, 237, 236, 235}},
    {ConfigDialog::kSecondColourButton, {231, 233, 232, 231}},
};

constexpr struct {
    int id;
    const char* text;
} kTips[] = {
    {57664, "Show info about Quorvane .."},
    {1006, "Select videomode .."},
    {1008, "Enable if frames per second shall displayed."},
    {1009, "Number of bouncing balls."},
    {1012, "Detail of ball segmentation."},
    {1014, "Maximum distance for lightnings."},
    {1015, "Detail for lightnings."},
    {1010, "Number of spinning lights."},
    {1011, "G-Force on particles and balls."},
    {1019, "Radius minimum."},
    {1021, "Radius maximum."},
    {1033, "Size of explosions."},
    {1039, "Detail of background."},
    {1035, "Number of stars in background."},
    {1042, "First color of background."},
    {1041, "Second color of background."},
    {1017, "Time to show title."},
};

// Gives null for an id that is not a switch, which OnSwitch takes as nothing to do.
const Switch* FindSwitch(int id) {
    for (const Switch& s : kSwitches)
        if (s.id == id) return &s;
    return nullptr;
}

// The constructor turns a false result into an exception for the fixed buttons; for the switches
// the result is not looked at, so a missing face there does not stop the dialog.
bool LoadFaces(ToggleButton* button, const Faces& f) {
    return button->LoadFaces(f.normal, f.pressed, f.hover, f.disabled);
}

// Low eight bits of the value truncated toward zero; fields loaded from a stored -1
// hold about 4.29e9, beyond int.
uint32_t LowByte(float v) {
    // NaN and the infinities have no low byte, and converting them to an integer would be
    // undefined, so they count as 0.
    if (!std::isfinite(v)) return 0;
    const double t = std::trunc(double(v));
    // fmod keeps the sign of its first operand: 300 gives 44, but -1 gives -1 and needs 256 added
    // to become 255, the byte an integer -1 would have.
    const double wrapped = std::fmod(t, 256.0);
    return static_cast<uint32_t>(wrapped < 0 ? wrapped + 256.0 : wrapped) & 0xFF;
}

// Runs a modal chooser and gives nullopt when it is cancelled. The constructor stores this
// function in colourChooser_, and OnColour calls whatever is held there.
std::optional<QColor> PlatformColourChooser(QWidget* parent, const QColor& initial) {
    QColorDialog chooser(initial, parent);
    if (chooser.exec() != QDialog::Accepted) return std::nullopt;
    return chooser.selectedColor();
}

// A null control is skipped, so a tip row whose control cannot be found does no harm.
void SetTip(QWidget* control, const char* text) {
    // Setting the text replaces the earlier one, so the tip names the latest state.
    if (control) control->setToolTip(QString::fromUtf8(text));
}

}  // namespace

// The controls must exist before the faces are loaded, because the loop finds its buttons in the
// map that CreateControls fills. A missing face of a fixed button throws, and no dialog comes into
// being; a missing icon only leaves the window icon unset.
ConfigDialog::ConfigDialog(platform::ProfileStore& store)
    : SkinnedDialog(kTemplateId, nullptr, res::kRegionName),
      store_(store),
      colourChooser_(PlatformColourChooser) {
    CreateControls();
    for (const auto& fixed : kFixedButtons)
        if (!LoadFaces(buttons_.at(fixed.id), fixed.faces))
            throw ResourceException(
                "a face of a fixed button of the configuration dialog is "
                "missing");
    if (const platform::BitmapResource* icon = platform::GetResources().FindIcon(res::kIcon)) {
        const QImage image = ImageFromBitmap(*icon);
        if (!image.isNull()) setWindowIcon(QIcon(QPixmap::fromImage(image)));
    }
}

ConfigDialog::~ConfigDialog() = default;

// Makes one widget for each layout row, then connects the clicks in a second pass, when the button
// map is complete. The widgets are children of the dialog, which deletes them; the maps and
// videoModeList_ only point at them.
void ConfigDialog::CreateControls() {
    // The template's font where it exists; otherwise faces of nearly the same metrics,
    // so the fields hold their widest values. fontconfig's own fallback is far wider.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arimo"), QStringLiteral("Arial"),
                      QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    // A pixel size does not follow the screen's DPI as a point size would, so the text keeps its
    // proportion to rectangles that are set in pixels.
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(layout::UnitsToPixelsX(layout::kDialogWidth),
                 layout::UnitsToPixelsY(layout::kDialogHeight));

    // Template order is the tab order, and Qt's focus chain follows creation order.
    for (const layout::Control& c : layout::kConfigControls) {
        const layout::PixelRect r = layout::ToPixels(c);
        // Each case below must set this, since the calls after the switch use it unchecked; a new
        // control kind needs a case of its own.
        QWidget* w = nullptr;
        switch (c.kind) {
            case layout::ControlKind::Picture: {
                auto* picture = new QLabel(this);
                picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                const QImage skin = LoadBitmapImage(res::kSkin);
                // A skin that cannot be loaded leaves an empty label, and the dialog still opens.
                if (!skin.isNull()) picture->setPixmap(QPixmap::fromImage(skin));
                w = picture;
                break;
            }
            case layout::ControlKind::ComboBox: {
                auto* list = new QComboBox(this);
                // Has to come first: a combo box has no line edit until it is editable, and the
                // completer and the event filter below both concern that line edit.
                list->setEditable(true);
                // Typed text never becomes an entry.
                list->setInsertPolicy(QComboBox::NoInsert);
                list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                // Typed text selects nothing: no inline completion, and Enter goes to OK.
                list->setCompleter(nullptr);
                // While the user types, the key presses go to the inner line edit and not to the
                // combo box, so the filter is installed there.
                list->lineEdit()->installEventFilter(this);
                videoModeList_ = list;
                w = list;
                break;
            }
            case layout::ControlKind::Edit: {
                auto* edit = new QLineEdit(this);
                // The fields were sized for a thin border and a one-pixel margin; the
                // styles' thicker frames would hide the last digit of "20000" or "99.5".
                edit->setStyleSheet(QStringLiteral(
                    "QLineEdit { border: 1px solid #707070; padding: 0px; background: white; "
                    "color: black; }"));
                // Negative side margins give the text one more pixel at each end.
                edit->setTextMargins(-1, 0, -1, 0);
                edits_[c.id] = edit;
                w = edit;
                break;
            }
            case layout::ControlKind::Switch:
            case layout::ControlKind::Button: {
                auto* button = new ToggleButton(this);
                // The About button takes the focus by mouse only, so the Tab key passes over it.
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

    // The id is copied into the lambda, which lives on after the loop variable is gone. A switch
    // row without a button in the layout makes at() throw here, while the dialog is being built.
    for (const Switch& s : kSwitches)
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

// Gives null for an unknown id, unlike the at() lookups used elsewhere in this class, which throw.
ToggleButton* ConfigDialog::Button(int id) const {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

// Gives null when the id does not belong to an edit field of the layout.
QLineEdit* ConfigDialog::Edit(int id) const {
    auto it = edits_.find(id);
    return it == edits_.end() ? nullptr : it->second;
}

// With saveAndValidate true the typed texts go into values, checked against each option's limits;
// with false the values are written to the fields. The result is false if the exchange failed.
bool ConfigDialog::DoDataExchange(bool saveAndValidate) {
    DataExchange dx(saveAndValidate);
    // Controls and ranges come from the option table, which the saver also clamps
    // stored values to.
    auto field = [&](const char* setting, auto& value) {
        using T = std::remove_reference_t<decltype(value)>;
        // The lookup result is used unchecked, so each name passed below must stand in the option
        // table, and its dialogControl must be the id of an edit field. The limits are cast to the
        // field's own type, which lets one lambda serve whole and real values.
        const Option& o = *FindOption(setting);
        dx.Text(edits_.at(o.dialogControl), value, static_cast<T>(o.min), static_cast<T>(o.max));
    };
    field("NoBalls", values.balls);
    field("PhyGForce", values.gravity);
    field("NoLights", values.lights);
    field("BaDetail", values.ballDetail);
    field("LightnDi", values.lightningDistance);
    field("LightnDa", values.lightningDetail);
    field("BaExp", values.explosionSize);
    field("BaRadMax", values.radiusMax);
    field("BaRadMin", values.radiusMin);
    field("TiShowTi", values.titleTime);
    field("BgDetail", values.backgroundDetail);
    field("BgNumSta", values.stars);
    return !dx.Failed();
}

// Turns Enter in the video mode field into OK. Returning true ends the event there, so the key is
// not handled a second time; other events go on to the base class.
bool ConfigDialog::eventFilter(QObject* watched, QEvent* event) {
    // CreateControls installs the filter just before it sets videoModeList_, so the pointer is
    // tested before it is used.
    if (videoModeList_ && watched == videoModeList_->lineEdit() &&
        event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the keypad carries KeypadModifier, so that modifier is let through; Enter with
        // Ctrl, Shift or Alt is left to the base class.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)) {
            OnOK();
            return true;
        }
    }
    return SkinnedDialog::eventFilter(watched, event);
}

// Brings the widgets in line with values. The switch faces are loaded here and not in the
// constructor, because they depend on the state of each setting.
bool ConfigDialog::OnInitDialog() {
    setWindowTitle(QString::fromUtf8(kTitle));
    SkinnedDialog::OnInitDialog();
    FillVideoModeList();

    // The general tips go first: 1008 is also a switch, and its on/off text from the loop below
    // has to be the one that stays.
    for (const auto& tip : kTips) SetTip(DialogItem(tip.id), tip.text);
    for (const Switch& s : kSwitches) {
        const bool on = values.*s.field;
        LoadFaces(buttons_.at(s.id), on ? s.on : s.off);
        SetTip(buttons_.at(s.id), on ? s.tipOn : s.tipOff);
    }
    SetTip(buttons_.at(kCancelButton), "Abort configuration ..");
    SetTip(buttons_.at(kOkButton), "Exit and save Configuration ..");

    // With the focus here from the start, pressing Enter straight away reaches eventFilter and
    // means OK.
    videoModeList_->setFocus(Qt::OtherFocusReason);
    return true;
}

// Row i of the list is mode i of the display, so the stored number serves directly as a row and a
// chosen row directly as the number to store. Without display modes the list stays empty.
void ConfigDialog::FillVideoModeList() {
    videoModeList_->clear();
    if (platform::DisplayModes* modes = platform::GetDisplayModes()) {
        // The first empty answer marks the end; there is no count to ask for beforehand.
        for (int i = 0;; ++i) {
            const std::optional<platform::DisplayMode> m = modes->Enumerate(i);
            if (!m) break;
            // A mode of 1024 by 768 at 32 bits and 60 hz reads "1024 x 768 Pixel 32 bpp. 60 hz. ";
            // a frequency of 0 leaves the rate out.
            const QString text =
                m->displayFrequency != 0
                    ? QString::asprintf("%d x %d Pixel %d bpp. %d hz. ", m->pelsWidth,
                                        m->pelsHeight, m->bitsPerPel, m->displayFrequency)
                    : QString::asprintf("%d x %d Pixel %d bpp.", m->pelsWidth, m->pelsHeight,
                                        m->bitsPerPel);
            videoModeList_->insertItem(i, text);
        }
    }
    // Read after the list is filled, because filling can move the selection and, once the signal
    // is connected, write another number into values.
    values.videoModeIndex = Settings::ReadVideoModeIndex(store_);
    const int index = values.videoModeIndex;
    // -1, or a number beyond the list, selects nothing; the index keeps its number.
    videoModeList_->setCurrentIndex(index >= 0 && index < videoModeList_->count() ? index : -1);
    // With no row selected, the field must not go on showing the text of an entry.
    if (videoModeList_->currentIndex() < 0) videoModeList_->setEditText(QString());
    // Connected only after the first fill, so the selection changes above do not count as choices
    // by the user. UniqueConnection keeps a repeated fill from connecting the slot twice.
    connect(videoModeList_, &QComboBox::currentIndexChanged, this,
            &ConfigDialog::OnVideoModeChanged, Qt::UniqueConnection);
}

// An index of -1 means that nothing is selected; it is ignored so that the number held in values
// survives.
void ConfigDialog::OnVideoModeChanged(int index) {
    if (index >= 0) values.videoModeIndex = index;
}

// Expects the flip to have been made already and judges the resulting state. If wood was the only
// texture on and has just been turned off, the group is empty, so the alert appears and the result
// is false. The id must belong to a switch, which OnSwitch checks before calling.
bool ConfigDialog::ConfirmFlip(int id) {
    const Switch* s = FindSwitch(id);
    if (s->group == Group::None) return true;
    bool anyOn = false;
    for (const Switch& other : kSwitches)
        if (other.group == s->group) anyOn = anyOn || values.*other.field;
    if (anyOn) return true;
    platform::GetAlerts().Show(s->group == Group::Texture ? kNeedTexture : kNeedBallKind,
                               kSorryCaption, platform::AlertIcon::Exclamation);
    return false;
}

// Flips first, asks ConfirmFlip, and flips back when refused. Face and tip change only after
// consent, so a refused click leaves the button showing the state that still holds.
void ConfigDialog::OnSwitch(int id) {
    const Switch* s = FindSwitch(id);
    if (!s) return;
    bool& field = values.*s->field;
    field = !field;
    if (!ConfirmFlip(id)) {
        field = !field;
        return;
    }
    LoadFaces(buttons_.at(id), field ? s->on : s->off);
    SetTip(buttons_.at(id), field ? s->tipOn : s->tipOff);
}

// Red goes in the low byte, then green, then blue: 255, 128, 0 packs to 255 + 128 * 256 = 33023.
uint32_t ConfigDialog::PackColour(const float rgb[3]) {
    return LowByte(rgb[0]) + LowByte(rgb[1]) * 256u + LowByte(rgb[2]) * 65536u;
}

// Any id other than the first colour button's selects the second colour, so only those two ids may
// be passed.
void ConfigDialog::OnColour(int id) {
    float* rgb = id == kFirstColourButton ? values.colour1 : values.colour2;
    // Keeps what was typed so far; a failing field shows its message but does not stop
    // the choice.
    UpdateData(true);
    // Going through the packed form brings each component into 0..255, the range QColor accepts,
    // whatever was stored.
    const uint32_t packed = PackColour(rgb);
    const QColor initial(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
    const std::optional<QColor> chosen = colourChooser_(this, initial);
    // Cancelling leaves the colour as it was, but what UpdateData read from the fields above stays
    // in values.
    if (!chosen) return;
    rgb[0] = float(chosen->red());
    rgb[1] = float(chosen->green());
    rgb[2] = float(chosen->blue());
    UpdateData(false);
}

// exec returns only when the box is closed, so the dialog can live on the stack.
void ConfigDialog::OnAbout() {
    AboutDialog about(this);
    about.exec();
}
