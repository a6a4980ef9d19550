#pragma once
#include <string>

#include "AudioSystem/PlayParams.h"
#include "AudioSystem/SFXVolumeFader.h"
#include "AudioSystem/SystemStateBlock.h"
#include "AudioSystem/WembSoundChannel.h"
#include "AudioSystem/WembSoundFXInstance.h"
#include "AudioSystem/WembSoundTypes.h"
#include "Base/FXMemoryPool_Simple.h"

namespace WembSound {

class WembHardwareSyncEventListener;
class WembSoundBuffer;
class WembSoundFX;
class WembSoundFXBank;
class WembSoundFXListener;

// The one object through which the player makes sound: effects of the sound
// list and single files as instances on fixed channels, a global volume with
// a linear fade per sound type, positional attenuation and pan, and listener
// notifications. The platform back end derives from it.
class WembSoundSystem {
 public:
  static constexpr int kChannelCount = 20;
  static constexpr int kInstanceCount = 32;
  static constexpr int kFaderCount = 4;
  // Table indices of the channels by hardware type: 3 streams, 16 samples, 1 MIDI.
  static constexpr int kFirstSampleChannel = 3;
  static constexpr int kMidiChannel = 19;
  static constexpr unsigned kMaxVolume = 255;
  static constexpr int kNeverTakenPriority = 255;
  static constexpr int kListenerRange = 1000;

  // Makes the platform object; 0, or -3 when `out` is null.
  static int create(WembSoundSystem** out);
  static int destroy(WembSoundSystem* system);
  static SFXInstID genSFXInstID();

  virtual int initialize(void* unused) = 0;
  virtual int update(const float& ms) = 0;
  virtual int suspend() = 0;
  virtual int resume() = 0;
  virtual ~WembSoundSystem();
  virtual int pauseChannel(int* indices, int pause, int count);
  // Starts one buffer on a channel of its hardware type.
  virtual int play(WembSoundBuffer* buffer, const PlayParams* params, WembSoundChannel** channelOut,
                   SoundEventCallback callback) = 0;
  virtual int release() = 0;

  int manageSFXBank(WembSoundFXBank* bank);
  WembSoundFX* getFXInfo(SoundFXID fxId) const;
  SoundFXID getSFXID(const std::string& name) const;
  SoundFXID getSFXID(const char* name) const;
  WembSoundFXBank* getFXBank() const { return mFxBank; }

  int play(SoundFXID fxId, SFXInstID* idOut, int type, WembSoundFXListener* listener, int is3D, int x, int y,
           int maxDist, int minDist, SFXInstID instId, void* userData);
  // The five ints are accepted and not used; the id is always a new one.
  int playByFileName(const char* path, SFXInstID* idOut, const PlayParams* params, WembSoundFXListener* listener, int,
                     int, int, int, int, void* userData);

  int stopSFXInstance(WembSoundFXInstance* instance, int notify);
  int stopSFXInstance(SFXInstID id, int type, int notify);
  int stopSFXInstance(int type, int notify, bool (*keep)(const WembSoundFXInstance&));
  int pauseSFXInstance(WembSoundFXInstance* instance, int notify);
  int resumeSFXInstance(WembSoundFXInstance* instance, int notify);
  int pauseSFXInstance(int type, int pause, int notify);
  int pauseSFXInstance(SFXInstID id, int pause, int type, int notify);

  bool isValid(SFXInstID id, int type) const;
  bool isPlaying(SFXInstID id, int type) const;
  bool isPlaying(const WembSoundFXInstance* instance) const;
  bool isPause(SFXInstID id, int type) const;
  bool isPause(const WembSoundFXInstance* instance) const;
  WembSoundFXInstance* findSFXInstance(SFXInstID id, int type);
  const WembSoundFXInstance* findSFXInstance(SFXInstID id, int type) const;
  WembSoundFXInstance* findSFXInstanceItem(SFXInstID id, int type) { return findSFXInstance(id, type); }
  WembSoundFXInstance* findEmptySFXInstance();
  WembSoundFXInstance* getInstance(int index) { return &mInstances[index]; }

