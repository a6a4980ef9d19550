// The sample title's boxes and menus carry their words: each captured look
// has pixels of its text colour where its words stand and none in a part
// of the same box that holds no words, so a look whose text element stays
// empty fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatchTitleRun.h"
#include "LanternFoxRun.h"
#include "LooksRun.h"
#include "Ocr.h"

namespace {

using namespace LanternFoxRun;
using namespace LooksRun;

const Rgb kInk{58, 36, 16};          // the boxes' and buttons' words
const Rgb kStoryInk{0, 0, 0};        // the glossary box's word, in the story's look
const Rgb kMenuInk{32, 32, 32};      // the menu's buttons
const Rgb kTabInk{255, 255, 255};    // the menu's tabs
const Rgb kBadgeInk{255, 244, 208};  // the badge board's titles
const Rgb kIconInk{74, 58, 90};      // the overlay's arrowheads
const Rgb kRoundInk{60, 30, 10};     // the round buttons' icons

// A box over a page covers the whole of its story line: none of the line's
// words shows between the box's edges and the page-turn arrows.
const std::vector<Area> kBesideTheBox{{"the page's line left of the box", 40, 44, 80, 170},
                                      {"the page's line right of the box", 400, 44, 440, 170}};

// The book opened at `spread` (copied into dir, or already there), played
// with `events` until `frame`, which is captured.
Frame Look(const TempFolder& dir, int spread, int frame, const std::string& events, bool copy = true) {
  const std::string book = copy ? CopyBook(dir, spread) : dir / "LanternFox";
  WriteAll(dir / "events.txt", events);
  RunResult run = RunHost(dir, "--virtual-clock --frames " + std::to_string(frame + 1) + " --events " +
                                   Quote(dir / "events.txt") + " --capture " + Quote(dir / "cap") + " --capture-at " +
                                   std::to_string(frame) + " " + Quote(STORYLOOM_LIB) + " " + Quote(book));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(MissingIn(run.output, true), "");
  Frame f;
  EXPECT_TRUE(f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) << run.output;
  return f;
}

TEST(LanternFoxLooksRun, TheResumeQuestionShowsItsQuestionAndItsYesAndNo) {
  TempFolder dir;
  // A first run leaves the book on the story's second page (its right arrow
  // touched); the next start asks.
  Look(dir, 1, 280, "200 touch 458 136\n204 release\n");
  const Frame f = Look(dir, 0, 60, "", false);
  ExpectWords(f, kInk, {{"the question", 120, 100, 360, 140}, {"Yes", 160, 152, 220, 184}, {"No", 260, 152, 320, 184}},
              {{"the card above the question", 125, 80, 355, 97}});
  ExpectWords(f, kStoryInk, {}, kBesideTheBox);
}

TEST(LanternFoxLooksRun, TheBranchBoxShowsItsPromptAndTheWordOfEachChoice) {
  TempFolder dir;
  // The branch page's right arrow asks which way.
  const Frame f = Look(dir, 2, 300, "200 touch 458 136\n204 release\n");
  ExpectWords(f, kInk, {{"the prompt", 90, 42, 390, 76}, {"Woods", 120, 152, 230, 182}, {"River", 250, 152, 360, 182}},
              {{"the card below the choices (no button before a choice)", 90, 188, 390, 228}});
  ExpectWords(f, kStoryInk, {}, kBesideTheBox);
}

TEST(LanternFoxLooksRun, TheGlossaryBoxShowsItsWordItsMeaningAndItsButtons) {
  TempFolder dir;
  const Frame f = Look(dir, 6, 120, Tap(60, "110 140"));
  ExpectWords(f, kStoryInk, {{"the word", 240, 76, 390, 116}}, {{"above the word", 240, 44, 390, 72}});
  ExpectWords(f, kInk,
              {{"the meaning", 230, 120, 394, 176}, {"Again", 240, 186, 310, 226}, {"Close", 320, 186, 390, 226}},
              {{"above the word", 240, 44, 390, 72}});
  ExpectWords(f, kStoryInk, {}, kBesideTheBox);
  // The box is drawn translucent over the page; the screen has no
  // transparency, and neither has its capture.
  std::size_t seeThrough = 0;
  for (std::size_t i = 3; i < f.rgba.size(); i += 4) seeThrough += f.rgba[i] != 255;
  EXPECT_EQ(seeThrough, 0u) << "pixels not opaque";
}

TEST(LanternFoxLooksRun, TheActivityShowsItsAnswersAndItsMenusButtons) {
  TempFolder dir;
  // The question's words stand in the upper half, so the activity menu runs
  // along the bottom.
  const Frame f = Look(dir, 5, 440, Tap(150, "80 246"));
  ExpectWords(f, kInk,
              {{"Yes", 130, 120, 170, 150},
               {"No", 310, 120, 350, 150},
               {"Again", 314, 234, 386, 266},
               {"Stop", 400, 234, 472, 266}},
              {{"the face left of Yes", 115, 122, 127, 148}, {"the face left of No", 295, 122, 307, 148}});
}

TEST(LanternFoxLooksRun, TheActivityWritesEachQuestionAboveItsAnswers) {
  TempFolder dir;
  // Before the run the page's line offers the game, read aloud as the page
  // opens, its words lit in turn (red, on the page's pale yellow), as are
  // the first question's as it is said; its words ("Did the fox light a
  // lantern?") reach further right
  // than the offer's and the second's ("Was the night dark?"), which
  // follows "Yes".
  const std::string book = CopyBook(dir, 5);
  WriteAll(dir / "events.txt", Tap(150, "80 246") + Tap(450, "150 135"));
  std::string at;
  for (int frame = 10; frame < 150; frame += 10) at += std::to_string(frame) + ",";
  for (int frame = 155; frame < 440; frame += 5) at += std::to_string(frame) + ",";
  RunResult run = RunHost(dir, "--virtual-clock --frames 601 --events " + Quote(dir / "events.txt") + " --capture " +
                                   Quote(dir / "cap") + " --capture-at " + at + "440,600 " + Quote(STORYLOOM_LIB) +
                                   " " + Quote(book));
  ASSERT_EQ(run.status, 0) << run.output;
  CatchTitleRun::ExpectWordsLitInTurn(dir, 10, 149, {16, 66, 448, 40, {255, 0, 0}}, 4, 10);
  // The first question's words light in turn as it is said.
  CatchTitleRun::ExpectWordsLitInTurn(dir, 155, 435, {16, 66, 448, 40, {255, 0, 0}}, 4, 5);
  const Area words{"the line's first words", 16, 66, 300, 106}, end{"the line's right end", 390, 66, 464, 106};
  const Area below{"between the line and the answers", 16, 108, 464, 114};
  const struct {
    int frame;
    bool reachesEnd;
  } shots[] = {{100, false}, {440, true}, {600, false}};
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.frame);
    Frame f;
    ASSERT_TRUE(f.Read(dir / ("cap/" + std::to_string(shot.frame) + ".png")));
    if (shot.reachesEnd)
      ExpectWords(f, kStoryInk, {words, end}, {below});
    else
      ExpectWords(f, kStoryInk, {words}, {end, below});
  }
}

