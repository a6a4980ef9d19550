#pragma once
// What a title earned, read off the device after the battery was pulled (the
// event script's "kill"): the title save file "Book.dat" as storyloom-tool
// dumps it and the badges of the player's profile "Profile.json", which
// must hold the same badges.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "PageBookRun.h"

namespace KeptRun {

using namespace PageBookRun;

// The status a shell gives for a process ended by SIGKILL.
const int kKilled = 128 + 9;

// What a run earned: lines the save's dump shows, words of it by their
// labels, the badges earned (the profile's and the save's alike), and words
// that hold more than 0 (a best).
struct Earned {
  std::vector<std::string> lines;
  std::map<std::string, long> words;
  std::set<unsigned> badges;
  std::vector<std::string> positive;
};

// The numbers in the profile's "badges".
inline std::set<unsigned> ProfileBadges(const TempFolder& dir, int player = 1) {
  const std::string text = ReadAll(dir / ("device/Players/" + std::to_string(player) + "/Profile.json"));
  std::set<unsigned> badges;
  std::smatch list;
  if (!std::regex_search(text, list, std::regex("\"badges\"\\s*:\\s*\\[([^\\]]*)\\]"))) return badges;
  const std::string inside = list[1];
  const std::regex number("[0-9]+");
  for (std::sregex_iterator n(inside.begin(), inside.end(), number), end; n != end; ++n)
    badges.insert(static_cast<unsigned>(std::stoul(n->str())));
  return badges;
}

// The achievements the save's dump shows earned.
inline std::set<unsigned> SavedComplete(const std::string& dump) {
  std::set<unsigned> complete;
  static const std::regex record("(counter|collection|run) ([0-9]+) complete 1");
  for (std::sregex_iterator r(dump.begin(), dump.end(), record), end; r != end; ++r)
    complete.insert(static_cast<unsigned>(std::stoul((*r)[2].str())));
  return complete;
}

// The save of `package` and the profile hold what was earned, and agree:
// every badge of the profile is earned in the save. `badgeNumbers` are the
// achievements the title gives badges for: those the save holds earned are
// exactly the profile's.
inline void ExpectKept(const TempFolder& dir, const std::string& package, const Earned& earned,
                       const std::set<unsigned>& badgeNumbers) {
  const std::string dump = SaveDump(dir, package);
  for (const std::string& line : earned.lines) EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
  for (const auto& [label, value] : earned.words) EXPECT_EQ(SavedWord(dump, label), value) << label;
  for (const std::string& label : earned.positive) EXPECT_GT(SavedWord(dump, label), 0) << label;
  const std::set<unsigned> profile = ProfileBadges(dir);
  EXPECT_EQ(profile, earned.badges) << "the profile's badges";
  std::set<unsigned> savedBadges;
  for (unsigned n : SavedComplete(dump))
    if (badgeNumbers.count(n)) savedBadges.insert(n);
  EXPECT_EQ(savedBadges, profile) << "the save's badges are the profile's";
}

}  // namespace KeptRun
