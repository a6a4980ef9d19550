// The sample title samples/TheLanternFox read through zuli-host on the
// virtual clock as a child would: the reader's menu (read to me, a level, a
// read mode, a page of the contents), the glossary's dictionary boxes, and
// the badge for reading every story page with its reward page and board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "LanternFoxRun.h"
#include "LooksRun.h"

namespace {

using namespace LanternFoxRun;
using namespace LooksRun;

const Rgb kMenuBack{90, 40, 120};
// The glossary page scaled down into its preview: its sky.
const Rgb kGlossaryPreviewPicture{210, 240, 230};
const Rgb kCrossing{230, 210, 240};
const Rgb kWoods{120, 200, 120};
const Rgb kGlossary{210, 240, 230};
const Rgb kDictionaryBox{250, 240, 180};
const Rgb kRewardCard{250, 200, 0};  // the badge box's ribbon, flat at its right end
const Rgb kCardInk{58, 36, 16};      // the badge box's title
const Rgb kEarned{240, 210, 40};
const Rgb kUnearned{130, 130, 130};

// Where the menu's controls are touched (the left-arrow key 0x8 opens it).
const char kModeTab[] = "44 19";
const char kReadToMe[] = "78 62";
const char kOnMyOwn[] = "78 142";
const char kLevelTab[] = "130 19";
const char kLevelThree[] = "240 142";
const char kContentsTab[] = "216 19";
// The contents' previews stand in a row; the third maps through the book's
// TocMap to the glossary, the fourth to the badge board.
const char kGlossaryPreview[] = "240 216";
const char kBoardPreview[] = "315 216";

// The book copied into dir and run for `frames` frames with `events`, every
// `step`-th frame captured and the sound kept.
RunResult Play(const TempFolder& dir, int spread, int frames, int step, const std::string& events) {
  const std::string book = CopyBook(dir, spread);
  WriteAll(dir / "events.txt", events);
  std::string list;
  for (int i = step; i <= frames; i += step) list += (list.empty() ? "" : ",") + std::to_string(i);
  return RunHost(dir, "--virtual-clock --frames " + std::to_string(frames) + " --events " + Quote(dir / "events.txt") +
                          " --audio-out " + Quote(dir / "out.wav") + " --capture " + Quote(dir / "cap") +
                          " --capture-at " + list + " " + Quote(STORYLOOM_LIB) + " " + Quote(book));
}

// The word of a story line that is being read: its place, or -1 when none is
// lit red.
int ReadWord(const TempFolder& dir, int frame) {
  Frame f;
  if (!f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) return -1;
  const std::vector<Ink> words = WordsOf(f);
  const auto red = std::find(words.begin(), words.end(), kRed);
  return red == words.end() ? -1 : static_cast<int>(red - words.begin());
}

TEST(LanternFoxBookRun, ReadToMeFromTheMenuReadsAndTurnsByItselfAndTheMenusChoicesStayInTheSave) {
  TempFolder dir;
  // "Read to me" on the story's first page; on the second page level 3,
  // then "Read on my own"; then the contents' third preview; then the
  // application manager ends the book.
  const int kStep = 5, kReadToMeClosed = 250, kLevelMenu = 540;
  const std::string events = Key(100, "0x8") + Tap(160, kModeTab) + Tap(240, kReadToMe) + Key(kLevelMenu, "0x8") +
                             Tap(600, kLevelTab) + Tap(680, kLevelThree) + Key(860, "0x8") + Tap(920, kModeTab) +
                             Tap(1000, kOnMyOwn) + Key(1160, "0x8") + Tap(1220, kContentsTab) +
                             Tap(1300, kGlossaryPreview) + "1460 exit\n";
  RunResult run = Play(dir, 1, 1480, kStep, events);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(MissingIn(run.output, true), "");
  auto page = [&](int frame) { return At(dir, frame, 300, 70); };
  EXPECT_TRUE(Near(At(dir, 150, 300, 220), kMenuBack)) << "the menu is open: " << At(dir, 150, 300, 220);

  // Untouched from the menu's closing on, the first page reads each of its
  // five words in turn and then turns to the second.
  ASSERT_TRUE(Near(page(kReadToMeClosed), kPaper1)) << page(kReadToMeClosed);
  int turned = 0, last = -1;
  std::vector<int> read;
  for (int frame = kReadToMeClosed; frame < kLevelMenu; frame += kStep) {
    // The second page may light its first word in the frame it shows.
    if (Near(page(frame), kPaper2)) {
      turned = frame;
      break;
    }
    const int word = ReadWord(dir, frame);
    if (word >= 0 && word != last) read.push_back(word);
    if (word >= 0) last = word;
  }
  EXPECT_EQ(read, std::vector<int>({0, 1, 2, 3, 4})) << "the words lit in the order they are read";
  ASSERT_GT(turned, kReadToMeClosed) << "the page never turned by itself\n" << run.output;
  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_GT(mix.Peak(kReadToMeClosed, turned), 0.3f) << "the narration is heard";
  // Each release in the menu sounds its cues once: the contents' preview its
  // tone alone, a mode or a level its voice beside the close cue, none of
  // them twice at once, in phase with itself.
  EXPECT_LT(mix.Peak(1300, 1360), 0.6f) << "the preview's cue piled up";
  for (int item : {240, 680, 1000}) EXPECT_LT(mix.Peak(item, item + 60), 0.8f) << "a cue doubled at " << item;

  // The contents' preview opened the glossary.
  EXPECT_TRUE(Near(At(dir, 1290, 240, 216), kGlossaryPreviewPicture)) << "the contents: " << At(dir, 1290, 240, 216);
  EXPECT_TRUE(Near(page(1440), kGlossary)) << page(1440);
  const std::string dump = SaveDumpOf(dir);
  EXPECT_NE(dump.find("ArchiveLevel w1 manual level 3\n"), std::string::npos) << dump;
  EXPECT_EQ(SavedWord(dump, "read mode"), 2) << dump;
  EXPECT_EQ(SavedWord(dump, "latest spread"), 6) << dump;
}

TEST(LanternFoxBookRun, AGlossaryWordOpensItsDictionaryBoxThatSpeaksItReplayRepeatsItAndClosingReturns) {
  TempFolder dir;
  // "lantern" opened, replayed and closed; then "fox" and "river" opened and
  // closed.
  const char kReplay[] = "275 206", kClose[] = "355 206";
  const struct {
    const char* word;
    const char* where;
    int open, close;
    Rgb picture;
  } words[] = {{"lantern", "110 140", 150, 450, {250, 190, 40}},
               {"fox", "210 140", 550, 650, {220, 100, 30}},
               {"river", "285 140", 750, 850, {60, 120, 220}}};
  const int kReplayAt = 300;
  std::string events;
  for (const auto& w : words) events += Tap(w.open, w.where) + Tap(w.close, kClose);
  events += Tap(kReplayAt, kReplay);
  RunResult run = Play(dir, 6, 950, 2, events);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(MissingIn(run.output), "");
  auto box = [&](int frame) { return At(dir, frame, 380, 60); };
  // The picture's flat edge, around its drawing.
  auto picture = [&](int frame) { return At(dir, frame, 108, 64); };
  for (const auto& w : words) {
    EXPECT_TRUE(Near(box(w.open - 2), kGlossary)) << w.word << ": " << box(w.open - 2);
    EXPECT_TRUE(Near(box(w.open + 30), kDictionaryBox)) << w.word << ": " << box(w.open + 30);
    EXPECT_TRUE(Near(picture(w.open + 30), w.picture)) << w.word << ": " << picture(w.open + 30);
    EXPECT_TRUE(Near(box(w.close - 2), kDictionaryBox)) << w.word << ": " << box(w.close - 2);
    EXPECT_TRUE(Near(box(w.close + 30), kGlossary)) << w.word << " closed: " << box(w.close + 30);
  }
  // The box shows the word beside its picture.
  Frame f;
  ASSERT_TRUE(f.Read(dir / ("cap/" + std::to_string(words[0].open + 30) + ".png")));
  int ink = 0;
  for (int y = 76; y < 116; ++y)
    for (int x = 240; x < 390; ++x) ink += InkOf(f(x, y)) == kBlack;
  EXPECT_GT(ink, 100) << "the word in the box";

  // The box's arrival speaks the word, "Replay" speaks it again; the voice
  // is louder than the box's tones, and only the book's quiet tune comes
  // between. (The mix runs a few frames ahead of the captures.)
  EXPECT_EQ(Count(run.output, "Audio File Name: lantern.wav"), 2u) << run.output;
  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_GT(mix.Peak(words[0].open + 10, words[0].open + 50), 0.5f);
  EXPECT_LT(mix.Peak(words[0].open + 60, kReplayAt - 10), 0.1f);
  EXPECT_GT(mix.Peak(kReplayAt - 10, kReplayAt + 40), 0.5f);
  EXPECT_LT(mix.Peak(kReplayAt + 50, words[0].close - 10), 0.1f);
  EXPECT_EQ(Count(run.output, "Audio File Name: fox.wav"), 1u);
  EXPECT_EQ(Count(run.output, "Audio File Name: river.wav"), 1u);
}

TEST(LanternFoxBookRun, ReadingEveryStoryPageOnOnesOwnEarnsThePageBadgeOnceAndTheBoardShowsItAlone) {
  TempFolder dir;
  // "Read on my own" on the story's first page; forward, back, forward to
  // the branch, the woods chosen; after the reward page the contents' board.
  const int kStep = 5, kChoice = 830, kBoardMenu = 1150;
  const std::string events = Key(100, "0x8") + Tap(160, kModeTab) + Tap(220, kOnMyOwn) + Key(400, "0x1") +
                             Key(480, "0x2") + Key(560, "0x1") + Key(640, "0x1") + Key(800, "0x1") +
                             Tap(kChoice, "170 110") + Key(kBoardMenu, "0x8") + Tap(1210, kContentsTab) +
                             Tap(1290, kBoardPreview) + "1480 exit\n";
  RunResult run = Play(dir, 1, 1500, kStep, events);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(MissingIn(run.output, true), "");
  // Below the woods' line, which stands in the sky above the trees.
  auto page = [&](int frame) { return At(dir, frame, 300, 104); };
  EXPECT_TRUE(Near(page(795), kCrossing)) << page(795);

  // The woods' page is the fourth story page read: the reward page shows
  // over it once, while the book is quiet.
  int woods = 0, shown = 0, gone = 0, shows = 0;
  for (int frame = kChoice; frame < kBoardMenu; frame += kStep) {
    if (!woods && Near(page(frame), kWoods)) woods = frame;
    const bool card = Near(At(dir, frame, 424, 19), kRewardCard);
    if (card && !shown) shown = frame;
    if (card && (frame == kChoice || !Near(At(dir, frame - kStep, 424, 19), kRewardCard))) ++shows;
    if (shown && !gone && !card) gone = frame;
  }
  ASSERT_GT(woods, 0) << "the woods never opened\n" << run.output;
  ASSERT_GT(shown, woods) << "the reward page never showed\n" << run.output;
  EXPECT_GT(gone, shown) << "the reward page stayed";
  EXPECT_EQ(shows, 1);
  // Once in, the ribbon along the screen's top says which badge, its title
  // above its words; its right end is flat, and the page under it keeps its
  // middle.
  Frame card;
  ASSERT_TRUE(card.Read(dir / ("cap/" + std::to_string(shown + 4 * kStep) + ".png")));
  ExpectWords(card, kCardInk,
              {{"Page Reader", 236, 3, 336, 18}, {"You read every page of the story.", 176, 20, 406, 34}},
              {{"the ribbon's end", 418, 12, 428, 26}});
  EXPECT_TRUE(Near(page(gone), kWoods)) << page(gone);
  EXPECT_EQ(Count(run.output, "AchievementEarned id: 1"), 1u) << run.output;
  EXPECT_EQ(Count(run.output, "AchievementEarned"), 1u) << run.output;
  std::string profile = ReadAll(dir / "device/Players/1/Profile.json");
  profile.erase(std::remove_if(profile.begin(), profile.end(), ::isspace), profile.end());
  EXPECT_NE(profile.find("\"badges\":[1]"), std::string::npos) << profile;

  // The board: the page badge in its earned picture, the answer badges 10
  // and 11 and the games' badges 14 to 16 in their unearned ones. Both
  // pictures of a badge lie on one spot, the earned one above, so an
  // unearned badge whose earned picture is not hidden shows gold.
  const int board = 1450;
  ASSERT_TRUE(Near(At(dir, board, 400, 250), kBoard)) << "the board never opened: " << At(dir, board, 400, 250);
  const struct {
    int x, y;
    Rgb rim;
    const char* badge;
  } badges[] = {{64, 83, kEarned, "1"},     {64, 153, kUnearned, "10"},  {64, 223, kUnearned, "11"},
                {276, 83, kUnearned, "14"}, {276, 153, kUnearned, "15"}, {276, 223, kUnearned, "16"}};
  // Each medal's rim, left of its star.
  for (const auto& b : badges)
    EXPECT_TRUE(Near(At(dir, board, b.x, b.y), b.rim)) << "badge " << b.badge << ": " << At(dir, board, b.x, b.y);

  const std::string dump = SaveDumpOf(dir);
  EXPECT_NE(dump.find("collection 1 complete 1 goal 4 items 4\n"), std::string::npos) << dump;
  for (const char* item : {"\"1_1\"", "\"1_2\"", "\"2_1\"", "\"3_1\""})
    EXPECT_NE(dump.find(std::string("item ") + item), std::string::npos) << item;
  EXPECT_NE(dump.find("counter 10 complete 0"), std::string::npos) << dump;
  EXPECT_NE(dump.find("run 11 complete 0"), std::string::npos) << dump;
}

// A child who does not want the cake passes it: the forward move on its page
// (the right arrow, drawn there as a green play button) opens its intro,
// whose skip button (top right) shows the outro at once, which goes on by
// itself to the fair's next page. The game never starts: no tutorial seen,
// no badge.
TEST(LanternFoxBookRun, TheIntrosSkipButtonPassesAGameToTheNextPage) {
  TempFolder dir;
  const int kFair = 7, kArrow = 150, kSkip = 330, kEnd = 900;
  const std::string events = Tap(kArrow, "458 136") + Tap(kSkip, "431 24") + std::to_string(kEnd) + " exit\n";
  RunResult run = Play(dir, kFair, kEnd + 20, 10, events);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(MissingIn(run.output, true), "");
  // The arrow's plate above its ring: green where a turn opens the game.
  const Rgb kPlayButton{70, 170, 60}, kCakeIntro{200, 60, 120};
  EXPECT_TRUE(Near(At(dir, kArrow - 10, 458, 118), kPlayButton))
      << "the play button: " << At(dir, kArrow - 10, 458, 118);
  EXPECT_TRUE(Near(At(dir, kArrow + 50, 12, 196), kCakeIntro)) << "its intro: " << At(dir, kArrow + 50, 12, 196);
  const std::string dump = SaveDumpOf(dir);
  EXPECT_EQ(SavedWord(dump, "latest spread"), kFair) << dump;
  EXPECT_EQ(SavedWord(dump, "latest page"), 2) << "the fair's next page\n" << dump;
  EXPECT_EQ(SavedWord(dump, "mini-game 1 tutorial seen"), 0) << dump;
  EXPECT_NE(dump.find("counter 14 complete 0"), std::string::npos) << dump;
  EXPECT_EQ(Count(run.output, "AchievementEarned"), 0u) << run.output;
}

}  // namespace
