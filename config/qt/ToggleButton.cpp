#include "config/qt/ToggleButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "config/qt/BitmapImage.h"

ToggleButton::ToggleButton(QWidget* parent) : QAbstractButton(parent) {
    // Moves must arrive without a pressed button to notice the pointer coming over us.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

ToggleButton::~ToggleButton() { releaseMouse(); }

bool ToggleButton::LoadFace(Face& face, uint16_t id) {
    const QImage image = LoadBitmapImage(id);
    if (image.isNull()) return false;
    face.pixmap = QPixmap::fromImage(image);
    face.id = id;
    return !face.pixmap.isNull();
}

bool ToggleButton::LoadFaces(uint16_t normal, uint16_t pressed, uint16_t hover, uint16_t disabled) {
    normal_ = pressed_ = hover_ = disabled_ = Face{};
    bool ok = LoadFace(normal_, normal);
    if (ok && pressed) ok = LoadFace(pressed_, pressed);
    if (ok && hover) ok = LoadFace(hover_, hover);
    if (ok && disabled) ok = LoadFace(disabled_, disabled);
    update();
    return ok;
}

void ToggleButton::SetVisualState(int state) {
    visualState_ = state;
    switch (state) {
        case kPressed:
        case kHover:
            setEnabled(true);
            highlighted_ = true;
            break;
        case kDisabled:
            setEnabled(false);
            break;
        default:
            setEnabled(true);
            highlighted_ = false;
            visualState_ = kNormal;
            break;
    }
    update();
}

void ToggleButton::BeginHover() {
    hovering_ = 1;
    visualState_ = kHover;
    grabMouse();
    repaint();
}

void ToggleButton::EndHover() {
    visualState_ = kNormal;
    hovering_ = 0;
    repaint();
    releaseMouse();
}

void ToggleButton::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    const bool holdsGrab = hovering_ && QWidget::mouseGrabber() == this;
    if (!holdsGrab && visualState_ == kNormal)
        BeginHover();
    else if (visualState_ == kHover && !rect().contains(event->position().toPoint()))
        EndHover();
}

void ToggleButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) SetVisualState(kPressed);
    QAbstractButton::mousePressEvent(event);
}

void ToggleButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    // A click may open a pop-up (a message, the colour chooser, the about box); while we
    // hold the pointer it would never see the mouse.
    if (left) {
        hovering_ = 0;
        releaseMouse();
    }
    // The click reaches the dialog first; its handler may load new faces, and the
    // normal face shown below is then already the new one.
    QAbstractButton::mouseReleaseEvent(event);
    if (!left) return;
    SetVisualState(kNormal);
    repaint();
}

bool ToggleButton::event(QEvent* event) {
    // A modal window opened some other way (Enter on OK, a validation message) while the
    // pointer hovers here: give the pointer up so the new window gets it.
    if (event->type() == QEvent::WindowBlocked && hovering_) EndHover();
    return QAbstractButton::event(event);
}

const ToggleButton::Face& ToggleButton::FaceFor(int state) const {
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

uint16_t ToggleButton::FaceId(int state) const { return FaceFor(state).id; }

int ToggleButton::LoadedFaceCount() const {
    int n = 0;
    for (const Face* f : {&normal_, &pressed_, &hover_, &disabled_})
        if (!f->pixmap.isNull()) ++n;
    return n;
}

bool ToggleButton::ShowsFocusMark() const {
    // As the platform does for owner-drawn buttons: shown once the keyboard has moved the
    // focus in this window, so a click with the mouse leaves the face as it is.
    return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void ToggleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Face& face = FaceFor(visualState_);
    // Natural size (shrunk with the whole dialog on a small screen) from the top-left; a
    // face of another size is cut or leaves the rest of the button showing whatever lies
    // beneath.
    if (!face.pixmap.isNull()) {
        if (faceScale_ == 1) {
            painter.drawPixmap(0, 0, face.pixmap);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            const QRectF source(face.pixmap.rect());
            painter.drawPixmap(QRectF(QPointF(0, 0), source.size() * faceScale_), face.pixmap,
                               source);
        }
    }

    const QString caption = text();
    if (!caption.isEmpty()) {
        const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
        if (visualState_ == kDisabled) {
            // System colours: they do not change with the button's enabled state.
            painter.setPen(palette().color(QPalette::Active, QPalette::Light));
            painter.drawText(rect().translated(1, 1), flags, caption);
            painter.setPen(palette().color(QPalette::Active, QPalette::Dark));
            painter.drawText(rect(), flags, caption);
        } else {
            painter.setPen(Qt::black);
            painter.drawText(rect(), flags, caption);
        }
    }
    if (ShowsFocusMark()) DrawFocusMark(painter, FocusMarkRect());
}

void ToggleButton::SetFaceScale(qreal scale) {
    faceScale_ = scale;
    update();
}

QRect ToggleButton::FocusMarkRect() const {
    const int inset = qMin(width(), height()) >= 24 ? 3 : 2;
    return rect().adjusted(inset, inset, -inset, -inset);
}

void ToggleButton::DrawFocusMark(QPainter& painter, const QRect& r) {
    if (r.width() < 1 || r.height() < 1) return;
    // Every other pixel of the outline inverted, so the mark shows on any face.
    QPolygon dots;
    for (int x = r.left(); x <= r.right(); ++x) {
        if ((x + r.top()) % 2 == 0) dots << QPoint(x, r.top());
        if (r.bottom() != r.top() && (x + r.bottom()) % 2 == 0) dots << QPoint(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        if ((r.left() + y) % 2 == 0) dots << QPoint(r.left(), y);
        if (r.right() != r.left() && (r.right() + y) % 2 == 0) dots << QPoint(r.right(), y);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawPoints(dots);
    painter.restore();
}
