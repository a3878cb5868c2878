#include "config/qt/DataExchange.h"

#include <QLineEdit>

#include "config/FieldRules.h"
#include "system/Alerts.h"

void DataExchange::Fail(QLineEdit* edit, const std::string& message) {
    failed_ = true;
    sys::GetAlerts().Show(message, sys::ApplicationName(), sys::AlertIcon::Exclamation);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void DataExchange::Text(QLineEdit* edit, uint32_t& value, uint32_t min, uint32_t max) {
    if (failed_) return;
    if (!saveAndValidate_) {
        edit->setText(QString::fromStdString(FieldRules::ShowUnsigned(value)));
        edit->setCursorPosition(0);  // a number wider than its field shows its start
        return;
    }
    const auto checked = FieldRules::CheckUnsigned(edit->text().toStdString(), min, max);
    if (!checked.value) return Fail(edit, checked.message);
    value = *checked.value;
}

void DataExchange::Text(QLineEdit* edit, float& value, float min, float max) {
    if (failed_) return;
    if (!saveAndValidate_) {
        edit->setText(QString::fromStdString(FieldRules::ShowReal(value)));
        edit->setCursorPosition(0);
        return;
    }
    const auto checked = FieldRules::CheckReal(edit->text().toStdString(), min, max);
    if (!checked.value) return Fail(edit, checked.message);
    value = *checked.value;
}
