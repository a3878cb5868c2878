#pragma once

#include <QDialog>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <functional>
#include <string>
#include <vector>

#include "config/RegionData.h"

class QLabel;

// A frameless dialog whose look is one large bitmap (the template's picture control
// 1043) and whose outline comes from a region resource of type "RGN". With no caption
// the user moves it by dragging its body.
class SkinnedDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSkinControlId = 1043;

    SkinnedDialog(int templateId, QWidget* parent, std::string regionName);
    ~SkinnedDialog() override;

    // Initialises once (OnInitDialog), then runs the dialog modally.
    int DoModal();
    // OnInitDialog once; later calls do nothing. Lets tests drive a dialog that is not
    // running modally.
    void Initialise();

    // Runs when OK has validated every field; the dialog ends only when it returns true,
    // so a save that failed leaves the user's entries on screen.
    void SetOnConfirm(std::function<bool()> confirm) { confirm_ = std::move(confirm); }

    // Moves values between controls and fields; false when a field failed validation.
    bool UpdateData(bool saveAndValidate);

    int TemplateId() const { return templateId_; }
    float HorizontalScale() const { return horizontalScale_; }
    float VerticalScale() const { return verticalScale_; }
    bool Dragging() const { return dragging_ != 0; }

    // The outline's rectangles scaled to window pixels; an empty region when none.
    static QRegion RegionFromData(const RegionData& data, float horizontal, float vertical);

    // Top-left corner that centres a window of `size` in `available`; a window that fits
    // lies wholly inside it.
    static QPoint CentredPosition(const QSize& size, const QRect& available);

    // The share of its natural size a dialog is drawn at so that it fits in `available`:
    // 1 when it fits, never more.
    static qreal FitScale(const QSize& natural, const QRect& available);
    // Draws the whole dialog at `scale` of its natural size: the window, its skin and
    // outline, every control's place and font, and the buttons' faces. The dialog picks
    // this itself when it is shown on a screen smaller than it is.
    void FitTo(qreal scale);
    qreal Fit() const { return fit_; }

    // The child that carries template id `id`, or null.
    QWidget* DialogItem(int id) const;
    static void SetControlId(QWidget* control, int id);
    static int ControlId(const QWidget* control);

public slots:
    virtual void OnOK();
    virtual void OnCancel();

protected:
    // Skin, outline, then the exchange in the showing direction. Derived classes call it
    // after setting caption and icon and before filling their controls.
    virtual bool OnInitDialog();
    // Nothing to exchange here.
    virtual bool DoDataExchange(bool saveAndValidate);
    // Dialog units to pixels at the metrics the skin was drawn for.
    virtual QRect MapDialogRect(const QRect& units) const;

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplyOutline();
    void MoveToPointer(const QPoint& globalPos);

    struct NaturalControl {
        QPointer<QWidget> control;
        QRect geometry;
        QFont font;
        bool ownFont;
    };

    float horizontalScale_ = 1.0f;
    float verticalScale_ = 1.0f;
    std::string regionName_;
    int dragging_ = 0;
    QPoint grabPoint_;
    int templateId_;
    bool initialised_ = false;
    std::function<bool()> confirm_;
    bool placed_ = false;
    qreal fit_ = 1;
    QSize naturalSize_;
    QFont naturalFont_;
    QPixmap naturalSkin_;
    std::vector<NaturalControl> naturalControls_;
};
