/*
 * Reads cue packages from XML into slots and plays their cues on channels, one node after another.
 * Play turns a cue's nodes into instances from a pool that the channels share and registers the
 * channel with the updater; Update then takes the current node from new, through its wait if it
 * has one, to sounding. A sound's end arrives through Notify or is noticed by Update, and the step
 * after the last node ends the cue. Instances borrow nodes and names from the slot, so its
 * channels must be stopped before a slot is unloaded.
 */
#include "IStage/ISSequencer.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "AudioSystem/PlayParams.h"
#include "AudioSystem/WembSoundBuffer.h"
#include "AudioSystem/WembSoundInterface.h"
#include "Base/File.h"
#include "Base/TraceCategoryGuard.h"
#include "TitleFile.h"
#include "XmlFile.h"

namespace IStage {

ISSequencer* gISSequencer[ISSequencer::kChannelCount] = {};
std::vector<ISSequencer*> gISSequencerPlayingList;
ISSequencer::MapNameToCue ISSequencer::s_NameToSoundCue[ISSequencer::kPackageCount];

namespace {

#define SEQ_TRACE(...)                                           \
  do {                                                           \
    TraceCategoryGuard all(kTraceCategoryAll);                   \
    trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__); \
  } while (0)

const int kNodePriority = 128;

std::string slashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// The whole value, a NUL in it too (the parser keeps one from "&#0;").
std::string attribute(TiXmlElement const& element, char const* name) {
  // The std::string overload gives a null pointer for a missing attribute, which becomes an empty
  // text here.
  std::string const* value = element.Attribute(std::string(name));
  return value ? *value : "";
}

bool isOggFile(std::string const& file) {
  return ISSequencer::CheckSoundType(file.c_str()) == WembSound::eSoundType_Speech;
}

void freeCue(ISSequencer::SoundCue* cue) {
  for (ISSequencer::SoundNode* node = cue->firstNode; node;) {
    ISSequencer::SoundNode* next = node->next;
    delete node;
    node = next;
  }
  delete cue;
}

}  // namespace

FXMemoryPool_Simple ISSequencer::s_CuePool(sizeof(SeqNodeInstance), kNodePoolBlocks);

// ---- cue packages

int ISSequencer::Load(std::string const& audioPath, std::string const& cuesPath, int n, MapNameToCue& slot) {
  // The file is parsed before the slot is touched, so a failure keeps the cues already there. On
  // success the old cues are freed, so no channel may be playing from the slot.
  TiXmlDocument document;
  TiXmlElement* root = nullptr;
  const bool loaded = !cuesPath.empty() && XmlFile::LoadTitleFile(document, cuesPath);
  // A refusal at the door is told there; the load always tells its failure.
  const bool admitted = loaded || document.Error();
  if (!loaded || !(root = document.RootElement())) {
    SEQ_TRACE("[ISSequencer] Load SoundCues config failed.\n");
    // A package the title holds but that does not read leaves its cues silent.
    if (admitted && File::isFileExist(cuesPath.c_str()))
      TitleFile::Report(cuesPath, document.Error() ? std::string("not XML (") + document.ErrorDesc() + ")"
                                                   : std::string("not a cue package: it has no root element"));
    else if (!cuesPath.empty())
      TitleFile::Missing(cuesPath);
    return 1;
  }
  Unload(slot);
  for (TiXmlElement* cueElement = root->FirstChildElement("SoundCue"); cueElement;
       cueElement = cueElement->NextSiblingElement("SoundCue")) {
    SoundCue* cue = new SoundCue;
    cue->name = attribute(*cueElement, "SoundCueName");
    cue->sequenceName = attribute(*cueElement, "SequenceName");
    // tail is the link to fill next, first the cue's own and then the last node's, so nodes keep
    // the file's order.
    SoundNode** tail = &cue->firstNode;
    for (TiXmlElement* nodeElement = cueElement->FirstChildElement("SoundNode"); nodeElement;
         nodeElement = nodeElement->NextSiblingElement("SoundNode")) {
      // Only the file name is kept: a cue file cannot point the player at
      // another folder; the slot's audio path says where the sounds are.
      const std::string path = slashes(attribute(*nodeElement, "FilePath"));
      // Later uses as a C string would end at the NUL and name another file. Just this node is
      // dropped; the cue keeps its others.
      if (path.find('\0') != std::string::npos) {
        std::string shown;
        for (char const c : path) shown += c ? std::string(1, c) : std::string("\\0");
        TitleFile::Report(cuesPath, "\"" + shown + "\" has a NUL character in its name");
        continue;
      }
      SoundNode* node = new SoundNode;
      const std::size_t slash = path.rfind('/');
      // "voice\en\hello.ogg" has become "voice/en/hello.ogg" by now and is kept as "hello.ogg".
      node->file = slash == std::string::npos ? path : path.substr(slash + 1);
      // atoi gives 0 for a missing or non-numeric text: no wait here, and volume 0 below.
      node->WaitTime = std::atoi(attribute(*nodeElement, "WaitTime").c_str());
      node->Volume = std::atoi(attribute(*nodeElement, "Volume").c_str());
      *tail = node;
      tail = &node->next;
    }
    // emplace does not replace, so the first cue of a name wins and the later one is freed with
    // its nodes.
    if (!slot.cues.emplace(cue->name, cue).second) {
      SEQ_TRACE("[ISSequencer] Redundant Sequence name : %s", cue->name.c_str());
      freeCue(cue);
    }
  }
  slot.index = n;
  slot.audioPath = audioPath;
  return 0;
}

