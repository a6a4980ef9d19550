#pragma once
#include <glibmm/ustring.h>

#include <cstdint>
#include <string>

namespace Morvanta {
namespace Zuli {

class IEventListener;

const unsigned long kInvalidAudioId = static_cast<unsigned long>(-1);

// Flags of StartAudio.
const unsigned long kAudioFlagLoop = 0x02;        // payload: further plays (0x40000000: for ever)
const unsigned long kAudioFlagTimeEvents = 0x10;  // payload: milliseconds between time events
const unsigned long kAudioFlagCompletion = 0x01;  // tell the listener when the sound ends
const unsigned long kAudioLoopForever = 0x40000000;

// The device's sound output: plays sound files (WAV, OGG) by path, mixed with
// volume (0..100), pan (-100..100) and priority. Every started sound has its
// own id; a paused sound still counts as playing until it is stopped.
class CAudioKio {
 public:
  explicit CAudioKio(const IEventListener* listener = nullptr);
  ~CAudioKio();
  CAudioKio(const CAudioKio&) = delete;
  CAudioKio& operator=(const CAudioKio&) = delete;

  // Relative paths given to StartAudio are taken from this folder ("" for
  // the working directory).
  void SetAudioResourcePath(const Glib::ustring& path);
  void SetMasterVolume(unsigned char volume);
  unsigned char GetMasterVolume() const;
  // The id of the started sound, kInvalidAudioId when it cannot be played.
  unsigned long StartAudio(const Glib::ustring& path, unsigned char volume, unsigned char priority, signed char pan,
                           const IEventListener* listener = nullptr, unsigned long payload = 0,
                           unsigned long flags = 0);
  void StopAudio(unsigned long id, unsigned char fade = 0);
  void PauseAudio(unsigned long id);
  void ResumeAudio(unsigned long id);
  void SetAudioVolume(unsigned long id, unsigned char volume);
  void SetAudioPriority(unsigned long id, unsigned char priority);
  void SetAudioPan(unsigned long id, signed char pan);
  // False as soon as the sound was stopped or has ended.
  bool IsAudioPlaying(unsigned long id);
  // Play position in milliseconds of the sound's file; 0 for no sound.
  unsigned long GetAudioTime(unsigned long id);
  void SeekAudioTime(unsigned long id, unsigned long ms);
  // Pause and resume every sound playing at the time of the pause; sounds
  // started after it are not held (the application on top keeps its sound).
  void PauseAllAudio();
  void ResumeAllAudio();
  void PauseAudioSystem();
  void ResumeAudioSystem();
  void StopAllAudio();

 private:
  const IEventListener* mListener;
  std::string mResourcePath;
};

}  // namespace Zuli
}  // namespace Morvanta
