/*
 * Keeps a table of sound instances on top of a set of channels: a play fills a free instance,
 * starts a channel for each sample it plays and links the two by use id. updateFrame is the steady
 * step, which moves the faders, updates the busy channels and then retires instances whose
 * channels have ended. Stop requests and retirement both end in finishInstance, which tells the
 * listener, returns a file play's buffer and frees the record. Listeners are called from inside
 * these methods and may call back into the system, so the order of steps around a notification
 * matters.
 */
#include "AudioSystem/WembSoundSystem.h"

#include <algorithm>
#include <cmath>

#include "AudioSystem/WembSoundFX.h"
#include "AudioSystem/WembSoundFXBank.h"
#include "AudioSystem/WembSoundFXListener.h"
#include "AudioSystem/WembSoundSystem_WEMB.h"
#include "Base/TraceCategoryGuard.h"

namespace WembSound {

namespace {

// Starts at 1 because -1 marks a free record and the stop and pause calls refuse 0. The counter
// belongs to the process, so a newly created system does not begin again at 1.
SFXInstID gNextSFXInstID = 1;

// The info lives only as long as the Notify call, so a listener must copy what it wants to keep.
void notify(WembSoundFXListener* listener, const WembSoundFXInstance& instance, eSFXCallbackMsgType msg, bool flag) {
  if (!listener) return;
  WembSoundFXNotifyInfo info;
  info.stoppedOnRequest = flag ? 1 : 0;
  listener->Notify(&instance, msg, &info);
}

void tracePlayFailed(const char* name, int sample, int code) {
  TraceCategoryGuard all(kTraceCategoryAll);
  trace(__FILE__, __LINE__, false, false, false, "[WembSoundSystem] play sound [%s, sample[%d]] failed: %s", name,
        sample, SndErrorString(code));
}

}  // namespace

int WembSoundSystem::create(WembSoundSystem** out) {
  if (!out) return kHSndEmptyPointer;
  *out = new WembSoundSystem_WEMB;
  return kHSndOk;
}

int WembSoundSystem::destroy(WembSoundSystem* system) {
  delete system;
  return kHSndOk;
}

SFXInstID WembSoundSystem::genSFXInstID() { return gNextSFXInstID++; }

WembSoundSystem::~WembSoundSystem() = default;

int WembSoundSystem::manageSFXBank(WembSoundFXBank* bank) {
  if (bank != mFxBank) {
    // Buffers of running file plays belong to the old bank and go back before it is deleted.
    // Passing the bank already in use skips both steps and only runs postInit again; null removes
    // the bank.
    returnFilePlayBuffers();
    delete mFxBank;
  }
  mFxBank = bank;
  if (mFxBank) mFxBank->postInit();
  return kHSndOk;
}

WembSoundFX* WembSoundSystem::getFXInfo(SoundFXID fxId) const { return mFxBank ? mFxBank->getFXInfo(fxId) : nullptr; }

SoundFXID WembSoundSystem::getSFXID(const std::string& name) const {
  return mFxBank ? mFxBank->getSoundFXID(name) : -1;
}

SoundFXID WembSoundSystem::getSFXID(const char* name) const { return mFxBank ? mFxBank->getSoundFXID(name) : -1; }

// ---- playing

int WembSoundSystem::startSample(const WembSoundFX& fx, unsigned sampleIndex, WembSoundFXInstance& instance, int type) {
  const WembSoundFXSample& sample = fx.samples[sampleIndex];
  PlayParams params;
  params.playType = sample.playType;
  params.volume = sample.volume;
  params.priority = sample.priority;
  params.pan = sample.pan;
  params.loopCount = sample.loopCount;
  params.soundType = type;
  params.is3D = instance.is3D;
  params.restorable = 1;
  params.hardwareSync = 0;
  WembSoundChannel* channel = nullptr;
  // The instance is changed only after this succeeds, so a sample that fails to start adds no
  // channel id to the record.
  const int result = play(sample.buffer, &params, &channel, nullptr);
  if (result != kHSndOk) return result;
  instance.appendChannelId(channel->getUseId());
  // One looping sample is enough to mark the whole instance as looping.
  if (sample.playType == eSoundPlayType_Loop) instance.loop = 1;
  return kHSndOk;
}

// The record gets its id only after a channel has started, so a play that fails before that leaves
// it free. An effect marked blend starts all its samples together; otherwise one sample is picked
// per play.
int WembSoundSystem::play(SoundFXID fxId, SFXInstID* idOut, int type, WembSoundFXListener* listener, int is3D, int x,
                          int y, int maxDist, int minDist, SFXInstID instId, void* userData) {
  WembSoundFXInstance* instance = findEmptySFXInstance();
  if (!instance) return kHSndFail;
  WembSoundFX* fx = getFXInfo(fxId);
  if (!fx) return kHSndEmptyPointer;
  // Types outside the four would index past the faders.
  if (type < eSoundType_Any || type > eSoundType_Ambient) return kHSndErrParams;

  instance->reset();
  // Distances given by the caller win over those of the effect; if neither is 3D, the sound has no
  // position.
  if (is3D) {
    instance->is3D = 1;
    instance->maxDist = static_cast<int16_t>(maxDist);
    instance->minDist = static_cast<int16_t>(minDist);
  } else if (fx->is3D) {
    instance->is3D = 1;
    instance->maxDist = fx->maxDist;
    instance->minDist = fx->minDist;
  }
  if (instance->is3D) {
    // Equal distances leave no band for the volume to fall off in, so the play is refused. The
    // reset takes back the flag and distances already written.
    if (instance->maxDist == instance->minDist) {
      TraceCategoryGuard all(kTraceCategoryAll);
      trace(__FILE__, __LINE__, false, false, false,
            "[WembSoundSystem] 3D sound parameters are invalid! maxDist == minDist");
      instance->reset();
      return kHSndFail;
    }
    instance->x = static_cast<int16_t>(x);
    instance->y = static_cast<int16_t>(y);
  }
  if (type == eSoundType_Any) type = fx->soundType;

  int started = 0;
  if (fx->blend) {
    for (unsigned i = 0; i < fx->sampleCount(); ++i) {
      const int result = startSample(*fx, i, *instance, type);
      if (result == kHSndOk)
        ++started;
      else
        tracePlayFailed(fx->name.c_str(), static_cast<int>(i), result);
    }
  } else {
    // The choice is held to the last index: a nextSample of 5 with 3 samples plays sample 2.
    const unsigned chosen = std::min<unsigned>(fx->nextSample, fx->sampleCount() - 1);
    // Chosen anew first, so a failed start still moves the choice on.
    fx->genNextSampleRandom();
    const int result = startSample(*fx, chosen, *instance, type);
    if (result == kHSndOk)
      started = 1;
    else
      tracePlayFailed(fx->name.c_str(), 0, result);
  }
  if (started == 0) {
    instance->reset();
    return kHSndFail;
  }

  instance->id = instId == -1 ? genSFXInstID() : instId;
  instance->fxId = fxId;
  instance->channelNum = static_cast<unsigned>(started);
  instance->userData = userData;
  instance->listener = listener;
  instance->soundType = static_cast<unsigned>(type);
  // Makes the next updateAccordingToListenerPos place the sound even if it has not moved.
  instance->firstPositionUpdate = 1;
  // Copied before the notification, since the listener may stop this sound and the record is then
  // reset.
  const SFXInstID id = instance->id;
  notify(listener, *instance, eSFXCallback_Started, true);
  if (idOut) *idOut = id;
  // A blend with 2 of 3 samples running gives kHSndPartOk; a single chosen sample gives kHSndOk
  // however many the effect has.
  return started == static_cast<int>(fx->sampleCount()) || !fx->blend ? kHSndOk : kHSndPartOk;
}

// Plays one file on one channel, with a new id from genSFXInstID and without a position. Once the
// play has started, the instance holds the pooled buffer and finishInstance returns it; before
// that, a failure has to return it here.
int WembSoundSystem::playByFileName(const char* path, SFXInstID* idOut, const PlayParams* params,
                                    WembSoundFXListener* listener, int, int, int, int, int, void* userData) {
  if (!path || !params) return kHSndFail;
  WembSoundFXInstance* instance = findEmptySFXInstance();
  if (!instance) return kHSndFail;
  // The sound type picks a fader and fills a two-bit field.
  if (params->soundType < eSoundType_Normal || params->soundType > eSoundType_Ambient) return kHSndFail;
  WembSoundBuffer* buffer = mFxBank ? mFxBank->loadSound(path) : nullptr;
  if (!buffer) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(__FILE__, __LINE__, false, false, false, "[WembSoundSystem] loadSound failed\n");
    return kHSndFail;
  }
  instance->reset();
  WembSoundChannel* channel = nullptr;
  const int result = play(buffer, params, &channel, nullptr);
  if (result != kHSndOk) {
    mFxBank->freeMemory(buffer);
    tracePlayFailed(path, 0, result);
    return kHSndFail;
  }
  instance->id = genSFXInstID();
  instance->appendChannelId(channel->getUseId());
  instance->channelNum = 1;
  instance->loop = params->playType == eSoundPlayType_Loop ? 1 : 0;
  instance->soundType = static_cast<unsigned>(params->soundType);
  instance->userData = userData;
  instance->buffer = buffer;
  instance->heapCopySfxFileName(path, params);
  instance->fxId = -1;
  instance->is3D = 0;
  instance->firstPositionUpdate = 1;
  instance->listener = listener;
  const SFXInstID id = instance->id;
  notify(listener, *instance, eSFXCallback_Started, true);
  if (idOut) *idOut = id;
  return kHSndOk;
}

