#pragma once
#include <cstdint>

// Named-frame commands.
constexpr std::uint32_t kXUINamedFramePlay = 0;
constexpr std::uint32_t kXUINamedFrameStop = 1;
constexpr std::uint32_t kXUINamedFrameGoto = 2;
constexpr std::uint32_t kXUINamedFrameGotoAndPlay = 3;
constexpr std::uint32_t kXUINamedFrameGotoAndStop = 4;

// A run-time named frame of a timeline: times are frames at 60 per second;
// the target is the frame a goto command jumps to, -1 when its parameter
// names no frame.
struct XUINamedFrame {
  char const* mName;  // interned
  std::uint32_t mTime;
  std::uint32_t mCommand;
  std::int32_t mTarget;
};

void XUINamedFrame_Construct(XUINamedFrame* frame);
// Nothing to release: the name is interned.
void XUINamedFrame_Destruct(XUINamedFrame* frame);
