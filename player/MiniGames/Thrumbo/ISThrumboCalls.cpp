/*
 * Binds each slot of the call table to its engine function and creates the one global table that
 * callers go through. The slots are ordinary pointers, so replacing one affects the next call made
 * through it.
 */
#include "MiniGames/Thrumbo/ISThrumboCalls.h"

#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/ISSnd.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/XuiElementTimeline.h"

namespace IStage {

ISThrumboCalls::ISThrumboCalls()
    : FrameDeltaTime(ISCore_GetFrameDeltaTime),
      FrameTotalTime(ISCore_GetFrameTotalTime),
      ExitMiniGame(ISCore_ExitMiniGame),
      CheckMiniGameAchievement([] {
        // A lambda without captures converts to the slot's plain function pointer; it counts the
        // badge and reports 0.
        MiniGameRound::CountBadge();
        return 0;
      }),
      PlaySequence(ISSnd_PlaySequence),
      StopSequence(ISSnd_StopSequence),
      StopAllSequencer(ISSnd_StopAllSequencer),
      IsSequencePlaying(ISSnd_IsSequencePlaying),
      LoadSequencerPackage(ISSnd_LoadSequencerPackage),
      UnloadSequencerPackage(ISSnd_UnloadSequencerPackage),
      PlayVisualRange(XuiControlPlayVisualRange),
      PlayTimeline(Xui::XuiElementPlayTimelineB) {}

ISThrumboCalls GThrumboCalls;

}  // namespace IStage
