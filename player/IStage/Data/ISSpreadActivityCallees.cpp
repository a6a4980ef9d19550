#include "IStage/Data/ISSpreadActivityCallees.h"

#include "Base/Trace.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiAchievement.h"
#include "IStage/Core/IStageApiAnim.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/ISCore_Log.h"
#include "UserArchive/ArchiveLevel.h"
#include "UserArchive/TitleArchiver.h"

namespace IStage {

void ISActivity_MarkChecked(int id) {
  if (id < 0 || id >= ArchiveLevel::kActivities) {
    trace(__FILE__, __LINE__, false, false, false, "[ISSpreadActivity] activity %d outside 0..255 not checked", id);
    return;
  }
  GetTitleArchiver()->data_of<ArchiveLevel>()->SetActivityChecked(static_cast<unsigned>(id));
}

ISActivityCalls::ISActivityCalls()
    : SetTimerText(ISActivity_SetTimerText),
      SetCAText(ISActivity_SetCAText),
      GetQuestionID(ISActivity_GetQuestionID),
      SetQuestionID(ISActivity_SetQuestionID),
      GetBookName(ISCore_GetBookName),
      LogActivityStart(ISCore_LogActivityStart),
      LogActivityExit(ISCore_LogActivityExit),
      LogQuestion(ISCore_LogQuestion),
      PlayRightEffect(ISAnim_PlayActivityResponseCA),
      PlayWrongEffect(ISAnim_PlayActivityResponseWA),
      MarkActivityChecked(ISActivity_MarkChecked),
      LevelingAssess(ISCore_LevelingAssess),
      CheckCounterAchievement(ISCore_CheckCounterAchievement),
      CheckCountIdAchievement(ISCore_CheckCountIdAchievement),
      CheckCountInRowAchievement(ISCore_CheckCountInRowAchievement),
      GetAchievementState(ISCore_GetAchievementState),
      GetSpreadIndex(ISCore_GetSpreadIndex),
      GetPageId(ISCore_GetPageId) {}

ISActivityCalls GActivityCalls;

}  // namespace IStage