// ---- stopping

void WembSoundSystem::finishInstance(WembSoundFXInstance& instance, int notifyListener, bool stoppedOnRequest) {
  // The flag makes a stop called by the listener return at once, and the listener is unhooked
  // first, so it hears of the end once. The record keeps its id during the call, so a play started
  // by the listener cannot take this slot. Buffer and record are given up last.
  instance.stopping = 1;
  WembSoundFXListener* listener = instance.listener;
  instance.listener = nullptr;
  if (notifyListener) notify(listener, instance, eSFXCallback_Finished, stoppedOnRequest);
  if (instance.buffer && mFxBank) mFxBank->freeMemory(instance.buffer);
  instance.reset();
}

int WembSoundSystem::stopSFXInstance(WembSoundFXInstance* instance, int notifyListener) {
  if (!instance) return kHSndEmptyPointer;
  if (instance->id == 0) return kHSndFail;
  if (instance->stopping) return kHSndOk;
  int found = 0, stopped = 0;
  for (int i = 0; i < instance->channelIdCount(); ++i) {
    WembSoundChannel* channel = findChannelByUsedID(instance->channelIds[i]);
    if (!channel) continue;
    ++found;
    if (channel->stop() == kHSndOk) ++stopped;
  }
  // With no channel found the answer is kHSndOk, but the instance stays as it is and
  // retireEndedInstances finishes it. If channels were found and none stopped, the instance goes
  // on.
  if (stopped == 0) return found == 0 ? kHSndOk : kHSndFail;
  finishInstance(*instance, notifyListener, true);
  return stopped == found ? kHSndOk : kHSndPartOk;
}

