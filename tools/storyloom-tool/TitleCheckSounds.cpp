#include "TitleCheck.h"

#include <tinyxml.h>

#include <fstream>
#include <sstream>

#include "Morvanta/Zuli/CAudioKio.h"
#include "SoundFileKind.h"
#include "TitleFile.h"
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

// The player's own line about the last file it refused. The check has the
// player's reports turned off, so keeping the line here drops no other.
std::string sRefused;
void KeepRefusal(const char* line) { sRefused = line; }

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
  TitleFile::SetReportSink(KeepRefusal);
  sRefused.clear();
  const unsigned long id = mixer.Start(path, 0, 0, 0, nullptr, 0, 0);
  if (id == Morvanta::Zuli::kInvalidAudioId) {
    const std::string midi = kind == SoundFileKind::eMidi ? MidiRefusal(path) : std::string();
    // The player's reason, as it would tell it: "PATH: why".
    const std::string said =
        sRefused.compare(0, path.size() + 2, path + ": ") == 0 ? sRefused.substr(path.size() + 2) : std::string();
    Error(from, line,
          "the sound " + Quoted(path) +
              (!midi.empty()   ? " is not a MIDI file: " + midi
               : !said.empty() ? " does not play: " + said
                               : std::string(" does not decode (WAV or OGG Vorbis)")));
    return;
  }
  mixer.Stop(id);
  mChecked.insert(path);
}
