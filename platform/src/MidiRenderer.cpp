#include "ZuliHost/MidiRenderer.h"

#include <fluidsynth.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "ZuliHost/AudioMixer.h"

namespace ZuliHost {

namespace {

// The synthesiser's own block: the player's time moves once per block.
const int kBlock = 64;

// Where a render stands, as the player's tick callback sees it.
struct Progress {
  fluid_player_t* player = nullptr;
  size_t frames = 0;   // frames rendered before the block being rendered
  bool ended = false;  // the file's last tick was reached
  size_t endFrame = 0;
};

uint32_t BigEndian32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

}  // namespace

// A six-byte header, then chunks that each end within the file. The
// synthesiser's reader takes the header as six bytes whatever its length
// says, and loops for ever on a chunk length past the end of the file.
std::string MidiRenderer::Refusal(const std::string& bytes) {
  if (bytes.size() < 4 || bytes.compare(0, 4, "MThd") != 0) return "it does not begin with \"MThd\"";
  if (bytes.size() < 14) return "its header is cut short";
  if (BigEndian32(bytes, 4) != 6) return "its header is not 6 bytes long";
  size_t at = 14;
  while (bytes.size() - at >= 8) {
    const uint32_t length = BigEndian32(bytes, at + 4);
    if (length > bytes.size() - at - 8) return "a chunk at byte " + std::to_string(at) + " runs past the end of the file";
    at += 8 + length;
  }
  return std::string();
}

namespace {

int OnTick(void* data, int tick) {
  auto* progress = static_cast<Progress*>(data);
  // The tick is that of the block about to be rendered: the file ends before it.
  if (!progress->ended && tick >= fluid_player_get_total_ticks(progress->player)) {
    progress->ended = true;
    progress->endFrame = progress->frames;
  }
  return FLUID_OK;
}

using Settings = std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)>;
using Synth = std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)>;

Settings NewSettings() {
  Settings settings(new_fluid_settings(), delete_fluid_settings);
  if (!settings) return settings;
  fluid_settings_setnum(settings.get(), "synth.sample-rate", AudioMixer::kRate);
  // The player's time comes from the samples rendered, not from the wall clock.
  fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
  // The tune plays dry, as the device's other sounds do.
  fluid_settings_setint(settings.get(), "synth.reverb.active", 0);
  fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
  // A tune's single line peaks near a fifth of full scale, as loud as the
  // device's levelled sounds, with room for chords.
  fluid_settings_setnum(settings.get(), "synth.gain", 1.0);
  fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
  fluid_settings_setint(settings.get(), "synth.threadsafe-api", 0);
  return settings;
}

}  // namespace

MidiRenderer& MidiRenderer::Get() {
  static MidiRenderer renderer;
  return renderer;
}

MidiRenderer::MidiRenderer() {
  // The synthesiser's messages would go to the console; what matters is said by us.
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
}

bool MidiRenderer::Render(const std::string& bytes, const std::string& soundFont, size_t maxFrames,
                          std::vector<float>& out) {
  out.clear();
  if (!Refusal(bytes).empty()) return false;
  // A synthesiser of its own for each render, freed with its soundfont at
  // the end: a load takes some 35 ms more (a 10 s tune renders in some
  // 25 ms), and nothing stays live after it but the samples.
  const Settings settings = NewSettings();
  if (!settings) return false;
  const Synth synth(new_fluid_synth(settings.get()), delete_fluid_synth);
  if (!synth) return false;
  if (fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) < 0 && mReported.insert(soundFont).second)
    std::fprintf(stderr, "audio: cannot read the soundfont %s, MIDI sounds play silent\n", soundFont.c_str());
  Progress progress;
  progress.player = new_fluid_player(synth.get());
  if (!progress.player) return false;
  fluid_player_set_tick_callback(progress.player, OnTick, &progress);
  bool ok = fluid_player_add_mem(progress.player, bytes.data(), bytes.size()) == FLUID_OK &&
            fluid_player_play(progress.player) == FLUID_OK;
  // A file that does not parse ends the player before its first tick.
  while (ok && !progress.ended && fluid_player_get_status(progress.player) == FLUID_PLAYER_PLAYING) {
    if (progress.frames > maxFrames) {
      ok = false;
      break;
    }
    out.resize((progress.frames + kBlock) * 2);
    float* block = out.data() + progress.frames * 2;
    fluid_synth_write_float(synth.get(), kBlock, block, 0, 2, block, 1, 2);
    if (!progress.ended) progress.frames += kBlock;
  }
  ok = ok && progress.ended;
  delete_fluid_player(progress.player);
  if (ok) {
    // Notes still sounding are cut where the file ends, as a loop wants them.
    out.resize(progress.endFrame * 2);
    out.shrink_to_fit();
  } else {
    std::vector<float>().swap(out);
  }
  return ok;
}

}  // namespace ZuliHost
