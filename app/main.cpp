/*
 * Runs the saver under Qt, unless the first argument selects the headless renderer or the
 * watchdog, which are handed control before a QApplication exists. A termination signal crosses
 * from its handler to the event loop as a byte in a pipe, and the loop then requests the quit. The
 * alerts and display modes are locals of main, registered globally for the length of the run.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cstring>
#include <string>
#include <vector>

#include "app/HeadlessRenderer.h"
#include "app/SaverApp.h"
#include "platform/Alerts.h"
#include "platform/Quit.h"
#include "platform/qt/LaunchTrace.h"
#include "platform/qt/QtAlerts.h"
#include "platform/qt/QtProfileStore.h"
#include "platform/x11/ModeWatchdog.h"
#include "platform/x11/RandrDisplayModes.h"
#include "settings/Settings.h"

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int number) {
    const unsigned char byte = static_cast<unsigned char>(number);
    const int saved = errno;
    // write is async-signal-safe, and a full pipe can drop the byte harmlessly, since unread ones
    // already wake the loop. errno is put back for the code that was interrupted.
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// SIGTERM (how a screen-saver host ends its saver), SIGINT and SIGHUP end the program
// through its normal exit path, so the display mode is restored.
void CatchTerminationSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
    // Needs the QApplication to exist, as qApp owns the notifier.
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        unsigned char byte = 0;
        // Emptied until the non-blocking read fails, so signals that pile up make one quit request
        // and the notifier does not fire again for them.
        while (::read(signalPipe[0], &byte, 1) == 1) {
        }
        platform::RequestQuit(0);
    });
}

}  // namespace

int main(int argc, char** argv) {
    launch_trace::MarkStart();
    if (argc > 1 && std::strcmp(argv[1], "--render") == 0) return RunHeadlessRenderer(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], ModeWatchdog::kSwitch) == 0)
        return ModeWatchdog::Run(argc, argv);

    // Qt takes some arguments for itself; the run mode is chosen from the untouched list.
    std::vector<std::string> arguments(argv, argv + argc);
    std::vector<const char*> original;
    // These pointers borrow from the strings above, which must stay unchanged until Run returns.
    for (const auto& a : arguments) original.push_back(a.c_str());

    QApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    platform::SetApplicationName(name.toStdString());

    QtAlerts alerts;
    platform::SetAlerts(&alerts);
    RandrDisplayModes modes;
    modes.SetWatchdogProgram("/proc/self/exe");
    platform::SetDisplayModes(&modes);
    QtProfileStore store(QString::fromLatin1(Settings::kCompanyKey), name);
    CatchTerminationSignals();

    SaverApp saver(store, &modes);
    const int code = saver.Run(static_cast<int>(original.size()), original.data());
    // Unregistered before the locals they point to are destroyed.
    platform::SetAlerts(nullptr);
    platform::SetDisplayModes(nullptr);
    return code;
}
