#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/HeadlessRenderer.h"
#include "app/HostCommandLine.h"
#include "app/RunMode.h"
#include "app/linux/OffscreenPlatform.h"
#include "app/linux/SaverApp.h"
#include "app/linux/SessionPlatform.h"
#include "app/linux/XScreenSaverList.h"
#include "platform/freetype/FreeTypeGlyphRasteriser.h"
#include "platform/posix/ExitDeadline.h"
#include "platform/qt/LaunchTrace.h"
#include "platform/qt/QtAlerts.h"
#include "platform/qt/QtProfileStore.h"
#include "platform/wayland/WaylandDisplayCheck.h"
#include "platform/x11/DisplayCheck.h"
#include "platform/x11/ModeWatchdog.h"
#include "platform/x11/RandrDisplayModes.h"
#include "scene/SceneSeed.h"
#include "settings/OverrideProfileStore.h"
#include "settings/Settings.h"
#include "system/Alerts.h"
#include "system/GlyphRasteriser.h"
#include "system/Quit.h"

namespace {

// Under the half second within which a saver must be gone once told.
constexpr int kExitDeadlineMs = 400;

int signalPipe[2] = {-1, -1};
// Until the event loop can hear a signal there is nothing to put back, and a host run
// never has anything (no display mode, no settings written): there a signal ends the
// process at once, whatever the main thread is busy with.
volatile sig_atomic_t endAtOnce = 1;

void OnSignal(int number) {
    if (endAtOnce) ::_exit(0);
    // A frame in progress may take seconds; the quit must not wait for it.
    sys::StopDrawing();
    // Nor for a main thread that never comes back to its loop.
    ExitDeadline::Arm(0);
    const unsigned char byte = static_cast<unsigned char>(number);
    const int saved = errno;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// The host window's end is the host's way of saying stop, heard on another thread.
void OnHostGone() { ::_exit(0); }

// The host's window is measured in device pixels and lives on an X server, whatever the
// session says: Qt's scaling would make our window a different size from the host's.
void PrepareHostEnvironment(const std::string& display) {
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                             "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_DEVICE_PIXEL_RATIO"})
        unsetenv(name);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
}

// Hosts copy our stderr into their logs; Qt's notes about the session (no runtime
// directory, X errors about a window the host just destroyed) are not news there.
void KeepQtQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "quorvane: %s\n", qPrintable(message));
}

QtMessageHandler qtHandler = nullptr;

// Qt says so in its own words and exits when the compositor has gone (it ended, or it
// dropped us). There is nothing to save or put back on a compositor: say it in ours, in
// one line, and end now, not through exit handlers racing Qt's own threads.
void SayWhenTheCompositorGoes(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
    if (message.startsWith(QLatin1String("The Wayland connection "))) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        std::fprintf(stderr, "quorvane: the Wayland compositor (%s) has gone away\n",
                     name && *name ? name : "wayland-0");
        ::_exit(1);
    }
    if (qtHandler)
        qtHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Full screen and the dialog run on the compositor itself where there is one; what
// draws into X11 windows by id stays on X11, through Xwayland inside a Wayland session.
void ChooseWindowSystem(bool x11Windows) {
    std::string wayland;
    const bool reachable = WaylandDisplayReachable(wayland);
    switch (ChooseSessionPlatform(x11Windows, std::getenv("QT_QPA_PLATFORM"), reachable)) {
        case SessionPlatform::Wayland:
            // Without Qt's Wayland plugin, Xwayland as before.
            setenv("QT_QPA_PLATFORM", "wayland;xcb", 1);
            break;
        case SessionPlatform::X11:
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            break;
        case SessionPlatform::Keep:
            break;
    }
}

// Qt aborts without a display; say why in one line instead. Other Qt platforms (the
// tests' offscreen one, a compositor found above) are left to Qt.
bool DisplayAvailable(bool x11Windows) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0) return true;
    std::string name;
    if (X11DisplayReachable(name)) return true;
    if (x11Windows)
        std::fprintf(stderr,
                     "quorvane: cannot open the X display \"%s\"; the preview, --root and "
                     "--window-id draw into X11 windows and need an X server (Xwayland in a "
                     "Wayland session)\n",
                     name.c_str());
    else
        std::fprintf(stderr,
                     "quorvane: cannot open the X display \"%s\" and there is no Wayland "
                     "compositor; the saver and the configuration need one of them\n",
                     name.c_str());
    return false;
}

// SIGTERM (how a screen-saver host ends its saver), SIGINT and SIGHUP. Caught from the
// first moment: a host may end us while we are still starting.
void CatchTerminationSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
}

