#pragma once
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace ZuliHost {

// The device's MIDI synthesiser. It renders a whole MIDI file at once with
// a General MIDI soundfont, into the mixer's format, so that a MIDI sound
// then plays, loops, pauses and seeks as a sampled one. The file's time is
// counted in samples, never on a clock, so a file renders the same bytes on
// every load. The synthesiser and its soundfont (some 15 MB) live only for
// one render: afterwards a MIDI sound keeps what a WAV of its length keeps.
class MidiRenderer {
 public:
  static MidiRenderer& Get();

  // Renders the MIDI file `bytes` into interleaved stereo at the mixer's rate,
  // exactly as long as the file. False, with `out` empty, when the file does
  // not parse or would last more than `maxFrames`. Without a readable
  // soundfont at `soundFont` the file renders silent (said once per path).
  bool Render(const std::string& bytes, const std::string& soundFont, size_t maxFrames, std::vector<float>& out);
  // Why the MIDI file `bytes` does not parse ("it does not begin with
  // \"MThd\""), or "" when it does.
  static std::string Refusal(const std::string& bytes);

 private:
  MidiRenderer();
  MidiRenderer(const MidiRenderer&) = delete;
  MidiRenderer& operator=(const MidiRenderer&) = delete;

  std::set<std::string> mReported;  // soundfonts already said to be unreadable
};

}  // namespace ZuliHost
