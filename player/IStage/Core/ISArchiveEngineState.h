#pragma once
#include "UserArchive/ArchiveEngineState.h"

namespace IStage {

// The running engine's answers to the save file's sections: the reading
// mode and wishes, and whether a mini-game runs and where it returns to, so
// that a save inside a mini-game keeps the book's position.
class ISArchiveEngineState : public ArchiveEngineState {
 public:
  int GetReadMode() const override;
  bool IsReadToMeEnable() const override;
  bool IsUserRecordEnable() const override;
  bool IsMiniGameRunning() const override;
  int GetSpreadIdForMiniGameReturn() const override;
  int GetSpreadPageIdForMiniGameReturn() const override;
  int GetSpreadIndex() const override;
  int GetPageId() const override;
};

}  // namespace IStage
