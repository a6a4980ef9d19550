/*
 * Replaces the string library's find, match, gmatch and gsub with versions whose work is bounded
 * and charged to the sandbox. Each entry point checks its arguments, builds a Matcher over the
 * subject and calls At at one start position after another. At leaves its captures in the Matcher,
 * so they must be pushed or used before the next At call overwrites them. Inside, Match walks the
 * pattern and calls itself through helpers wherever it may have to backtrack. Errors leave through
 * luaL_error or the sandbox's charge, neither of which returns to the matching code.
 */
#include "LuaPatterns.h"

#include <cctype>
#include <cstring>

#include "LuaSandbox.h"
#include "lua_tinker.h"

namespace {

constexpr char kEscape = '%';
constexpr int kMaxCaptures = 32;
// Both markers are negative, so they cannot be mistaken for a real capture length, which is zero
// or more.
constexpr std::ptrdiff_t kUnfinished = -1;
constexpr std::ptrdiff_t kPosition = -2;
// Steps are charged to the instruction budget this many at a time.
constexpr unsigned long kChargeEvery = 4096;
// Bytes compared for one step (or one instruction) of work.
constexpr std::size_t kBytesAStep = 16;

bool IsClass(int c, int cl) {
  bool in;
  switch (std::tolower(cl)) {
    case 'a':
      in = std::isalpha(c);
      break;
    case 'c':
      in = std::iscntrl(c);
      break;
    case 'd':
      in = std::isdigit(c);
      break;
    case 'l':
      in = std::islower(c);
      break;
    case 'p':
      in = std::ispunct(c);
      break;
    case 's':
      in = std::isspace(c);
      break;
    case 'u':
      in = std::isupper(c);
      break;
    case 'w':
      in = std::isalnum(c);
      break;
    case 'x':
      in = std::isxdigit(c);
      break;
    case 'z':
      in = c == 0;
      break;
    // Not a class letter, so the escaped character stands for itself: "%." matches only a dot.
    default:
      return cl == c;
  }
  // An upper-case letter inverts its class: for '5' and "%D", isdigit is true, so the result is
  // false.
  return std::isupper(cl) ? !in : in;
}

// A set "[...]" from its '[' to its ']' (last).
bool InSet(int c, const char* p, const char* last) {
  bool wanted = true;
  if (p[1] == '^') {
    wanted = false;
    ++p;
  }
  // p steps onto each member in turn. A '-' makes a range only with a member on both sides before
  // the closing ']', so in "[a-]" the '-' is an ordinary member.
  while (++p < last) {
    if (*p == kEscape) {
      ++p;
      if (IsClass(c, static_cast<unsigned char>(*p))) return wanted;
    } else if (p[1] == '-' && p + 2 < last) {
      p += 2;
      if (static_cast<unsigned char>(p[-2]) <= c && c <= static_cast<unsigned char>(*p)) return wanted;
    } else if (static_cast<unsigned char>(*p) == c) {
      return wanted;
    }
  }
  return !wanted;
}

// One match of a pattern against a subject. Patterns end at their first
// zero byte, as the string library's do ("%z" stands for it).
class Matcher {
 public:
  Matcher(lua_State* L, const char* subject, std::size_t length) : mL(L), mStart(subject), mEnd(subject + length) {}

  // The end of the match of p at s, or null.
  const char* At(const char* s, const char* p) {
    // Captures start afresh for each start position, but the step count carries on, so kMaxSteps
    // covers all attempts made with one Matcher.
    mLevel = 0;
    const char* end = Match(s, p);
    // Hands over the steps still below kChargeEvery, so that many short attempts are paid for as
    // well.
    Charge();
    return end;
  }

  int PushCaptures(const char* s, const char* e) {
    // Without captures the whole match counts as the single one. A null s, as find passes,
    // suppresses that, because find has already returned the positions.
    const int count = mLevel == 0 && s ? 1 : mLevel;
    luaL_checkstack(mL, count, "too many captures");
    for (int i = 0; i < count; ++i) PushCapture(i, s, e);
    return count;
  }

  void PushCapture(int i, const char* s, const char* e) {
    // Index 0 without any captures means the whole match, which is why "%1" works in a replacement
    // for a pattern that has no parentheses.
    if (i >= mLevel) {
      if (i != 0) luaL_error(mL, "invalid capture index");
      lua_pushlstring(mL, s, e - s);
      return;
    }
    const std::ptrdiff_t length = mCaptures[i].length;
    if (length == kUnfinished) luaL_error(mL, "unfinished capture");
    if (length == kPosition)
      lua_pushinteger(mL, mCaptures[i].start - mStart + 1);
    else
      lua_pushlstring(mL, mCaptures[i].start, length);
  }

