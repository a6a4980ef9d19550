#pragma once
#include <string>
#include <vector>

#include "IStage/Core/ISMonitorNotify.h"
#include "IStage/Data/ISSpreadRecords.h"

struct _XUIOBJ;

namespace IStage {

// A spread monitor as the engine and the page elements see it: the open
// spread's runtime (or the inner spread of a step-by-step mini-game). The
// operations stand in their slot order; those with a body here answer as a
// monitor with nothing to report.
class ISSMonitorInterface {
 public:
  virtual int Load(std::string const& book, int spread, int page) = 0;
  virtual int Unload() = 0;
  virtual int TriggerEnterSceneControls() = 0;
  virtual int OnNotify(ISMonitorNotify* notify) = 0;
  virtual int bindTargetObject(_XUIOBJ* target) = 0;
  virtual _XUIOBJ* getTargetObject() const = 0;
  virtual void updateWaitingControls(int) {}
  virtual std::vector<AnimationControlInfo*>& GetAnimationInfoTank() = 0;
  virtual std::vector<TextInfo*>& GetTextInfoTank() = 0;
  virtual std::vector<AudioControlInfo*> const& GetAudioInfoTank() const = 0;
  virtual std::vector<ContainerInfo*>& GetContainerInfoTank() = 0;
  virtual std::vector<VDInfo*>& GetVDInfoTank() = 0;
  virtual std::vector<TextInfo*>& GetVDTextTank() = 0;
  virtual int IsEnd() const { return 0; }
  virtual int IsInActivity() const { return 0; }
  virtual int GetCurrentLevel() const { return 0; }
  virtual int GetPageId() const { return 1; }
  // The open spread's folder, scene and skin files and the book's loading
  // scene; null while none is loaded.
  virtual SpreadResourceData const* GetSpreadResource() const { return nullptr; }

  // The engine owns the current monitor and deletes it through here.
  virtual ~ISSMonitorInterface() = default;
};

}  // namespace IStage
