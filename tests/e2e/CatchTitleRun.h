#pragma once
// Runs of the sample titles of catch games on the virtual clock: a copy
// opening the games spread at a chosen page without the logo, played with a
// script of events and captured every kEvery frames, and what the frames
// and the mixed sound show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "PageBookRun.h"
#include "Ocr.h"

namespace CatchTitleRun {

using namespace PageBookRun;

const int kEvery = 5;
// The catch HUD's pages, shared by the titles.
const Rgb kTutorial{150, 60, 200};
const Rgb kCountdown{250, 140, 20};
const Rgb kWin{250, 210, 40};
const Rgb kLose{130, 130, 130};

// The title at `source` copied into dir/name, opening the games spread (or
// `spread`) at `page` without the logo.
inline std::string CopyTitle(const TempFolder& dir, const std::string& source, const std::string& name, int page,
                             int spread = 1) {
  const std::string title = dir / name;
  std::system(("cp -r " + Quote(source) + " " + Quote(title)).c_str());
  std::string xml = ReadAll(title + "/Data/config.xml");
  SetRootKey(xml, "StartSpread", "int", std::to_string(spread));
  SetRootKey(xml, "StartPage", "int", std::to_string(page));
  WriteAll(title + "/Data/config.xml", std::regex_replace(xml, std::regex("\\s*<p name=\"Logo1\"[^>]*/>"), ""));
  return title;
}

// Captures every `every` frames (kEvery unless given); the applications'
// traces come on standard error with `trace`.
inline RunResult Play(const TempFolder& dir, const std::string& title, const std::string& events, int frames,
                      int every = kEvery, bool trace = true) {
  WriteAll(dir / "events.txt", events);
  std::string at;
  for (int f = every; f <= frames; f += every) at += (at.empty() ? "" : ",") + std::to_string(f);
  return RunHost(dir,
                 "--virtual-clock --frames " + std::to_string(frames) + " --events " + Quote(dir / "events.txt") +
                     " --audio-out " + Quote(dir / "out.wav") + " --capture " + Quote(dir / "cap") + " --capture-at " +
                     at + " " + Quote(STORYLOOM_LIB) + " " + Quote(title),
                 trace);
}

// The longest stretch of frames in [from, to) in which no tenth of a second
// of the mix is louder than a whisper (peak 0.01): what a child would hear
// as silence.
inline int LongestQuiet(const Mix& mix, int from, int to) {
  int longest = 0, quiet = 0;
  for (int f = from; f + 6 <= to; f += 6) {
    quiet = mix.Peak(f, f + 6) < 0.01f ? quiet + 6 : 0;
    longest = std::max(longest, quiet);
  }
  return longest;
}

// The longest silence a child may wait through, in frames: half a second.
const int kLongestWait = 30;

// The word under the cross of the HUD's "ExitGame" (40 x 32 in the upper
// right corner, a child's finger wide and tall).
struct ExitWord {
  int x = 440, y = 17, w = 40, h = 14;
};

// How long a game's rule takes to say, at most.
const int kRuleFrames = 5 * 60;

// A round left alone from `running` (its "Go!") to its card at `end` says
// its rule again, louder than anything else in it (the music and the
// things' cues peak near 0.1), 9 s in: within 20 s of `quiet`, the last
// touch or the rule said before (the tutorial saying it and the countdown
// counting take up to 9 s of those), and not while the child may still be
// looking for the first things to come. Returns the frame it starts, 0
// when it is not said.
inline int ExpectTheRuleAgain(const Mix& mix, int running, int end, int quiet) {
  int said = 0;
  for (int f = running + 30; f + 6 <= end && !said; f += 6)
    if (mix.Peak(f, f + 6) > 0.2f) said = f;
  EXPECT_GT(said, 0) << "the rule said again in the round left alone";
  if (!said) return 0;
  EXPECT_GE(said, running + 8 * 60) << "the rule again too soon";
  EXPECT_LE(said - quiet, 20 * 60) << "the rule again at frame " << said << ", more than 20 s after " << quiet;
  return said;
}

// Whether the frames [from, to) meet the rule said from `rule` (none at 0).
inline bool MeetsTheRule(int from, int to, int rule) { return rule > 0 && to > rule && from < rule + kRuleFrames; }

// The first captured frame in [from, to] whose pixel (x, y) is `colour`; 0
// when none; the run captured every `every` frames.
inline int FirstShowing(const TempFolder& dir, int from, int to, int x, int y, const Rgb& colour, int every = kEvery) {
  for (int frame = from + (every - from % every) % every; frame <= to; frame += every)
    if (Near(At(dir, frame, x, y), colour)) return frame;
  return 0;
}

// What a catch game's bar reads from x to x + w at `frame`: its count and,
// but over the won card, the goal ("0/3", "4"). The reader takes the thin
// 0 for an o now and then and the pill's edge for a mark, and misses a
// lone digit now and then without a margin round it: then it reads again
// with one.
inline std::string BarWords(const TempFolder& dir, int frame, int x = 310, int w = 70) {
  std::string read;
  for (int pad : {0, 10}) {
    read = WordsIn(dir / ("cap/" + std::to_string(frame) + ".png"), x, 3, w, 18, dir / "ocr", pad);
    std::replace(read.begin(), read.end(), 'o', '0');
    read.erase(std::remove_if(read.begin(), read.end(), [](char c) { return c != '/' && !std::isdigit(c); }),
               read.end());
    if (!read.empty() && read != "/") break;
  }
  return read;
}

// The count before the goal "/3" that a catch game's bar shows at `frame`;
// -1 when the bar reads otherwise.
inline int CountOfThree(const TempFolder& dir, int frame, int x = 310, int w = 70) {
  const std::string read = BarWords(dir, frame, x, w);
  const std::size_t slash = read.find("/3");
  if (slash == std::string::npos || slash == 0 || slash + 2 != read.size()) return -1;
  const std::string count = read.substr(0, slash);
  return count.find_first_not_of("0123456789") == std::string::npos ? std::stoi(count) : -1;
}

// The count on a result card's yellow chip (the HUD's count moved onto
// the card, "5 of 3 ..."), its digits read alone with a margin round them;
// -1 when they read as no number. A card with a line over its count has it
// `down` pixels lower.
inline int CountOnTheCard(const TempFolder& dir, int frame, int down = 0) {
  std::string read = WordsIn(dir / ("cap/" + std::to_string(frame) + ".png"), 207, 138 + down, 22, 18, dir / "ocr", 10);
  std::replace(read.begin(), read.end(), 'o', '0');
  return !read.empty() && read.find_first_not_of("0123456789") == std::string::npos ? std::stoi(read) : -1;
}

// Whether OCR reads `word` in the box (x, y, w, h) of frame `frame`.
template <typename Box>
void ExpectWord(const TempFolder& dir, int frame, const Box& b, const std::string& word) {
  const std::string read = WordsIn(dir / ("cap/" + std::to_string(frame) + ".png"), b.x, b.y, b.w, b.h, dir / "ocr");
  EXPECT_NE(read.find(word), std::string::npos)
      << "\"" << word << "\" at frame " << frame << ": read \"" << read << "\"";
}

// A result card in the one form of every catch game, read off its frame:
// won, "You did it!" over the count and the things ("5 berries!", a goal
// passed praised, never counted against it); lost, "Try again!" over the
// count toward the goal ("2 of 3 berries"). The bar over the card, whose
// words are `bar`, reads as the card does: the count alone won ("5"),
// toward the goal lost ("2/3").
template <typename Box>
void ExpectTheCardsForm(const TempFolder& dir, int frame, bool won, const std::string& thing, const Box& title,
                        const Box& line, const std::string& bar) {
  SCOPED_TRACE(won ? "the won card" : "the lost card");
  ExpectWord(dir, frame, title, won ? "youdidit" : "tryagain");
  const std::string read =
      WordsIn(dir / ("cap/" + std::to_string(frame) + ".png"), line.x, line.y, line.w, line.h, dir / "ocr");
  if (won) {
    EXPECT_NE(read.find(thing + "!"), std::string::npos) << "read \"" << read << "\"";
    EXPECT_EQ(read.find("of"), std::string::npos) << "no count against the goal: read \"" << read << "\"";
  } else {
    EXPECT_NE(read.find("of3" + thing), std::string::npos) << "read \"" << read << "\"";
  }
  const int count = CountOnTheCard(dir, frame);
  if (won) {
    EXPECT_GE(count, 3);
  } else {
    EXPECT_GE(count, 0);
    EXPECT_LT(count, 3);
  }
  EXPECT_EQ(std::to_string(count) + (won ? "" : "/3"), bar) << "the bar over the card reads as the card does";
}

// How much lower the count's line of a card with a line over it sits.
const int kMixedLineDown = 8;

// A result card of a game whose score mixes kinds (the gate's stars and
// rocks, the berry tree's worms), read off its frame: its line counts the
// things its words name, never against the goal ("3 of 3 presents" lost to
// a rock), and the line over it names the bonuses and the costs in words
// that read whole ("a star too!", "3 rocks got in"); the bar keeps the
// score, which decides the round.
template <typename Box>
void ExpectTheMixedCardsForm(const TempFolder& dir, int frame, bool won, const std::string& thing,
                             const std::string& bonus, const std::string& cost, const Box& title, const Box& line,
                             const Box& more, const std::string& bar) {
  SCOPED_TRACE(won ? "the won card" : "the lost card");
  ExpectWord(dir, frame, title, won ? "youdidit" : "tryagain");
  const std::string shot = dir / ("cap/" + std::to_string(frame) + ".png");
  const std::string count = WordsIn(shot, line.x, line.y, line.w, line.h, dir / "ocr");
  const std::string named = WordsIn(shot, more.x, more.y, more.w, more.h, dir / "ocr");
  std::cout << (won ? "the won" : "the lost") << " card of the " << thing << " at frame " << frame << ": \"" << named
            << "\" over \"" << count << "\", the bar \"" << bar << "\"\n";
  EXPECT_NE(count.find(won ? thing + "!" : thing), std::string::npos) << "read \"" << count << "\"";
  EXPECT_EQ(count.find("of"), std::string::npos) << "no count against the goal: read \"" << count << "\"";
  const int things = CountOnTheCard(dir, frame, kMixedLineDown);
  EXPECT_GE(things, 0);
  const bool bonuses = named.find(bonus) != std::string::npos, costs = named.find(cost) != std::string::npos;
  // Whole words: a count or "a", the kind, and what it did.
  if (bonuses || costs)
    EXPECT_TRUE(std::regex_search(named, std::regex("^(a|[0-9]+)(" + bonus + "|" + cost + ")[a-z]*(too!|,|gotin)")))
        << "read \"" << named << "\"";
  // A count that alone would not win names the bonus that did; one that
  // alone would win names the cost that lost it.
  if (won && things < 3) EXPECT_TRUE(bonuses) << "read \"" << named << "\"";
  if (!won && things >= 3) EXPECT_TRUE(costs) << "read \"" << named << "\"";
  if (!bonuses && !costs) EXPECT_EQ(std::to_string(things) + (won ? "" : "/3"), bar) << "the things alone: the score";
}

// The countdown heard from `from`, the first captured frame of its "3"
// (at most 9 frames after it showed), to `to`, the round's first frame: a
// sound as each number and "Go!" shows, a second apart, each dying away
// before the next, down below `quiet` (above a tune that plays under the
// count), each standing well above it.
inline void ExpectTheCountdown(const Mix& mix, int from, int to, float quiet = 0.05f) {
  EXPECT_GE(to - from, 200) << "about a second a number";
  // From the last second before the count (its tutorial saying the rule)
  // to the round, a child waiting hears no silence longer than half a
  // second.
  EXPECT_LE(LongestQuiet(mix, std::max(0, from - 60), to), kLongestWait)
      << "silence before or in the countdown from frame " << from - 60 << " to " << to;
  for (int k = 0; k < 4; ++k) {
    const int at = from + 60 * k;
    EXPECT_GT(mix.Peak(at - 10, at + 15), quiet + 0.05f) << "the countdown's sound " << k + 1 << " at frame " << at;
    if (k < 3) EXPECT_LT(mix.Peak(at + 28, at + 48), quiet) << "quiet before the next, from frame " << at + 28;
  }
}

// How a world game's HUD scene (its generator's timing) starts a run: the
// last frames of its tutorial and countdown pages and the frames its spoken
// rule lasts (each -1 when missing).
// The train's first start opened its HUD 60 frames (its "LoadingTime")
// after its launch when its rides were first timed; it opens at the launch
// now, as its restart always did.
constexpr int kTrainOpenedLate = 60;

struct WorldStart {
  int tutorialEnd = -1, countEnd = -1, rule = -1;
  // How much later its run starts than the runs' times were first set by (a
  // tutorial ending at frame 90 of the HUD, a countdown at 152, a first
  // start's HUD opened kOpenedLate frames after its launch; it opens at the
  // launch now): after its launch, and after a skipped tutorial. In whole
  // captures, so that a frame a run read then is one it captures now.
  static constexpr int kOpenedLate = 30;
  int later() const { return Captures(countEnd - 152 - kOpenedLate); }
  int laterSkipped() const { return Captures(countEnd - tutorialEnd - 62); }
  // The countdown's frames.
  int count() const { return countEnd - tutorialEnd - 3; }
  static int Captures(int frames) { return (frames + kEvery / 2) / kEvery * kEvery; }
};

// The frame of the named frame `name` in the scene file `scene`; -1 when
// it names none.
inline int SceneFrame(const std::string& scene, const std::string& name) {
  const std::string xml = ReadAll(scene), key = "<Name>" + name + "</Name><Time>";
  const size_t at = xml.find(key);
  return at == std::string::npos ? -1 : std::atoi(xml.c_str() + at + key.size());
}

inline WorldStart ReadWorldStart(const std::string& hudDir, const std::string& scene) {
  WorldStart start;
  start.tutorialEnd = SceneFrame(hudDir + "/" + scene + ".xui", "EndTutorialPage");
  start.countEnd = SceneFrame(hudDir + "/" + scene + ".xui", "End321Page");
  const Mix rule = ReadMix(hudDir + "/rule_" + scene + ".wav");
  if (rule.rate > 0) start.rule = static_cast<int>(rule.left.size() * 60 / static_cast<size_t>(rule.rate));
  return start;
}

// How many pixels beside the countdown's card (at 160, 76, 160 x 120)
// differ between the captured frames `a` and `b`; -1 when one is missing.
inline int ChangedBesideTheCount(const TempFolder& dir, int a, int b) {
  Frame fa, fb;
  if (!fa.Read(dir / ("cap/" + std::to_string(a) + ".png")) || !fb.Read(dir / ("cap/" + std::to_string(b) + ".png")))
    return -1;
  int changed = 0;
  for (int y = 0; y < 272; ++y)
    for (int x = 0; x < 480; ++x)
      if (!(x >= 160 && x < 320 && y >= 76 && y < 196) && !Near(fa(x, y), fb(x, y), 0)) ++changed;
  return changed;
}

// A world game's start heard and seen: its tutorial card (first captured
// at `tutorial`) shows while the whole rule is said, the voice done before
// the card goes; the countdown from `countdown` (its "3") counts a second
// a number, each with its sound, to the run at `running`, and nothing but
// the count changes meanwhile (the runner, the world, the HUD's bar and
// buttons wait for "Go!").
inline void ExpectTheRuleThenTheCountdown(const TempFolder& dir, const Mix& mix, const WorldStart& hud, int tutorial,
                                          int countdown, int running) {
  EXPECT_EQ(0, ChangedBesideTheCount(dir, countdown, running - kEvery)) << "a change in the countdown";
  ASSERT_GT(hud.rule, 0) << "the rule's sound";
  EXPECT_GE(countdown - tutorial, hud.rule) << "the card shows while the rule is said";
  EXPECT_GT(mix.Peak(tutorial, tutorial + hud.rule), 0.1f) << "the rule said from " << tutorial;
  EXPECT_LT(mix.Peak(tutorial + hud.rule + 5, countdown - 10), 0.01f) << "the rule said before the countdown";
  ExpectTheCountdown(mix, countdown, running);
}

// Whether any captured frame in [from, to] shows `colour` anywhere in the
// box (x0, y0) .. (x1, y1), sampled every 4 pixels; the run captured every
// `every` frames.
inline bool ShowsAnywhere(const TempFolder& dir, int from, int to, int x0, int y0, int x1, int y1, const Rgb& colour,
                          int every = kEvery) {
  for (int frame = from + (every - from % every) % every; frame <= to; frame += every) {
    Frame f;
    if (!f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) continue;
    for (int y = y0; y <= y1; y += 4)
      for (int x = x0; x <= x1; x += 4)
        if (Near(f(x, y), colour)) return true;
  }
  return false;
}

// The strongest `hz` over 30-frame windows in [from, to).
inline double Loudest(const Mix& mix, int from, int to, double hz) {
  double best = 0;
  for (int f = from; f + 30 <= to; f += 10) best = std::max(best, mix.Strength(f, f + 30, hz));
  return best;
}

// The first captured frame in [from, to] where a hole in a world's map
// shows the title's background `clear` under the HUD's bar: a run of 8 or
// more of its pixels on a row (a few of them are dark outlines' and
// digits' edges); 0 when none.
inline int FirstHole(const TempFolder& dir, int from, int to, const Rgb& clear, int every = kEvery) {
  for (int frame = from + (every - from % every) % every; frame <= to; frame += every) {
    Frame f;
    if (!f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) continue;
    for (int y = 24; y < 272; ++y)
      for (int x = 0, run = 0; x < 480; ++x)
        if ((run = Near(f(x, y), clear, 1) ? run + 1 : 0) >= 8) return frame;
  }
  return 0;
}

// Where a game title's words stand, and their ink while a word is read: a
// book page's text (catch_spread's, white words that light yellow) and a
// game intro's rule (kit_intro_outro's, dark words that light red).
struct TextBox {
  int x, y, w, h;
  Rgb lit;
};
const TextBox kPageWords{56, 200, 384, 60, {255, 225, 77}};
const TextBox kIntroWords{234, 72, 216, 98, {210, 70, 30}};

// How far apart two colours read: the ratio of their relative luminances
// (each lightened by 0.05), from 1 (alike) to 21 (black on white).
inline double Contrast(const Rgb& a, const Rgb& b) {
  const auto luminance = [](const Rgb& c) {
    const auto linear = [](int v) {
      const double s = v / 255.0;
      return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
  };
  const double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
  return std::max(la, lb) / std::min(la, lb);
}

// The colour most of a box's pixels show (to an eighth of each channel):
// what its words stand on.
inline Rgb Ground(const Frame& f, int x0, int y0, int w, int h) {
  std::map<int, int> counts;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) ++counts[f(x, y).r / 8 * 1024 + f(x, y).g / 8 * 32 + f(x, y).b / 8];
  const int most = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                     return a.second < b.second;
                   })->first;
  return Rgb{most / 1024 * 8 + 4, most / 32 % 32 * 8 + 4, most % 32 * 8 + 4};
}

