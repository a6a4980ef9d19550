// The state-block and dump operations of WembSoundSystem and the snapshot of a
// channel.
#include <cstdio>
#include <new>
#include <vector>

#include "AudioSystem/WembSoundFX.h"
#include "AudioSystem/WembSoundSystem.h"
#include "Base/TraceCategoryGuard.h"

namespace WembSound {

namespace {

// Returned by getState for an idle channel; callers in this file only test the result against 0.
const int kChannelNotBusy = -5;
const int kNullBlock = -2;

// The guard is a named local so that it lives until the trace call has finished. The text goes
// through "%s", so a percent sign in it is printed as it is.
void traceApply(bool isError, const char* text) {
  TraceCategoryGuard all(kTraceCategoryAll);
  trace(__FILE__, __LINE__, isError, false, false, "%s", text);
}

}  // namespace

// ---- channel snapshot

int WembSoundChannel::getState(ChannelState& state) const {
  // An idle channel leaves `state` untouched, so the caller's earlier contents stay, such as the
  // -1 index that capture puts there first.
  if (!isBusy()) return kChannelNotBusy;
  state.channelIndex = mIndex;
  state.useId = mUseId;
  state.playType = mPlayType;
  state.volume = mVolume;
  state.priority = mPriority;
  state.pan = mPan;
  // Stored inverted: a busy channel that is not playing counts as paused, and setState uses this
  // to choose between pause and resume.
  state.paused = mPlaying ? 0 : 1;
  state.dirty = mDirty;
  state.reserved = mReserved;
  state.loop = mLoop;
  state.requested = mRequested;
  return 0;
}

// Writes a snapshot onto this channel, which need not be the one it was taken from: mIndex and
// mUseId are left alone, so a replayed instance keeps its new identity.
int WembSoundChannel::setState(const ChannelState& state) {
  // Marks are rebuilt from the differences alone. With a live volume of 200, a captured 120 and
  // all else equal, only kDirtyVolume is set when commit runs.
  mDirty = 0;
  mRequested = state.requested;
  if (mPlayType != state.playType) {
    mPlayType = state.playType;
    mDirty |= kDirtyPlayType;
  }
  if (mVolume != state.volume) {
    mVolume = state.volume;
    mDirty |= kDirtyVolume;
  }
  if (mPriority != state.priority) {
    mPriority = state.priority;
    mDirty |= kDirtyPriority;
  }
  if (mPan != state.pan) {
    mPan = state.pan;
    mDirty |= kDirtyPan;
  }
  mReserved = state.reserved;
  mLoop = state.loop;
  commit();
  // The play state changes only when it differs from the captured one, and only after commit has
  // run on the restored values.
  if (state.paused && isPlaying()) return pause();
  if (!state.paused && !isPlaying()) return resume();
  return 0;
}

// ---- state blocks

void* WembSoundSystem::allocStateBlock() {
  void* memory = mStateBlockPool.Malloc();
  if (!memory) return nullptr;
  // A fresh block: empty channel states, free instance records and faders at
  // their initial values.
  return new (memory) SystemStateBlock;
}

int WembSoundSystem::freeStateBlock(void* block) {
  if (!block) return 0;
  // The block was built by placement new in pool memory, so its destructor must be called by hand,
  // before the pool takes the storage back.
  static_cast<SystemStateBlock*>(block)->~SystemStateBlock();
  mStateBlockPool.Free(block);
  return 0;
}

int WembSoundSystem::capture(void* memory, unsigned mask, unsigned (*userCapture)(void* area, unsigned size)) {
  if (!memory) return kNullBlock;
  SystemStateBlock& block = *static_cast<SystemStateBlock*>(memory);
  if (userCapture) block.userSize = userCapture(block.userArea, SystemStateBlock::kUserAreaSize);
  // The mask is kept in the block because apply must select the same sound types and faders as
  // this capture.
  block.mask = mask;
  if (mask & SystemStateBlock::kMaskFaders)
    for (int type = 0; type < kFaderCount; ++type)
      if (SystemStateBlock::selects(mask, type)) block.faders[type] = mFaders[type];

  for (int i = 0; i < kInstanceCount; ++i) {
    const WembSoundFXInstance& live = mInstances[i];
    if (live.isFree() || !SystemStateBlock::selects(mask, live.soundType)) continue;
    WembSoundFXInstance& copy = block.instances[i];
    copy = live;
    // The copy does not hold on to the live instance's buffer; apply starts a vanished sound again
    // from its id, file name and parameters instead.
    copy.buffer = nullptr;
    if (!(mask & SystemStateBlock::kMaskKeepUserData)) copy.userData = nullptr;
  }

  int captured = 0, succeeded = 0;
  for (int i = 0; i < kChannelCount; ++i) {
    ChannelState& state = block.channels[i];
    // An index of -1 marks the entry as empty, and apply skips such entries when it gathers
    // states. A successful getState overwrites it.
    state.channelIndex = -1;
    const WembSoundChannel* channel = getChannel(i);
    if (!channel || !channel->isBusy() || !SystemStateBlock::selects(mask, channel->getRequested().soundType)) continue;
    ++captured;
    succeeded += channel->getState(state) == 0;
  }
  // No busy channel of the selected types counts as success. With 3 attempted and 2 read the
  // result is 1.
  return captured == 0 || succeeded == captured ? 0 : 1;
}

int WembSoundSystem::apply(void* block, ReplayFunc replay, bool (*userApply)(const void* area, unsigned size)) {
  if (!block) return kNullBlock;
  return applyStateBlock(*static_cast<SystemStateBlock*>(block), replay, userApply);
}

// Works in stages: user area and faders, then stopping selected live instances the block does not
// know, then each captured instance. One that is still valid only gets its channel states back;
// one that has gone is started again first. An early return leaves the finished stages in effect.
int WembSoundSystem::applyStateBlock(SystemStateBlock& block, ReplayFunc replay,
                                     bool (*userApply)(const void* area, unsigned size)) {
  if (userApply) userApply(block.userArea, block.userSize);
  if (block.mask & SystemStateBlock::kMaskFaders)
    for (int type = 0; type < kFaderCount; ++type)
      if (SystemStateBlock::selects(block.mask, type)) mFaders[type] = block.faders[type];

  // Instances are matched by id, not by table slot, since a slot may have been reused after the
  // capture.
  auto inBlock = [&](SFXInstID id) {
    for (const WembSoundFXInstance& copy : block.instances)
      if (copy.id == id) return true;
    return false;
  };
  int result = 0;
  for (WembSoundFXInstance& live : mInstances) {
    if (live.isFree() || !SystemStateBlock::selects(block.mask, live.soundType) || inBlock(live.id)) continue;
    result = stopSFXInstance(&live, 1);
    if (result < 0) {
      traceApply(false, "[WembSoundSystemState] Restore stopSFXInstance failed");
      return result;
    }
  }

  for (const WembSoundFXInstance& copy : block.instances) {
    // An id of -1 means this record of the block holds no captured instance.
    if (copy.id == -1) continue;
    const int copyChannels = std::min<int>(copy.channelNum, WembSoundFXInstance::kMaxChannels);
    if (isValid(copy.id, eSoundType_Any)) {
      if (copyChannels <= 0 || copy.channelIds[0] == -1) continue;
      for (int c = 0; c < copyChannels && copy.channelIds[c] != -1; ++c) {
        WembSoundChannel* channel = findChannelByUsedID(copy.channelIds[c]);
        if (!channel) continue;
        // Every start takes a new use id, so a channel found by the captured id has not been
        // restarted since, and its table index leads to its own snapshot.
        result = channel->setState(block.channels[channel->getIndex()]);
        if (result < 0) traceApply(true, "[WembSoundSystemState] Channel setState failed");
      }
      continue;
    }

    // States are collected in the order of the instance's channel ids, so that entry c can later
    // be paired with channel c of the new instance.
    std::vector<const ChannelState*> gathered;
    for (int c = 0; c < copyChannels; ++c)
      for (const ChannelState& state : block.channels)
        if (state.channelIndex != -1 && state.useId == copy.channelIds[c]) {
          gathered.push_back(&state);
          break;
        }
    // An instance is restarted only with a state for each of its channels: with 2 channels and 1
    // state found it is skipped, and the loop goes on.
    if (static_cast<int>(gathered.size()) < copyChannels) {
      traceApply(false, "[WembSoundSystemState] oldInstChannelNum != instItem.instance.channelNum");
      continue;
    }

    SFXInstID newId = -1;
    const PlayParams* params = copy.playParams ? &*copy.playParams : nullptr;
    if (replay) {
      newId = replay(copy.fxId, static_cast<eSoundType>(copy.soundType),
                     copy.sfxFileName ? copy.sfxFileName->c_str() : nullptr, params, copy.listener, copy.is3D, copy.x,
                     copy.y, copy.maxDist, copy.minDist, copy.id, copy.userData);
    } else {
      // This path starts effects by id only; the captured file name and play parameters reach
      // nothing but the replay callback.
      result = play(copy.fxId, &newId, static_cast<int>(copy.soundType), copy.listener, copy.is3D, copy.x, copy.y,
                    copy.maxDist, copy.minDist, copy.id, copy.userData);
      if (result < 0) newId = -1;
    }
    // A failed restart ends the whole apply, so later records are not restored. A negative result
    // is passed on; otherwise kHSndFail stands in.
    if (newId == -1) return result < 0 ? result : kHSndFail;
    result = 0;

    // The lookup uses the returned id, which need not equal the captured one.
    WembSoundFXInstance* fresh = findSFXInstance(newId, eSoundType_Any);
    if (!fresh) continue;
    const int freshChannels = std::min<int>(fresh->channelNum, WembSoundFXInstance::kMaxChannels);
    if (freshChannels != static_cast<int>(gathered.size()))
      traceApply(false, "[WembSoundSystemState] oldInstChannelNum != newInstItem->instance.channelNum");
    // On differing counts the common part is restored: 3 gathered states and 2 new channels set
    // the first 2.
    for (int c = 0; c < freshChannels && c < static_cast<int>(gathered.size()) && fresh->channelIds[c] != -1; ++c) {
      WembSoundChannel* channel = findChannelByUsedID(fresh->channelIds[c]);
      if (!channel) {
        traceApply(true, "[WembSoundSystemState] Channel not found!");
        continue;
      }
      result = channel->setState(*gathered[c]);
      if (result < 0) traceApply(true, "[WembSoundSystemState] Channel setState failed");
    }
  }
  return result;
}

// ---- dump

void WembSoundSystem::dump() {
  std::printf("WembSoundSystem::dump begin\n");
  for (const WembSoundFXInstance& instance : mInstances) {
    if (instance.isFree()) continue;
    // The sound list name comes first; the file name is printed only when the id has no entry
    // there.
    if (const WembSoundFX* fx = getFXInfo(instance.fxId))
      std::printf("SFX: %s\n", fx->name.c_str());
    else if (instance.sfxFileName)
      std::printf("DynamicSfxFileName: %s\n", instance.sfxFileName->c_str());
    std::printf("soundType: %d\n", static_cast<int>(instance.soundType));
    std::printf("loop: %d\n", static_cast<int>(instance.loop));
    std::printf("is3D: %d\n", static_cast<int>(instance.is3D));
    std::printf("channelNum: %d\n", static_cast<int>(instance.channelNum));
    if (instance.is3D) {
      std::printf("x : %d\n", instance.x);
      std::printf("y : %d\n", instance.y);
      std::printf("maxDist: %d\n", instance.maxDist);
      std::printf("minDist: %d\n", instance.minDist);
    }
    const int channels = std::min<int>(instance.channelNum, WembSoundFXInstance::kMaxChannels);
    // The list ends at the clamped count or at the first -1, whichever comes first.
    for (int c = 0; c < channels && instance.channelIds[c] != -1; ++c) {
      const WembSoundChannel* channel = findChannelByUsedID(instance.channelIds[c]);
      ChannelState state;
      if (!channel) {
        std::printf("[warning] channel not found: %d\n", instance.channelIds[c]);
      } else if (channel->getState(state) != 0) {
        // A channel that has just ended has no state left to show.
        std::printf("[warning] channel not busy: %d\n", instance.channelIds[c]);
      } else {
        std::printf("channelIndex: %d\n", state.channelIndex);
        std::printf("volume : %d\n", state.volume);
        std::printf("pan : %d\n", state.pan);
        std::printf("isPause : %d\n", state.paused);
      }
    }
    std::printf("\n\n");
  }
  std::printf("WembSoundSystem::dump end\n\n\n\n\n");
  std::fflush(stdout);
}

}  // namespace WembSound
