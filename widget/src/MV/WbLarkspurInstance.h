#pragma once
#include <cstdint>

#include "Tarsith/WbWidgetInstance.h"

// The recorder's application object, returned by CreateApp: draws in software
// (OpenGL off) and owns the MicManager from Init to OnPreExit.
class WbLarkspurInstance : public WbWidgetInstance {
 public:
  explicit WbLarkspurInstance(void* params);
  ~WbLarkspurInstance() override;

  int Enter() override;
  void Update() override;
  void Exit() override;
  void Suspend() override;
  void Resume() override;
  void Frame(unsigned int ms) override;
  void OnPreExit() override;

  virtual int Init();
  virtual int ShutDown();
  virtual int Frame();

 private:
  uint32_t mSuspendOffset = 0;
};

// The recorder's application object, for the state and scenes to reach the
// launch parameters.
WbLarkspurInstance* GetTheApp();
