#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ZuliHost {

// One line of an event script: "FRAME KIND ARGS...".
struct ScriptEvent {
  enum Kind { Touch, Release, Buttons, Tilt, Orientation, Power, Usb, Mic, Suspend, Resume, Exit, AppState, Kill };
  long frame = 0;
  Kind kind = Touch;
  long args[3] = {0, 0, 0};
  int line = 0;
};

// The events of a script, in frame order (file order within a frame).
class EventScript {
 public:
  // False with `error` naming the line when the text is not a valid script.
  bool Parse(const std::string& text, std::string& error);
  bool Load(const std::string& path, std::string& error);
  // The events due at `frame` (including any skipped earlier frames), in order.
  std::vector<ScriptEvent> Take(long frame);
  bool Empty() const { return mNext >= mEvents.size(); }
  const std::vector<ScriptEvent>& Events() const { return mEvents; }

 private:
  std::vector<ScriptEvent> mEvents;
  size_t mNext = 0;
};

}  // namespace ZuliHost