  const char* End() const { return mEnd; }

 private:
  struct Capture {
    const char* start;
    std::ptrdiff_t length;
  };

  // Counts the nested Match calls for as long as each one lives, which bounds the C stack a
  // pattern can use.
  class Deeper {
   public:
    explicit Deeper(Matcher& m) : mM(m) {
      if (++mM.mDepth > LuaPatterns::kMaxDepth)
        luaL_error(mM.mL, "pattern too complex (nested deeper than %d)", LuaPatterns::kMaxDepth);
    }
    ~Deeper() { --mM.mDepth; }

   private:
    Matcher& mM;
  };

  // cost: the bytes one step compares, in 16s (a long set is tried one
  // member at a time, a back-reference one byte at a time).
  void Step(unsigned long cost = 1) {
    mSteps += cost;
    // This ceiling also holds where the sandbox charges nothing, such as outside a run or with no
    // instruction limit.
    if (mSteps > LuaPatterns::kMaxSteps)
      luaL_error(mL, "pattern too complex (more than %d steps)", static_cast<int>(LuaPatterns::kMaxSteps));
    if (mSteps - mCharged >= kChargeEvery) Charge();
  }

  void Charge() {
    const unsigned long steps = mSteps - mCharged;
    // Marked as charged before the call, since LuaSandbox::Charge raises an error once the budget
    // is spent.
    mCharged = mSteps;
    LuaSandbox::Charge(mL, steps);
  }

  // Where the single item at p ends.
  const char* ItemEnd(const char* p) {
    switch (*p++) {
      case kEscape:
        if (*p == '\0') luaL_error(mL, "malformed pattern (ends with '%%')");
        return p + 1;
      case '[':
        if (*p == '^') ++p;
        // The body runs before ']' is tested, so a ']' in first place is a member: "[]a]" is one
        // item holding ']' and 'a'. An escaped character is skipped, so "%]" does not close the
        // set either.
        do {
          if (*p == '\0') luaL_error(mL, "malformed pattern (missing ']')");
          if (*p++ == kEscape && *p != '\0') ++p;
        } while (*p != ']');
        return p + 1;
      default:
        return p;
    }
  }

  // What one test of the item from p to ep costs.
  static unsigned long Cost(const char* p, const char* ep) {
    return *p == '[' ? 1 + static_cast<unsigned long>(ep - p) / kBytesAStep : 1;
  }

  bool Single(const char* s, const char* p, const char* ep) const {
    // The end is found by position, not by a zero byte, so subjects may contain zeros. It also
    // ends the loops in Longest and Shortest.
    if (s >= mEnd) return false;
    const int c = static_cast<unsigned char>(*s);
    switch (*p) {
      case '.':
        return true;
      case kEscape:
        return IsClass(c, static_cast<unsigned char>(p[1]));
      case '[':
        return InSet(c, p, ep - 1);
      default:
        return static_cast<unsigned char>(*p) == c;
    }
  }