TEST(LanternFoxLooksRun, TheBadgeBoardShowsEachBadgesTitle) {
  TempFolder dir;
  const Frame f = Look(dir, kBoardSpread, 60, "");
  ExpectWords(f, kBadgeInk,
              {{"Page Reader", 116, 60, 256, 100},
               {"Bright Mind", 116, 130, 256, 170},
               {"Lucky Five", 116, 200, 256, 240},
               {"Cake Baker", 328, 60, 468, 100},
               {"Mole Catcher", 328, 130, 468, 170},
               {"Robot Driver", 328, 200, 468, 240}},
              {{"the board above the rows", 48, 42, 470, 48}, {"the medals' column", 52, 50, 112, 110}});
}

TEST(LanternFoxLooksRun, TheReadersMenuShowsTheWordsOfEveryTabAndButton) {
  TempFolder dir;
  // The overlay's menu arrow opens the menu.
  const Frame f = Look(dir, 1, 160, Tap(100, "240 20"));
  std::vector<Area> tabs;
  const char* names[] = {"Reading", "Level", "Contents", "Games", "Record"};
  for (int i = 0; i < 5; ++i) tabs.push_back({names[i], 4 + 86 * i, 4, 84 + 86 * i, 36});
  ExpectWords(f, kTabInk, tabs, {{"the menu's back", 150, 244, 430, 270}});
  ExpectWords(f, kMenuInk,
              {{"Read to me", 8, 44, 148, 80},
               {"Read with me", 8, 84, 148, 120},
               {"Read on my own", 8, 124, 148, 160},
               {"Level 1", 170, 44, 310, 80},
               {"Level 2", 170, 84, 310, 120},
               {"Level 3", 170, 124, 310, 160},
               {"Start recording", 332, 44, 472, 80},
               {"Title", 8, 164, 66, 196},
               {"Prizes", 194, 164, 252, 196}},
              {{"the menu's back", 150, 244, 430, 270}});
  // The page buttons (58 x 32, a finger tall) each say their word, clear of the rim.
  const char* pages[] = {"title", "story", "words", "prizes"};
  for (int i = 0; i < 4; ++i) {
    const std::string read = WordsIn(dir / "cap/160.png", 13 + 62 * i, 170, 48, 20, dir / "ocr");
    EXPECT_NE(read.find(pages[i]), std::string::npos) << pages[i] << ": read \"" << read << "\"";
  }
}

