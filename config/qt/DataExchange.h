#pragma once

#include <cstdint>
#include <string>

class QLineEdit;

// One pass of the dialog's text exchange: fields to edit controls when showing, edit
// controls to fields with range checks when saving. The first field that fails shows
// the platform's message, takes the focus, and every later call of the pass does
// nothing, so fields after it keep their values.
class DataExchange {
public:
    explicit DataExchange(bool saveAndValidate) : saveAndValidate_(saveAndValidate) {}

    // A value is stored in its field only when it parses and lies in [min, max].
    void Text(QLineEdit* edit, uint32_t& value, uint32_t min, uint32_t max);
    void Text(QLineEdit* edit, float& value, float min, float max);

    bool Failed() const { return failed_; }
    bool SaveAndValidate() const { return saveAndValidate_; }

private:
    void Fail(QLineEdit* edit, const std::string& message);

    bool saveAndValidate_;
    bool failed_ = false;
};
