// storyloom-tool level run over the fixture world tests/e2e/GameWorld: the
// fox walks the yard on the pad, listed every frame and captured where a check looks.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../Base/ScopedTempFolder.h"
#include "../Base/ToolRun.h"

namespace {

namespace fs = std::filesystem;

// One object of one frame of the listing.
struct Seen {
  std::string kind;  // the class, "trigger" or "removed"
  float x = 0, y = 0, z = 0;
  int layer = 0, state = 0, anim = 0;  // a trigger: inside in `state`, fired in `anim`
};
struct Listing {
  std::map<long, std::map<std::string, Seen>> frames;  // frame, then level id or "camera"
  // Both lookups throw when the frame or the id is not in the listing, so a missing object fails
  // the test instead of reading as zeros.
  const Seen& at(long frame, const char* id) const { return frames.at(frame).at(id); }
};

// Each line starts with a frame and an id, and the rest depends on the id and the fourth word.
// "trigger" and "removed" stand there as words of their own. For other objects that word is
// already the x coordinate, so the numbers are read again from just after the class name, and the
// class replaces the number in `kind`.
Listing parse(const std::string& text) {
  Listing listing;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    long frame;
    std::string id, kind;
    words >> frame >> id;
    Seen seen;
    if (id == "camera") {
      words >> seen.x >> seen.y;
    } else {
      words >> kind >> seen.kind;
      if (seen.kind == "trigger") {
        words >> seen.state >> seen.anim;
      } else if (seen.kind != "removed") {
        std::istringstream again(line.substr(line.find(kind) + kind.size()));
        again >> seen.x >> seen.y >> seen.z >> seen.layer >> seen.state >> seen.anim;
        seen.kind = kind;
      }
    }
    listing.frames[frame][id] = seen;
  }
  return listing;
}

struct Picture {
  unsigned width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // Compares red, green and blue exactly and ignores alpha; `rgb` is 0xRRGGBB, so 0x804000 matches
  // the bytes 128, 64, 0. A point outside the picture is a mismatch, which also makes an unread
  // picture of size 0 fail every check.
  bool is(int x, int y, unsigned rgb) const {
    if (x < 0 || y < 0 || unsigned(x) >= width || unsigned(y) >= height) return false;
    const unsigned char* p = &rgba[(std::size_t(y) * width + unsigned(x)) * 4];
    return p[0] == (rgb >> 16 & 0xFF) && p[1] == (rgb >> 8 & 0xFF) && p[2] == (rgb & 0xFF);
  }
};

// Width and height are set only once the pixels are decoded, so after a failure at either step the
// picture has size 0 and `is` answers false.
Picture readPng(const fs::path& path) {
  Picture picture;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  // The format has to be chosen before PNG_IMAGE_SIZE, which computes the buffer size from it:
  // four bytes a pixel here, as `is` expects.
  image.format = PNG_FORMAT_RGBA;
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    picture.width = image.width;
    picture.height = image.height;
  }
  return picture;
}

// The screen point of a world point in a frame, from the camera's position.
int screenX(const Listing& l, long frame, float x) { return int(std::lround(x - l.at(frame, "camera").x + 240)); }
// The camera's own position lands on pixel (240, 136), and y grows downwards in the world as in
// the picture. With the camera at y 100, world y 190 gives row 226.
int screenY(const Listing& l, long frame, float y) { return int(std::lround(y - l.at(frame, "camera").y + 136)); }

const unsigned kFoxWalk = 0xff00a0, kCrate = 0x804000, kSparkle = 0xffffa0, kLampOn = 0xffff00;

// The pad: right held from the landing, then up to the layer behind, right
// past the crate and through the lamp's trigger into the barrier, which
// stands on the crate's layer.
const long kRight = 40, kUp = 330, kRightBehind = 332, kFrames = 540;