int WembSoundSystem::stopSFXInstance(SFXInstID id, int type, int notifyListener) {
  if (!mInitialized) return kHSndFail;
  WembSoundFXInstance* instance = findSFXInstance(id, type);
  if (!instance) return kHSndEmptyPointer;
  return stopSFXInstance(instance, notifyListener);
}

int WembSoundSystem::stopSFXInstance(int type, int notifyListener, bool (*keep)(const WembSoundFXInstance&)) {
  if (!mInitialized) return kHSndFail;
  for (WembSoundFXInstance& instance : mInstances) {
    // The predicate is asked about each record, free ones included, so it must cope with an id of
    // -1.
    const bool kept = keep && keep(instance);
    if (!kept && matchesType(instance, type)) stopSFXInstance(&instance, notifyListener);
  }
  return kHSndOk;
}

// ---- pausing

int WembSoundSystem::pauseOrResume(WembSoundFXInstance* instance, bool pause, int notifyListener) {
  if (!instance) return kHSndEmptyPointer;
  if (instance->id == 0) return kHSndFail;
  int calls = 0, succeeded = 0;
  for (int i = 0; i < instance->channelIdCount(); ++i) {
    WembSoundChannel* channel = findChannelByUsedID(instance->channelIds[i]);
    if (!channel) continue;
    ++calls;
    if ((pause ? channel->pause() : channel->resume()) == kHSndOk) ++succeeded;
  }
  if (succeeded > 0 && notifyListener)
    notify(instance->listener, *instance, pause ? eSFXCallback_Paused : eSFXCallback_Resumed, true);
  // An instance without channels counts as success (0 of 0); 2 of 3 gives kHSndPartOk and 0 of 3
  // gives kHSndFail.
  if (succeeded == calls) return kHSndOk;
  return succeeded > 0 ? kHSndPartOk : kHSndFail;
}

