#pragma once
#include <cstdint>

#include "IStage/Data/ISStageTypes.h"

struct _XUIOBJ;

namespace IStage {

// What the bongo driving game calls in the engine and the sequencer, through
// one table that starts with the real functions; a test puts recorders in
// their place.
struct ISThrumboCalls {
  int (*FrameDeltaTime)();
  int (*FrameTotalTime)();
  int (*ExitMiniGame)(IStage::MiniGameExit where);
  int (*CheckMiniGameAchievement)();
  int (*PlaySequence)(char const* name, unsigned long callerId, int type, int package, unsigned long exclusive,
                      _XUIOBJ* owner, int notify);
  int (*StopSequence)(int notify, unsigned long callerId, int package);
  int (*StopAllSequencer)();
  int (*IsSequencePlaying)(unsigned long callerId);
  int (*LoadSequencerPackage)(int n);
  int (*UnloadSequencerPackage)(int n);
  std::int32_t (*PlayVisualRange)(_XUIOBJ* control, char const* start, char const* initial, char const* end);
  std::int32_t (*PlayTimeline)(_XUIOBJ* element, char const* start, char const* end, std::int32_t loop,
                               std::int32_t recurse);

  ISThrumboCalls();
};
extern ISThrumboCalls GThrumboCalls;

}  // namespace IStage
