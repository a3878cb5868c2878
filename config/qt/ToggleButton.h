#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QRect>
#include <cstdint>

class QPainter;

// Owner-drawn push button that shows one of four bitmap faces. It keeps no on/off state
// of its own: the dialog hands it the faces for the state it holds. Hovering is detected
// by grabbing the pointer while it is over the button, so the move that leaves the
// button still arrives however fast the pointer goes.
class ToggleButton : public QAbstractButton {
    Q_OBJECT
public:
    enum VisualState { kNormal = 0, kPressed = 1, kHover = 2, kDisabled = 3 };

    explicit ToggleButton(QWidget* parent = nullptr);
    ~ToggleButton() override;

    // Releases all four faces, then loads normal (required) and each other id that is
    // not 0. False at the first face that cannot be loaded; faces after it stay empty.
    bool LoadFaces(uint16_t normal, uint16_t pressed, uint16_t hover, uint16_t disabled);
    void SetVisualState(int state);
    void BeginHover();
    void EndHover();

    int VisualStateValue() const { return visualState_; }
    bool Hovering() const { return hovering_ != 0; }
    // The platform button's highlight, kept apart from Qt's "down" so a hover
    // highlight can never turn into a click.
    bool Highlighted() const { return highlighted_; }
    // Resource id of the face held for a visual state, 0 when that face is empty.
    uint16_t FaceId(int state) const;
    int LoadedFaceCount() const;
    // Faces are drawn at this share of their natural size (the dialog shrunk to fit a
    // small screen).
    void SetFaceScale(qreal scale);
    qreal FaceScale() const { return faceScale_; }
    // A dotted rectangle inside the button while it has the keyboard focus.
    bool ShowsFocusMark() const;
    QRect FocusMarkRect() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Face {
        uint16_t id = 0;
        QPixmap pixmap;
    };
    static bool LoadFace(Face& face, uint16_t id);
    static void DrawFocusMark(QPainter& painter, const QRect& r);
    const Face& FaceFor(int state) const;

    int hovering_ = 0;
    int visualState_ = kNormal;
    Face pressed_;
    Face hover_;
    Face normal_;
    Face disabled_;
    bool highlighted_ = false;
    qreal faceScale_ = 1;
};