int WembSoundSystem::pauseSFXInstance(WembSoundFXInstance* instance, int notifyListener) {
  return pauseOrResume(instance, true, notifyListener);
}

int WembSoundSystem::resumeSFXInstance(WembSoundFXInstance* instance, int notifyListener) {
  return pauseOrResume(instance, false, notifyListener);
}

int WembSoundSystem::pauseSFXInstance(int type, int pause, int notifyListener) {
  if (!mInitialized) return kHSndFail;
  for (WembSoundFXInstance& instance : mInstances)
    if (!instance.isFree() && instance.id != 0 && matchesType(instance, type))
      pauseOrResume(&instance, pause != 0, notifyListener);
  return kHSndOk;
}

int WembSoundSystem::pauseSFXInstance(SFXInstID id, int pause, int type, int notifyListener) {
  if (!mInitialized) return kHSndFail;
  WembSoundFXInstance* instance = findSFXInstance(id, type);
  if (!instance) return kHSndEmptyPointer;
  return pauseOrResume(instance, pause != 0, notifyListener);
}

// A null list means all channels. The indices are slots in mChannels, not use ids; idle channels
// and indices out of range are passed over without affecting the status.
int WembSoundSystem::pauseChannel(int* indices, int pause, int count) {
  if (!mInitialized) return kHSndFail;
  int calls = 0, succeeded = 0;
  auto apply = [&](WembSoundChannel* channel) {
    if (!channel || !channel->isBusy()) return;
    ++calls;
    if ((pause ? channel->pause() : channel->resume()) == kHSndOk) ++succeeded;
  };
  if (!indices) {
    for (WembSoundChannel* channel : mChannels) apply(channel);
  } else {
    for (int i = 0; i < count; ++i)
      if (indices[i] >= 0 && indices[i] < kChannelCount) apply(mChannels[indices[i]]);
  }
  if (succeeded == calls) return kHSndOk;
  return succeeded > 0 ? kHSndPartOk : kHSndFail;
}

// ---- queries

bool WembSoundSystem::anyChannel(const WembSoundFXInstance& instance, bool (*test)(const WembSoundChannel&)) const {
  for (int i = 0; i < instance.channelIdCount(); ++i) {
    const WembSoundChannel* channel = findChannelByUsedID(instance.channelIds[i]);
    if (channel && test(*channel)) return true;
  }
  return false;
}

