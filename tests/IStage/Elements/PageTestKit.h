/*
 * Provides a page for element tests: it answers the queries elements send up to their scene and
 * records the notifications that bubble to it. The fixture links its own monitor to the page
 * through a static pointer, and tests fill the monitor with animation or container records for
 * elements to bind to. A separate engine object fixes the frame time for tests that depend on it.
 * Notes, shapes and the monitor pointer are static, so the fixture resets them around every test.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Core/IStageModule.h"
#include "IStage/Core/ISSMonitorInterface.h"
#include "IStage/Elements/ISMonitorBinding.h"
#include "IStage/Elements/ISTimelineStateChanged.h"
#include "ElementsTestKit.h"

// A spread monitor holding the records a test gives it.
class TestMonitor : public IStage::ISSMonitorInterface {
 public:
  int Load(std::string const&, int, int) override { return 0; }
  int Unload() override { return 0; }
  int TriggerEnterSceneControls() override { return 0; }
  int OnNotify(IStage::ISMonitorNotify*) override { return 0; }
  int bindTargetObject(_XUIOBJ* target) override {
    mTarget = target;
    return 0;
  }
  _XUIOBJ* getTargetObject() const override { return mTarget; }
  std::vector<IStage::AnimationControlInfo*>& GetAnimationInfoTank() override { return mAnimations; }
  // Text and VD text share one list here, so an entry added through either getter shows up in
  // both.
  std::vector<IStage::TextInfo*>& GetTextInfoTank() override { return mTexts; }
  // Nothing in this class fills the audio list, and the const reference keeps callers from doing
  // so.
  std::vector<IStage::AudioControlInfo*> const& GetAudioInfoTank() const override { return mAudio; }
  std::vector<IStage::ContainerInfo*>& GetContainerInfoTank() override { return mContainers; }
  std::vector<IStage::VDInfo*>& GetVDInfoTank() override { return mVD; }
  std::vector<IStage::TextInfo*>& GetVDTextTank() override { return mTexts; }

  void AddAnimation(int id, std::string const& name) {
    mOwnedAnimations.push_back(IStage::AnimationControlInfo());
    mOwnedAnimations.back().m_nId = id;
    mOwnedAnimations.back().m_sSourceName = name;
    // Adding to a vector can move its elements, so the pointers handed out earlier are rebuilt
    // after each change. A record pointer must not be kept across AddAnimation, AddContainer or
    // Clear.
    Relink();
  }
  void AddContainer(int id, std::string const& key) {
    mOwnedContainers.push_back(IStage::ContainerInfo());
    mOwnedContainers.back().m_nId = id;
    mOwnedContainers.back().m_sPositionKey = key;
    Relink();
  }
  void Clear() {
    mOwnedAnimations.clear();
    mOwnedContainers.clear();
    Relink();
  }

 private:
  // Rebuilds both pointer lists from the owned records and keeps their order. Entries a test
  // pushed into those lists directly are lost.
  void Relink() {
    mAnimations.clear();
    for (auto& a : mOwnedAnimations) mAnimations.push_back(&a);
    mContainers.clear();
    for (auto& c : mOwnedContainers) mContainers.push_back(&c);
  }
  _XUIOBJ* mTarget = nullptr;
  std::vector<IStage::AnimationControlInfo> mOwnedAnimations;
  std::vector<IStage::ContainerInfo> mOwnedContainers;
  std::vector<IStage::AnimationControlInfo*> mAnimations;
  std::vector<IStage::TextInfo*> mTexts;
  std::vector<IStage::AudioControlInfo*> mAudio;
  std::vector<IStage::ContainerInfo*> mContainers;
  std::vector<IStage::VDInfo*> mVD;
};

// A page scene: answers the monitor query, hands out collision shapes and
// records the notifications its elements bubble.
struct TestPage : XuiObjectImplBase<TestPage> {
  struct Note {
    std::uint32_t code;
    _XUIOBJ* source;
    std::int32_t state;  // timeline state notes only
  };
  static inline TestMonitor* sMonitor = nullptr;
  static inline std::vector<IStage::CollisionData*> sShapes;
  static inline std::vector<Note> sNotes;
  static std::int32_t DispatchMessage(TestPage*, XUIMessage* m) {
    // With no monitor set the query stays unhandled, which is how a test plays a page without one.
    if (m->dwMessage == IStage::XM_GET_SPREAD_MONITOR && sMonitor) {
      static_cast<IStage::ISMGetSpreadMonitor*>(m->pvData)->mMonitor = sMonitor;
      m->bHandled = 1;
    } else if (m->dwMessage == IStage::XM_GET_COLLISION_DATA) {
      auto* answer = static_cast<IStage::ISMGetCollisionData*>(m->pvData);
      // An empty list is still a handled answer, with null and a count of 0. Otherwise the pointer
      // refers to the static vector's own storage and holds until sShapes changes.
      answer->mData = sShapes.empty() ? nullptr : sShapes.data();
      answer->mCount = static_cast<int>(sShapes.size());
      m->bHandled = 1;
    } else if (XUINotify* n = XuiNotifyOf(m)) {
      // -1 stands for a note without a timeline state, such as a press.
      std::int32_t state = -1;
      if (n->dwNotify == XUI_NOTIFY_TIMELINE_STATE_CHANGED && n->pvData)
        state = static_cast<IStage::ISTimelineStateChanged*>(n->pvData)->mState;
      sNotes.push_back({n->dwNotify, n->hObjSource, state});
      m->bHandled = 1;
    }
    return 0;
  }
  // A negative state matches every note with the code. Count(XUI_NOTIFY_PRESS) counts all presses,
  // while passing kISTimelineFinished as well counts only the notes with that state.
  static int Count(std::uint32_t code, std::int32_t state = -1) {
    int count = 0;
    for (Note const& n : sNotes) count += n.code == code && (state < 0 || n.state == state);
    return count;
  }
};

// An engine context with a bare module as the facade's global, so the frame
// time the elements read is the test's.
class EngineFrame {
 public:
  // Creates the context and publishes it as the global one. There is a single global, so only one
  // of these may live at a time.
  explicit EngineFrame(int frameMs) {
    mContext = new IStage::IStageContext;
    mContext->m_bSaveOnDestroy = false;
    mContext->m_pModule = new IStage::IStageModule;
    mContext->m_pModule->m_nFrameTime = frameMs;
    IStage::g_pIStageContext = mContext;
  }
  ~EngineFrame() {
    // The global is cleared before anything is deleted, and the module pointer is nulled so the
    // context's destructor does not see a deleted module.
    IStage::g_pIStageContext = nullptr;
    delete mContext->m_pModule;
    mContext->m_pModule = nullptr;
    delete mContext;
  }
  // A copy would delete the same context a second time.
  EngineFrame(EngineFrame const&) = delete;
  EngineFrame& operator=(EngineFrame const&) = delete;

 private:
  IStage::IStageContext* mContext = nullptr;
};

class PageTest : public PageElementTest {
 protected:
  void SetUp() override {
    PageElementTest::SetUp();
    // Under the page scene's name, so id paths stop below it.
    Register(TestPage::ClassRecord("ISBaseScene", "XuiElement"), &TestPage::s_hClass);
    XuiBuildInheritingTree();
    // Set before the page is made, so elements can already reach the monitor while they are being
    // created.
    TestPage::sMonitor = &mMonitor;
    TestPage::sShapes.clear();
    TestPage::sNotes.clear();
    mPage = Make("ISBaseScene");
    XuiElementSetBounds(mPage, 480, 272);
  }
  void TearDown() override {
    // Comes before the monitor and the engine are withdrawn, so elements can still reach both
    // while the base fixture takes them down.
    PageElementTest::TearDown();
    XuiUnregisterClass("ISBaseScene");
    TestPage::s_hClass = nullptr;
    // The monitor is a member of this fixture and dies with it, while the static pointer would
    // live on.
    TestPage::sMonitor = nullptr;
    TestPage::sShapes.clear();
    mEngine.reset();
  }
  static void SetId(_XUIOBJ* h, char const* id) { SetString(h, "Id", id); }
  // Whether the page scene's id paths are linked in (the bindings need them).
  static bool HasIdPaths(_XUIOBJ* h) { return !IStage::ISGetAbsIdPath(h).empty(); }
  static void Send(_XUIOBJ* h, std::uint32_t id) {
    XUIMessage m;
    XuiMessage(&m, id);
    XuiSendMessage(XuiGetOuter(h), &m);
  }
  // Delivers one timer message at once, without waiting. The id says which timer fired; the time
  // that passes is the engine's frame time and not a timer period.
  static void Tick(_XUIOBJ* h, std::uint32_t id) {
    XUIMessage m;
    XUIMessageTimer timer{id};
    XuiMessage(&m, XM_TIMER);
    m.pvData = &timer;
    m.cbData = 4;
    XuiSendMessage(XuiGetOuter(h), &m);
  }
  TestMonitor mMonitor;
  _XUIOBJ* mPage = nullptr;
  // Empty until a test or a derived fixture creates it; without it this fixture sets up no engine
  // context.
  std::unique_ptr<EngineFrame> mEngine;
};
