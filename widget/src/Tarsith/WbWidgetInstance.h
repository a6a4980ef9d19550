#pragma once
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "Base/Timer.h"
#include "CAppInterface.h"

class GameManager;
namespace QVR {
class CJSonFile;
}
namespace Morvanta {
namespace Zuli {
class ZuliOpenGLConfig;
}
}  // namespace Morvanta

// The application base of a widget: keeps the launch parameters and the game
// manager, creates the device services and listeners, turns the platform clock
// into frame steps, asks the application manager to end the widget once the
// manager has finished, computes the exit code and keeps the working
// directory. A widget supplies its game manager (SetGameManager before Enter)
// and destroys it in OnPreExit.
class WbWidgetInstance : public CAppInterface {
 public:
  explicit WbWidgetInstance(void* params);
  ~WbWidgetInstance() override;

  int Enter() override;
  void Update() override;
  void Exit() override;
  void Suspend() override;
  void Resume() override;
  virtual void Frame(unsigned int ms);
  virtual void InitZuliOpenGL();
  virtual void CloseZuliOpenGL();
  virtual void OnPreExit() = 0;

  QVR::CJSonFile* GetParams() const { return mParams.get(); }
  void SetGameManager(GameManager* manager);
  GameManager* GetGameManager() const { return mGameManager; }
  void SetZuliOpenGLConfig(Morvanta::Zuli::ZuliOpenGLConfig* config) { mOpenGLConfig = config; }
  Morvanta::Zuli::ZuliOpenGLConfig* GetZuliOpenGLConfig() const { return mOpenGLConfig; }
  Timer* getTimer() { return &mTimer; }
  // The code the last Exit computed (1 before any Exit).
  int GetExitCode() const { return mExitCode; }

  // Inline so that the presentation libraries below reach them without linking this one.
  static WbWidgetInstance* GetActiveInstance() { return smActiveIntance; }
  static void SetIsUseOgl(int enable) { smEnableOgl = enable; }
  static int GetIsUseOgl() { return smEnableOgl; }
  static double elapseTime();

  // The exit code for the application manager's state byte: 0 for 0; 3 for
  // 2, 3 and 6; otherwise 1 when finished and 3 when not. A low battery gives 3.
  static int ComputeExitCode(unsigned char state, bool lowBattery, bool finished);

  void PushWorkingPath();
  void PopWorkingPath();
  void SwapRenderBuffer();

 protected:
  GameManager* mGameManager = nullptr;
  uint32_t mLastTime = 0;
  Morvanta::Zuli::ZuliOpenGLConfig* mOpenGLConfig = nullptr;
  boost::shared_ptr<QVR::CJSonFile> mParams;
  std::string mWorkingPath;
  Timer mTimer;
  int mExitCode = 1;

  static inline WbWidgetInstance* smActiveIntance = nullptr;
  static inline int smEnableOgl = 0;

  // The platform millisecond clock; 0 without the kernel service.
  static uint32_t Now();

 private:
  bool RegisterListeners();
  void UnregisterListeners();
};
