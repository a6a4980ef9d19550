#pragma once
#include <cstdint>

#include "IStage/Data/ISStageTypes.h"

struct _XUIOBJ;
struct XUITimeline;

// Opens the mini-game HUD scene on a navigation layer, plays named-frame
// pages of it and closes it again.
class HudScene {
 public:
  static constexpr std::uint32_t kNoLayer = 0xFFFFFFFFu;

  virtual ~HudScene() = default;

  // The fifth text is not used.
  std::int32_t NavigateForward(IStage::ISLayer layer, char const* basePath, char const* sceneFile,
                               char const* visualFile, char const* skinFile, char const* extra);
  std::int32_t NavigateBack();
  // Plays the HUD scene from one named frame to the other, once.
  std::int32_t PlayTimeline(char const* startFrame, char const* endFrame);

  XUITimeline* mHudTimeline = nullptr;
  std::uint32_t mHudLayer = kNoLayer;
};
