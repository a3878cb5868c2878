/*
 * Shows an alert as a Qt message box, mapping the alert's icon to Qt's; Warning and Exclamation
 * share one.
 */
#include "platform/qt/QtAlerts.h"

#include <QMessageBox>

void QtAlerts::Show(const std::string& text, const std::string& caption, sys::AlertIcon icon) {
    QMessageBox::Icon qtIcon = QMessageBox::Warning;
    switch (icon) {
        case sys::AlertIcon::Error:
            qtIcon = QMessageBox::Critical;
            break;
        case sys::AlertIcon::Warning:
        case sys::AlertIcon::Exclamation:
            qtIcon = QMessageBox::Warning;
            break;
        case sys::AlertIcon::Information:
            qtIcon = QMessageBox::Information;
            break;
    }
    QMessageBox box(qtIcon, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok);
    // Runs its own event loop, so Show returns only after the box is closed.
    box.exec();
}
