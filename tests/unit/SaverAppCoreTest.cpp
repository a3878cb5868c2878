#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/SaverAppCore.h"
#include "system/Quit.h"
#include "tests/support/FakeDisplayModes.h"
#include "tests/support/MemoryProfileStore.h"
#include "tests/support/RecordingAlerts.h"

namespace {

// The window side of the application, recorded instead of shown.
class FakeApp final : public SaverAppCore {
public:
    FakeApp(sys::ProfileStore& store, sys::DisplayModes* modes) : SaverAppCore(store, modes) {}

    std::vector<std::string> calls;
    bool windowCreated = true;
    GuestWindow guest = GuestWindow::Created;
    bool otherSaverRuns = false;
    bool modesSwitchable = true;
    uint32_t host = 0;
    // What happens while the event loop runs; it returns the loop's exit code.
    std::function<int()> loop = [] { return 0; };
    // Runs inside window creation (a failed first buffer swap, a signal).
    std::function<void()> duringCreation;
    int quitCode = -1;

protected:
    void RunConfiguration() override { calls.push_back("configuration"); }
    bool ClaimFullScreen() override { return !otherSaverRuns; }
    GuestWindow CreatePreviewWindow(uint32_t hostWindow) override {
        calls.push_back("preview");
        host = hostWindow;
        if (duringCreation) duringCreation();
        return guest;
    }
    bool CreateFullScreenWindow() override {
        calls.push_back("full screen");
        if (duringCreation) duringCreation();
        return windowCreated;
    }
    GuestWindow CreateHostWindow(uint32_t hostWindow) override {
        calls.push_back("host");
        host = hostWindow;
        if (duringCreation) duringCreation();
        return guest;
    }
    bool ModesSwitchable() const override { return modesSwitchable; }
    int ExecEventLoop() override {
        calls.push_back("loop");
        return loop();
    }
    void QuitEventLoop(int code) override { quitCode = code; }
};

struct Fixture {
    MemoryProfileStore store;
    FakeDisplayModes modes;
    RecordingAlerts alerts;
    FakeApp app{store, &modes};

    int Run(std::vector<const char*> args) {
        args.insert(args.begin(), "quorvane");
        return app.Run(static_cast<int>(args.size()), args.data());
    }
    // As the dialog stores a mode after OK.
    void StoreMode(int width, int height) {
        store.values["Configuration/PelsWidth"] = std::to_string(width);
        store.values["Configuration/PelsHeight"] = std::to_string(height);
    }
};

std::string Joined(const std::vector<std::string>& calls) {
    std::string s;
    for (const auto& c : calls) s += (s.empty() ? "" : ", ") + c;
    return s;
}

TEST(SaverAppCoreTest, DispatchOverTheArguments) {
    struct Case {
        std::vector<const char*> args;
        std::string calls;
        int exitCode;
        size_t modeRequests;
    };
    const std::vector<Case> cases = {
        {{}, "configuration", 0, 0},
        {{"/c:1234"}, "configuration", 0, 0},
        {{"-C"}, "configuration", 0, 0},
        // Nothing stored: the mode in use stays.
        {{"/s"}, "full screen, loop", 0, 0},
        {{"S"}, "full screen, loop", 0, 0},
        {{"/p", "123"}, "preview, loop", 0, 0},
        {{"/p", "0x7b"}, "preview, loop", 0, 0},
        // A preview needs a usable handle; without one nothing is shown.
        {{"/p"}, "", SaverAppCore::kPreviewFailedExit, 0},
        {{"/p", "window"}, "", SaverAppCore::kPreviewFailedExit, 0},
        {{"/p:123"}, "", 0, 0},
        {{"/s:1"}, "", 0, 0},
        {{"--s"}, "", 0, 0},
        {{"/a"}, "", 0, 0},
    };
    for (const auto& c : cases) {
        Fixture f;
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        SCOPED_TRACE(shown);
        EXPECT_EQ(f.Run(c.args), c.exitCode);
        EXPECT_EQ(Joined(f.app.calls), c.calls);
        EXPECT_EQ(f.modes.requests.size(), c.modeRequests);
        EXPECT_EQ(f.modes.restores, static_cast<int>(c.modeRequests));
        EXPECT_TRUE(f.alerts.alerts.empty());
    }
}

TEST(SaverAppCoreTest, PreviewHandleIsPassedOn) {
    Fixture f;
    f.Run({"/p", "0x1a00003"});
    EXPECT_EQ(f.app.host, 0x1a00003u);
}

// A host window that is missing and one that has no pixels end differently: the manual
// gives 2 for a bad preview handle and 1 for every "no window to draw in".
TEST(SaverAppCoreTest, MissingAndInputOnlyHostWindows) {
    using G = SaverAppCore::GuestWindow;
    struct Case {
        bool hostMode;
        G guest;
        int exitCode;
    };
    const Case cases[] = {
        {false, G::Failed, SaverAppCore::kPreviewFailedExit},
        {false, G::HostInputOnly, SaverAppCore::kNothingToDrawInExit},
        {true, G::Failed, SaverAppCore::kHostFailedExit},
        {true, G::HostInputOnly, SaverAppCore::kNothingToDrawInExit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hostMode ? "host" : "preview") + " " +
                     std::to_string(static_cast<int>(c.guest)));
        Fixture f;
        f.app.guest = c.guest;
        if (c.hostMode) f.app.RequestHostMode(77);
        EXPECT_EQ(f.Run({"/p", "77"}), c.exitCode);
        EXPECT_EQ(Joined(f.app.calls), c.hostMode ? "host" : "preview");
        EXPECT_TRUE(f.alerts.alerts.empty());
    }
    EXPECT_EQ(SaverAppCore::kNothingToDrawInExit, 1);
}