  // Plain items, "%b", "%f" and back-references advance s and p within the loop. Captures and
  // repetitions recurse for the rest of the pattern, so that a null result lets the caller try
  // another way. Depth therefore grows with those, not with the length of the subject.
  const char* Match(const char* s, const char* p) {
    Deeper deeper(*this);
    for (;;) {
      Step();
      switch (*p) {
        case '\0':
          return s;
        case '(':
          return p[1] == ')' ? OpenCapture(s, p + 2, kPosition) : OpenCapture(s, p + 1, kUnfinished);
        case ')':
          return CloseCapture(s, p + 1);
        case '$':
          // Only a '$' at the very end is an anchor; elsewhere it falls through and is matched as
          // an ordinary character.
          if (p[1] == '\0') return s == mEnd ? s : nullptr;
          break;
        case kEscape:
          if (p[1] == 'b') {
            s = Balanced(s, p + 2);
            if (!s) return nullptr;
            p += 4;
            continue;
          }
          if (p[1] == 'f') {
            p += 2;
            if (*p != '[') luaL_error(mL, "missing '[' after '%%f' in pattern");
            const char* ep = ItemEnd(p);
            // The frontier looks at the characters on either side of s and consumes nothing; both
            // ends of the subject count as a zero byte. With "%f[%a]" on "hi", the start matches
            // because 0 is outside the set and 'h' is inside. The character before s is read even
            // when the search began at s.
            const int before = s == mStart ? 0 : static_cast<unsigned char>(s[-1]);
            const int here = s < mEnd ? static_cast<unsigned char>(*s) : 0;
            if (InSet(before, p, ep - 1) || !InSet(here, p, ep - 1)) return nullptr;
            p = ep;
            continue;
          }
          if (std::isdigit(static_cast<unsigned char>(p[1]))) {
            s = SameAsCapture(s, static_cast<unsigned char>(p[1]));
            if (!s) return nullptr;
            p += 2;
            continue;
          }
          break;
        default:
          break;
      }
      const char* ep = ItemEnd(p);
      if (*p == '[') Step(Cost(p, ep));
      const bool matches = Single(s, p, ep);
      switch (*ep) {
        case '?':
          if (matches) {
            if (const char* found = Match(s + 1, ep + 1)) return found;
          }
          // Taking the item failed or was impossible, so the rest is tried from the same s without
          // it.
          p = ep + 1;
          continue;
        case '*':
          return Longest(s, p, ep);
        case '+':
          // One occurrence is already matched here, so the remainder behaves like '*' from the
          // next character.
          return matches ? Longest(s + 1, p, ep) : nullptr;
        case '-':
          return Shortest(s, p, ep);
        default:
          if (!matches) return nullptr;
          ++s;
          p = ep;
          continue;
      }
    }
  }

  const char* Longest(const char* s, const char* p, const char* ep) {
    std::ptrdiff_t count = 0;
    const unsigned long cost = Cost(p, ep);
    while (Single(s + count, p, ep)) {
      Step(cost);
      ++count;
    }
    // Gives back one item at a time. For "a*ab" on "aaab", count reaches 3, the rest fails there,
    // and it matches with count 2.
    for (; count >= 0; --count) {
      if (const char* found = Match(s + count, ep + 1)) return found;
    }
    return nullptr;
  }

  const char* Shortest(const char* s, const char* p, const char* ep) {
    const unsigned long cost = Cost(p, ep);
    for (;;) {
      if (const char* found = Match(s, ep + 1)) return found;
      Step(cost);
      if (!Single(s, p, ep)) return nullptr;
      ++s;
    }
  }

  const char* OpenCapture(const char* s, const char* p, std::ptrdiff_t what) {
    if (mLevel >= kMaxCaptures) luaL_error(mL, "too many captures");
    mCaptures[mLevel].start = s;
    mCaptures[mLevel].length = what;
    ++mLevel;
    const char* found = Match(s, p);
    // Undone on failure, so that another branch tried by a caller sees the captures as they were
    // before.
    if (!found) --mLevel;
    return found;
  }

  const char* CloseCapture(const char* s, const char* p) {
    // The innermost capture still open is the one to close: in "((a)b)" the first ')' ends the
    // second capture.
    int open = mLevel - 1;
    while (open >= 0 && mCaptures[open].length != kUnfinished) --open;
    if (open < 0) luaL_error(mL, "invalid pattern capture");
    mCaptures[open].length = s - mCaptures[open].start;
    const char* found = Match(s, p);
    // Reopened, because backtracking may reach the same ')' again at a different s.
    if (!found) mCaptures[open].length = kUnfinished;
    return found;
  }

  const char* SameAsCapture(const char* s, int digit) {
    // "%1" is index 0. "%0" gives -1 and is rejected, as is a capture that is still open.
    const int i = digit - '1';
    if (i < 0 || i >= mLevel || mCaptures[i].length == kUnfinished) luaL_error(mL, "invalid capture index");
    const std::size_t length = static_cast<std::size_t>(mCaptures[i].length);
    Step(1 + length / kBytesAStep);
    if (static_cast<std::size_t>(mEnd - s) >= length && std::memcmp(mCaptures[i].start, s, length) == 0)
      return s + length;
    return nullptr;
  }

  const char* Balanced(const char* s, const char* p) {
    if (p[0] == '\0' || p[1] == '\0') luaL_error(mL, "unbalanced pattern");
    if (s >= mEnd || *s != p[0]) return nullptr;
    int open = 1;
    while (++s < mEnd) {
      Step();
      // The closer is tested first, so when both delimiters are the same character the next one
      // closes. With "%b()" on "(a(b)c)d", open goes 1, 2, 1, 0 and the result points at 'd'.
      if (*s == p[1]) {
        if (--open == 0) return s + 1;
      } else if (*s == p[0]) {
        ++open;
      }
    }
    return nullptr;
  }