TEST(LanternFoxLooksRun, TheOverlaysArrowsAndRoundButtonsCarryTheirIcons) {
  TempFolder dir;
  const Frame f = Look(dir, 1, 100, "");
  // Each arrowhead points its way: its broad end on the side it leaves.
  ExpectWords(f, kIconInk, {{"left arrowhead", 14, 120, 22, 152}, {"right arrowhead", 452, 120, 460, 152}},
              {{"left arrow's right side", 31, 120, 36, 152}, {"right arrow's left side", 444, 120, 449, 152}});
  ExpectWords(f, kRoundInk, {{"repeat icon", 20, 236, 40, 256}}, {{"the page", 240, 240, 290, 260}});
}

}  // namespace

namespace {

// The menu's own purple, which shows wherever nothing is drawn on it.
bool MenuPurple(const Rgb& c) { return Near(c, Rgb{90, 40, 120}, 12); }

// A copy of the book whose contents have `pages` buttons, button n opening
// spread n - 1: the configuration counts them as spreads (no other pages and
// no contents map) after `edits` of its own, and the menu gains
// PreviewButton5 to `pages`, each as PreviewButton4 is. Empty, with a
// failure, when a file is not as the sample writes it.
std::string ContentsCopy(const TempFolder& dir, int pages,
                         const std::vector<std::pair<std::string, std::string>>& edits) {
  const std::string book = CopyBook(dir, 1);
  std::string xml = ReadAll(book + "/Data/config.xml");
  std::vector<std::pair<std::string, std::string>> all = {
      {"name=\"SpreadPageCount\" type=\"int\" value=\"2\"",
       "name=\"SpreadPageCount\" type=\"int\" value=\"" + std::to_string(pages) + "\""},
      {"name=\"OtherPageCount\" type=\"int\" value=\"2\"", "name=\"OtherPageCount\" type=\"int\" value=\"0\""},
      {"&lt;2,6&gt;&lt;3,8&gt;", ""}};
  all.insert(all.end(), edits.begin(), edits.end());
  for (const auto& edit : all) {
    const std::size_t at = xml.find(edit.first);
    if (at == std::string::npos) {
      ADD_FAILURE() << "no " << edit.first << " in the configuration";
      return "";
    }
    xml.replace(at, edit.first.size(), edit.second);
  }
  WriteAll(book + "/Data/config.xml", xml);
  std::string menu = ReadAll(book + "/Data/Xui/Menu.xui");
  const std::size_t fourth = menu.find("<XuiButton><Properties><Id>PreviewButton4<");
  if (fourth == std::string::npos) {
    ADD_FAILURE() << "no PreviewButton4 in the menu";
    return "";
  }
  const std::string line = menu.substr(fourth, menu.find('\n', fourth) + 1 - fourth);
  std::string buttons;
  for (int n = 5; n <= pages; ++n) {
    std::string button = line;
    button.replace(button.find("PreviewButton4"), 14, "PreviewButton" + std::to_string(n));
    buttons += "      " + button;
  }
  menu.insert(fourth + line.size(), buttons);
  WriteAll(book + "/Data/Xui/Menu.xui", menu);
  return book;
}

// A book of seven contents pages, each opening its spread (0 to 6): the
// menu lays out all seven buttons inside the screen, and a press on each,
// from a menu opened again every time, opens its spread. Button 2, the
// spread the book starts on, comes last so that the latest spread tells it.
TEST(LanternFoxLooksRun, EveryButtonOfASevenPageContentsOpensItsSpread) {
  TempFolder dir;
  const std::string book = ContentsCopy(dir, 7, {});
  ASSERT_FALSE(book.empty());

  // Seven buttons share the group's 400 px from x 40: 57 px apart, each 52 wide.
  std::string events;
  int frame = 100;
  for (int n : {1, 3, 4, 5, 6, 7, 2}) {
    const std::string button = std::to_string(40 + (n - 1) * 405 / 7 + 26) + " 220";
    events += Tap(frame, "240 20") + Tap(frame + 60, "216 19") + Tap(frame + 160, button.c_str());
    frame += 300;
  }
  WriteAll(dir / "events.txt", events);
  RunResult run = RunHost(dir, "--virtual-clock --frames " + std::to_string(frame) + " --events " +
                                   Quote(dir / "events.txt") + " --capture " + Quote(dir / "cap") +
                                   " --capture-at 240 " + Quote(STORYLOOM_LIB) + " " + Quote(book));
  ASSERT_EQ(run.status, 0) << run.output;
  // The contents as the first press finds them: every button inside the
  // screen, its picture in its middle and the menu's purple in the gap
  // after it, where a button drawn wider than its place would lie.
  Frame f;
  ASSERT_TRUE(f.Read(dir / "cap/240.png"));
  for (int n = 1; n <= 7; ++n) {
    const int middle = 40 + (n - 1) * 405 / 7 + 26;
    EXPECT_FALSE(MenuPurple(f(middle, 220))) << "button " << n << " at x " << middle << ": " << f(middle, 220);
    if (n < 7) EXPECT_TRUE(MenuPurple(f(middle + 28, 220))) << "after button " << n << ": " << f(middle + 28, 220);
  }
  const std::string dump = SaveDumpOf(dir);
  // Spreads 0 and 2 to 6 were opened from the contents, and spread 1 last.
  EXPECT_NE(dump.find("ArchiveReadingPath w1 visited spreads 0x7D\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("ArchiveMess w23 latest spread 1\n"), std::string::npos) << dump;
}

// A copy of fourteen spreads: a row of nine places holds seven page buttons
// between the page arrows. Each button opens its spread from the child's
// tap on its page.
TEST(LanternFoxLooksRun, EveryButtonOfAFourteenSpreadContentsOpensItsSpreadFromItsPage) {
  TempFolder dir;
  const std::string book = ContentsCopy(dir, 14, {{"<p name=\"RewardSpread\" type=\"int\" value=\"8\"/>", ""}});
  ASSERT_FALSE(book.empty());
  // Spreads 7 to 13 are story pages told again from spreads 3 and 4's
  // folders, in place of the fair and the badge board: the book has no
  // games and no badges.
  std::string spreads = ReadAll(book + "/Data/LanternFox/BookConfig.xml");
  const std::size_t from = spreads.find("  <Spread Id=\"7\"");
  const std::size_t to = spreads.find("</BookConfig>");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  std::string more;
  for (int id = 7; id <= 13; ++id) {
    const std::string folder = id % 2 ? "Spread03" : "Spread04";
    more += "  <Spread Id=\"" + std::to_string(id) + "\" FilePath=\"" + folder + "\\\" Name=\"" + folder + ".xml\"/>\n";
  }
  spreads.replace(from, to - from, more);
  WriteAll(book + "/Data/LanternFox/BookConfig.xml", spreads);
  for (int n = 5; n <= 14; ++n)
    std::filesystem::copy_file(book + "/Data/Xui/Menu/LanternFox_preview_4.png",
                               book + "/Data/Xui/Menu/LanternFox_preview_" + std::to_string(n) + ".png");

  // Nine places 45 apart from the group's x 40, each 40 wide: the back arrow
  // in the first, the forward arrow in the last, the page's buttons between.
  auto middle = [](int place) { return std::to_string(40 + place * 45 + 20) + " 220"; };
  // The contents open on the page of the spread the reader is on: button 8
  // (from spread 6) takes the forward arrow, buttons 9 to 14 find their
  // page open, and button 1 after them the back arrow.
  std::string events;
  int frame = 100;
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1}) {
    events += Tap(frame, "240 20") + Tap(frame + 60, "216 19");
    if (n == 8) events += Tap(frame + 110, middle(8).c_str());
    if (n == 1 && frame > 100) events += Tap(frame + 110, middle(0).c_str());
    events += Tap(frame + 160, middle(1 + (n - 1) % 7).c_str());
    frame += 300;
  }
  WriteAll(dir / "events.txt", events);
  // Captured: the first page as the first tap finds it, the second as the
  // eighth does.
  RunResult run = RunHost(dir, "--virtual-clock --frames " + std::to_string(frame) + " --events " +
                                   Quote(dir / "events.txt") + " --capture " + Quote(dir / "cap") +
                                   " --capture-at 240,2340 " + Quote(STORYLOOM_LIB) + " " + Quote(book));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(MissingIn(run.output), "");
  // Each page shows its buttons whole in their places, the menu's purple
  // between them, and the arrow it has, the tab's blue, in its place.
  for (const auto& page : {std::make_pair(240, 0), std::make_pair(2340, 1)}) {
    SCOPED_TRACE("page " + std::to_string(page.second + 1));
    Frame f;
    ASSERT_TRUE(f.Read(dir / ("cap/" + std::to_string(page.first) + ".png")));
    for (int place = 1; place <= 7; ++place) {
      EXPECT_FALSE(MenuPurple(f(60 + place * 45, 220))) << "place " << place << ": " << f(60 + place * 45, 220);
      EXPECT_TRUE(MenuPurple(f(82 + place * 45, 220))) << "after place " << place << ": " << f(82 + place * 45, 220);
    }
    for (const auto& arrow : {std::make_pair(0, page.second == 1), std::make_pair(8, page.second == 0)}) {
      const Rgb at = f(60 + arrow.first * 45, 210);
      EXPECT_EQ(arrow.second, at.b > 120 && at.r < 80) << "arrow at place " << arrow.first << ": " << at;
    }
  }
  const std::string dump = SaveDumpOf(dir);
  // Spreads 0 and 2 to 13 were opened from the contents (spread 1, the
  // book's start, turned to its first page), and spread 0 last.
  EXPECT_NE(dump.find("ArchiveReadingPath w1 visited spreads 0x3FFD\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("ArchiveMess w23 latest spread 0\n"), std::string::npos) << dump;
}

}  // namespace