// One long run is made for the whole suite and its listing is shared; tests find the frame of
// interest in the listing and only then pay for a picture of it through `shot`.
class GameWorldRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sShots = new ScopedTempFolder;
    // Each line replaces the whole button mask, so right is let go while up is held in frames 330
    // and 331, and is pressed again from 332.
    sShots->write("events.txt", std::to_string(kRight) + " buttons 0x4\n" + std::to_string(kUp) + " buttons 0x1\n" +
                                    std::to_string(kRightBehind) + " buttons 0x4\n");
    std::string every;
    // Builds "0,1,2,...,540": frame 0 is listed too, which makes kFrames + 1 frames.
    for (long f = 0; f <= kFrames; ++f) every += (f ? "," : "") + std::to_string(f);
    // The status is not checked here. Each test asserts it first, so that a failed run shows its
    // error text rather than an exception from a lookup in an empty listing.
    sRun = new ToolRun(runTool("level run " + std::string(GAMEWORLD_TITLE) + " Yard --frames " +
                               std::to_string(kFrames) + " --events " +
                               (fs::path(sShots->path()) / "events.txt").string() + " --print-at " + every));
    sListing = new Listing(parse(sRun->out));
  }
  static void TearDownTestSuite() {
    delete sListing;
    delete sRun;
    delete sShots;
  }
  // The picture after a frame, from a run of the same input up to it (same
  // input, same frames: the listing's run shows the same world).
  static Picture shot(long frame) {
    const std::string f = std::to_string(frame);
    // The run ends at the wanted frame, and the picture is named after it. `shot` returns a value,
    // so the status check must be an EXPECT: gtest's ASSERT macros work only in functions
    // returning void.
    const ToolRun run = runTool("level run " + std::string(GAMEWORLD_TITLE) + " Yard --frames " + f + " --events " +
                                (fs::path(sShots->path()) / "events.txt").string() + " --capture " + sShots->path() +
                                " --capture-at " + f);
    EXPECT_EQ(run.status, 0) << run.err;
    return readPng(fs::path(sShots->path()) / (f + ".png"));
  }
  const Seen& at(long frame, const char* id) const { return sListing->at(frame, id); }

  // Static because gtest makes a new fixture object for each test, while the run has to outlive
  // them all.
  static ScopedTempFolder* sShots;
  static ToolRun* sRun;
  static Listing* sListing;
};
ScopedTempFolder* GameWorldRunTest::sShots = nullptr;
ToolRun* GameWorldRunTest::sRun = nullptr;
Listing* GameWorldRunTest::sListing = nullptr;

TEST_F(GameWorldRunTest, TheRunListsEveryFrameTheSameEachTime) {
  ASSERT_EQ(sRun->status, 0) << sRun->err;
  ASSERT_EQ(sListing->frames.size(), std::size_t(kFrames + 1));
  // Only frame 60 is printed, so the whole output of this shorter run must equal the long run's
  // lines for that frame, character by character.
  const std::string again = runTool("level run " + std::string(GAMEWORLD_TITLE) + " Yard --frames 60 --events " +
                                    (fs::path(sShots->path()) / "events.txt").string() + " --print-at 60")
                                .out;
  std::string frame60;
  std::istringstream lines(sRun->out);
  for (std::string line; std::getline(lines, line);)
    if (line.compare(0, 3, "60 ") == 0) frame60 += line + "\n";
  EXPECT_EQ(again, frame60);
}

TEST_F(GameWorldRunTest, TheFoxLandsWalksAndFallsOffTheLedge) {
  ASSERT_EQ(sRun->status, 0) << sRun->err;
  long landed = -1;
  EXPECT_EQ(at(0, "1").state, 0) << "in the air";
  // As in the other searches here, -1 means not found, and the loop ends at the first frame that
  // matches.
  for (long f = 1; f < kRight && landed < 0; ++f)
    if (at(f, "1").state == 1) landed = f;
  ASSERT_GE(landed, 0) << "it lands in state 1";
  EXPECT_NEAR(at(kRight - 1, "1").y, 134, 1.5) << "on the ledge";
  // 100 units a second at 60 frames a second is about 1.667 units a frame. The check starts two
  // frames after the press, once the walk is under way.
  for (long f = kRight + 2; f < kRight + 30; ++f) EXPECT_NEAR(at(f, "1").x - at(f - 1, "1").x, 100.0 / 60, 1e-2) << f;
  long fell = -1;
  // The ledge holds the fox at y 134, within 1.5, so the first y above 140 means it has dropped
  // from it.
  for (long f = kRight; f < kUp && fell < 0; ++f)
    if (at(f, "1").y > 140) fell = f;
  ASSERT_GE(fell, 0);
  EXPECT_GT(at(fell, "1").x, 160 + 16) << "past the ledge's end";
  EXPECT_NEAR(at(kUp - 1, "1").y, 184, 1.5) << "on the ground";
  EXPECT_FLOAT_EQ(at(kUp, "2").x, 900) << "the fox of lower priority is not the player";
}

TEST_F(GameWorldRunTest, TheCrateHoldsTheFoxAndStopsForTwoSeconds) {
  ASSERT_EQ(sRun->status, 0) << sRun->err;
  long held = -1;
  // The y bound accepts only a stop on the ground, where y is near 184, and not one on the ledge
  // at 134.
  for (long f = kRight + 60; f < kUp && held < 0; ++f)
    if (std::fabs(at(f, "1").x - at(f - 1, "1").x) < 1e-3 && at(f, "1").y > 180) held = f;
  ASSERT_GE(held, 0) << "the fox stops";
  EXPECT_LT(at(held, "1").x, at(held, "3").x - 31);
  const float crateX = at(held, "3").x;
  // 110 frames are a little under two seconds at 60 frames a second, so the check stays inside the
  // pause. Even a hold found at frame 329 reads no further than frame 438, which is listed.
  for (long f = held; f < held + 110; ++f) {
    EXPECT_FLOAT_EQ(at(f, "3").x, crateX) << f;
    EXPECT_EQ(at(f, "3").state, 0) << f;
  }
}