// The captured frames in [from, to] show the box's words lit one after
// another as they are read: the lit word stands in at least `words` places,
// each after the one before in reading order (line by line, left to right),
// and reads on what it stands on (a contrast of 3 or more, large print's
// least).
// Two lit words share a line when their rows overlap by half the shorter's
// height: a word of small letters ("a") stands lower than its neighbours.
inline void ExpectWordsLitInTurn(const TempFolder& dir, int from, int to, const TextBox& box, int words = 3,
                                 int every = kEvery) {
  struct Lit {
    int top, bottom, left;
  };
  const auto sameLine = [](const Lit& a, const Lit& b) {
    const int overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top) + 1;
    return 2 * overlap >= std::min(a.bottom - a.top, b.bottom - b.top) + 1;
  };
  std::vector<Lit> places;
  // The ground the lit word reads least on, its contrast and its frame.
  Rgb faintest{0, 0, 0};
  double least = 21;
  int faintestAt = -1;
  for (int frame = from + (every - from % every) % every; frame <= to; frame += every) {
    Frame f;
    if (!f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) continue;
    // The word just read stays lit for a frame beside the one now read:
    // the last run of lit rows (a gap of two rows ends a line) is the
    // word now read.
    Lit lit{-1, -1, box.x + box.w};
    for (int y = box.y; y < box.y + box.h; ++y) {
      int left = box.x + box.w;
      for (int x = box.x; x < box.x + box.w; ++x)
        if (Near(f(x, y), box.lit, 12)) left = std::min(left, x);
      if (left == box.x + box.w) continue;
      if (lit.top < 0 || y > lit.bottom + 2) lit = {y, y, left};
      lit.bottom = y;
      lit.left = std::min(lit.left, left);
    }
    if (lit.top < 0) continue;
    const Rgb ground = Ground(f, box.x, box.y, box.w, box.h);
    if (Contrast(box.lit, ground) < least) {
      least = Contrast(box.lit, ground);
      faintest = ground;
      faintestAt = frame;
    }
    const bool again = !places.empty() && sameLine(places.back(), lit) && std::abs(lit.left - places.back().left) <= 4;
    if (!again) places.push_back(lit);
  }
  EXPECT_GE(places.size(), static_cast<std::size_t>(words))
      << "words lit in [" << from << ", " << to << "]: " << places.size();
  std::string seen;
  bool inOrder = true;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const Lit& p = places[i];
    seen += " " + std::to_string(p.left) + "," + std::to_string(p.top) + "-" + std::to_string(p.bottom);
    if (i == 0) continue;
    const Lit& q = places[i - 1];
    inOrder = inOrder && (sameLine(q, p) ? p.left > q.left : p.top > q.bottom);
  }
  EXPECT_GE(least, 3.0) << "the lit word on " << faintest << " at frame " << faintestAt;
  EXPECT_TRUE(inOrder) << "the words lit in reading order, frames " << from << " to " << to << " (x,rows):" << seen;
}

