#pragma once

// Which of the toolkit's window systems a run asks for.
enum class SessionPlatform {
    Keep,     // what the user asked for with QT_QPA_PLATFORM
    X11,      // an X server, native or Xwayland
    Wayland,  // the Wayland compositor itself; X11 when the toolkit lacks its plugin
};

// x11Windows: the run draws into windows named by X11 ids (the preview, --root,
// --window-id), which only an X server knows. requested: QT_QPA_PLATFORM, or null.
// waylandReachable: WAYLAND_DISPLAY names a compositor that accepts connections.
SessionPlatform ChooseSessionPlatform(bool x11Windows, const char* requested,
                                      bool waylandReachable);
