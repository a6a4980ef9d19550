/*
 * Checks that setting the accelerometer's mode or rate appends a line to the open sensor log, and
 * that a path that cannot be created is reported as an error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Morvanta/Zuli/CAccelerometerKio.h"
#include "TempFolder.h"
#include "ZuliHost/SensorLog.h"

using namespace Morvanta::Zuli;
using ZuliHost::SensorLog;

TEST(SensorLog, EachModeOrRateSetIsALineWithTheFrameAndBothValues) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(SensorLog::Get().Open(folder / "accel.txt", error)) << error;
  CAccelerometerKio kio;
  kio.SetAccelerometerMode(3);
  // The line before this call already shows rate 1, so setting an unchanged value still writes a
  // line.
  kio.SetAccelerometerRate(1);
  SensorLog::Get().SetFrame(12);
  kio.SetAccelerometerMode(1);
  kio.SetAccelerometerRate(5);
  kio.GetAccelerometerMode();  // reading writes nothing
  ASSERT_TRUE(SensorLog::Get().Open("", error));
  kio.SetAccelerometerRate(7);  // closed: not written
  std::ifstream in(folder / "accel.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "0 mode 3 rate 1\n0 mode 3 rate 1\n12 mode 1 rate 1\n12 mode 1 rate 5\n");
  // The log is a shared instance, so its frame goes back to 0.
  SensorLog::Get().SetFrame(0);

  EXPECT_FALSE(SensorLog::Get().Open(folder / "no/such/folder/accel.txt", error));
  EXPECT_FALSE(error.empty());
}