// Index -1 marks the slot as empty, which lets ISSnd_LoadSequencerPackage fill it again.
void ISSequencer::Unload(MapNameToCue& slot) {
  for (auto& entry : slot.cues) freeCue(entry.second);
  slot.cues.clear();
  slot.audioPath.clear();
  slot.index = -1;
}

// ---- cue instance

void ISSequencer::SoundCueInstance::Reset() {
  // A set head means the instance had nodes. The delegate runs before they go back to the pool,
  // and clearing head below keeps a second Reset from calling it again.
  if (head) {
    if (stopEvent) stopEvent(callerId);
    for (SeqNodeInstance* node = head; node;) {
      SeqNodeInstance* next = node->next;
      s_CuePool.Free(node);
      node = next;
    }
  }
  name = sequenceName = nullptr;
  firstNode = nullptr;
  head = current = nullptr;
}

// ---- channel

ISSequencer::~ISSequencer() {
  // A playing channel hears its own stop and ends its cue instance there.
  if (mSound != -1) WembSound::sndStopSound(mSound);
  // The updater holds plain pointers; the removed flag keeps its next run from calling Update on a
  // deleted channel.
  tISUpdater<ISSequencer>::Unregister(this);
  // Also lifts the mute of an exclusive cue whose node was stopped just now.
  Reset();
}

// Returns 1 once the cue has at least one node instance, even if its first sound then fails to
// start. Returns 0 for a null name, a bad slot, an unknown or empty cue, or a pool with no block
// left.
int ISSequencer::Play(char const* name, int notify, int type, int package, unsigned long callerId, int exclusive,
                      _XUIOBJ* owner) {
  if (!name || !IsPackageSlot(package)) return 0;
  MapNameToCue& slot = s_NameToSoundCue[package];
  auto found = slot.cues.find(name);
  if (found == slot.cues.end()) {
    SEQ_TRACE("[ISSequencer] Can't find SoundCue %s.\n", name);
    return 0;
  }
  SoundCue* cue = found->second;
  if (!cue->firstNode) {
    SEQ_TRACE("[ISSequencer] Empty SoundCue %s.\n", cue->name.c_str());
    return 0;
  }
  // Ends any earlier instance under its old caller id and returns its blocks before new ones are
  // taken.
  mCueInstance.Reset();
  mCueInstance.name = cue->name.c_str();
  mCueInstance.sequenceName = cue->sequenceName.c_str();
  mCueInstance.firstNode = cue->firstNode;
  SeqNodeInstance** tail = &mCueInstance.head;
  for (SoundNode* node = cue->firstNode; node; node = node->next) {
    void* block = s_CuePool.Malloc();
    if (!block) {
      SEQ_TRACE("[ISSequencer] Not enough memory pool unit here.\n");
      // The cue then plays cut short: with two blocks left, a cue of five nodes plays its first
      // two.
      break;
    }
    SeqNodeInstance* instance = new (block) SeqNodeInstance{node, eNode_New, 0, nullptr, &mCueInstance};
    *tail = instance;
    tail = &instance->next;
  }
  mCueInstance.current = mCueInstance.head;
  mCueInstance.callerId = callerId;
  if (!mCueInstance.head) {
    mCueInstance.Reset();
    SEQ_TRACE("[ISSequencer] Empty SoundCueInstance here. Not enough memory pool unit?\n");
    return 0;
  }
  // These are set before ChangeState, which reads mNotify and mOwner to decide whether the owner
  // is told.
  mExclusive = exclusive;
  mType = type;
  mPackage = package;
  mNotify = notify;
  mOwner = owner;
  ChangeState(eSeqState_Playing, 0);
  tISUpdater<ISSequencer>::Register(this);
  // The updater takes the channel in at its next run, so the first step is made here: a node
  // without a wait starts at once, any other begins waiting.
  return Update(0);
}

