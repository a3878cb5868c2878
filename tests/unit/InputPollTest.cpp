/*
 * Tests how sys::DrawingStopped runs an installed input poll: no more than once per interval, and
 * not again from within itself. Poll and quit request are global state, so the fixture clears them
 * around each test.
 */
#include <gtest/gtest.h>

#include "system/Quit.h"
#include "tests/support/FakeClock.h"

namespace {

int polls = 0;
void CountPoll() { ++polls; }
// A poll that reaches the drawing checks again, as a dispatched message can.
void NestedPoll() {
    ++polls;
    // Without a guard against nesting, this call would run the poll again and recurse without end
    // at interval 0.
    sys::DrawingStopped();
}
void StoppingPoll() { sys::StopDrawing(); }

struct InputPoll : ::testing::Test {
    FakeClock clock;
    void SetUp() override {
        polls = 0;
        sys::ResetQuitRequest();
    }
    void TearDown() override {
        sys::SetInputPoll(nullptr, 0);
        sys::ResetQuitRequest();
    }
};

TEST_F(InputPoll, DrawingChecksLookAtInputAtMostOncePerInterval) {
    sys::SetInputPoll(CountPoll, 50);
    EXPECT_FALSE(sys::DrawingStopped());
    EXPECT_EQ(polls, 0) << "the interval starts when the poll is installed";
    clock.Advance(49);
    sys::DrawingStopped();
    EXPECT_EQ(polls, 0);
    clock.Advance(1);
    for (int i = 0; i < 5; ++i) sys::DrawingStopped();
    EXPECT_EQ(polls, 1);
    // More than two intervals pass here, yet one check makes one poll; missed intervals are not
    // made up.
    clock.Advance(120);
    sys::DrawingStopped();
    EXPECT_EQ(polls, 2);
    sys::SetInputPoll(nullptr, 0);
    clock.Advance(1000);
    sys::DrawingStopped();
    EXPECT_EQ(polls, 2) << "a removed poll still ran";
}

TEST_F(InputPoll, PollThatStopsTheDrawingIsSeenAtOnceAndNeverNests) {
    sys::SetInputPoll(NestedPoll, 0);
    clock.Advance(1);
    sys::DrawingStopped();
    EXPECT_EQ(polls, 1);
    sys::SetInputPoll(StoppingPoll, 10);
    clock.Advance(10);
    EXPECT_TRUE(sys::DrawingStopped()) << "the key the poll saw must stop this very check";
}

}  // namespace
