#pragma once
#include <cstdint>

// One named frame of loaded scene data: a frame number (60 per second), its
// command (XUINamedFrame.h) and, for the goto commands, the name of the frame
// to jump to. Both texts are interned.
struct XUINamedframeData {
  char const* mName;
  std::uint32_t mTime;
  std::uint32_t mCommand;
  char const* mParameter;
};

void XUINamedframeData_Construct(XUINamedframeData* record);
void XUINamedframeData_Destruct(XUINamedframeData* record);
// Texts interned again; 0x80004005 when either record is null.
std::int32_t XUINamedframeData_CopyTo(XUINamedframeData* destination, XUINamedframeData const* source);
