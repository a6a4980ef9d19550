#pragma once
#include <map>
#include <string>
#include <vector>

#include "Base/Singleton.h"
#include "BaseFramework/IGameManager.h"
#include "BaseFramework/PerformanceStat.h"
#include "MessageService/MessagePublisherBase.h"
#include "MessageService/MessageService.h"
#include "MessageService/XMessageDaemon.h"

// The application's game manager: starts the foundation and the render
// system from the configuration, runs the title's hooks, counts frames and
// render statistics and draws them over the frame.
class AppGameManager : public IGameManager, public Singleton<AppGameManager, Tag_Singleton_Manual> {
 public:
  static constexpr size_t kMaxTraceLines = 10;

  AppGameManager();
  ~AppGameManager() override;

  int Initialize() override;
  void Destroy() override;
  int Update(const float& dt) override;
  void Render() override;
  int InputMsgHandler(const InputMessage& msg) override;

  void Pause() { mPaused = 1; }
  void Resume() { mPaused = 0; }
  bool IsPaused() const { return mPaused != 0; }
  void ShowFPS(int on);
  void ShowPerformanceStat(int on);
  bool IsShowingFPS() const { return mShowFps != 0; }
  float GetFPS() const { return mFps; }
  PerformanceStat& GetPerformanceStat() { return mStatistics; }

  void AddTraceMsg(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void ClearTraceMsg() { mTraceLines.clear(); }
  const std::vector<std::string>& GetTraceMsgs() const { return mTraceLines; }
  int ErrorMsgBox(const char* text, int code);
  void Resize(int x, int y, int width, int height);
  void PowerLow();
  void SuspendApp();
  void ResumeApp();
  int RegisterGameState(IGameState* state);
  int UnregisterGameState(IGameState* state);
  int InitializeMessageService();

  // A daemon for messages of type T, kept until Destroy; 0 when the service
  // has a publisher for T already.
  template <class T>
  int RegisterMessageDaemon(unsigned messageCapacity, unsigned handlerCapacity) {
    MessageService& service = MessageService::instance();
    if (service.getMessagePublisher(MessageProxy<T>::MsgTypeID)) return 0;
    auto* daemon = new XMessageDaemon<T>(messageCapacity, handlerCapacity);
    if (!service.insertPublisher(daemon)) {
      delete daemon;
      return 0;
    }
    mDaemons.push_back(daemon);
    return 1;
  }

 private:
  void DrawOverlay();

  PerformanceStat mStatistics;
  int mFpsFrames = 0;
  float mFpsTime = 0.0f;
  float mFps = 0.0f;
  int mShowFps = 0;
  int mPaused = 0;
  std::map<unsigned, IGameState*> mStates;
  std::vector<MessagePublisherBase*> mDaemons;
  std::vector<std::string> mTraceLines;
  bool mDestroyed = false;
};

// The game manager, created on first use.
AppGameManager* appGet();
// Calls the title's error hook with (text, 1).
int BreakErrorHandle(const char* text);
