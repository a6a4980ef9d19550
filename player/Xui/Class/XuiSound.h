#pragma once
#include <cstdint>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIElementPropVal;

namespace Xui {

// The sound state of an element: changes of "State" between stopped and
// playing, and every "Volume" change, become messages to the whole object,
// which a derived level answers. Volumes are decibels, -96 to +6.
class XuiSound : public XuiObjectImplBase<XuiSound> {
 public:
  static constexpr std::uint32_t kPlaying = 2;
  static constexpr std::uint32_t kStopped = 4;

  std::int32_t Finish = 0;
  std::int32_t Loop = 0;
  std::uint32_t State = kStopped;
  float Volume = 0;
  std::int32_t m_bDirty = 0;
  std::int32_t m_bMuted = 0;

  static std::int32_t DispatchMessage(XuiSound*, XUIMessage*) { return 0; }
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);
};

// (dB + 96) / 102 x 255 truncated, held to 0..255: the channel volume keeps
// only its low byte, so +7 dB would otherwise play almost silent.
std::int32_t XuiConvertVolume(float const& dB);

std::int32_t XuiSound_SetState(std::uint32_t id, void* instance, XUIElementPropVal const* value);
std::int32_t XuiSound_SetVolume(std::uint32_t id, void* instance, XUIElementPropVal const* value);

}  // namespace Xui

// Flat accessors; each finds the object's XuiSound level.
std::int32_t XuiSoundIsMuted(_XUIOBJ* h);
std::int32_t XuiSoundMute(_XUIOBJ* h, std::int32_t mute);
std::int32_t XuiSoundIsDirty(_XUIOBJ* h);
std::int32_t XuiSoundSetDirty(_XUIOBJ* h);
// Stores the volume without telling the object.
std::int32_t XuiSoundSetVolume(_XUIOBJ* h, float dB);
float XuiSoundGetVolume(_XUIOBJ* h);
// 1 for every object: nothing reads a narrower answer.
std::int32_t XuiSoundIsInVisual(_XUIOBJ* h);
