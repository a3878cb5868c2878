#pragma once

// Once the saver is ending, the process is gone within a bound even when its main
// thread is stuck: in a buffer swap that waits for a compositor that no longer answers,
// or in the toolkit's shutdown waiting for its own event thread. Cutting it short loses
// nothing: the saver writes no settings, and the display mode's watchdog puts the mode
// back when the process is gone.
class ExitDeadline {
public:
    // Starts the thread that waits to be armed. False if it could not be started; the
    // program then ends only through its normal path.
    static bool Start(int milliseconds);
    // From any thread or a signal handler: the process ends with `exitCode` at the latest
    // `milliseconds` after the first call, unless it has ended by then.
    static void Arm(int exitCode);
};
