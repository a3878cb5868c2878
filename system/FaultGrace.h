#pragma once

namespace sys {

// A window drawn for a host can vanish under the GL driver, which may fault on it before
// the thread that watches the host hears the news and ends the process quietly. Once
// armed, a fault (segmentation, bus error, abort) waits up to `milliseconds` for another
// thread to end the process, then takes the course it had before: a fault of our own
// still crashes, only later.
void ArmFaultGrace(int milliseconds);

}  // namespace sys
