#pragma once

#include <QDialog>

// The about box: one picture under a small caption bar, no controls, no logic.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 100;
    // Template 100 in dialog units.
    static constexpr int kWidthUnits = 233;
    static constexpr int kHeightUnits = 174;
    static constexpr int kPictureWidthUnits = 235;
    static constexpr int kPictureHeightUnits = 174;

    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

    QWidget* Picture() const { return picture_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* picture_ = nullptr;
};
