#pragma once

#include <map>
#include <string>

#include "config/FieldTexts.h"

class QLineEdit;

// The Qt dialog's edit controls for the model's text exchange.
class DataExchange final : public FieldTexts {
public:
    explicit DataExchange(const std::map<int, QLineEdit*>& edits) : edits_(edits) {}

    std::string Text(int control) override;
    void SetText(int control, const std::string& text) override;
    void Refused(int control) override;

private:
    const std::map<int, QLineEdit*>& edits_;
};