  lua_State* mL;
  const char* mStart;
  const char* mEnd;
  // Entries of mCaptures at or above this level are left over from abandoned branches and must not
  // be read.
  int mLevel = 0;
  int mDepth = 0;
  unsigned long mSteps = 0;
  unsigned long mCharged = 0;
  Capture mCaptures[kMaxCaptures];
};

const char* CheckPattern(lua_State* L, int arg, std::size_t* length) {
  const char* pattern = luaL_checklstring(L, arg, length);
  if (*length > LuaPatterns::kMaxPatternLength)
    luaL_error(L, "pattern too long (more than %d characters)", static_cast<int>(LuaPatterns::kMaxPatternLength));
  return pattern;
}

// A position relative to the string's end when negative.
std::ptrdiff_t Relative(lua_Integer position, std::size_t length) {
  // With length 10, -3 becomes 8; anything before the start, such as -11, becomes 0.
  if (position < 0) position += static_cast<lua_Integer>(length) + 1;
  return position >= 0 ? static_cast<std::ptrdiff_t>(position) : 0;
}

// A plain search takes time linear in the subject (memmem's), charged for.
const char* FindPlain(lua_State* L, const char* s, std::size_t length, const char* p, std::size_t patternLength) {
  // Charged before the search, since memmem cannot be interrupted once it runs.
  LuaSandbox::Charge(L, static_cast<unsigned long>((length + patternLength) / kBytesAStep));
  if (patternLength == 0) return s;
  return static_cast<const char*>(memmem(s, length, p, patternLength));
}

int FindOrMatch(lua_State* L, bool find) {
  std::size_t length = 0;
  std::size_t patternLength = 0;
  const char* s = luaL_checklstring(L, 1, &length);
  const char* p = CheckPattern(L, 2, &patternLength);
  // Turned into a zero-based offset and clamped to 0..length. The offset length itself is allowed,
  // so an empty pattern can match at the end: find("abc", "", 10) gives 4 and 3.
  std::ptrdiff_t init = Relative(luaL_optinteger(L, 3, 1), length) - 1;
  if (init < 0)
    init = 0;
  else if (static_cast<std::size_t>(init) > length)
    init = static_cast<std::ptrdiff_t>(length);
  // Without special characters the pattern means just its own text, so the cheaper plain search
  // gives the answer.
  if (find && (lua_toboolean(L, 4) || !std::strpbrk(p, "^$*+?.([%-"))) {
    if (const char* at = FindPlain(L, s + init, length - init, p, patternLength)) {
      lua_pushinteger(L, at - s + 1);
      lua_pushinteger(L, at - s + patternLength);
      return 2;
    }
    lua_pushnil(L);
    return 1;
  }
  const bool anchored = *p == '^';
  if (anchored) ++p;
  Matcher matcher(L, s, length);
  const char* from = s + init;
  // The comparison uses from before the increment, so the end position is tried too: a subject of
  // length 3 gets up to four attempts. An anchored pattern gets one.
  do {
    if (const char* end = matcher.At(from, p)) {
      if (!find) return matcher.PushCaptures(from, end);
      lua_pushinteger(L, from - s + 1);
      lua_pushinteger(L, end - s);
      return matcher.PushCaptures(nullptr, nullptr) + 2;
    }
  } while (from++ < matcher.End() && !anchored);
  lua_pushnil(L);
  return 1;
}

int Find(lua_State* L) { return FindOrMatch(L, true); }
int MatchFirst(lua_State* L) { return FindOrMatch(L, false); }

// Upvalues: the subject, the pattern, where the next search starts.
int NextMatch(lua_State* L) {
  std::size_t length = 0;
  const char* s = lua_tolstring(L, lua_upvalueindex(1), &length);
  const char* p = lua_tostring(L, lua_upvalueindex(2));
  Matcher matcher(L, s, length);
  for (const char* from = s + static_cast<std::size_t>(lua_tointeger(L, lua_upvalueindex(3))); from <= matcher.End();
       ++from) {
    if (const char* end = matcher.At(from, p)) {
      lua_Integer next = end - s;
      // An empty match moves the next start on by one, or the iterator would return it forever.
      // After one at the very end the start lies past End, and the loop finishes.
      if (end == from) ++next;
      lua_pushinteger(L, next);
      lua_replace(L, lua_upvalueindex(3));
      return matcher.PushCaptures(from, end);
    }
  }
  return 0;
}

int Each(lua_State* L) {
  std::size_t length = 0;
  // The check turns a number into a string in place, so NextMatch can rely on both upvalues being
  // strings. The closure then keeps them alive between calls.
  luaL_checkstring(L, 1);
  CheckPattern(L, 2, &length);
  lua_settop(L, 2);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, NextMatch, 3);
  return 1;
}

