/*
 * Runs the Xui framework around a test and keeps what a spy element or a logger is told.
 * Framework::Start registers SoundSpy, Make builds objects by class name, and an
 * XM_SOUND_STATE_CHANGED message that reaches a spy is copied into the static sHeard, which all
 * spies share until the next Start empties it. RecordingLog works without the framework and keeps
 * its records in its own members. Framework has no destructor that cleans up, so the owner calls
 * Start before Make and Stop at the end.
 */
#pragma once
// What the engine helper tests share: the framework started with the element
// library, and a spy element that records the sound-state messages it gets.
#include <gtest/gtest.h>

#include <vector>

#include "IStage/Core/ISEngineMessages.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "Xui/XuiElementFunctions.h"

namespace enginetest {

struct HeardState {
  unsigned long callerId;
  int soundType;
  int state;
  bool operator==(HeardState const& o) const {
    return callerId == o.callerId && soundType == o.soundType && state == o.state;
  }
};

struct SoundSpy : XuiObjectImplBase<SoundSpy> {
  static inline std::vector<HeardState> sHeard;
  static std::int32_t DispatchMessage(SoundSpy*, XUIMessage* m) {
    if (m->dwMessage == IStage::XM_SOUND_STATE_CHANGED) {
      auto* s = static_cast<IStage::ISSoundStateChanged*>(m->pvData);
      // The fields are copied out, so a test can compare them after the sender's message data is
      // gone.
      sHeard.push_back({s->mCallerId, s->mSoundType, s->mState});
      m->bHandled = 1;
    }
    return 0;
  }
};

// Started and stopped with the fixture that owns it; objects made through
// Make are destroyed at the end.
class Framework {
 public:
  // A failed ASSERT leaves only this method, not the test that called it.
  void Start() {
    Xui::XuiInstallElementLibrary();
    ASSERT_EQ(XuiInit(nullptr), 0);
    XUIClass spy = SoundSpy::ClassRecord("SoundSpy", "XuiElement");
    ASSERT_EQ(XuiRegisterClass(&spy, &SoundSpy::s_hClass), 0);
    // Built after the registration, so that the tree takes in SoundSpy too.
    XuiBuildInheritingTree();
    SoundSpy::sHeard.clear();
  }
  void Stop() {
    // Only objects made without a parent are listed here; the others go with the parent they were
    // added to.
    for (_XUIOBJ* h : mRoots) XuiDestroyObject(h);
    mRoots.clear();
    // Emptied while SoundSpy is still registered and the framework still runs, since queued
    // objects may be of that class.
    Xui::XuiDestroyObjectInQueue();
    XuiUnregisterClass("SoundSpy");
    SoundSpy::s_hClass = nullptr;
    XuiUninit();
  }
  // A failed creation is reported but does not stop the test, and the null handle is still
  // returned.
  _XUIOBJ* Make(char const* cls, _XUIOBJ* parent = nullptr) {
    _XUIOBJ* h = nullptr;
    EXPECT_EQ(XuiCreateObject(cls, &h), 0) << cls;
    if (parent)
      EXPECT_EQ(XuiElementAddChild(parent, h), 0);
    else
      mRoots.push_back(h);
    return h;
  }

 private:
  std::vector<_XUIOBJ*> mRoots;
};

}  // namespace enginetest

#include <sstream>
#include <string>

#include "BaseFramework/Logging.h"

namespace enginetest {

// A usage logger that keeps the badge and question records it is given.
class RecordingLog : public Logging {
 public:
  struct Badge {
    unsigned short id;
    bool shown;
    bool operator==(Badge const& o) const { return id == o.id && shown == o.shown; }
  };
  void logTitleStart() override {}
  void logTitleExit(TitleExitReason) override {}
  void logGameStart(const char*) override {}
  void logGameExit() override {}
  void logGameAreaStart(const char*) override {}
  void logGameAreaExit() override {}
  void logActivityStart(const char*, const char*, const char*) override {}
  void logActivityExit(int, ActivityExitReason) override {}
  void logCyoStart(const char*, const char*) override {}
  void logCyoExit(const char*, const char*) override {}
  void logLevelUp(const char*) override {}
  void logLevelDown(const char*) override {}
  void logTutorialStart(const char*) override {}
  void logTutorialExit() override {}
  void logAchievementEarned(unsigned short id, bool shown) override { badges.push_back({id, shown}); }
  void logHintRequest(int, const char*) override {}
  // Each question is appended as one run of text closed by a semicolon: id 7 with "x", "y" and 3,
  // under a type of value 1, gives "1 7 x y 3;". Neither string may be null, as both are streamed.
  void logQuestion(AnswerType type, int id, const char* a, const char* b, int n) override {
    questions << type << " " << id << " " << a << " " << b << " " << n << ";";
  }

  std::vector<Badge> badges;
  std::ostringstream questions;
};

}  // namespace enginetest
