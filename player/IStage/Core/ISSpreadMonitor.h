#pragma once
#include <vector>

#include "IStage/Core/ISSMonitorInterface.h"
#include "IStage/Core/ISStageTypes.h"

namespace IStage {

// The monitor of the open spread, as far as the engine's facade calls it.
// The monitor itself comes with the spread loading; every monitor the engine
// holds (also the step-by-step one) is one of these.
class ISSpreadMonitor : public ISSMonitorInterface {
 public:
  virtual int LoadMiniGameIntro(int index) = 0;
  virtual int LoadMiniGameOutro() = 0;
  virtual int stopWaitingControls() = 0;
  virtual int stopCurActiveControls(int keepAmbient) = 0;
  virtual int stopAllControls() = 0;
  virtual int playAmbiAudio() = 0;
  virtual std::vector<TextInfo*>& GetTextTankForTextButton() = 0;
  virtual int GetSpreadId() const = 0;
  virtual int GetTotalPageNum() const = 0;
  virtual READ_MODE GetReadMode() const = 0;
  virtual int SetLevel(LEVEL_ID level) = 0;
  virtual int SetPageId(int page) = 0;
  virtual int SetReadMode(READ_MODE mode, int notify) = 0;
  // Whether the page holds an end-of-book activity.
  virtual int hasEOB(int page) const = 0;
};

}  // namespace IStage
