#include "config/qt/SkinnedDialog.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QVariant>
#include <QWindow>
#include <algorithm>

#include "config/WindowPlacement.h"
#include "config/qt/ToggleButton.h"
#include "resources/DialogLayout.h"
#include "system/Resources.h"

namespace {
constexpr const char* kControlIdProperty = "controlId";

// A Wayland compositor knows no window shapes and lets no client place its windows.
bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }
}  // namespace

SkinnedDialog::SkinnedDialog(int templateId, QWidget* parent, std::string regionName)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint),
      regionName_(std::move(regionName)),
      templateId_(templateId) {
    // There the outline is drawn instead: what lies outside it stays clear, and the
    // compositor shows what is below. Set before the window exists, which fixes its format.
    if (OnWayland()) setAttribute(Qt::WA_TranslucentBackground);
}

SkinnedDialog::~SkinnedDialog() = default;

void SkinnedDialog::SetControlId(QWidget* control, int id) {
    control->setProperty(kControlIdProperty, id);
}

int SkinnedDialog::ControlId(const QWidget* control) {
    const QVariant v = control->property(kControlIdProperty);
    return v.isValid() ? v.toInt() : 0;
}

QWidget* SkinnedDialog::DialogItem(int id) const {
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (ControlId(w) == id) return w;
    return nullptr;
}

QRect SkinnedDialog::MapDialogRect(const QRect& units) const {
    const int left = layout::UnitsToPixelsX(units.x());
    const int top = layout::UnitsToPixelsY(units.y());
    const int right = layout::UnitsToPixelsX(units.x() + units.width());
    const int bottom = layout::UnitsToPixelsY(units.y() + units.height());
    return QRect(left, top, right - left, bottom - top);
}

void SkinnedDialog::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    OnInitDialog();
}

int SkinnedDialog::DoModal() {
    Initialise();
    return exec();
}

bool SkinnedDialog::UpdateData(bool saveAndValidate) { return DoDataExchange(saveAndValidate); }

bool SkinnedDialog::DoDataExchange(bool) { return true; }

bool SkinnedDialog::OnInitDialog() {
    const QRect hundred = MapDialogRect(QRect(0, 0, 100, 100));
    horizontalScale_ = float(hundred.width()) * 0.006666667f;
    verticalScale_ = float(hundred.height()) * 0.006134969f;

    if (QWidget* skin = DialogItem(kSkinControlId)) {
        // Clicks on the picture belong to the dialog: they start a drag.
        skin->setAttribute(Qt::WA_TransparentForMouseEvents);
        skin->setGeometry(rect());
        skin->lower();
        skin->update();
    }
    ApplyOutline();
    UpdateData(false);
    return true;
}

QRegion SkinnedDialog::RegionFromData(const RegionData& data, float horizontal, float vertical) {
    QRegion region;
    for (const RegionRect& r : data.Scaled(horizontal, vertical))
        region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    return region;
}

void SkinnedDialog::ApplyOutline() {
    // A missing or malformed outline leaves the window rectangular and fully usable.
    const sys::RawResource raw = sys::GetResources().FindCustom("RGN", regionName_);
    const std::optional<RegionData> data = RegionData::Parse(raw.data, raw.size);
    if (!data) return;
    const QRegion region = RegionFromData(*data, horizontalScale_ * static_cast<float>(fit_),
                                          verticalScale_ * static_cast<float>(fit_));
    if (region.isEmpty()) return;
    // On Wayland the window's mask only limits where it takes input: the skin, and the
    // buttons that reach over the edge, must not paint outside the outline either.
    if (OnWayland()) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect own(QPoint(0, 0), child->size());
            const QRegion inside = region.translated(-child->pos()) & own;
            if (inside != QRegion(own))
                child->setMask(inside);
            else
                child->clearMask();
        }
    }
    setMask(region);
}

QPoint SkinnedDialog::CentredPosition(const QSize& size, const QRect& available) {
    return QPoint(CentredStart(available.x(), available.width(), size.width()),
                  CentredStart(available.y(), available.height(), size.height()));
}

qreal SkinnedDialog::FitScale(const QSize& natural, const QRect& available) {
    if (natural.isEmpty() || available.isEmpty()) return 1;
    return std::min({qreal(1), qreal(available.width()) / natural.width(),
                     qreal(available.height()) / natural.height()});
}

