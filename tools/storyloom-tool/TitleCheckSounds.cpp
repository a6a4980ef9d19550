#include "TitleCheck.h"

#include <tinyxml.h>

#include <fstream>
#include <sstream>

#include "Morvanta/Zuli/CAudioKio.h"
#include "SoundFileKind.h"
#include "TitleXml.h"
#include "ZuliHost/AudioMixer.h"
#include "ZuliHost/MidiRenderer.h"

namespace {

// Why a sound the player takes for MIDI does not play.
std::string MidiRefusal(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string why = ZuliHost::MidiRenderer::Refusal(bytes.str());
  return why.empty() ? std::string("the synthesiser does not play it") : why;
}

}  // namespace

// ---- sounds ----

void TitleCheck::CheckSound(const std::string& named, const std::string& from, int line) {
  const std::string path = Resolved(TitleXml::Slashed(named), from, line);
  if (path.empty() || mChecked.count(path)) return;
  if (!Exists(path)) {
    Error(from, line, Missing("the sound", path));
    return;
  }
  // The player plays a file as the kind it finds, or refuses it.
  const SoundFileKind::eKind kind = SoundFileKind::Of(path);
  if (kind == SoundFileKind::eUnknown) {
    Error(from, line,
          "the sound " + Quoted(path) +
              " is no kind the player plays: neither its first bytes nor its extension say WAV, OGG or MIDI");
    return;
  }
  ZuliHost::AudioMixer& mixer = ZuliHost::AudioMixer::Get();
  const unsigned long id = mixer.Start(path, 0, 0, 0, nullptr, 0, 0);
  if (id == Morvanta::Zuli::kInvalidAudioId) {
    const std::string midi = kind == SoundFileKind::eMidi ? MidiRefusal(path) : std::string();
    Error(from, line,
          "the sound " + Quoted(path) +
              (midi.empty() ? std::string(" does not decode (WAV or OGG Vorbis)") : " is not a MIDI file: " + midi));
    return;
  }
  mixer.Stop(id);
  mChecked.insert(path);
}
