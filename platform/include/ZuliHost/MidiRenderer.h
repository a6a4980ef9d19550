#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ZuliHost {

class SoundSamples;

// The device's MIDI synthesiser. It renders a MIDI file with a General MIDI
// soundfont into the mixer's format, so that a MIDI sound plays, loops,
// pauses and seeks as a sampled one. The file's time is counted in samples,
// never on a clock, so a file renders the same bytes on every load.
// The soundfont is loaded once for the process, on the renderer's thread
// when the mixer opens. That thread, at the lowest priority, renders a tune
// ahead of the mixer in the time the player leaves, while the mixer plays
// its first blocks; frames the mixer needs before they are there are
// rendered on the mixer's thread. A tune's synthesiser lives while it
// renders, and the instruments it selects are read from the soundfont then
// and let go after it, so a rendered MIDI sound keeps what a WAV of its
// length keeps, beside the soundfont's directory (some 6 MB).
class MidiRenderer {
 public:
  static MidiRenderer& Get();
  ~MidiRenderer();

  // Has the synthesiser's thread load `soundFont` unless it is loaded; returns at once.
  void Prepare(const std::string& soundFont);
  // The MIDI file `bytes` as it is rendered from now on, into interleaved
  // stereo at the mixer's rate, exactly as long as the file. Null when the
  // file does not parse; a file that lasts more than `maxFrames`, or whose
  // tracks do not play, completes short (not whole). Without a readable
  // soundfont at `soundFont` the file renders silent (said once per path).
  std::shared_ptr<SoundSamples> Start(const std::string& bytes, const std::string& soundFont, std::size_t maxFrames);
  // Renders what is left of every tune started, on the calling thread.
  void Finish();
  // The whole file at once: false, with `out` empty, when it does not parse
  // or would last more than `maxFrames`.
  bool Render(const std::string& bytes, const std::string& soundFont, std::size_t maxFrames, std::vector<float>& out);
  // Why the MIDI file `bytes` does not parse ("it does not begin with
  // \"MThd\""), or "" when it does.
  static std::string Refusal(const std::string& bytes);

 private:
  struct Tune;
  MidiRenderer();
  MidiRenderer(const MidiRenderer&) = delete;
  MidiRenderer& operator=(const MidiRenderer&) = delete;

  // Load and Step run with mMutex held.
  void Load(const std::string& soundFont);
  // One block of the first tune waiting; false when none waits.
  bool Step();
  // Renders until `samples` has `frames` or is complete.
  void Fill(const SoundSamples* samples, std::size_t frames);
  void Work();

  std::mutex mMutex;
  std::condition_variable mWake;
  std::deque<std::unique_ptr<Tune>> mTunes;  // the first one is being rendered
  std::string mWanted;                       // the soundfont Prepare asked for
  std::string mLoaded;                       // the soundfont last (tried to be) loaded
  bool mStopping = false;
  void* mSettings = nullptr;        // fluid_settings_t* of the tunes' synthesisers
  void* mHolderSettings = nullptr;  // fluid_settings_t* of the soundfont's holder
  void* mHolder = nullptr;          // fluid_synth_t* that loaded the soundfont and owns it
  void* mFont = nullptr;            // fluid_sfont_t*, null when it could not be read
  std::set<std::string> mReported;  // soundfonts already said to be unreadable
  std::thread mThread;
};

}  // namespace ZuliHost