void SkinnedDialog::FitTo(qreal scale) {
    if (naturalSize_.isEmpty()) {
        naturalSize_ = size();
        naturalFont_ = font();
        if (auto* skin = qobject_cast<QLabel*>(DialogItem(kSkinControlId)))
            naturalSkin_ = skin->pixmap();
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            naturalControls_.push_back(
                {child, child->geometry(), child->font(), child->testAttribute(Qt::WA_SetFont)});
    }
    fit_ = scale;
    // Edges, not sizes, are scaled, so neighbouring controls keep their spacing.
    auto scaled = [scale](int v) { return qRound(v * scale); };
    auto scaledFont = [scale](QFont f) {
        if (f.pixelSize() > 0)
            f.setPixelSize(std::max(1, qRound(f.pixelSize() * scale)));
        else if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * scale);
        return f;
    };
    setFixedSize(scaled(naturalSize_.width()), scaled(naturalSize_.height()));
    setFont(scaledFont(naturalFont_));
    for (const NaturalControl& n : naturalControls_) {
        if (!n.control) continue;
        const QRect& g = n.geometry;
        n.control->setGeometry(
            QRect(QPoint(scaled(g.left()), scaled(g.top())),
                  QPoint(scaled(g.left() + g.width()) - 1, scaled(g.top() + g.height()) - 1)));
        if (n.ownFont) n.control->setFont(scaledFont(n.font));
        if (auto* button = qobject_cast<ToggleButton*>(n.control.data()))
            button->SetFaceScale(scale);
    }
    if (auto* skin = qobject_cast<QLabel*>(DialogItem(kSkinControlId))) {
        skin->setGeometry(rect());
        if (!naturalSkin_.isNull()) {
            // Smoothed once at the screen's own pixels, as sharp as it can be there.
            const qreal ratio = devicePixelRatioF();
            QPixmap shrunk = naturalSkin_;
            if (scale != 1) {
                shrunk = naturalSkin_.scaled(qRound(naturalSkin_.width() * scale * ratio),
                                             qRound(naturalSkin_.height() * scale * ratio),
                                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                shrunk.setDevicePixelRatio(ratio);
            }
            skin->setPixmap(shrunk);
        }
    }
    ApplyOutline();
}

void SkinnedDialog::showEvent(QShowEvent* event) {
    // Placed here, before the window is mapped, rather than by the toolkit: that one
    // allows for a caption and frame this window does not have, and so opens it too
    // high, at the top edge on a dense screen.
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen) screen = this->screen();
        if (screen) {
            // The skin is fixed pixels: on a screen smaller than it (a small or highly
            // scaled output) all of it shrinks, or its edges and controls would be cut off.
            const QSize natural = naturalSize_.isEmpty() ? size() : naturalSize_;
            const qreal fit = FitScale(natural, screen->availableGeometry());
            if (fit != fit_) FitTo(fit);
            move(CentredPosition(frameGeometry().size(), screen->availableGeometry()));
        }
    }
    QDialog::showEvent(event);
}

void SkinnedDialog::OnOK() {
    if (!UpdateData(true)) return;
    if (confirm_ && !confirm_()) return;
    accept();
}

void SkinnedDialog::OnCancel() { reject(); }

void SkinnedDialog::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                OnOK();
                return;
            case Qt::Key_Escape:
                OnCancel();
                return;
            default:
                break;
        }
    }
    QDialog::keyPressEvent(event);
}

void SkinnedDialog::closeEvent(QCloseEvent* event) {
    // The window manager's close behaves like Escape.
    if (isVisible()) OnCancel();
    event->accept();
}

void SkinnedDialog::MoveToPointer(const QPoint& globalPos) {
    // No frame: the window's top-left corner is its client origin.
    move(globalPos - grabPoint_);
    show();
}

void SkinnedDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    if (OnWayland() && windowHandle()) {
        // The compositor moves the window while the button is held.
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    grabPoint_ = event->position().toPoint();
    dragging_ = 1;
    grabMouse();
    event->accept();
}

void SkinnedDialog::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    MoveToPointer(event->globalPosition().toPoint());
}

void SkinnedDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    dragging_ = 0;
    releaseMouse();
    MoveToPointer(event->globalPosition().toPoint());
}
