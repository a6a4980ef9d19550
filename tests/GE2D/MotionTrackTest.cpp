/*
 * Checks how motion tracks are loaded, shared, played and reported, without drawing anything. Each
 * test writes its own track files, starts a MotionInstance on them by name or list number, then
 * steps it with update and reads its position, status or the calls made to a Listener. The tracks
 * live in one manager for the whole process, which drops a track when its last instance lets go,
 * so instances are kept local to a test. Playback must be started with setStatus after init.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GE2D/IMotionEvent.h"
#include "GE2D/Motion2DData.h"
#include "GE2D/Motion2DDataManager.h"
#include "GE2D/MotionInstance.h"

namespace {

namespace fs = std::filesystem;

// Keeps reports in the order they arrive, so a test can check both their values and that none
// comes twice.
struct Listener : IMotionEvent {
  std::vector<int> animations;
  std::vector<int> events;
  void HandleMotionEvent(eMotionEvent event, const char*) override { events.push_back(event); }
  void HandleMotionAnimation(int animation) override { animations.push_back(animation); }
};

// Tracks are read from the title folder: each test runs in a fresh one.
class MotionTrack : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test name, so tests running at once do not share
  // files. The working directory is changed first because the motion folder is a relative path.
  void SetUp() override {
    mOld = fs::current_path();
    mRoot = fs::temp_directory_path() / ("motion-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(mRoot / "Data/MotionTrack");
    fs::current_path(mRoot);
    ASSERT_TRUE(Motion2DDataManager::setMotionFolder("Data/MotionTrack/"));
  }
  void TearDown() override {
    fs::current_path(mOld);
    fs::remove_all(mRoot);
  }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // The attributes go into the root element, where curveType, moveMode and speed are read; keys is
  // the XML of the key frames.
  static void Track(const std::string& name, const std::string& attributes, const std::string& keys) {
    Write("Data/MotionTrack/" + name + ".xml", "<AnimatedMotion " + attributes + ">" + keys + "</AnimatedMotion>");
  }

  fs::path mOld, mRoot;
};

// 100 units in 2 seconds: 50 units a second when the key frame times drive the playback.
const char* kLine = "<KeyFrame x='0' y='0' time='0'/><KeyFrame x='100' y='0' time='2'/>";

TEST_F(MotionTrack, EntitiesShareOneTrackUntilTheLastLetsGo) {
  Track("shared", "", kLine);
  Motion2DDataManager& manager = Motion2DDataManager::instance();
  auto first = std::make_unique<MotionInstance>(nullptr);
  auto second = std::make_unique<MotionInstance>(nullptr);
  ASSERT_EQ(first->init("shared", 0), 1);
  ASSERT_EQ(second->init("shared", 0), 1);
  const int id = first->getMotionID();
  EXPECT_EQ(second->getMotionID(), id);
  EXPECT_EQ(first->getCurve(), second->getCurve());
  ASSERT_NE(manager.findItem(id), nullptr);
  // Both instances have the same id and curve, so the second init added a reference instead of
  // reading the file again as a new track.
  EXPECT_EQ(manager.findItem(id)->getRefCount(), 2);

  first.reset();
  ASSERT_NE(manager.findItem(id), nullptr);
  second.reset();
  EXPECT_EQ(manager.findItem(id), nullptr);
  // 0 is the answer for an unknown name, so it cannot be the id of a loaded track.
  EXPECT_EQ(manager.findID("shared"), 0);

  // An instance moved to another track lets go of its first one.
  Track("other", "", kLine);
  MotionInstance moving(nullptr);
  ASSERT_EQ(moving.init("shared", 0), 1);
  const int firstID = moving.getMotionID();
  ASSERT_EQ(moving.init("other", 0), 1);
  EXPECT_EQ(manager.findItem(firstID), nullptr);
  // The new track has to be found before the old one is released; in the other order a missing
  // name would leave the instance with none.
  EXPECT_EQ(moving.init("missing", 0), 0);
  EXPECT_NE(moving.getCurve(), nullptr) << "a failed init keeps the track it had";
}

TEST_F(MotionTrack, TrackListNumbersTheLinesItTakes) {
  // A line counts with its line end and needs at least three characters. The blank line has one
  // and the closing "ab" two, so neither is taken, and lines that are skipped use up no number.
  Write("Data/MotionTrack/MotionTrack.txt", "alpha\n\nbeta\r\nx\r\n" + std::string(300, 'l') + "\nab");
  Motion2DDataManager& manager = Motion2DDataManager::instance();
  ASSERT_EQ(manager.reLoadMotionName2ID(), 1);
  EXPECT_STREQ(manager.getMotionNameByID(0), "alpha");
  EXPECT_STREQ(manager.getMotionNameByID(1), "beta");
  EXPECT_STREQ(manager.getMotionNameByID(2), "x") << "one character and a CR LF line end make three";
  ASSERT_NE(manager.getMotionNameByID(3), nullptr);
  // The remaining 41 characters are dropped; if they were read as a line of their own, number 3
  // would be followed by a number 4.
  EXPECT_EQ(std::string(manager.getMotionNameByID(3)).size(), 259u) << "an overlong line is cut, not split";
  EXPECT_EQ(manager.getMotionNameByID(4), nullptr) << "a last line of two characters is not taken";
  EXPECT_EQ(manager.getMotionNameByID(-1), nullptr);

  Track("beta", "", kLine);
  MotionInstance byNumber(nullptr);
  // Number 1 is looked up in the list as "beta", whose track file was just written.
  EXPECT_EQ(byNumber.init(1, 0), 1);
  EXPECT_EQ(byNumber.init(7, 0), 0);

  fs::remove("Data/MotionTrack/MotionTrack.txt");
  EXPECT_EQ(manager.reLoadMotionName2ID(), 0);
  // A failed reload also forgets the names read before, so old numbers cannot lead to tracks of a
  // list that is gone.
  EXPECT_EQ(manager.getMotionNameByID(0), nullptr);
}

TEST_F(MotionTrack, BadTracksAreNotLoaded) {
  Write("Data/MotionTrack/rootless.xml", "<Other><KeyFrame x='1'/><KeyFrame x='2'/></Other>");
  Write("Data/MotionTrack/broken.xml", "<AnimatedMotion><KeyFrame x=");
  Track("oddKind", "curveType='3'", kLine);
  Track("shortSpline", "curveType='1' speed='10'", "<KeyFrame x='0'/>");
  Track("oneKey", "", "<KeyFrame x='0'/>");
  Track("empty", "", "");
  // Each name is tried on the manager and on an instance, as both have to report the failure. The
  // last one is the empty name.
  for (const char* name :
       {"missing", "rootless", "broken", "oddKind", "shortSpline", "oneKey", "empty", "../escape", ""}) {
    EXPECT_EQ(Motion2DDataManager::instance().add(name), 0) << name;
    MotionInstance instance(nullptr);
    EXPECT_EQ(instance.init(name, 0), 0) << name;
    tVector2 out(-7, -7);
    EXPECT_EQ(instance.getPosValue(out), 0);
    EXPECT_EQ(out, tVector2(-7, -7)) << "no track leaves the output alone";
    int n = -1;
    EXPECT_EQ(instance.getTrackDataSize(n), 0);
  }
  // Two key frames make a spline of four nodes with the ends doubled.
  Track("twoKeySpline", "curveType='2' speed='10'", kLine);
  MotionInstance spline(nullptr);
  ASSERT_EQ(spline.init("twoKeySpline", 0), 1);
  int n = 0;
  ASSERT_EQ(spline.getTrackDataSize(n), 1);
  EXPECT_EQ(n, 4);
  std::vector<tVector2> points;
  ASSERT_TRUE(spline.getTrackData(points));
  // A spline segment needs a neighbour on either side, so the first and last points are doubled
  // and two key frames become 0, 0, 100, 100.
  EXPECT_EQ(points, (std::vector<tVector2>{{0, 0}, {0, 0}, {100, 0}, {100, 0}}));
}

TEST_F(MotionTrack, SpeedOrKeyFrameTimesDrivePlayback) {
  // The same path is driven in two ways: by the key frame times with moveMode 1, and by a constant
  // speed of 100 units a second in mode 0, where it takes 1 second instead of 2.
  Track("timed", "moveMode='1'", kLine);
  Track("fast", "speed='100'", kLine);
  MotionInstance timed(nullptr), fast(nullptr);
  ASSERT_EQ(timed.init("timed", 0), 1);
  ASSERT_EQ(fast.init("fast", 0), 1);
  EXPECT_EQ(*timed.getMotionInfo(), 1);
  EXPECT_EQ(*fast.getMotionInfo(), 0);

  timed.setStatus(0, 1, 0);
  fast.setStatus(0, 1, 0);
  timed.update(0.5f);
  fast.update(0.5f);
  tVector2 p;
  EXPECT_EQ(timed.getPosValue(p), 1);
  // 0.5 of 2 seconds is a quarter of 100 units, while the fast one has covered 0.5 * 100 = 50.
  EXPECT_FLOAT_EQ(p.x, 25);
  EXPECT_EQ(fast.getPosValue(p), 1);
  EXPECT_FLOAT_EQ(p.x, 50);
  fast.update(0.5f);
  // At the end the result is 0 but the position is still written, so a caller must not take 0 to
  // mean that the output is unchanged; without a track it is.
  EXPECT_EQ(fast.getPosValue(p), 0) << "the end of the track";
  EXPECT_FLOAT_EQ(p.x, 100);

  // A stopped playback does not advance.
  timed.setStatus(1, 0, 5);
  timed.update(1);
  float time = 0;
  int playing = -1, flag = 0;
  timed.getStatus(time, playing, flag);
  EXPECT_EQ(time, 1);
  EXPECT_EQ(playing, 0);
  EXPECT_EQ(flag, 5);

  // Times outside the track are clamped to it: -1 becomes 0, and 50 becomes the last key frame's
  // time of 2.
  timed.setStatus(-1, 1, 0);
  timed.getStatus(time, playing, flag);
  EXPECT_EQ(time, 0);
  timed.setStatus(50, 1, 0);
  timed.getStatus(time, playing, flag);
  EXPECT_EQ(time, 2);
}

TEST_F(MotionTrack, AnimationAndEventChangesAreReportedOnce) {
  Track("acted", "",
        "<KeyFrame id='0' x='0' time='0'/>"
        "<KeyFrame id='3' x='10' time='1' event='ChangeDirection'/>"
        "<KeyFrame id='3' x='20' time='2' event='Other'/>"
        "<KeyFrame id='0' x='30' time='3'/>");
  Listener listener;
  MotionInstance instance(&listener);
  ASSERT_EQ(instance.init("acted", 0), 1);
  instance.setStatus(0, 1, 0);
  // Ten steps of 0.25 s stop at 2.5 s, between the third key frame and the last.
  for (int i = 0; i < 10; ++i) instance.update(0.25f);
  // An id is reported as the number below it, and an id of 0 starts no animation. The second key
  // frame with id 3 is no change, so it adds nothing.
  EXPECT_EQ(listener.animations, (std::vector<int>{2})) << "id 3 starts animation 2, and only once";
  // ChangeDirection arrives as 1 and a name that is not known as 0.
  EXPECT_EQ(listener.events, (std::vector<int>{1, 0}));
}

TEST_F(MotionTrack, TracksWithoutEventsOrWithAnimationMinusOne) {
  Track("quiet", "", "<KeyFrame id='-1' x='0' time='0'/><KeyFrame id='4' x='1' time='1'/><KeyFrame x='2' time='2'/>");
  Listener listener;
  MotionInstance instance(&listener);
  ASSERT_EQ(instance.init("quiet", 0), 1);
  instance.setStatus(0, 1, 0);
  for (int i = 0; i < 12; ++i) instance.update(0.25f);
  // The id -1 is reported as -2, one below it like 3 and 2 above, so a negative number can reach a
  // listener. The 4 at time 1 adds no entry, though the twelve steps pass the end of the track.
  EXPECT_EQ(listener.animations, (std::vector<int>{-2}));
  EXPECT_TRUE(listener.events.empty());
}

}  // namespace
