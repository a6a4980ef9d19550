/*
 * Lets a test drive a real ISSpreadMonitor by hand: the fixture places it in a bare engine and
 * points its outgoing calls at recorders that write short lines to one shared log. Tests build
 * controls and their records straight into the monitor's lists, link them with triggers, then send
 * notifications and step time. Sounds really play under the stepped clock, so their state can be
 * asked for. The fixture frees the records it built, and sounds must end before that happens.
 */
#pragma once
// The spread monitor over the engine's real sounds under the virtual clock,
// with the calls into spread opening, mini-games and boxes going to
// recorders, and the records a test builds by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../AudioSystem/SoundInterfaceSupport.h"
#include "AudioSystem/WembSoundFXInstance.h"
#include "AudioSystem/WembSoundInterface.h"
#include "EngineTestSupport.h"
#include "IStage/Core/ISMonitorNotify.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Data/ISSpreadActivity.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"

namespace monitor_test {

using namespace IStage;

// What the monitor asked of the engine's spread opening and the boxes.
struct Calls {
  // One log for all recorders, so a test can check the order between different kinds of call.
  // SetUp clears it.
  static inline std::vector<std::string> log;
  static void Add(std::string s) { log.push_back(std::move(s)); }
};

// Notes its arguments and reports 0 without opening anything, so the monitor's spread and page
// stay as the test set them.
inline int RecOpenSpread(int spread, int page, int mode) {
  Calls::Add("open " + std::to_string(spread) + " " + std::to_string(page) + " " + std::to_string(mode));
  return 0;
}
inline int RecCloseSpread() {
  Calls::Add("close");
  return 0;
}
// The recorders are plain functions without an object, so this is how RecSetPageId reaches the
// monitor. It is valid from SetUp to TearDown.
inline ISSpreadMonitor* gMonitor = nullptr;
// Unlike the other recorders it also carries out the change, so the monitor goes on working with
// the new page.
inline int RecSetPageId(int page) {
  Calls::Add("page " + std::to_string(page));
  gMonitor->m_nPageId = page;
  return 1;
}
inline int RecBranchBox(ISSpreadBranchSelectionParams const* p) {
  Calls::Add("box " + std::to_string(p->nChoiceCount));
  return 0;
}
inline int RecEnterMiniGame(int index, int) {
  Calls::Add("minigame " + std::to_string(index));
  return 0;
}

class MonitorTest : public SoundTest::SoundInterfaceTest {
 protected:
  BareEngine engine;
  // Handed to the engine's context in SetUp; the fixture frees the records but not the monitor.
  ISSpreadMonitor* m = new ISSpreadMonitor;

  void SetUp() override {
    SoundInterfaceTest::SetUp();
    engine.context().m_pSpreadMonitor = m;
    gMonitor = m;
    Calls::log.clear();
    // Every entry goes back to its default before five are replaced, so nothing set by an earlier
    // test remains.
    GMonitorCalls = ISMonitorCalls();
    GMonitorCalls.OpenSpread = RecOpenSpread;
    GMonitorCalls.CloseSpread = RecCloseSpread;
    GMonitorCalls.SetPageId = RecSetPageId;
    GMonitorCalls.MessageBox_Branch = RecBranchBox;
    GMonitorCalls.EnterMiniGame = RecEnterMiniGame;
    *GetTitleArchiver()->data_of<ArchiveReadingPath>() = ArchiveReadingPath();
    m->m_nSpreadId = 1;
    m->m_nSpreadCount = 5;
    m->m_nReadMode = eReadMode_ReadWithMe;
    m->m_nHasRecordOnPage = 0;
    // Records name bare files such as short.wav, so the folder must end in a slash.
    m->m_nSpreadResource.m_sAudioFolderPath = dir.Path() + "/";
    Pages(3);
  }
  void TearDown() override {
    // Sounds end while the records they were started from still exist; the base class, which
    // brings the sound system, is torn down last.
    ISSnd_TerminateAll();
    FreeRecords();
    GMonitorCalls = ISMonitorCalls();
    gMonitor = nullptr;
    SoundInterfaceTest::TearDown();
  }

  // The records the test made; the lists are left empty.
  void FreeRecords() {
    m->resetRecordVO();
    for (CommonControlInfo* c : m->m_nControlList) {
      for (TriggerInfo* t : c->m_nPreTriggerList) delete t;
      delete c;
    }
    for (AudioControlInfo* a : m->m_nAudioInfoList) delete a;
    for (AnimationControlInfo* a : m->m_nAnimationInfoList) delete a;
    Pages(0);
    for (ActivityInfo* a : m->m_pActivity->m_nActivityInfoList) {
      for (Question* q : a->m_nQuestionList) delete q;
      delete a;
    }
    m->m_pActivity->m_nActivityInfoList.clear();
    m->m_nControlList.clear();
    m->m_nAudioInfoList.clear();
    m->m_nAnimationInfoList.clear();
    // Cleared without deleting: this loop-free step drops pointers, while the controls themselves
    // were deleted through the control list above.
    m->m_nActiveControlList.clear();
    m->stopWaitingControls();
  }
  // Replaces all pages by n blank ones and keeps the total in step; Pages(0) only frees. A branch
  // selection owns its sounds, and a page its prompt, which may be null.
  void Pages(int n) {
    for (PageInfo* p : m->m_nPageInfoList) {
      for (BranchSelection* b : p->m_nSelectionList) {
        for (AudioControlInfo* a : b->m_nAudioList) delete a;
        delete b;
      }
      delete p->m_pPromptAudio;
      delete p;
    }
    m->m_nPageInfoList.clear();
    for (int i = 0; i < n; ++i) m->m_nPageInfoList.push_back(new PageInfo);
    m->m_nTotalPageNum = n;
  }

