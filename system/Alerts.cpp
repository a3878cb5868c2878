/*
 * Sends message boxes through one replaceable pointer that starts at a stderr printer, so a call
 * works before anything is installed.
 */
#include "system/Alerts.h"

#include <cstdio>

namespace sys {
namespace {

class StderrAlerts final : public Alerts {
public:
    void Show(const std::string& text, const std::string& caption, AlertIcon) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
};

StderrAlerts stderrAlerts;
Alerts* current = &stderrAlerts;
std::string appName = "quorvane";

}  // namespace

Alerts& GetAlerts() { return *current; }
// Null maps back to the static fallback, which lets GetAlerts dereference the pointer unchecked.
void SetAlerts(Alerts* alerts) { current = alerts ? alerts : &stderrAlerts; }
const std::string& ApplicationName() { return appName; }
void SetApplicationName(const std::string& name) { appName = name; }
void AfxMessageBox(const std::string& text) {
    GetAlerts().Show(text, ApplicationName(), AlertIcon::Warning);
}

}  // namespace sys
