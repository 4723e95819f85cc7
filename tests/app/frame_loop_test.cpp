// The frame loop while the app is out of sight: no frames, the events still read, and no frame
// that lives through the time asleep.

#include "app/frame_loop.hpp"

#include <gtest/gtest.h>

#include "engine/core/application.hpp"

namespace {

TEST(FrameLoop, AsleepItRunsNoFrameYetReadsTheEventsAndWakesWithoutATimeJump) {
  engine::Application app;
  app::FrameLoop loop;
  loop.frames = 3;
  loop.realTime = true;
  int pumps = 0;
  // The pump sends the app away before the first frame and brings it back on the fourth look.
  loop.pump = [&] {
    ++pumps;
    app.setInBackground(pumps < 4);
  };
  loop.asleep = [&] { return app.inBackground(); };
  EXPECT_EQ(app::runFrames(app, loop), 3);
  EXPECT_EQ(app.time().frameCount(), 3u) << "no frame while asleep";
  EXPECT_GE(pumps, 6);
  // Three looks of 50 ms asleep: none of it reaches the clock.
  EXPECT_LT(app.time().realtimeSinceStartup(), 0.1);
}

}  // namespace