namespace {
bool busy(const WembSoundChannel& c) { return c.isBusy(); }
bool busyPlaying(const WembSoundChannel& c) { return c.isBusy() && c.isPlaying(); }
// An idle channel does not play either, so only the busy test tells a paused one apart from it.
bool busyPaused(const WembSoundChannel& c) { return c.isBusy() && !c.isPlaying(); }
}  // namespace

// An instance whose channels have all ended is already invalid here, before updateFrame retires it
// and tells its listener.
bool WembSoundSystem::isValid(SFXInstID id, int type) const {
  const WembSoundFXInstance* instance = findSFXInstance(id, type);
  return instance && anyChannel(*instance, busy);
}

bool WembSoundSystem::isPlaying(SFXInstID id, int type) const { return isPlaying(findSFXInstance(id, type)); }

bool WembSoundSystem::isPlaying(const WembSoundFXInstance* instance) const {
  return instance && anyChannel(*instance, busyPlaying);
}

bool WembSoundSystem::isPause(SFXInstID id, int type) const { return isPause(findSFXInstance(id, type)); }

// One paused channel is enough, so a blend can count as playing and paused at the same time.
bool WembSoundSystem::isPause(const WembSoundFXInstance* instance) const {
  return instance && anyChannel(*instance, busyPaused);
}

const WembSoundFXInstance* WembSoundSystem::findSFXInstance(SFXInstID id, int type) const {
  // Free records carry -1, so without this test a free one could be returned as a match.
  if (id == -1) return nullptr;
  for (const WembSoundFXInstance& instance : mInstances)
    if (instance.id == id && matchesType(instance, type)) return &instance;
  return nullptr;
}

WembSoundFXInstance* WembSoundSystem::findSFXInstance(SFXInstID id, int type) {
  return const_cast<WembSoundFXInstance*>(static_cast<const WembSoundSystem*>(this)->findSFXInstance(id, type));
}

WembSoundFXInstance* WembSoundSystem::findEmptySFXInstance() {
  for (WembSoundFXInstance& instance : mInstances)
    if (instance.isFree()) return &instance;
  return nullptr;
}

WembSoundChannel* WembSoundSystem::getChannel(int index) const {
  if (index < 1 || index >= kChannelCount) return nullptr;
  return mChannels[index];
}

// Use ids are compared, not slots, so an id left from an earlier use finds nothing once the
// channel has been given a new one.
WembSoundChannel* WembSoundSystem::findChannelByUsedID(int useId) const {
  if (useId == -1) return nullptr;
  for (WembSoundChannel* channel : mChannels)
    if (channel && channel->getUseId() == useId) return channel;
  return nullptr;
}

WembSoundChannel* WembSoundSystem::findEmptyChannel(eSoundChannelHardwareType type) const {
  for (WembSoundChannel* channel : mChannels)
    if (channel && !channel->isBusy() && channel->getHardwareType() == type) return channel;
  return nullptr;
}

// Among the matches the one in the highest slot is returned. Channels at kNeverTakenPriority or
// above are left out, and null means that no channel of this hardware type qualifies.
WembSoundChannel* WembSoundSystem::findLowestPriorityChannel(eSoundChannelHardwareType type) const {
  WembSoundChannel* last = nullptr;
  for (WembSoundChannel* channel : mChannels)
    if (channel && channel->isBusy() && channel->getHardwareType() == type &&
        channel->getPriority() < kNeverTakenPriority)
      last = channel;
  return last;
}

// ---- global volume

SFXVolumeFader& WembSoundSystem::getFader(int type) { return mFaders[isFaderType(type) ? type : eSoundType_Normal]; }

