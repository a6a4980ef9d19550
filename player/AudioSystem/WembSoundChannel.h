#pragma once
#include "AudioSystem/ChannelState.h"
#include "AudioSystem/PlayParams.h"
#include "AudioSystem/SoundEventMessage.h"
#include "AudioSystem/WembSoundTypes.h"

namespace WembSound {

class WembSoundBuffer;
class WembSoundChannel;
class WembSoundSystem;

typedef int (*SoundEventCallback)(const WembSoundChannel* channel, const SoundEventMessage* message);

// One playback channel: the properties requested for its sound and those
// applied, with dirty bits marking what the next commit sends.
class WembSoundChannel {
 public:
  enum DirtyBits {
    kDirtyVolume = 1,
    kDirtyPriority = 2,
    kDirtyPan = 4,
    kDirtyPlayType = 8,
    kDirtyGlobalVolume = 16,  // the sound type's fader level moved
    kDirtyAll = 32            // set only at start
  };
  static constexpr int kMinPan = -128;
  static constexpr int kMaxPan = 128;

  WembSoundChannel(eSoundChannelHardwareType hardwareType, WembSoundSystem* system)
      : mHardwareType(hardwareType), mSystem(system) {}
  virtual ~WembSoundChannel() = default;
  WembSoundChannel(const WembSoundChannel&) = delete;
  WembSoundChannel& operator=(const WembSoundChannel&) = delete;

  // Sends what changed while the sound plays; frees the channel once it has ended.
  virtual int update() = 0;
  virtual int getTime(unsigned* ms) = 0;
  virtual int release() = 0;
  virtual int commit() = 0;
  virtual int stop() = 0;
  virtual int pause() = 0;
  virtual int resume() = 0;
  virtual int reset() = 0;

  void setVolume(unsigned volume);
  void setPriority(unsigned priority);
  void setPan(int pan);
  void setPlayType(eSoundPlayType playType, int loop);
  // Copies the requested properties to the applied ones.
  void setInitParams();
  void markDirty(int bits) { mDirty |= bits; }
  // -5 when the channel is not busy, else 0.
  int getState(ChannelState& state) const;
  // Takes the snapshot's properties in one commit, then its pause state.
  int setState(const ChannelState& state);

  void setIndex(int index) { mIndex = index; }
  int getIndex() const { return mIndex; }
  int getUseId() const { return mUseId; }
  eSoundChannelHardwareType getHardwareType() const { return mHardwareType; }
  bool isBusy() const { return mBusy != 0; }
  bool isPlaying() const { return mPlaying != 0; }
  int getVolume() const { return mVolume; }
  int getPriority() const { return mPriority; }
  int getPan() const { return mPan; }
  int getPlayType() const { return mPlayType; }
  int getLoop() const { return mLoop; }
  int getDirty() const { return mDirty; }
  const PlayParams& getRequested() const { return mRequested; }
  WembSoundBuffer* getBuffer() const { return mBuffer; }
  WembSoundSystem* getSystem() const { return mSystem; }

 protected:
  void notifyEvent(int type) const;

  int mIndex = -1;
  int mUseId = -1;
  eSoundChannelHardwareType mHardwareType;
  int mBusy = 0;
  WembSoundSystem* mSystem;
  SoundEventCallback mEventCallback = nullptr;
  int mPlayType = 0;
  int mVolume = 128;
  int mPriority = 128;
  int mPan = 0;
  int mPlaying = 0;
  int mDirty = 0;
  int mReserved = 0;
  int mLoop = 0;
  PlayParams mRequested;
  WembSoundBuffer* mBuffer = nullptr;
};

}  // namespace WembSound
