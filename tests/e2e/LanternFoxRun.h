#pragma once
#include <cstdlib>
#include <filesystem>
#include <set>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "PageBookRun.h"

// Runs of the sample title samples/TheLanternFox: a copy opened at a chosen
// spread, what a run must never trace, its save file and its page colours.
namespace LanternFoxRun {

using namespace PageBookRun;

const std::string kBook = std::string(SAMPLE_TITLE) + "/Data/LanternFox";
const int kSpreads = 9;
const int kBoardSpread = 8;  // the reward spread, the book's last

// Each page's own flat colour, and the overlay's arrows.
const Rgb kLogo{150, 30, 40};
const Rgb kCover{240, 170, 60};
const Rgb kPaper1{250, 235, 200};
const Rgb kPaper2{200, 230, 250};
const Rgb kQuiz{250, 250, 170};
const Rgb kBoard{60, 30, 90};
const Rgb kArrow{245, 245, 245};
const Rgb kArrowPressed{120, 120, 120};

// The spread's description without its extension.
inline std::string Spread(int n) {
  const std::string id = (n < 10 ? "0" : "") + std::to_string(n);
  return kBook + "/Spread" + id + "/Spread" + id;
}

// What a run must never trace: a file, cue, visual or control the book
// names and does not have.
const char* const kMissing[] = {"failed",       "Failed", "not found", "Can't find",
                                "Can not find", "cannot", "missing",   "Unknown"};

// A spread change rebinds the text elements of the page being left against
// the next spread's records, which have none for them; runs that change
// spreads pass `leaving` to let that trace be.
inline std::string MissingIn(const std::string& output, bool leaving = false) {
  std::string found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (leaving && line.find("[ISMediaText] BindMonitorControl failed") != std::string::npos) continue;
    for (const char* word : kMissing)
      if (line.find(word) != std::string::npos) {
        found += line + "\n";
        break;
      }
  }
  return found;
}

// The book copied into dir/LanternFox, opening `spread` without the logo.
inline std::string CopyBook(const TempFolder& dir, int spread) {
  const std::string book = dir / "LanternFox";
  std::system(("cp -r " + Quote(SAMPLE_TITLE) + " " + Quote(book)).c_str());
  std::string xml = ReadAll(book + "/Data/config.xml");
  SetRootKey(xml, "StartSpread", "int", std::to_string(spread));
  const std::regex logo("\\s*<p name=\"Logo1\"[^>]*/>");
  WriteAll(book + "/Data/config.xml", std::regex_replace(xml, logo, ""));
  return book;
}

inline std::string SaveDumpOf(const TempFolder& dir) { return SaveDump(dir, "LanternFox"); }

// A swipe of 100 px over six frames from `frame` on, leftwards or rightwards,
// at the height `y` (below the story pages' text).
inline std::string Swipe(int frame, int from, int step, int y = 200) {
  std::string events;
  for (int i = 0; i < 6; ++i)
    events += std::to_string(frame + i) + " touch " + std::to_string(from + i * step) + " " + std::to_string(y) + "\n";
  return events + std::to_string(frame + 6) + " release\n";
}

// A drag over eight frames from (x, y) to (240, 150), the cake's plate.
inline std::string DragToPlate(int frame, int x, int y) {
  std::string events;
  for (int i = 0; i <= 8; ++i)
    events += std::to_string(frame + i) + " touch " + std::to_string(x + (240 - x) * i / 8) + " " +
              std::to_string(y + (150 - y) * i / 8) + "\n";
  return events + std::to_string(frame + 9) + " release\n";
}

// Where the overlay's activity button, the activity's yes/no box and the
// title page's resume question are touched.
const char kActivityButton[] = "80 246";
const char kYes[] = "150 135";
const char kNo[] = "330 135";
const char kResumeYes[] = "190 156";

// A reader of grade 255, who does not read yet: the book starts her at level 1.
inline void NewReader(const TempFolder& dir) {
  std::filesystem::create_directories(dir / "device/Players/1");
  WriteAll(dir / "device/Players/1/Profile.json", "{\"grade\": 255}");
}

// The reader's taps through runs of the activity, three questions a run.
// Each question takes answers once its voice has ended; "Yes" is right, and
// a question answered "No" is asked again, so "Yes" follows.
struct Answers {
  std::string events;
  std::vector<int> yes, no;  // the frames of the taps
  std::set<int> captures;    // frames to look at: each answer's box and mark

  // The activity button at `frame`; the first question takes answers `wait`
  // frames later (the activity's offer and the question's voice, and the
  // first time the instruction). Returns the frame of the run's last answer.
  int Run(int frame, int wait, const std::vector<bool>& rightFirst) {
    events += Tap(frame, kActivityButton);
    frame += wait - 220;
    for (bool right : rightFirst) {
      frame += 220;
      if (!right) {
        Answer(frame, false);
        frame += 200;
      }
      Answer(frame, true);
    }
    return frame;
  }
  void Answer(int frame, bool right) {
    events += Tap(frame, right ? kYes : kNo);
    (right ? yes : no).push_back(frame);
    captures.insert({frame - 2, frame + 5});
  }
};

// The title's badges: the page badge, the answers' and the games'.
const std::set<unsigned> kBadgeNumbers = {1, 10, 11, 14, 15, 16};

// The next start of a copy whose save holds a place: the title page asks;
// `answer` is touched at frame 60; from frame 420 the menu's contents open
// the board, shown at frame 740. Frames 40 (the question), 399 and 740 are
// captured into dir/again.
inline RunResult NextStart(const TempFolder& dir, const std::string& book, const char* answer) {
  WriteAll(dir / "again.txt", Tap(60, answer) + Key(420, "0x8") + Tap(480, "216 19") + Tap(560, "315 216"));
  const RunResult run =
      RunHost(dir, "--virtual-clock --frames 741 --events " + Quote(dir / "again.txt") + " --capture " +
                       Quote(dir / "again") + " --capture-at 40,399,740 " + Quote(STORYLOOM_LIB) + " " + Quote(book));
  // The lilac box over the title page.
  EXPECT_TRUE(Near(PixelOf(dir / "again/40.png", 70, 150), {200, 170, 230}, 30))
      << "the question: " << PixelOf(dir / "again/40.png", 70, 150);
  return run;
}

// The board NextStart opened: each badge's medal in its earned picture
// exactly when it is earned.
inline void ExpectTheBoard(const TempFolder& dir, const std::set<unsigned>& earned) {
  const Rgb gold{240, 210, 40}, grey{130, 130, 130};
  const std::string png = dir / "again/740.png";
  ASSERT_TRUE(Near(PixelOf(png, 400, 250), kBoard)) << "the board: " << PixelOf(png, 400, 250);
  const struct {
    int x, y;
    unsigned badge;
  } medals[] = {{64, 83, 1}, {64, 153, 10}, {64, 223, 11}, {276, 83, 14}, {276, 153, 15}, {276, 223, 16}};
  for (const auto& m : medals)
    EXPECT_TRUE(Near(PixelOf(png, m.x, m.y), earned.count(m.badge) ? gold : grey))
        << "badge " << m.badge << ": " << PixelOf(png, m.x, m.y);
}

}  // namespace LanternFoxRun