// The replacement text with "%0" to "%9" put in.
void AddText(Matcher& matcher, luaL_Buffer* b, const char* s, const char* e) {
  lua_State* L = b->L;
  std::size_t length = 0;
  const char* text = lua_tolstring(L, 3, &length);
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] != kEscape) {
      luaL_addchar(b, text[i]);
      continue;
    }
    ++i;
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      luaL_addchar(b, text[i]);
    } else if (text[i] == '0') {
      luaL_addlstring(b, s, e - s);
    } else {
      // PushCapture leaves the text on top of the stack, where luaL_addvalue expects it and
      // removes it.
      matcher.PushCapture(text[i] - '1', s, e);
      luaL_addvalue(b);
    }
  }
}

// A function gets all captures and a table is indexed with the first. Each leaves exactly one
// value on the stack, since the buffer may keep its own pieces below it.
void AddReplacement(Matcher& matcher, luaL_Buffer* b, const char* s, const char* e) {
  lua_State* L = b->L;
  switch (lua_type(L, 3)) {
    case LUA_TFUNCTION: {
      lua_pushvalue(L, 3);
      const int count = matcher.PushCaptures(s, e);
      lua_call(L, count, 1);
      break;
    }
    case LUA_TTABLE:
      matcher.PushCapture(0, s, e);
      lua_gettable(L, 3);
      break;
    default:
      AddText(matcher, b, s, e);
      return;
  }
  // A nil or false result keeps the matched text unchanged, though the match still counts.
  if (!lua_toboolean(L, -1)) {
    lua_pop(L, 1);
    lua_pushlstring(L, s, e - s);
  } else if (!lua_isstring(L, -1)) {
    luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
  }
  luaL_addvalue(b);
}

int Replace(lua_State* L) {
  std::size_t length = 0;
  std::size_t patternLength = 0;
  const char* s = luaL_checklstring(L, 1, &length);
  const char* p = CheckPattern(L, 2, &patternLength);
  const int kind = lua_type(L, 3);
  // The default cannot cut anything short: a subject of length n has at most n + 1 matches, one at
  // each position including the end.
  const int most = luaL_optint(L, 4, static_cast<int>(length + 1));
  const bool anchored = *p == '^';
  if (anchored) ++p;
  luaL_argcheck(L, kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE, 3,
                "string/function/table expected");
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  Matcher matcher(L, s, length);
  int count = 0;
  while (count < most) {
    const char* end = matcher.At(s, p);
    if (end) {
      ++count;
      AddReplacement(matcher, &b, s, end);
    }
    // A match that consumed text moves s past it; otherwise one character is copied so that the
    // loop advances. Replacing "" in "abc" with "-" gives "-a-b-c-" and a count of 4.
    if (end && end > s)
      s = end;
    else if (s < matcher.End())
      luaL_addchar(&b, *s++);
    else
      break;
    if (anchored) break;
  }
  // Copies what remains after the last match, the limit or a single anchored attempt.
  luaL_addlstring(&b, s, matcher.End() - s);
  luaL_pushresult(&b);
  // The steps cover only the matching, so a result made large by long replacements is charged for
  // here.
  LuaSandbox::Charge(L, static_cast<unsigned long>(lua_objlen(L, -1) / kBytesAStep));
  lua_pushinteger(L, count);
  return 2;
}

}  // namespace

void LuaPatterns::Install(lua_State* L) {
  lua_getfield(L, LUA_GLOBALSINDEX, "string");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  const luaL_Reg functions[] = {{"find", Find}, {"match", MatchFirst}, {"gmatch", Each}, {"gsub", Replace}};
  for (const luaL_Reg& f : functions) {
    lua_pushcfunction(L, f.func);
    lua_setfield(L, -2, f.name);
  }
  lua_pop(L, 1);
}