unsigned WembSoundSystem::setGlobalVolume(int type, unsigned volume) {
  volume = std::min(volume, kMaxVolume);
  if (!isFaderType(type)) return volume;
  SFXVolumeFader& fader = mFaders[type];
  // Setting the volume that is already set changes nothing, so a running fade goes on.
  if (static_cast<int>(volume) == fader.volume) return volume;
  // All three levels move together, so after a direct setting no part of an earlier fade is left
  // to run.
  fader.volume = fader.current = fader.target = static_cast<int>(volume);
  fader.fading = 0;
  for (WembSoundChannel* channel : mChannels)
    if (channel && channel->isBusy()) channel->markDirty(WembSoundChannel::kDirtyGlobalVolume);
  return volume;
}

void WembSoundSystem::fadeGlobalSoundVolume(int type, unsigned target, int ms, int stopAtEnd) {
  if (!isFaderType(type)) return;
  SFXVolumeFader& fader = mFaders[type];
  // Begins at the level reached so far, so a fade that replaces a running one continues without a
  // jump. The set volume is not touched.
  fader.start = fader.current;
  // At least 1 ms, because updateFrame divides by the duration.
  fader.duration = fader.remaining = std::max(ms, 1);
  fader.target = static_cast<int>(std::min<unsigned>(target, 0x7FFFFFFFu));
  fader.stopAtEnd = stopAtEnd;
  fader.fading = 1;
}

bool WembSoundSystem::isFading(int type) const { return isFaderType(type) && mFaders[type].fading != 0; }

// ---- positional sound

void WembSoundSystem::updateSoundInstancePosition(SFXInstID id, int x, int y) {
  WembSoundFXInstance* instance = findSFXInstance(id, eSoundType_Any);
  if (!instance || instance->soundType == eSoundType_Music || !instance->is3D) return;
  const int16_t newX = static_cast<int16_t>(x), newY = static_cast<int16_t>(y);
  // Compared after narrowing to 16 bits, the form in which the position is stored.
  if (newX == instance->x && newY == instance->y) {
    instance->positionChanged = 0;
    return;
  }
  instance->x = newX;
  instance->y = newY;
  instance->positionChanged = 1;
}

void WembSoundSystem::updateAccordingToListenerPos(int x, int y, int force) {
  const int lx = std::clamp(x, -kListenerRange, kListenerRange);
  const int ly = std::clamp(y, -kListenerRange, kListenerRange);
  for (WembSoundFXInstance& instance : mInstances) {
    if (instance.isFree() || !instance.is3D) continue;
    // Without force, a sound that has not moved keeps its volume and pan after its first
    // placement.
    if (!force && !instance.positionChanged && !instance.firstPositionUpdate) continue;
    instance.firstPositionUpdate = 0;
    // The distance is the sound's offset from the listener, whose horizontal part also pans it.
    const float dx = static_cast<float>(instance.x - lx), dy = static_cast<float>(instance.y - ly);
    // With the listener at 0,0, a sound at 60,0, minDist 20 and maxDist 100, d is 60, gain is 1 -
    // 40 / 80 = 0.5 and pan is 60 * 128 / 100 = 76. A requested volume of 200 then becomes 100.
    const float d = std::sqrt(dx * dx + dy * dy);
    const float maxDist = instance.maxDist, minDist = instance.minDist;
    float gain;
    if (d >= maxDist)
      gain = 0.0f;
    else if (d < minDist)
      gain = 1.0f;
    else
      gain = 1.0f - (d - minDist) / (maxDist - minDist);
    // The two bounds tests below also catch a maxDist of 0, so the division is reached only with a
    // positive one.
    const int offset = instance.x - lx;
    int pan;
    if (offset <= -instance.maxDist)
      pan = -128;
    else if (offset >= instance.maxDist)
      pan = 128;
    else
      pan = offset * 128 / instance.maxDist;
    for (int i = 0; i < instance.channelIdCount(); ++i) {
      WembSoundChannel* channel = findChannelByUsedID(instance.channelIds[i]);
      if (!channel) continue;
      // Works from the requested volume and pan, not the present ones, so repeated updates do not
      // add up.
      channel->setVolume(static_cast<unsigned>(static_cast<float>(channel->getRequested().volume & 0xFF) * gain));
      channel->setPan(channel->getRequested().pan + pan);
    }
  }
}

