#include "app/linux/SessionPlatform.h"

SessionPlatform ChooseSessionPlatform(bool x11Windows, const char* requested,
                                      bool waylandReachable) {
    if (x11Windows) return SessionPlatform::X11;
    if (requested && *requested) return SessionPlatform::Keep;
    // Decided here rather than by the toolkit, whose default follows XDG_SESSION_TYPE and
    // would try a compositor that is not there.
    return waylandReachable ? SessionPlatform::Wayland : SessionPlatform::X11;
}