// An intro left alone presses its start button for the child only once its
// rule is read: in the captured frames [from, to] the button's face (at
// 225, 200) first shows pressed after the last frame that lights a word of
// the rule, and does show pressed.
inline void ExpectStartPressedAfterTheRule(const TempFolder& dir, int from, int to, int every = kEvery) {
  const Rgb kStartPressed{89, 145, 53};
  int lastLit = -1, pressed = -1;
  for (int frame = from + (every - from % every) % every; frame <= to; frame += every) {
    Frame f;
    if (!f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) continue;
    if (pressed < 0 && Near(f(225, 200), kStartPressed, 8)) pressed = frame;
    for (int y = kIntroWords.y; y < kIntroWords.y + kIntroWords.h && lastLit != frame; ++y)
      for (int x = kIntroWords.x; x < kIntroWords.x + kIntroWords.w; ++x)
        if (Near(f(x, y), kIntroWords.lit, 12)) {
          lastLit = frame;
          break;
        }
  }
  EXPECT_GT(pressed, 0) << "the start button pressed in [" << from << ", " << to << "]";
  EXPECT_GT(pressed, lastLit) << "the start button pressed at " << pressed << ", a word of the rule lit at " << lastLit;
}

// Left and right end of the run of `colour` on row y; -1 when none.
inline std::pair<int, int> Span(const TempFolder& dir, int frame, int y, const Rgb& colour) {
  Frame f;
  if (!f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) return {-1, -1};
  int left = -1, right = -1;
  for (int x = 0; x < 480; ++x)
    if (Near(f(x, y), colour)) {
      if (left < 0) left = x;
      right = x;
    }
  return {left, right};
}

}  // namespace CatchTitleRun
