#pragma once

#include <QBackingStore>
#include <QWindow>

// A transparent pixel in the corner of one of the saver's full-screen windows on Wayland:
// a second surface, which takes no input. sway 1.7 hands a full-screen window made of one
// surface straight to its output where the scales match (direct scan-out), and keeps
// whether it did so in one flag for all outputs. With the saver's windows on several
// outputs, handed over on some and not on others (a fractional scale), that flag is wrong,
// and when a screenshot or a cursor interrupts the hand-over the output is redrawn from an
// old picture: the desktop from before the window came, until the window draws again,
// which a black cover never does. With this in each window none is handed over, and
// every output is drawn the ordinary way.
class ScanOutBlocker final : public QWindow {
public:
    explicit ScanOutBlocker(QWindow* window);

    // Gives the surface its pixel now, if its window shows: the window's start-up may keep
    // the event loop, and with it the pixel's own expose, waiting for seconds.
    void Paint();

protected:
    void exposeEvent(QExposeEvent* event) override;

private:
    QBackingStore store_;
};
