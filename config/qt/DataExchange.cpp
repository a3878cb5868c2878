/*
 * Carries text between the model's exchange and the dialog's line edits, looked up by control id;
 * an id absent from the map throws std::out_of_range.
 */
#include "config/qt/DataExchange.h"

#include <QLineEdit>

std::string DataExchange::Text(int control) { return edits_.at(control)->text().toStdString(); }

void DataExchange::SetText(int control, const std::string& text) {
    QLineEdit* edit = edits_.at(control);
    edit->setText(QString::fromStdString(text));
    edit->setCursorPosition(0);  // a number wider than its field shows its start
}

void DataExchange::Refused(int control) {
    QLineEdit* edit = edits_.at(control);
    edit->setFocus(Qt::OtherFocusReason);
    // Focus given with OtherFocusReason selects nothing by itself; with all text selected, typing
    // replaces the refused entry.
    edit->selectAll();
}
