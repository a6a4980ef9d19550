/*
 * Turns a text script of timed input events into a list sorted by frame and hands the events out
 * as frames pass. Load reads a whole file and gives it to Parse, which checks each line against
 * one table of kinds and replaces the stored list only when the whole text is valid. Take then
 * moves a cursor forward through that list, so an event comes out once, and frames should be asked
 * for in rising order. A successful Parse puts the cursor back at the start.
 */
#include "EventScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "Morvanta/Zuli/ZuliTypes.h"

namespace ZuliHost {

namespace {

// What each kind takes: its value count and the range every value must lie in.
struct KindInfo {
  ScriptEvent::Kind kind;
  int argCount;
  long low;
  long high;
};

const long kInt16Min = -32768;
const long kInt16Max = 32767;
// Written as a subtraction because 2147483648 itself does not fit a 32-bit long.
const long kInt32Min = -2147483647L - 1;
const long kInt32Max = 2147483647L;
const long kButtonMaskMax = 0xFFFFFFFFL;  // the 32-bit mask of buttons down
const long kOrientationMax = 3;           // four orientations
const long kPowerStateMax = Morvanta::Zuli::kPowerShutdown;
const long kAppStateMax = 255;  // the manager's state byte

const std::map<std::string, KindInfo>& Kinds() {
  static const std::map<std::string, KindInfo> kinds = {
      {"touch", {ScriptEvent::Touch, 2, kInt16Min, kInt16Max}},
      {"release", {ScriptEvent::Release, 0, 0, 0}},
      {"buttons", {ScriptEvent::Buttons, 1, 0, kButtonMaskMax}},
      {"tilt", {ScriptEvent::Tilt, 3, kInt32Min, kInt32Max}},
      {"orientation", {ScriptEvent::Orientation, 1, 0, kOrientationMax}},
      {"power", {ScriptEvent::Power, 1, 0, kPowerStateMax}},
      {"usb", {ScriptEvent::Usb, 1, 0, 1}},
      {"mic", {ScriptEvent::Mic, 1, 0, 1}},
      {"suspend", {ScriptEvent::Suspend, 0, 0, 0}},
      {"resume", {ScriptEvent::Resume, 0, 0, 0}},
      {"exit", {ScriptEvent::Exit, 0, 0, 0}},
      {"appstate", {ScriptEvent::AppState, 1, 0, kAppStateMax}},
      {"kill", {ScriptEvent::Kill, 0, 0, 0}},
  };
  return kinds;
}

// Decimal, or hexadecimal with 0x (button masks); `base` 10 for plain decimals.
bool ParseLong(const std::string& text, int base, long& out) {
  // strtol would skip leading white space and read an empty text as 0, so both are refused first.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  // strtol sets errno on overflow but does not clear it, so an old error would reject a good
  // number.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, base);
  // The end must be the end of the text: "12x" stops at the x and fails, and out keeps its old
  // value.
  if (errno != 0 || *end != '\0') return false;
  out = value;
  return true;
}

// A frame is digits only: no sign, no "0x", no leading zeros read as octal.
bool ParseFrame(const std::string& text, long& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // Digits alone can still be too large for a long, which ParseLong catches.
  return ParseLong(text, 10, out);
}

}  // namespace

bool EventScript::Parse(const std::string& text, std::string& error) {
  // Collected apart from mEvents, so a mistake on any line leaves the earlier script and its
  // cursor untouched.
  std::vector<ScriptEvent> events;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the number in an error matches the file.
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) parts.push_back(word);
    if (parts.empty()) continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    ScriptEvent event;
    event.line = number;
    if (!ParseFrame(parts[0], event.frame)) return fail("'" + parts[0] + "' is not a frame number");
    if (parts.size() < 2) return fail("no event kind");
    auto kind = Kinds().find(parts[1]);
    if (kind == Kinds().end()) return fail("unknown event kind '" + parts[1] + "'");
    event.kind = kind->second.kind;
    // The first two words are the frame and the kind: "5 touch 10 20" has four parts, which leaves
    // the two values touch needs.
    if (static_cast<int>(parts.size()) - 2 != kind->second.argCount)
      return fail(parts[1] + " takes " + std::to_string(kind->second.argCount) + " value(s)");
    const KindInfo& info = kind->second;
    // The table's largest count is 3, the size of ScriptEvent::args; a kind with more values needs
    // a larger array.
    for (int i = 0; i < info.argCount; ++i) {
      const std::string& word = parts[2 + i];
      // A mask reads best in hex; an octal reading of "010" would surprise.
      const int base = info.kind == ScriptEvent::Buttons && word.compare(0, 2, "0x") == 0 ? 16 : 10;
      if (!ParseLong(word, base, event.args[i])) return fail("'" + word + "' is not a number");
      if (event.args[i] < info.low || event.args[i] > info.high)
        return fail(parts[1] + " value " + word + " is outside " + std::to_string(info.low) + ".." +
                    std::to_string(info.high));
    }
    events.push_back(event);
  }
  // Take stops at the first later frame, so it depends on this order. The stable sort keeps events
  // of one frame in file order.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  mEvents = std::move(events);
  mNext = 0;
  return true;
}

bool EventScript::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (!Parse(text.str(), error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

std::vector<ScriptEvent> EventScript::Take(long frame) {
  // With events at frames 1, 3, 3 and 7, Take(3) returns the first three, a second Take(3) returns
  // none, and Take(7) returns the last.
  std::vector<ScriptEvent> due;
  while (mNext < mEvents.size() && mEvents[mNext].frame <= frame) due.push_back(mEvents[mNext++]);
  return due;
}

}  // namespace ZuliHost
