#pragma once
#include <cstdint>
#include <string>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIElementPropVal;

namespace IStage {

// A page element that plays one named range of its look once its resources
// are loaded, looped or once, and again whenever "AnimationName" changes. It
// takes no focus and ignores the state visuals.
class ISAnimation : public XuiObjectImplBase<ISAnimation> {
 public:
  std::int32_t m_bPlaying = 0;
  std::int32_t m_bLoop = 1;
  std::string m_sAnimationName;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISAnimation* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  std::int32_t OnInitResources(std::int32_t& handled);
  // Plays the range that starts at the named frame; a name the look lacks
  // plays nothing.
  void PlayNamedRange();
};

std::int32_t ISAnimation_GetAnimationName(std::uint32_t index, void* instance, XUIElementPropVal* out);
std::int32_t ISAnimation_SetAnimationName(std::uint32_t index, void* instance, XUIElementPropVal const* value);

}  // namespace IStage
