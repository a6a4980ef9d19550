#pragma once
#include <cstdint>
#include <string>

#include "AudioSystem/WembSoundTypes.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIElementPropVal;

namespace Xui {

// A sound element that answers its XuiSound level's messages by playing its
// "File" (under the element's base path) through the sound call interface.
class XuiSoundXAudio : public XuiObjectImplBase<XuiSoundXAudio> {
 public:
  std::string File;
  WembSound::SFXInstID m_sound = -1;  // the instance started last

  static std::int32_t DispatchMessage(XuiSoundXAudio* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  std::int32_t OnPlay();
  std::int32_t OnStop();
  std::int32_t OnSetVolume();
  void StopSound();
};

// Ignores null and empty values; stores the path with forward slashes.
std::int32_t XuiSoundXAudio_Path(std::uint32_t id, void* instance, XUIElementPropVal const* value);

}  // namespace Xui
