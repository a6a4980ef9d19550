#pragma once
// String pattern matching for title scripts. The string library matches in
// C, where the instruction budget never looks, and recurses once for each
// optional item: a back-tracking pattern runs for minutes and a long one
// overflows the C stack. These functions take the place of string.find,
// string.match, string.gmatch and string.gsub with the same answers, within
// a budget of their own; past it the script gets a Lua error. A step costs
// what it compares (a long set or back-reference more than a letter), a
// plain search takes linear time, and both count against the running
// call's instruction budget and deadline (LuaSandbox).
#include <cstddef>

struct lua_State;

class LuaPatterns {
 public:
  static constexpr std::size_t kMaxPatternLength = 4096;
  // Nested expansions, captures and optional items of one match.
  static constexpr int kMaxDepth = 200;
  // Steps of one call (for gmatch, of one iteration).
  static constexpr unsigned long kMaxSteps = 1000000;

  // Puts the four functions into the state's string table.
  static void Install(lua_State* L);
};