int WembSoundSystem::terminateCallbackSFXInstance(int dropListeners) {
  for (WembSoundFXInstance& instance : mInstances) {
    if (instance.isFree() || !instance.listener) continue;
    if (isPause(&instance)) {
      TraceCategoryGuard all(kTraceCategoryAll);
      trace(__FILE__, __LINE__, false, false, false,
            "[WembSoundSystem] warning: try to terminate a paused call sound, it's dangerous!");
      continue;
    }
    // Cleared before the stop, so the listener is not told; otherwise it hears of the end from
    // inside stopSFXInstance.
    if (dropListeners) instance.listener = nullptr;
    stopSFXInstance(&instance, 1);
  }
  return kHSndOk;
}

// ---- per frame

void WembSoundSystem::updateFrame(float ms) {
  const int elapsed = static_cast<int>(ms);
  bool anyFading = false;
  for (int type = 0; type < kFaderCount; ++type) {
    SFXVolumeFader& fader = mFaders[type];
    if (!fader.fading) continue;
    anyFading = true;
    bool ended = false;
    // The level is set before the time is taken off, so a fade always ends exactly on its target.
    // From 0 to 200 over 100 ms with 75 ms frames, the first frame gives 0, the second 150 with 25
    // left, and the third finds -50 left, sets that to 0 and gives 200.
    if (fader.remaining <= 0) {
      fader.remaining = 0;
      fader.fading = 0;
      ended = true;
    }
    const float progress = 1.0f - static_cast<float>(fader.remaining) / static_cast<float>(fader.duration);
    const float level = static_cast<float>(fader.start) +
                        (static_cast<float>(fader.target) - static_cast<float>(fader.start)) * progress;
    fader.current = static_cast<int>(static_cast<unsigned>(std::max(level, 0.0f)));
    fader.remaining -= elapsed;
    if (ended && fader.stopAtEnd && mInitialized)
      for (WembSoundFXInstance& instance : mInstances)
        if (!instance.isFree() && static_cast<int>(instance.soundType) == type) stopSFXInstance(&instance, 1);
  }
  for (WembSoundChannel* channel : mChannels) {
    if (!channel || !channel->isBusy()) continue;
    // Marks the busy channels of all types, not just of the one that is fading.
    if (anyFading) channel->markDirty(WembSoundChannel::kDirtyVolume);
    channel->update();
  }
  // Runs after the channel updates, so channels that ended in them are collected in the same
  // frame.
  retireEndedInstances();
}

void WembSoundSystem::retireEndedInstances() {
  for (WembSoundFXInstance& instance : mInstances) {
    if (instance.isFree() || instance.stopping) continue;
    // The index moves on only past a busy channel, because a removal shifts the next id into the
    // current position.
    for (int i = 0; i < instance.channelIdCount();) {
      WembSoundChannel* channel = findChannelByUsedID(instance.channelIds[i]);
      if (channel && channel->isBusy()) {
        ++i;
        continue;
      }
      if (channel) channel->release();
      instance.removeChannelIdAt(i);
      if (instance.channelNum > 0) instance.channelNum = instance.channelNum - 1;
    }
    // The false reaches the listener as stoppedOnRequest 0, which sets a natural end apart from a
    // requested stop.
    if (instance.channelNum == 0) finishInstance(instance, 1, false);
  }
}

void WembSoundSystem::returnFilePlayBuffers() {
  for (WembSoundFXInstance& instance : mInstances)
    if (instance.buffer) {
      if (mFxBank) mFxBank->freeMemory(instance.buffer);
      // Cleared so that finishInstance does not return the same buffer a second time, when another
      // bank may be in place.
      instance.buffer = nullptr;
    }
}

}  // namespace WembSound
