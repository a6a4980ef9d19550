#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AudioSystem/WembSoundFXListener.h"
#include "AudioSystem/WembSoundTypes.h"
#include "Base/FXMemoryPool_Simple.h"
#include "IStage/ISSequencerMessages.h"
#include "IStage/ISUpdater.h"

namespace IStage {

// Called with the caller id whenever a cue instance ends; empty when unset.
typedef std::function<int(unsigned long)> ISSequenceStopEvent;

// One sequencer channel: plays one sound cue, node after node, each node's
// sound through the sound call interface with the channel as its listener,
// and tells the cue's owner how the sequence goes.
class ISSequencer : public WembSound::WembSoundFXListener, public ISUpdateAble<ISSequencer, int> {
 public:
  enum eSeqState { eSeqState_Stopped = 0, eSeqState_Playing = 1, eSeqState_Paused = 2 };
  // -1: each node's sound type from its file name; else the eSoundType of every node.
  enum eSeqType { eSeqType_Auto = -1 };

  static constexpr int kChannelCount = 10;
  static constexpr int kPackageCount = 3;
  static constexpr unsigned kNodePoolBlocks = 160;

  struct SoundNode {
    std::string file;
    SoundNode* next = nullptr;
    int WaitTime = 0;  // ms after the previous node ended (the cue started, for the first)
    int Volume = 0;    // 0..100
  };

  struct SoundCue {
    std::string name;
    std::string sequenceName;
    SoundNode* firstNode = nullptr;
  };

  // One cue package slot; owns its cues and their nodes.
  struct MapNameToCue {
    int index = -1;  // the slot's number while loaded
    std::string audioPath;
    std::map<std::string, SoundCue*> cues;
  };

  struct SoundCueInstance;
  enum eNodeState { eNode_New = 0, eNode_Waiting = 1, eNode_Sounding = 2 };

  struct SeqNodeInstance {
    SoundNode* node;
    int state;
    int elapsed;
    SeqNodeInstance* next;
    SoundCueInstance* cue;
  };

  struct SoundCueInstance {
    char const* name = nullptr;
    char const* sequenceName = nullptr;
    SoundNode* firstNode = nullptr;
    SeqNodeInstance* head = nullptr;
    SeqNodeInstance* current = nullptr;
    unsigned long callerId = 0;
    ISSequenceStopEvent stopEvent;

    // Tells the stop delegate (once per instance that had nodes) and returns
    // the nodes to the pool; caller id and delegate stay.
    void Reset();
  };

  static MapNameToCue s_NameToSoundCue[kPackageCount];
  // The node instances of every channel's cue.
  static FXMemoryPool_Simple s_CuePool;

  static bool IsPackageSlot(int n) { return n >= 0 && n < kPackageCount; }
  // Reads one cue file into a slot; 1 when it cannot be read (the slot stays as it was).
  static int Load(std::string const& audioPath, std::string const& cuesPath, int n, MapNameToCue& slot);
  static void Unload(MapNameToCue& slot);

  ISSequencer() = default;
  ~ISSequencer() override;
  ISSequencer(ISSequencer const&) = delete;
  ISSequencer& operator=(ISSequencer const&) = delete;

  int Play(char const* name, int notify, int type, int package, unsigned long callerId, int exclusive, _XUIOBJ* owner);
  int Stop(int notify);
  int Pause(int notify);
  int Resume(int notify);
  void Reset();
  int Update(int const& ms);
  void TryToPlayNodeInDevice(SeqNodeInstance*& current);
  static int CheckSoundType(char const* file);
  int ChangeState(eSeqState state, int flag);
  void SendSequenceEvent(_XUIOBJ* owner, int code);
  void Notify(WembSound::WembSoundFXInstance const* instance, WembSound::eSFXCallbackMsgType msg,
              WembSound::WembSoundFXNotifyInfo* info) override;

  eSeqState GetState() const { return mState; }
  int GetType() const { return mType; }
  int GetPackage() const { return mPackage; }
  int GetExclusive() const { return mExclusive; }
  WembSound::SFXInstID GetSound() const { return mSound; }
  unsigned long GetCallerId() const { return mCueInstance.callerId; }
  SoundCueInstance const& GetCueInstance() const { return mCueInstance; }
  void SetStopEvent(ISSequenceStopEvent const& event) { mCueInstance.stopEvent = event; }
  // True when this cue's current or a later node plays as speech.
  bool HoldsSpeech() const;

 private:
  void SendStateChanged(int oldState, int newState, int flag);
  // The node's sound ended (by itself or unnoticed): on to the next node.
  void NodeEnded();

  eSeqState mState = eSeqState_Stopped;
  WembSound::SFXInstID mSound = -1;
  _XUIOBJ* mOwner = nullptr;
  int mNotify = 0;
  int mType = eSeqType_Auto;
  int mPackage = 0;
  int mExclusive = 0;
  SoundCueInstance mCueInstance;
};

// The ten channels, null until created, and the channels in the order their
// cues started (stopped ones are purged when the next cue starts).
extern ISSequencer* gISSequencer[ISSequencer::kChannelCount];
extern std::vector<ISSequencer*> gISSequencerPlayingList;

}  // namespace IStage
