// Shared set-up of the player tests: a fresh store file in its own temporary directory, a frozen
// wall clock, a recording host and a log of custom events.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "player/RecordingHost.h"

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Closes and reopens the store file and rereads the profile, as a new process would.
  void restart();
  /// Freezes the wall clock at a local date and time (tests run with TZ=UTC).
  static void setClock(int year, int month, int day, int hour, int minute, int second);
  /// How many times each custom event was sent since the last call.
  std::map<std::string, int> takeEvents();
  /// The DialogTount messages the host received since the last call.
  std::vector<int> takeMessages();

  std::string mDir;
  std::string mStorePath;
  RecordingHost mHost;
  std::map<std::string, int> mEventCount;
};
