#include "platform/qt/QtAlerts.h"

#include <QMessageBox>

void QtAlerts::Show(const std::string& text, const std::string& caption, platform::AlertIcon icon) {
    QMessageBox::Icon qtIcon = QMessageBox::Warning;
    switch (icon) {
        case platform::AlertIcon::Error:
            qtIcon = QMessageBox::Critical;
            break;
        case platform::AlertIcon::Warning:
        case platform::AlertIcon::Exclamation:
            qtIcon = QMessageBox::Warning;
            break;
        case platform::AlertIcon::Information:
            qtIcon = QMessageBox::Information;
            break;
    }
    QMessageBox box(qtIcon, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.exec();
}