  // Trigger type 0 is ready at once; any other type starts out not ready. The monitor's list holds
  // the control, and FreeRecords deletes it.
  CommonControlInfo* Control(int kind, int subType, int id, int trigger = 0, int page = 1) {
    auto* c = new CommonControlInfo;
    c->m_nId = id;
    c->m_nPageId = page;
    c->m_nControlType = kind;
    c->m_nSubType = subType;
    c->m_nTriggerType = trigger;
    c->m_nTriggerReady = trigger == 0 ? 1 : 0;
    m->m_nControlList.push_back(c);
    return c;
  }
  CommonControlInfo* Sound(int subType, int id, char const* file = "short.wav", int trigger = 0, int volume = 100) {
    CommonControlInfo* c = Control(eControlType_Audio, subType, id, trigger);
    auto* r = new AudioControlInfo;
    r->m_nId = id;
    r->m_sFilePath = file;
    r->m_nVolume = volume;
    // The size before the push is the index the record is about to get: 0 for the first sound, 1
    // for the second.
    c->m_nInfoIndex = static_cast<int>(m->m_nAudioInfoList.size());
    m->m_nAudioInfoList.push_back(r);
    return c;
  }
  CommonControlInfo* Animation(int subType, int id, char const* label, int trigger = 0, char const* source = "a") {
    CommonControlInfo* c = Control(eControlType_Animation, subType, id, trigger);
    auto* r = new AnimationControlInfo;
    r->m_nId = id;
    r->m_sSourceName = source;
    r->m_sStartFrameLabel = label;
    // Animations are numbered in a list of their own, so the first one gets 0 even when sounds
    // were added before it.
    c->m_nInfoIndex = static_cast<int>(m->m_nAnimationInfoList.size());
    m->m_nAnimationInfoList.push_back(r);
    return c;
  }
  // Makes c wait for another control, known by id and type together. Even a control of trigger
  // type 0 loses its ready mark here.
  static void After(CommonControlInfo* c, CommonControlInfo const* trigger) {
    c->m_nPreTriggerList.push_back(new TriggerInfo{trigger->m_nId, trigger->m_nControlType});
    c->m_nTriggerReady = 0;
  }
  // The HUD command takes the place of the id. A control of trigger type 0 stays ready, so the
  // button is not something it has to wait for.
  static void AfterHUD(CommonControlInfo* c, int command) {
    c->m_nPreTriggerList.push_back(new TriggerInfo{command, eControlType_HUDButton});
    if (c->m_nTriggerType == 0) c->m_nTriggerReady = 1;
  }
  // For controls made by Sound only: the index of an animation would point into the wrong list.
  AudioControlInfo* Record(CommonControlInfo const* c) { return m->m_nAudioInfoList[c->m_nInfoIndex]; }
  bool Playing(CommonControlInfo const* c) { return ISSnd_IsPlaying(Record(c)->m_nPlayingId) == 1; }
  int Volume(CommonControlInfo const* c) {
    WembSound::WembSoundFXInstance* i = WembSound::sndFindInstInfo(Record(c)->m_nPlayingId);
    // -1 means no instance or no payload, which keeps a sound that is gone apart from one playing
    // at volume 0.
    return i && i->userData ? static_cast<ISSndPlayPayload*>(i->userData)->nVolume : -1;
  }
  void End(CommonControlInfo const* c) {
    // The last field tells the two notifications apart: 0 here for an end, 1 in Press.
    ISMonitorNotify n{nullptr, 0, c->m_nId, c->m_nControlType, 0};
    m->OnNotify(&n);
  }
  void Press(CommonControlInfo const* c) {
    ISMonitorNotify n{nullptr, 0, c->m_nId, c->m_nControlType, 1};
    m->OnNotify(&n);
  }
  void Hud(int command, int value = 0) {
    ISMonitorNotify n{nullptr, value, command, eControlType_HUDButton, 1};
    m->OnNotify(&n);
  }
  void Frames(int count, int ms) {
    for (int i = 0; i < count; ++i) {
      // The sound clock moves first, then the waiting controls get the same time, so both stay
      // level: Frames(3, 100) moves each by 300.
      Frame(ms);
      m->updateWaitingControls(ms);
    }
  }
};

}  // namespace monitor_test
