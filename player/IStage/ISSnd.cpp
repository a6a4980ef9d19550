/*
 * Offers the sequencer to the player as flat functions over a fixed set of channels and package
 * slots. ISSnd_InitSequencer creates the channels and loads packages, ISSnd_PlaySequence gives a
 * cue to a free channel, and ISSnd_RunSequencer, called with the elapsed milliseconds, moves the
 * playing cues on. Stops and queries find a cue by its caller id, some also by its package. The
 * channels share the list of started cues, which decides whose speech gives way.
 */
#include "IStage/ISSnd.h"

#include <algorithm>
#include <cstdio>

#include "Base/TraceCategoryGuard.h"
#include "ConfigSystem/ConfigFile.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "TitleFile.h"

using IStage::gISSequencer;
using IStage::gISSequencerPlayingList;
using IStage::ISSequencer;

namespace IStage {

namespace {
// Fetched anew for each message, so a sender installed later also serves cues already playing.
ISSequencerMessageSender gMessageSender = nullptr;
}

void ISSnd_SetSequencerMessageSender(ISSequencerMessageSender sender) { gMessageSender = sender; }
ISSequencerMessageSender ISSnd_GetSequencerMessageSender() { return gMessageSender; }

}  // namespace IStage

namespace {

#define ISSND_TRACE(...)                                         \
  do {                                                           \
    TraceCategoryGuard all(kTraceCategoryAll);                   \
    trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__); \
  } while (0)

// Book "Atlas" and slot 1 give "Book.Atlas.SequencePkg.Pkg_1".
const char kPackageKeyFormat[] = "Book.%s.SequencePkg.Pkg_%d";
const std::size_t kPackageKeySize = 1024;

// Fills just the empty places, so a repeated call keeps the existing channels with their cues and
// stop events.
void createChannels() {
  for (ISSequencer*& channel : gISSequencer)
    if (!channel) channel = new ISSequencer;
}

// Moves the configuration's current path and leaves it moved; the caller has to save and restore
// it.
std::string readPackageString(std::string const& book, int n, char const* key) {
  char path[kPackageKeySize];
  std::snprintf(path, sizeof path, kPackageKeyFormat, book.c_str(), n);
  gConfigFile.setCurrentPath(path);
  std::string value;
  gConfigFile.getProperty_String(key, value);
  std::replace(value.begin(), value.end(), '\\', '/');
  return value;
}

}  // namespace

// The result is that of package 1; package 0's is not passed on. Slot 2 needs its own
// ISSnd_LoadSequencerPackage call.
int ISSnd_InitSequencer() {
  createChannels();
  ISSnd_LoadSequencerPackage(0);
  return ISSnd_LoadSequencerPackage(1);
}

int ISSnd_RunSequencer(int ms) {
  IStage::tISUpdater<ISSequencer>::Run(ms);
  return 0;
}

// The channels go first: their destructors still use the updater, and their instances point into
// the slots. Clear then drops the updater's pointers to them, and the slots are freed last.
void ISSnd_DestroySequencer() {
  for (ISSequencer*& channel : gISSequencer) {
    if (!channel) continue;
    delete channel;
    channel = nullptr;
  }
  gISSequencerPlayingList.clear();
  IStage::tISUpdater<ISSequencer>::Clear();
  for (ISSequencer::MapNameToCue& slot : ISSequencer::s_NameToSoundCue) ISSequencer::Unload(slot);
}

int ISSnd_PlaySequence(char const* name, unsigned long callerId, int type, int package, unsigned long exclusive,
                       _XUIOBJ* owner, int notify) {
  if (!ISSequencer::IsPackageSlot(package)) {
    ISSND_TRACE("[ISSnd_PlaySequence] Play sequence %s failed", name ? name : "");
    return kISSndFailure;
  }
  ISSequencer* free = nullptr;
  for (ISSequencer* channel : gISSequencer) {
    // A stopped channel stays in the update list until a run erases it, so a channel stopped there
    // becomes free only after the next run.
    if (channel && channel->GetState() == ISSequencer::eSeqState_Stopped &&
        !IStage::tISUpdater<ISSequencer>::FindItem(channel)) {
      free = channel;
      break;
    }
  }
  if (!free) {
    ISSND_TRACE("[ISSnd_PlaySequence] no vaild sequencer!");
    return kISSndFailure;
  }
  // Done before Play, which may walk this list. It also removes the chosen channel's old entry, so
  // the push below cannot list it twice.
  gISSequencerPlayingList.erase(
      std::remove_if(gISSequencerPlayingList.begin(), gISSequencerPlayingList.end(),
                     [](ISSequencer* channel) { return channel->GetState() == ISSequencer::eSeqState_Stopped; }),
      gISSequencerPlayingList.end());
  if (free->Play(name, notify, type, package, callerId, exclusive ? 1 : 0, owner) == 0) {
    ISSND_TRACE("[ISSnd_PlaySequence] Play sequence %s failed", name ? name : "");
    return kISSndFailure;
  }
  gISSequencerPlayingList.push_back(free);
  return 0;
}

