#pragma once

#include <string>

namespace sys {

enum class AlertIcon { Error, Warning, Exclamation, Information };

// Message boxes. The default implementation writes to stderr; the program installs
// a Qt one, tests install a recorder.
class Alerts {
public:
    virtual ~Alerts() = default;
    // Shows a modal box with one OK button and blocks until it is dismissed.
    virtual void Show(const std::string& text, const std::string& caption, AlertIcon icon) = 0;
};

Alerts& GetAlerts();
// Installs an implementation (not owned); nullptr restores the stderr one.
void SetAlerts(Alerts* alerts);

// Name of the application as shown in standard message-box captions: the program
// file's base name.
const std::string& ApplicationName();
void SetApplicationName(const std::string& name);

// The application's standard message box: warning icon, caption = application name.
void AfxMessageBox(const std::string& text);

}  // namespace sys