TEST(SaverAppCoreTest, HostModeWinsOverTheFirstArgumentAndTouchesNoMode) {
    Fixture f;
    f.app.RequestHostMode(0x60000e);
    EXPECT_EQ(f.Run({"/s", "--root"}), 0);
    EXPECT_EQ(Joined(f.app.calls), "host, loop");
    EXPECT_EQ(f.app.host, 0x60000eu);
    EXPECT_TRUE(f.modes.requests.empty());
    EXPECT_EQ(f.modes.restores, 0);

    // A missing host window is an error for stderr and the exit code, never a box...
    Fixture g;
    g.app.RequestHostMode(77);
    g.app.guest = SaverAppCore::GuestWindow::Failed;
    EXPECT_EQ(g.Run({"--root"}), SaverAppCore::kHostFailedExit);
    EXPECT_TRUE(g.alerts.alerts.empty());

    // ...unless the host has already told us to end.
    Fixture h;
    h.app.RequestHostMode(77);
    h.app.guest = SaverAppCore::GuestWindow::Failed;
    h.app.duringCreation = [] { sys::RequestQuit(0); };
    EXPECT_EQ(h.Run({"--root"}), 0);
}

TEST(SaverAppCoreTest, FullScreenAsksForTheStoredMode) {
    Fixture g;
    g.store.values["Configuration/PelsWidth"] = "1280";
    g.store.values["Configuration/PelsHeight"] = "1024";
    g.store.values["Configuration/BitsPerPel"] = "32";
    g.store.values["Configuration/DisplayFrequency"] = "75";
    g.store.values["Configuration/DisplayFlags"] = "0";
    g.Run({"/s"});
    ASSERT_EQ(g.modes.requests.size(), 1u);
    EXPECT_EQ(g.modes.requests[0].pelsWidth, 1280);
    EXPECT_EQ(g.modes.requests[0].pelsHeight, 1024);
    EXPECT_EQ(g.modes.requests[0].bitsPerPel, 32);
    EXPECT_EQ(g.modes.requests[0].displayFrequency, 75);
    EXPECT_EQ(g.modes.requests[0].displayFlags, 0);

    // Only a width and a height make a mode; what is missing of the rest is "any".
    Fixture h;
    h.StoreMode(800, 600);
    h.Run({"/s"});
    ASSERT_EQ(h.modes.requests.size(), 1u);
    EXPECT_EQ(h.modes.requests[0].bitsPerPel, 16);
    EXPECT_EQ(h.modes.requests[0].displayFrequency, -1);
    EXPECT_EQ(h.modes.requests[0].displayFlags, -1);
}

// Savers run one at a time: a second /s ends at once and touches nothing.
TEST(SaverAppCoreTest, SecondFullScreenSaverEndsAtOnce) {
    Fixture f;
    f.StoreMode(800, 600);
    f.app.otherSaverRuns = true;
    EXPECT_EQ(f.Run({"/s"}), 0);
    EXPECT_EQ(Joined(f.app.calls), "");
    EXPECT_TRUE(f.modes.requests.empty());
    EXPECT_EQ(f.modes.restores, 0);
    EXPECT_TRUE(f.alerts.alerts.empty());
}

