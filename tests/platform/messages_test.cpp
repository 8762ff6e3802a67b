/*
 * Checks ShowingFailure against a RecordingMessages sink. A Failure thrown by the work is shown
 * once with its own text and title, and the call returns false. Work that completes returns true
 * and shows nothing.
 */
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace forecast::platform {
namespace {

TEST(ShowingFailure, ShowsTheFailuresOwnTextAndTitleOnce) {
  RecordingMessages messages;
  EXPECT_FALSE(ShowingFailure(messages, [] { throw Failure("The run cannot be made current.", "Troubleshoot"); }));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "The run cannot be made current.");
  EXPECT_EQ(messages.shown[0].title, "Troubleshoot");
}

TEST(ShowingFailure, WorkThatRunsThroughShowsNothing) {
  RecordingMessages messages;
  int runs = 0;
  EXPECT_TRUE(ShowingFailure(messages, [&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(messages.shown.empty());
}

TEST(ShowingFailure, AnUnexpectedErrorIsLeftToTheOuterGuard) {
  RecordingMessages messages;
  // A std::logic_error is no Failure, so ShowingFailure neither records it nor swallows it, and it
  // reaches EXPECT_THROW.
  EXPECT_THROW(ShowingFailure(messages, [] { throw std::logic_error("bug"); }), std::logic_error);
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace forecast::platform