// From here on a signal ends the program through its normal exit path, so the display
// mode is restored and a save is not cut off.
void HearSignalsInTheEventLoop() {
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        unsigned char byte = 0;
        while (::read(signalPipe[0], &byte, 1) == 1) {
        }
        sys::RequestQuit(0);
    });
    endAtOnce = 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything opens a descriptor: the watchdog's socket is descriptor 3.
    if (argc > 1 && std::strcmp(argv[1], ModeWatchdog::kSwitch) == 0)
        return RandrDisplayModes::RunWatchdog();
    launch_trace::MarkStart();
    // The saver and the renderer alike print the console with FreeType's glyphs.
    static sys::FreeTypeGlyphRasteriser glyphs;
    sys::SetGlyphRasteriser(&glyphs);
    if (argc > 1 && std::strcmp(argv[1], "--render") == 0) {
        OffscreenPlatform platform(argv[0]);
        return RunHeadlessRenderer(argc, argv, platform);
    }
    CatchTerminationSignals();

    // Everything that needs no window is decided before Qt is asked for one.
    const HostCommandLine host =
        HostCommandLine::Parse(argc, argv, std::getenv("XSCREENSAVER_WINDOW"));
    if (host.help) {
        std::fputs(HostCommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (host.version) {
        std::fputs(HostCommandLine::VersionText().c_str(), stdout);
        return 0;
    }
    if (!host.error.empty()) {
        std::fprintf(stderr, "quorvane: %s\n", host.error.c_str());
        return HostCommandLine::kUsageExit;
    }
    if (!host.hostMode && argc > 1 &&
        (std::strcmp(argv[1], "--register") == 0 || std::strcmp(argv[1], "--unregister") == 0)) {
        // An interrupted change of the host's list says so in its exit status.
        for (int number : {SIGTERM, SIGINT, SIGHUP}) ::signal(number, SIG_DFL);
        return RegisterWithXScreenSaver(std::strcmp(argv[1], "--register") == 0);
    }
    for (const std::string& warning : host.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
    if (!host.hostMode && ChooseRunMode(argc, argv) == RunMode::None) return 0;
    // A saver that is told to end must end, whatever its toolkit or driver is waiting for.
    if (!host.hostMode && ChooseRunMode(argc, argv) == RunMode::FullScreen)
        ExitDeadline::Start(kExitDeadlineMs);
    if (host.hostMode) {
        PrepareHostEnvironment(host.display);
        qInstallMessageHandler(KeepQtQuiet);
    }
    const bool x11Windows = host.hostMode || ChooseRunMode(argc, argv) == RunMode::Preview;
    ChooseWindowSystem(x11Windows);
    if (!DisplayAvailable(x11Windows)) return 1;

    // Qt takes some arguments for itself; the run mode is chosen from the untouched list.
    std::vector<std::string> arguments(argv, argv + argc);
    std::vector<const char*> original;
    for (const auto& a : arguments) original.push_back(a.c_str());

    if (!host.hostMode) qtHandler = qInstallMessageHandler(SayWhenTheCompositorGoes);
    QApplication app(argc, argv);
    CloseDisplayProbe();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    sys::SetApplicationName(name.toStdString());

    // A box on a blanked, perhaps locked screen would shut the user out: in a host every
    // message goes to stderr.
    QtAlerts alerts;
    if (!host.hostMode) sys::SetAlerts(&alerts);
    RandrDisplayModes modes;
    modes.SetWatchdogProgram("/proc/self/exe");
    sys::SetDisplayModes(&modes);
    QtProfileStore userStore(QString::fromLatin1(Settings::kCompanyKey), name);
    // While a save waits for another one, the dialog keeps painting and a signal still ends
    // the program; input waits, so no second OK starts meanwhile.
    userStore.SetLockWait(std::chrono::seconds(2), [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !sys::QuitRequested();
    });
    OverrideProfileStore store(userStore);
    for (const SettingOverride& o : host.overrides) store.Override(*o.option, o.value);
    if (!host.hostMode) HearSignalsInTheEventLoop();

    SaverApp saver(store, host.hostMode ? nullptr : &modes);
    if (host.hostMode) {
        saver.RequestHostMode(host.window);
        SetSceneSeedGuest(SceneGuest{host.window, static_cast<uint32_t>(::getpid())});
        saver.hostGoneFromThread = OnHostGone;
    }
    const int code = saver.Run(static_cast<int>(original.size()), original.data());
    sys::SetAlerts(nullptr);
    sys::SetDisplayModes(nullptr);
    return code;
}