TEST_F(GameWorldRunTest, TheFoxChangesLayerAndPassesBehindTheCrate) {
  ASSERT_EQ(sRun->status, 0) << sRun->err;
  EXPECT_EQ(at(kUp - 1, "1").layer, 1);
  EXPECT_EQ(at(kUp, "1").layer, 0) << "at once";
  // The layer number changes in the frame of the press, but the depth takes time: halfway through
  // the 30 frames z is still short of 2.
  EXPECT_LT(at(kUp + 15, "1").z, 2.0f);
  EXPECT_FLOAT_EQ(at(kUp + 30, "1").z, 2.0f) << "on layer 0's depth 30 frames later";
  // Behind the crate: where both are, the crate is drawn.
  long behind = -1;
  for (long f = kRightBehind; f <= kFrames && behind < 0; ++f)
    if (std::fabs(at(f, "1").x - at(f, "3").x) < 4) behind = f;
  ASSERT_GE(behind, 0) << "the fox passes the crate";
  const Picture picture = shot(behind);
  // Fox and crate are less than 4 units apart in x here, so the colour at the crate's x tells
  // which of the two is drawn in front.
  EXPECT_TRUE(picture.is(screenX(*sListing, behind, at(behind, "3").x), screenY(*sListing, behind, 190), kCrate));
  EXPECT_GT(at(behind + 10, "1").x, at(behind + 10, "3").x) << "the crate of layer 1 does not hold it";
}

TEST_F(GameWorldRunTest, TheLampLightsOnEntryAndGoesOutOnExitOnce) {
  ASSERT_EQ(sRun->status, 0) << sRun->err;
  long in = -1, out = -1;
  // One pass finds both frames: `out` is looked for only once `in` is set, so the lamp being dark
  // before the entry does not count as going out.
  for (long f = kRightBehind; f <= kFrames; ++f) {
    if (in < 0 && at(f, "5").anim == 1) in = f;
    if (in >= 0 && out < 0 && at(f, "5").anim == 0) out = f;
  }
  ASSERT_GE(in, 0) << "lit on entry";
  ASSERT_GE(out, 0) << "out on exit";
  EXPECT_EQ(at(in - 2, "10").state, 0);
  EXPECT_EQ(at(in, "10").state, 1);
  // For the trigger "10", `anim` is its fired mark and `state` whether something is inside; the
  // mark must stay set after the exit up to the last frame.
  for (long f = out; f <= kFrames; ++f) EXPECT_EQ(at(f, "10").anim, 1) << "fired once, for good";
  EXPECT_EQ(at(kFrames, "5").anim, 0);
  const Picture picture = shot(in);
  EXPECT_TRUE(picture.is(screenX(*sListing, in, 420), screenY(*sListing, in, 150), kLampOn));
}

TEST_F(GameWorldRunTest, TheBerrySparklesWhereTheFoxTouchedIt) {
  ASSERT_EQ(sRun->status, 0) << sRun->err;
  const long f = kRight + 30;
  const Picture picture = shot(f);
  // The sparkle is looked for 10 pixels above the screen point of (110, 138), while the next check
  // reads the fox's colour at its own listed position.
  EXPECT_TRUE(picture.is(screenX(*sListing, f, 110), screenY(*sListing, f, 138) - 10, kSparkle));
  EXPECT_TRUE(picture.is(screenX(*sListing, f, at(f, "1").x), screenY(*sListing, f, at(f, "1").y), kFoxWalk));
}

TEST_F(GameWorldRunTest, TheBarrierOfAnotherLayerKnocksTheFoxAndBreaks) {
  ASSERT_EQ(sRun->status, 0) << sRun->err;
  EXPECT_EQ(at(kFrames, "20").kind, "removed");
  EXPECT_EQ(at(kFrames, "1").state, 11) << "its knock holds the plain fox";
  long knocked = -1;
  // The first frame in state 11 is the knock. The layers, distance and break are all read in that
  // same frame, before the barrier is listed as removed.
  for (long f = kRightBehind; f <= kFrames && knocked < 0; ++f)
    if (at(f, "1").state == 11) knocked = f;
  ASSERT_GE(knocked, 0);
  EXPECT_EQ(at(knocked, "1").layer, 0);
  EXPECT_EQ(at(knocked, "20").layer, 1);
  EXPECT_LT(at(knocked, "1").x, at(knocked, "20").x - 16) << "stopped short of it";
  EXPECT_EQ(at(knocked, "20").anim, 1) << "breaking";
  EXPECT_NE(at(knocked, "20").kind, "removed") << "removed after its break";
  // The break shows from the next frame's picture on.
  const Picture before = shot(knocked - 1), after = shot(knocked + 1);
  // The same world point (560, 168) is read one frame before and one frame after the knock, so
  // only the barrier's change of colour can satisfy both checks.
  EXPECT_TRUE(before.is(screenX(*sListing, knocked - 1, 560), screenY(*sListing, knocked - 1, 168), 0x4040ff));
  EXPECT_TRUE(after.is(screenX(*sListing, knocked + 1, 560), screenY(*sListing, knocked + 1, 168), 0xa0c0ff));
}

}  // namespace