  // Null below 1 and past the table.
  WembSoundChannel* getChannel(int index) const;
  WembSoundChannel* findChannelByUsedID(int useId) const;
  WembSoundChannel* findEmptyChannel(eSoundChannelHardwareType type) const;
  // The last busy channel of the type that may be taken over, whatever the priorities.
  WembSoundChannel* findLowestPriorityChannel(eSoundChannelHardwareType type) const;

  unsigned setGlobalVolume(int type, unsigned volume);
  void fadeGlobalSoundVolume(int type, unsigned target, int ms, int stopAtEnd);
  bool isFading(int type) const;
  // The fader of a sound type; an unknown type reads the normal one.
  SFXVolumeFader& getFader(int type);

  void updateSoundInstancePosition(SFXInstID id, int x, int y);
  void updateAccordingToListenerPos(int x, int y, int force);
  int terminateCallbackSFXInstance(int dropListeners);

  // State blocks: a snapshot of the selected sound types, brought back later.
  static constexpr unsigned kStateBlockCount = 8;
  using SystemStateBlock = WembSound::SystemStateBlock;
  // Replays a captured instance that has gone; the id started, or -1.
  typedef SFXInstID (*ReplayFunc)(SoundFXID fxId, eSoundType type, const char* path, const PlayParams* params,
                                  WembSoundFXListener* listener, int is3D, int x, int y, int maxDist, int minDist,
                                  SFXInstID instId, void* userData);
  // Null when all blocks are held.
  void* allocStateBlock();
  int freeStateBlock(void* block);
  // -2 for a null block; 1 when some channel could not be captured, else 0.
  int capture(void* block, unsigned mask, unsigned (*userCapture)(void* area, unsigned size));
  int apply(void* block, ReplayFunc replay, bool (*userApply)(const void* area, unsigned size));
  int applyStateBlock(SystemStateBlock& block, ReplayFunc replay, bool (*userApply)(const void* area, unsigned size));
  // Every live instance and its channels, to standard output.
  void dump();

  bool isInitialized() const { return mInitialized != 0; }
  WembHardwareSyncEventListener* getHardwareSyncListener() const { return mHardwareSyncListener; }
  void setHardwareSyncListener(WembHardwareSyncEventListener* listener) { mHardwareSyncListener = listener; }

 protected:
  WembSoundSystem() = default;

  // The core's per-frame step: faders, channels, then retiring ended instances.
  void updateFrame(float ms);
  // The next channel use id; every start takes one.
  int takeChannelUseId() { return ++mNextChannelUseId; }
  // Pooled buffers still held by instances go back before the bank goes.
  void returnFilePlayBuffers();

  int mInitialized = 0;
  WembSoundChannel* mChannels[kChannelCount] = {};
  WembSoundFXBank* mFxBank = nullptr;
  int mNextChannelUseId = 0;
  WembSoundFXInstance mInstances[kInstanceCount];
  SFXVolumeFader mFaders[kFaderCount];
  WembHardwareSyncEventListener* mHardwareSyncListener = nullptr;
  FXMemoryPool_Simple mStateBlockPool{sizeof(SystemStateBlock), kStateBlockCount};

 private:
  static bool isFaderType(int type) { return type >= 0 && type < kFaderCount; }
  static bool matchesType(const WembSoundFXInstance& instance, int type) {
    return type == eSoundType_Any || static_cast<int>(instance.soundType) == type;
  }
  int startSample(const WembSoundFX& fx, unsigned sampleIndex, WembSoundFXInstance& instance, int type);
  // Frees a record after its last notification; the listener may call back in.
  void finishInstance(WembSoundFXInstance& instance, int notify, bool stoppedOnRequest);
  int pauseOrResume(WembSoundFXInstance* instance, bool pause, int notify);
  bool anyChannel(const WembSoundFXInstance& instance, bool (*test)(const WembSoundChannel&)) const;
  void retireEndedInstances();
};

}  // namespace WembSound