// The state changes before the sound is stopped, so a Finished callback caused by the stop finds
// the channel not playing and is ignored; the owner gets SoundEnded once. The channel stays with
// the updater until its next Update answers 0.
int ISSequencer::Stop(int notify) {
  mNotify = notify;
  if (mState == eSeqState_Stopped) return 0;
  ChangeState(eSeqState_Stopped, 0);
  WembSound::sndStopSound(mSound);
  SendSequenceEvent(mOwner, eSequenceEvent_SoundEnded);
  Reset();
  return 1;
}

// As in Stop, the state goes first: Notify's Paused case needs a playing channel, so the owner is
// not told twice. Works on a playing channel; otherwise it just stores notify and returns 0.
int ISSequencer::Pause(int notify) {
  mNotify = notify;
  if (mState != eSeqState_Playing) return 0;
  ChangeState(eSeqState_Paused, 0);
  WembSound::sndPause(mSound, true);
  SendSequenceEvent(mOwner, eSequenceEvent_Paused);
  return 1;
}

// The mirror of Pause: with the state already playing, the Resumed callback sends nothing more.
int ISSequencer::Resume(int notify) {
  mNotify = notify;
  if (mState != eSeqState_Paused) return 0;
  ChangeState(eSeqState_Playing, 0);
  WembSound::sndPause(mSound, false);
  SendSequenceEvent(mOwner, eSequenceEvent_Resumed);
  return 1;
}

// Leaves mState to the caller. The mute is lifted just by a channel that is exclusive itself, so
// an ordinary cue's end does not undo another channel's mute.
void ISSequencer::Reset() {
  mCueInstance.Reset();
  mSound = -1;
  if (mExclusive) WembSound::sndMute(false);
  mExclusive = 0;
}

// The owner gets the event synchronously and may stop the cue while handling it, so current is
// tested again afterwards. After the last node it becomes null, and the next Update ends the cue.
void ISSequencer::NodeEnded() {
  mSound = -1;
  SendSequenceEvent(mOwner, eSequenceEvent_SoundEnded);
  if (mCueInstance.current) mCueInstance.current = mCueInstance.current->next;
}

int ISSequencer::Update(int const& ms) {
  // Reached after the last node and also after a Stop, where both calls change nothing more. At a
  // natural end the stop delegate runs first, while the state still reads playing; the owner's
  // message follows. The 0 makes the updater drop the channel.
  if (!mCueInstance.current) {
    Reset();
    ChangeState(eSeqState_Stopped, 0);
    return 0;
  }
  if (mState == eSeqState_Paused) return 1;
  // A reference, so that TryToPlayNodeInDevice can move the channel itself on to the next node.
  SeqNodeInstance*& current = mCueInstance.current;
  switch (current->state) {
    case eNode_New:
      if (current->node->WaitTime > 0)
        current->state = eNode_Waiting;
      else
        TryToPlayNodeInDevice(current);
      break;
    case eNode_Waiting:
      // The step that sets eNode_Waiting counts no time. With WaitTime 100 and steps of 40 ms,
      // elapsed then goes 40, 80, 120 and the sound starts on the third.
      current->elapsed += ms;
      if (current->elapsed >= current->node->WaitTime) TryToPlayNodeInDevice(current);
      break;
    case eNode_Sounding:
      current->elapsed += ms;
      // A sound stopped without notification (a silent stop of all sounds, the
      // system going down) would leave the cue sounding, and an exclusive cue
      // muting every file play, for ever.
      if (WembSound::sndIsCurrentSoundFinished(mSound)) NodeEnded();
      break;
  }
  return 1;
}

// Nodes already played do not count. A fixed type decides for the whole cue; with eSeqType_Auto
// each remaining file name is checked.
bool ISSequencer::HoldsSpeech() const {
  if (!mCueInstance.current) return false;
  if (mType == WembSound::eSoundType_Speech) return true;
  if (mType != eSeqType_Auto) return false;
  for (SeqNodeInstance* node = mCueInstance.current; node; node = node->next)
    if (isOggFile(s_NameToSoundCue[mPackage].audioPath + node->node->file)) return true;
  return false;
}

