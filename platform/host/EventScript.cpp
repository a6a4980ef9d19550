#include "EventScript.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace ZuliHost {

namespace {

struct KindInfo {
  ScriptEvent::Kind kind;
  int argCount;
};

const std::map<std::string, KindInfo>& Kinds() {
  static const std::map<std::string, KindInfo> kinds = {
      {"touch", {ScriptEvent::Touch, 2}},         {"release", {ScriptEvent::Release, 0}},
      {"buttons", {ScriptEvent::Buttons, 1}},     {"tilt", {ScriptEvent::Tilt, 3}},
      {"orientation", {ScriptEvent::Orientation, 1}}, {"power", {ScriptEvent::Power, 1}},
      {"usb", {ScriptEvent::Usb, 1}},             {"suspend", {ScriptEvent::Suspend, 0}},
      {"resume", {ScriptEvent::Resume, 0}},       {"exit", {ScriptEvent::Exit, 0}},
      {"appstate", {ScriptEvent::AppState, 1}},
  };
  return kinds;
}

// Decimal, or hexadecimal with 0x (button masks).
bool ParseLong(const std::string& text, long& out) {
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 0);
  if (text.empty() || errno != 0 || *end != '\0') return false;
  out = value;
  return true;
}

}  // namespace

bool EventScript::Parse(const std::string& text, std::string& error) {
  std::vector<ScriptEvent> events;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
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
    if (!ParseLong(parts[0], event.frame) || event.frame < 0) return fail("'" + parts[0] + "' is not a frame number");
    if (parts.size() < 2) return fail("no event kind");
    auto kind = Kinds().find(parts[1]);
    if (kind == Kinds().end()) return fail("unknown event kind '" + parts[1] + "'");
    event.kind = kind->second.kind;
    if (static_cast<int>(parts.size()) - 2 != kind->second.argCount)
      return fail(parts[1] + " takes " + std::to_string(kind->second.argCount) + " value(s)");
    for (int i = 0; i < kind->second.argCount; ++i)
      if (!ParseLong(parts[2 + i], event.args[i])) return fail("'" + parts[2 + i] + "' is not a number");
    if (event.kind == ScriptEvent::Touch &&
        (event.args[0] < -32768 || event.args[0] > 32767 || event.args[1] < -32768 || event.args[1] > 32767))
      return fail("touch coordinates must fit in 16 bits");
    events.push_back(event);
  }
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
  std::vector<ScriptEvent> due;
  while (mNext < mEvents.size() && mEvents[mNext].frame <= frame) due.push_back(mEvents[mNext++]);
  return due;
}

}  // namespace ZuliHost
