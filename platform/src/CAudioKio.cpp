/*
 * Plays and controls sounds through the shared AudioMixer. StartAudio returns an id, and the later
 * calls use it to find the voice again; where they look it up with Find, an unknown id is ignored.
 * Nearly all of them call the mixer's Sync before they read or change anything. The resource path
 * applies to sounds started after it is set.
 */
#include "Morvanta/Zuli/CAudioKio.h"

#include "ZuliHost/AudioMixer.h"

namespace Morvanta {
namespace Zuli {

using ZuliHost::AudioMixer;

// This listener is the fallback for StartAudio calls that bring none of their own.
CAudioKio::CAudioKio(const IEventListener* listener) : mListener(listener) {}
CAudioKio::~CAudioKio() = default;

void CAudioKio::SetAudioResourcePath(const Glib::ustring& path) {
  mResourcePath = path.raw();
  // The slash lets StartAudio simply join the two parts. An empty path stays empty, or relative
  // names would turn into absolute ones.
  if (!mResourcePath.empty() && mResourcePath.back() != '/') mResourcePath += '/';
}

void CAudioKio::SetMasterVolume(unsigned char volume) {
  // Volumes run from 0 to 100, so 180 becomes 100.
  AudioMixer::Get().SetMasterVolume(volume > 100 ? 100 : volume);
}

unsigned char CAudioKio::GetMasterVolume() const {
  return static_cast<unsigned char>(AudioMixer::Get().MasterVolume());
}

unsigned long CAudioKio::StartAudio(const Glib::ustring& path, unsigned char volume, unsigned char priority,
                                    signed char pan, const IEventListener* listener, unsigned long payload,
                                    unsigned long flags) {
  const std::string file = path.raw();
  // With the resource path "Sounds/", "hit.wav" becomes "Sounds/hit.wav", while "/tmp/hit.wav" and
  // an empty path stay as they are.
  const std::string full = file.empty() || file[0] == '/' ? file : mResourcePath + file;
  return AudioMixer::Get().Start(full, volume, priority, pan, listener ? listener : mListener, payload, flags);
}

void CAudioKio::StopAudio(unsigned long id, unsigned char) {
  AudioMixer::Get().Sync();
  AudioMixer::Get().Stop(id);
}

void CAudioKio::PauseAudio(unsigned long id) {
  AudioMixer::Get().Sync();
  if (auto* v = AudioMixer::Get().Find(id)) v->paused = true;
}

void CAudioKio::ResumeAudio(unsigned long id) {
  AudioMixer::Get().Sync();
  if (auto* v = AudioMixer::Get().Find(id)) v->paused = false;
}

void CAudioKio::SetAudioVolume(unsigned long id, unsigned char volume) {
  AudioMixer::Get().Sync();
  if (auto* v = AudioMixer::Get().Find(id)) v->volume = volume > 100 ? 100 : volume;
}

void CAudioKio::SetAudioPriority(unsigned long id, unsigned char priority) {
  if (auto* v = AudioMixer::Get().Find(id)) v->priority = priority;
}

void CAudioKio::SetAudioPan(unsigned long id, signed char pan) {
  AudioMixer::Get().Sync();
  // A signed char reaches from -128 to 127, so both ends are cut: -128 becomes -100 and 127
  // becomes 100.
  if (auto* v = AudioMixer::Get().Find(id)) v->pan = pan < -100 ? -100 : (pan > 100 ? 100 : pan);
}

bool CAudioKio::IsAudioPlaying(unsigned long id) {
  AudioMixer::Get().Sync();
  // Only asks whether the mixer still knows the id; the paused flag is not looked at.
  return AudioMixer::Get().Find(id) != nullptr;
}

unsigned long CAudioKio::GetAudioTime(unsigned long id) {
  AudioMixer::Get().Sync();
  return AudioMixer::Get().PositionMs(id);
}

void CAudioKio::SeekAudioTime(unsigned long id, unsigned long ms) {
  AudioMixer::Get().Sync();
  // unsigned long may have 64 bits. A plain cast would turn 4294967296 into 0 and seek to the
  // start, so larger values are capped.
  AudioMixer::Get().SeekMs(id, static_cast<uint32_t>(ms > 0xFFFFFFFFul ? 0xFFFFFFFFul : ms));
}

// Undone by ResumeAllAudio, not by ResumeAudioSystem: the two pairs use different mixer calls.
void CAudioKio::PauseAllAudio() {
  AudioMixer::Get().Sync();
  AudioMixer::Get().HoldAll();
}

void CAudioKio::ResumeAllAudio() {
  AudioMixer::Get().Sync();
  AudioMixer::Get().ReleaseAll();
}

void CAudioKio::PauseAudioSystem() {
  AudioMixer::Get().Sync();
  AudioMixer::Get().SetPaused(true);
}

void CAudioKio::ResumeAudioSystem() {
  AudioMixer::Get().Sync();
  AudioMixer::Get().SetPaused(false);
}

void CAudioKio::StopAllAudio() {
  AudioMixer::Get().Sync();
  AudioMixer::Get().StopAll();
}

}  // namespace Zuli
}  // namespace Morvanta