void ISSequencer::TryToPlayNodeInDevice(SeqNodeInstance*& current) {
  SoundNode const& node = *current->node;
  WembSound::PlayParams request;
  request.playType = WembSound::eSoundPlayType_Once;
  request.priority = kNodePriority;
  request.pan = 0;
  request.loopCount = 0;
  request.is3D = 0;
  request.restorable = 0;
  request.hardwareSync = 0;
  // A type from eSoundType_Normal to eSoundType_Ambient is used as given; any other, such as
  // eSeqType_Auto, is replaced by the file's own kind.
  request.soundType = mType >= WembSound::eSoundType_Normal && mType <= WembSound::eSoundType_Ambient
                          ? mType
                          : CheckSoundType((s_NameToSoundCue[mPackage].audioPath + node.file).c_str());

  if (request.soundType == WembSound::eSoundType_Speech) {
    // One voice at a time: older cues that still have speech to say give way.
    for (std::size_t i = 0; i < gISSequencerPlayingList.size() && gISSequencerPlayingList[i] != this;) {
      // The walk ends at this channel, so newer cues are left alone. During Play the channel is
      // not in the list yet, and the whole list is walked.
      ISSequencer* other = gISSequencerPlayingList[i];
      if (other->HoldsSpeech() && other->Stop(1) == 1)
        gISSequencerPlayingList.erase(gISSequencerPlayingList.begin() + static_cast<std::ptrdiff_t>(i));
      else
        ++i;
    }
    // Speech from outside the sequencer (the narration) is not interrupted.
    if (!mExclusive && WembSound::sndIsPlayingSpeech()) {
      // The whole cue ends, not just this node. Stop has cleared current, so nothing below may
      // run.
      Stop(1);
      return;
    }
  }

  // The two are joined without a separator, so the audio path has to end with a slash: "audio/"
  // and "hello.ogg" give "audio/hello.ogg".
  const std::string path = s_NameToSoundCue[mPackage].audioPath + node.file;
  // The previous node of this cue may have left the mute on, so it is lifted for the cue's own
  // sound and set again after the start. Reset lifts it for good.
  if (mExclusive) {
    WembSound::sndStopSpeech();
    WembSound::sndStopNormalSounds();
    WembSound::sndMute(false);
  }
  request.volume = static_cast<int>(WembSound::sndConvertToLocalVolumeRange(node.Volume));
  mSound = WembSound::sndPlayByFileName(path.c_str(), &request, this, 0, 0, 0, 0, -1, nullptr);
  if (mExclusive) WembSound::sndMute(true);
  if (mSound != -1) {
    current->state = eNode_Sounding;
  } else {
    SEQ_TRACE("[ISSequencer] Play sound failed %s.\n", node.file.c_str());
    // The failed node is skipped; the next one gets its turn at the next Update.
    current = current->next;
  }
}

int ISSequencer::CheckSoundType(char const* file) {
  // The cues' voices are OGG files; everything else is a normal sound.
  // The kind as the sound system tells it.
  if (WembSound::WembSoundBuffer::sourceTypeOf(file) == WembSound::eSoundSourceType_Ogg)
    return WembSound::eSoundType_Speech;
  return WembSound::eSoundType_Normal;
}

// The state is stored before the message goes out, so an owner that asks during it sees the new
// one. The result is 0 in either case and tells nothing.
int ISSequencer::ChangeState(eSeqState state, int flag) {
  if (mState == state) return 0;
  const int old = mState;
  mState = state;
  if (mNotify && mOwner) SendStateChanged(old, state, flag);
  return 0;
}

void ISSequencer::SendStateChanged(int oldState, int newState, int flag) {
  ISSequencerMessageSender send = ISSnd_GetSequencerMessageSender();
  if (!send) return;
  ISSequencerStateChanged payload{mCueInstance.callerId, oldState, newState, flag};
  send(mOwner, XM_SEQUENCER_STATE_CHANGED, &payload, kSequencerStateChangedSize);
}

void ISSequencer::SendSequenceEvent(_XUIOBJ* owner, int code) {
  ISSequencerMessageSender send = ISSnd_GetSequencerMessageSender();
  if (!owner || !mNotify || !send) return;
  ISSequenceEvent payload{code, 0, 0};
  send(owner, XM_SEQUENCE_EVENT, &payload, kSequenceEventSize);
}

void ISSequencer::Notify(WembSound::WembSoundFXInstance const*, WembSound::eSFXCallbackMsgType msg,
                         WembSound::WembSoundFXNotifyInfo* info) {
  switch (msg) {
    case WembSound::eSFXCallback_Started:
      SendSequenceEvent(mOwner, eSequenceEvent_SoundStarted);
      break;
    // Only a playing channel reacts, which leaves out the ends that Stop causes.
    case WembSound::eSFXCallback_Finished:
      if (mState != eSeqState_Playing) break;
      // A stop asked for elsewhere ends the whole cue, not just the node. The instance is emptied
      // here; the next Update finds no current node, lifts the mute and sets the stopped state.
      if (info && info->stoppedOnRequest) {
        mSound = -1;
        SendSequenceEvent(mOwner, eSequenceEvent_SoundEnded);
        mCueInstance.Reset();
      } else {
        NodeEnded();
      }
      break;
    case WembSound::eSFXCallback_Paused:
      if (mState != eSeqState_Playing) break;
      ChangeState(eSeqState_Paused, 1);
      SendSequenceEvent(mOwner, eSequenceEvent_Paused);
      break;
    case WembSound::eSFXCallback_Resumed:
      if (mState != eSeqState_Paused) break;
      ChangeState(eSeqState_Playing, 1);
      SendSequenceEvent(mOwner, eSequenceEvent_Resumed);
      break;
  }
}

}  // namespace IStage
