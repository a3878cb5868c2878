#pragma once

// With QUORVANE_TRACE_FIRST_FRAME=1 the program prints when it presented its first
// frame, so start-up time can be measured from outside.
namespace launch_trace {

void MarkStart();
void FirstFramePresented();

}  // namespace launch_trace