// Both caller and package must match, and paused cues are stopped too. kISSndAnyCaller is no
// wildcard here.
int ISSnd_StopSequence(int notify, unsigned long callerId, int package) {
  for (ISSequencer* channel : gISSequencer)
    if (channel && channel->GetState() != ISSequencer::eSeqState_Stopped && channel->GetCallerId() == callerId &&
        channel->GetPackage() == package)
      channel->Stop(notify);
  return 0;
}

// With notify 0 the owners hear nothing, but the stop delegate still runs for each cue.
int ISSnd_StopAllSequencer() {
  for (ISSequencer* channel : gISSequencer)
    if (channel && channel->GetState() != ISSequencer::eSeqState_Stopped) channel->Stop(0);
  return 0;
}

// A paused cue counts as playing, and so does one whose last sound has ended until its next
// Update.
int ISSnd_IsSequencePlaying(unsigned long callerId) {
  for (ISSequencer* channel : gISSequencer)
    if (channel && channel->GetState() != ISSequencer::eSeqState_Stopped &&
        (callerId == kISSndAnyCaller || channel->GetCallerId() == callerId))
      return 1;
  return 0;
}

int ISSnd_IsPackageSequencePlaying(unsigned long callerId, int package) {
  for (ISSequencer* channel : gISSequencer)
    if (channel && channel->GetState() != ISSequencer::eSeqState_Stopped && channel->GetCallerId() == callerId &&
        channel->GetPackage() == package)
      return 1;
  return 0;
}

// Creates the channels if needed, so binding may come before ISSnd_InitSequencer, which then keeps
// them and their delegates.
int ISSnd_BindSequenceStopEvent(IStage::ISSequenceStopEvent const& event) {
  createChannels();
  for (ISSequencer* channel : gISSequencer) channel->SetStopEvent(event);
  return 0;
}

// Channel 0 speaks for the rest, since binding and clearing treat the channels alike.
void ISSnd_GetSequenceStopEvent(IStage::ISSequenceStopEvent& event) {
  event = gISSequencer[0] ? gISSequencer[0]->GetCueInstance().stopEvent : IStage::ISSequenceStopEvent();
}

int ISSnd_ClearSequenceStopEvent() {
  for (ISSequencer* channel : gISSequencer)
    if (channel) channel->SetStopEvent(IStage::ISSequenceStopEvent());
  return 0;
}

int ISSnd_LoadSequencerPackage(int n) {
  if (!ISSequencer::IsPackageSlot(n)) {
    ISSND_TRACE("[ISSnd] Load SoundCues config failed.\n");
    return 1;
  }
  ISSequencer::MapNameToCue& slot = ISSequencer::s_NameToSoundCue[n];
  // A loaded slot is not read again, even if the start book has changed; unload it first.
  if (slot.index != -1) return 0;
  // The current path is shared by the configuration's users, so it is put back after the two
  // reads.
  const std::string saved = gConfigFile.getCurrentPath();
  std::string book;
  StoryloomConfig::GetValue<std::string>(gConfigFile.findPropertyNodeFrom("Root.StartBook"), book);
  std::string audioPath = readPackageString(book, n, "AudioFilePath");
  std::string cuesPath = readPackageString(book, n, "CuesFileFullPath");
  gConfigFile.setCurrentPath(saved.c_str());
  // Both are the configuration's references; a refused one reads as missing.
  TitleFile::Referrer from(gConfigFile.fileName());
  if (!TitleFile::Admit(audioPath)) audioPath.clear();
  // An empty cue path makes Load return 1 and leaves the index at -1, so a later call tries again.
  if (!TitleFile::Admit(cuesPath)) cuesPath.clear();
  return ISSequencer::Load(audioPath, cuesPath, n, slot);
}

// Returns 0 for a slot that was already empty as well. The channels are stopped without telling
// their owners.
int ISSnd_UnloadSequencerPackage(int n) {
  if (!ISSequencer::IsPackageSlot(n)) return 1;
  // Playing cue instances point into the slot's nodes and texts.
  for (ISSequencer* channel : gISSequencer)
    if (channel && channel->GetState() != ISSequencer::eSeqState_Stopped && channel->GetPackage() == n)
      channel->Stop(0);
  ISSequencer::Unload(ISSequencer::s_NameToSoundCue[n]);
  return 0;
}
