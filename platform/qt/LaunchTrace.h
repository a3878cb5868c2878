#pragma once

// With QUORVANE_TRACE_FIRST_FRAME=1 the program prints when it presented its first
// frame, so start-up time can be measured from outside; with QUORVANE_TRACE_SCENE_BUILT=1,
// when the scene is built and its frames begin; with QUORVANE_TRACE_FRAMES=1, the steady
// clock's time in microseconds of every frame's start and of every picture presented, so
// frame times can be measured.
namespace launch_trace {

void MarkStart();
void FirstFramePresented();
void SceneBuilt();
void FrameStarted();
void FramePresented();

}  // namespace launch_trace
