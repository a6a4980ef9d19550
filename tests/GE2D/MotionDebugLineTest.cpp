/*
 * Checks that a motion track can be drawn as a line, by rendering one instance and sampling pixels
 * around the expected path. Tracks are found relative to the working directory, so the test moves
 * into a temporary folder, writes the track there and moves back at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "GE2D/Motion2DData.h"
#include "GE2D/Motion2DDataManager.h"
#include "GE2D/MotionInstance.h"
#include "RenderSystem/GLPort.h"
#include "RenderTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The line lies at y = 136.5, between two pixel rows, so the brightest of several rows is taken
// rather than one exact row.
int Brightest(const Frame& frame, int x, int y0, int y1) {
  int best = 0;
  for (int y = y0; y <= y1; ++y) best = std::max(best, frame.at(x, y).g);
  return best;
}

TEST(MotionDebugLine, TheTrackIsDrawnAsALineStrip) {
  const fs::path old = fs::current_path();
  const fs::path root = fs::temp_directory_path() / ("motion-line-" + std::to_string(::getpid()));
  fs::create_directories(root / "Data/MotionTrack");
  fs::current_path(root);
  ASSERT_TRUE(Motion2DDataManager::setMotionFolder("Data/MotionTrack/"));
  std::ofstream("Data/MotionTrack/line.xml")
      << "<AnimatedMotion><KeyFrame x='40' y='136.5' time='0'/><KeyFrame x='300' y='136.5' time='1'/></AnimatedMotion>";
  {
    // The inner scope ends the instance, and with it its hold on the track, before the folder is
    // removed. The data pointer is valid only while an instance holds the track.
    MotionInstance instance(nullptr);
    ASSERT_EQ(instance.init("line", 1), 1);
    const Motion2DData* data = Motion2DDataManager::instance().getMotion(instance.getMotionID());
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data->lineBuffer, 0u);
    EXPECT_EQ(data->linePointCount, 2);

    beginTestFrame();
    GLPort::tglPushColor4(0.0f, 1.0f, 0.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    instance.render();
    GLPort::tglPopColor4();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << "texturing is on again after the line";
    const Frame frame;
    EXPECT_GT(Brightest(frame, 150, 134, 138), 200);
    EXPECT_LT(Brightest(frame, 20, 134, 138), 10) << "nothing before the track's start";
    EXPECT_LT(Brightest(frame, 150, 100, 120), 10);
  }
  fs::current_path(old);
  fs::remove_all(root);
}

}  // namespace
