// The log's levels: debug lines are always captured but printed only in a verbose run, so that a
// long bot run shows its results and not every haptic pulse.

#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Log, DebugLinesArePrintedOnlyWhenVerbose) {
  engine::LogCapture log;
  const std::size_t errorsBefore = engine::Log::errorCount();
  testing::internal::CaptureStderr();
  engine::Log::debug("pulse one");
  engine::Log::info("level won");
  engine::Log::setVerbose(true);
  engine::Log::debug("pulse two");
  engine::Log::setVerbose(false);
  engine::Log::debug("pulse three");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "level won\npulse two\n");

  ASSERT_EQ(log.lines().size(), 4u) << "captures see every level";
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Debug);
  EXPECT_EQ(log.lines()[1].level, engine::LogLevel::Info);
  EXPECT_TRUE(log.errors().empty());
  EXPECT_EQ(engine::Log::errorCount(), errorsBefore);
}

}  // namespace