// A first run, before any mode was chosen, must not change the user's screen: not even
// where the display would refuse the old default.
TEST(SaverAppCoreTest, FullScreenWithoutAStoredModeKeepsTheModeInUse) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> stored;
    };
    const std::vector<Case> cases = {
        {"fresh profile", {}},
        {"only a width", {{"PelsWidth", "800"}}},
        {"only a height", {{"PelsHeight", "600"}}},
        {"an unreadable width", {{"PelsWidth", "wide"}, {"PelsHeight", "600"}}},
        {"other settings but no mode", {{"NoBalls", "20"}, {"BitsPerPel", "32"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.modes.acceptChange = false;
        for (const auto& [name, value] : c.stored)
            f.store.values[std::string("Configuration/") + name] = value;
        EXPECT_EQ(f.Run({"/s"}), 0);
        EXPECT_EQ(Joined(f.app.calls), "full screen, loop");
        EXPECT_TRUE(f.modes.requests.empty());
        EXPECT_EQ(f.modes.restores, 0);
        EXPECT_FALSE(f.app.displayModeChanged);
        EXPECT_TRUE(f.alerts.alerts.empty());
    }
}

// Where the compositor owns the modes, a stored mode is neither asked for nor refused:
// the saver starts without the message.
TEST(SaverAppCoreTest, StoredModeIsLeftAloneWhereModesCannotSwitch) {
    Fixture f;
    f.StoreMode(640, 480);
    f.modes.acceptChange = false;
    f.app.modesSwitchable = false;
    EXPECT_EQ(f.Run({"/s"}), 0);
    EXPECT_EQ(Joined(f.app.calls), "full screen, loop");
    EXPECT_TRUE(f.modes.requests.empty());
    EXPECT_EQ(f.modes.restores, 0);
    EXPECT_FALSE(f.app.displayModeChanged);
    EXPECT_TRUE(f.alerts.alerts.empty());
}

TEST(SaverAppCoreTest, RefusedModeShowsTheMessageAndExitsWithOne) {
    Fixture f;
    f.StoreMode(640, 480);
    f.modes.acceptChange = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(f.Run({"/s"}), SaverAppCore::kFullScreenFailedExit);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Joined(f.app.calls), "");
    ASSERT_EQ(f.alerts.alerts.size(), 1u);
    EXPECT_EQ(f.alerts.alerts[0].text,
              "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Please run "
              "config. ");
    EXPECT_EQ(f.alerts.alerts[0].caption, "Quorvane error ..");
    EXPECT_EQ(f.alerts.alerts[0].icon, sys::AlertIcon::Error);
    EXPECT_EQ(f.modes.restores, 0);  // nothing was changed
    EXPECT_EQ(err.rfind("quorvane: ", 0), 0u) << err;
    EXPECT_NE(err.find("640x480"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Every way out of a full-screen run restores the display mode exactly once. A window
// that could not be made is a failure: exit code 1 and a line on stderr.
TEST(SaverAppCoreTest, DisplayModeRestoredOnEveryExitPath) {
    struct Path {
        const char* name;
        std::function<void(FakeApp&)> arrange;
        std::string calls;
        size_t alerts;
        int exitCode;
    };
    const std::vector<Path> paths = {
        {"normal close", [](FakeApp&) {}, "full screen, loop", 0, 0},
        {"window not created", [](FakeApp& a) { a.windowCreated = false; }, "full screen", 1,
         SaverAppCore::kFullScreenFailedExit},
        {"buffer swap failed or a signal in the loop",
         [](FakeApp& a) {
             a.loop = [&a] {
                 sys::RequestQuit(0);
                 return a.quitCode;
             };
         },
         "full screen, loop", 0, 0},
        {"buffer swap failed while starting",
         [](FakeApp& a) { a.duringCreation = [] { sys::RequestQuit(0); }; }, "full screen", 0, 0},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.name);
        Fixture f;
        f.StoreMode(1280, 1024);
        p.arrange(f.app);
        testing::internal::CaptureStderr();
        EXPECT_EQ(f.Run({"/s"}), p.exitCode);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Joined(f.app.calls), p.calls);
        EXPECT_EQ(f.modes.requests.size(), 1u);
        EXPECT_EQ(f.modes.restores, 1);
        EXPECT_FALSE(f.modes.changed);
        EXPECT_EQ(f.alerts.alerts.size(), p.alerts);
        if (p.alerts) {
            EXPECT_EQ(f.alerts.alerts[0].text, "Can't initalise Window ..");
            EXPECT_EQ(f.alerts.alerts[0].caption, "Error");
            EXPECT_EQ(f.alerts.alerts[0].icon, sys::AlertIcon::Error);
        }
        if (p.exitCode != 0)
            EXPECT_EQ(err.rfind("quorvane: ", 0), 0u) << err;
        else
            EXPECT_EQ(err, "");
    }
}

TEST(SaverAppCoreTest, QuitDuringStartUpSkipsTheLoop) {
    Fixture f;
    f.app.duringCreation = [] { sys::RequestQuit(0); };
    f.Run({"/p", "5"});
    EXPECT_EQ(Joined(f.app.calls), "preview");
    EXPECT_EQ(f.app.quitCode, 0);
}

}  // namespace
