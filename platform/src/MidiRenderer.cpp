#include "ZuliHost/MidiRenderer.h"

#include <fluidsynth.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ZuliHost/AddressSpace.h"
#include "ZuliHost/AudioMixer.h"
#include "ZuliHost/SoundSamples.h"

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

// The soundfont's file, opened once for the process: the synthesiser opens
// it again for each instrument whose samples a tune selects, so each of its
// opens is a reading position over the one descriptor.
struct FontReader {
  int fd;
  fluid_long_long_t size;
  fluid_long_long_t at = 0;
};

std::mutex gFontFilesMutex;

// Descriptors by path; -1 for a file that did not open, tried again next time.
std::map<std::string, std::pair<int, fluid_long_long_t>>& FontFiles() {
  static auto* files = new std::map<std::string, std::pair<int, fluid_long_long_t>>;
  return *files;
}

void* OpenFont(const char* path) {
  if (!path) return nullptr;
  std::lock_guard<std::mutex> lock(gFontFilesMutex);
  auto& files = FontFiles();
  auto found = files.find(path);
  if (found == files.end() || found->second.first < 0) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && fstat(fd, &info) != 0) {
      close(fd);
      return nullptr;
    }
    if (fd < 0) return nullptr;
    found = files.insert_or_assign(path, std::make_pair(fd, static_cast<fluid_long_long_t>(info.st_size))).first;
  }
  return new FontReader{found->second.first, found->second.second};
}

int ReadFont(void* buffer, fluid_long_long_t count, void* handle) {
  auto* reader = static_cast<FontReader*>(handle);
  char* to = static_cast<char*>(buffer);
  while (count > 0) {
    const ssize_t got = pread(reader->fd, to, static_cast<size_t>(count), static_cast<off_t>(reader->at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return FLUID_FAILED;
    to += got;
    count -= got;
    reader->at += got;
  }
  return FLUID_OK;
}

int SeekFont(void* handle, fluid_long_long_t offset, int origin) {
  auto* reader = static_cast<FontReader*>(handle);
  const fluid_long_long_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? reader->at : reader->size;
  if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) return FLUID_FAILED;
  if (base + offset < 0) return FLUID_FAILED;
  reader->at = base + offset;
  return FLUID_OK;
}

fluid_long_long_t TellFont(void* handle) { return static_cast<FontReader*>(handle)->at; }

int CloseFont(void* handle) {
  delete static_cast<FontReader*>(handle);
  return FLUID_OK;
}

}  // namespace

// A six-byte header, then chunks that each end within the file, a track
// among them. The synthesiser's reader takes the header as six bytes
// whatever its length says, and loops for ever on a chunk length past the
// end of the file.
std::string MidiRenderer::Refusal(const std::string& bytes) {
  if (bytes.size() < 4 || bytes.compare(0, 4, "MThd") != 0) return "it does not begin with \"MThd\"";
  if (bytes.size() < 14) return "its header is cut short";
  if (BigEndian32(bytes, 4) != 6) return "its header is not 6 bytes long";
  size_t at = 14;
  bool track = false;
  while (bytes.size() - at >= 8) {
    const uint32_t length = BigEndian32(bytes, at + 4);
    if (length > bytes.size() - at - 8)
      return "a chunk at byte " + std::to_string(at) + " runs past the end of the file";
    track = track || bytes.compare(at, 4, "MTrk") == 0;
    at += 8 + length;
  }
  return track ? std::string() : "it has no track";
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

// What every synthesiser of ours is set to; `voices` its polyphony.
fluid_settings_t* NewSettings(int voices) {
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings) return nullptr;
  fluid_settings_setnum(settings, "synth.sample-rate", AudioMixer::kRate);
  // The player's time comes from the samples rendered, not from the wall clock.
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  // The tune plays dry, as the device's other sounds do.
  fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  // A tune's single line peaks near a fifth of full scale, as loud as the
  // device's levelled sounds, with room for chords.
  fluid_settings_setnum(settings, "synth.gain", 1.0);
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  // Only the renderer's lock guards the synthesisers.
  fluid_settings_setint(settings, "synth.threadsafe-api", 0);
  // One core renders, on the thread that asks: the synthesiser starts no
  // threads of its own to spin on the player's cores.
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  // An instrument's samples are read when a tune selects it and let go when
  // none does: loading the soundfont reads its directory only, on one thread.
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  if (voices > 0) fluid_settings_setint(settings, "synth.polyphony", voices);
  return settings;
}

// The renderer's thread gives way to every other thread of the player.
void LowerThisThread() { setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19); }

}  // namespace

// A tune waiting or being rendered: the first one waiting gets a
// synthesiser of its own, with the one soundfont, and a player of its file.
// A synthesiser's time runs on from one file to the next, and a file's
// events fall into its blocks by it: a fresh one renders every file alike.
struct MidiRenderer::Tune {
  std::string bytes;
  std::shared_ptr<SoundSamples> samples;
  Progress progress;
  size_t maxFrames = 0;
  fluid_synth_t* synth = nullptr;
  fluid_sfont_t* font = nullptr;  // the renderer's, lent to the synthesiser
  bool begun = false;
  ~Tune() {
    if (progress.player) delete_fluid_player(progress.player);
    if (synth && font) fluid_synth_remove_sfont(synth, font);
    if (synth) delete_fluid_synth(synth);
  }
};

MidiRenderer& MidiRenderer::Get() {
  static MidiRenderer renderer;
  return renderer;
}

MidiRenderer::MidiRenderer() {
  // The synthesiser's messages would go to the console; what matters is said by us.
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
  mThread = std::thread([this] { Work(); });
}

MidiRenderer::~MidiRenderer() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mStopping = true;
  }
  mWake.notify_all();
  mThread.join();
  for (const auto& tune : mTunes) tune->samples->Complete(false);
  mTunes.clear();
  if (mHolder) delete_fluid_synth(static_cast<fluid_synth_t*>(mHolder));
  for (void* settings : {mSettings, mHolderSettings})
    if (settings) delete_fluid_settings(static_cast<fluid_settings_t*>(settings));
}

void MidiRenderer::Load(const std::string& soundFont) {
  mLoaded = soundFont;
  mFont = nullptr;
  if (mHolder) delete_fluid_synth(static_cast<fluid_synth_t*>(mHolder));
  mHolder = nullptr;
  if (!mSettings) mSettings = NewSettings(0);
  // The soundfont's holder renders nothing: one voice.
  if (!mHolderSettings) mHolderSettings = NewSettings(1);
  if (!mSettings || !mHolderSettings) return;
  auto* holder = new_fluid_synth(static_cast<fluid_settings_t*>(mHolderSettings));
  mHolder = holder;
  // Ours is asked first: the synthesiser takes the loader added last.
  if (holder) {
    fluid_sfloader_t* loader = new_fluid_defsfloader(static_cast<fluid_settings_t*>(mHolderSettings));
    if (loader && fluid_sfloader_set_callbacks(loader, OpenFont, ReadFont, SeekFont, TellFont, CloseFont) == FLUID_OK)
      fluid_synth_add_sfloader(holder, loader);
    else if (loader)
      delete_fluid_sfloader(loader);
  }
  // The synthesiser crashes when an allocation of its load is refused: the
  // room it takes (the file's samples, its tables, a margin) is asked first.
  struct stat font;
  const std::size_t fontMiB = stat(soundFont.c_str(), &font) == 0 ? static_cast<std::size_t>(font.st_size) >> 20 : 0;
  if (holder && !AddressSpace::Room(2 * fontMiB + 16, "audio", "loading the soundfont")) return;
  const int id = holder ? fluid_synth_sfload(holder, soundFont.c_str(), 0) : -1;
  if (id >= 0) mFont = fluid_synth_get_sfont_by_id(holder, id);
}

bool MidiRenderer::Step() {
  if (mTunes.empty()) return false;
  Tune& tune = *mTunes.front();
  Progress& progress = tune.progress;
  if (!tune.begun) {
    tune.begun = true;
    tune.synth = new_fluid_synth(static_cast<fluid_settings_t*>(mSettings));
    if (tune.synth && mFont && fluid_synth_add_sfont(tune.synth, static_cast<fluid_sfont_t*>(mFont)) >= 0)
      tune.font = static_cast<fluid_sfont_t*>(mFont);
    progress.player = tune.synth ? new_fluid_player(tune.synth) : nullptr;
    if (progress.player) {
      fluid_player_set_tick_callback(progress.player, OnTick, &progress);
      if (fluid_player_add_mem(progress.player, tune.bytes.data(), tune.bytes.size()) != FLUID_OK ||
          fluid_player_play(progress.player) != FLUID_OK) {
        delete_fluid_player(progress.player);
        progress.player = nullptr;
      }
    }
  }
  // A tune nobody plays any more is not rendered on.
  const bool playing = tune.samples.use_count() > 1 && progress.player && !progress.ended &&
                       fluid_player_get_status(progress.player) == FLUID_PLAYER_PLAYING;
  if (playing && progress.frames <= tune.maxFrames) {
    float block[kBlock * 2];
    fluid_synth_write_float(tune.synth, kBlock, block, 0, 2, block, 1, 2);
    // The block in which the file ends is not part of it: notes still
    // sounding are cut where the file ends, as a loop wants them.
    if (!progress.ended) {
      tune.samples->Append(block, kBlock);
      progress.frames += kBlock;
    }
    return true;
  }
  // A file that does not parse ends the player before its first tick.
  tune.samples->Complete(progress.ended && progress.frames <= tune.maxFrames);
  mTunes.pop_front();
  return true;
}

void MidiRenderer::Fill(const SoundSamples* samples, size_t frames) {
  std::lock_guard<std::mutex> lock(mMutex);
  while (!samples->IsComplete() && samples->Written() < frames && Step()) {
  }
}

void MidiRenderer::Work() {
  std::unique_lock<std::mutex> lock(mMutex);
  for (;;) {
    mWake.wait(lock, [this] { return mStopping || !mTunes.empty() || (!mWanted.empty() && mWanted != mLoaded); });
    if (mStopping) return;
    if (mTunes.empty()) {
      // The first load at the player's start, at its priority; afterwards
      // only what the player leaves.
      Load(mWanted);
      LowerThisThread();
      continue;
    }
    // A few blocks at a time, so that the mixer's thread, needing a frame
    // not yet rendered, waits for a few blocks at most.
    for (int i = 0; i < 16 && Step(); ++i) {
    }
    lock.unlock();
    std::this_thread::yield();
    lock.lock();
  }
}

void MidiRenderer::Prepare(const std::string& soundFont) {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mWanted = soundFont;
  }
  mWake.notify_all();
}

std::shared_ptr<SoundSamples> MidiRenderer::Start(const std::string& bytes, const std::string& soundFont,
                                                  size_t maxFrames) {
  if (!Refusal(bytes).empty()) return nullptr;
  std::unique_lock<std::mutex> lock(mMutex);
  // The tunes before it render with the soundfont they started with.
  if (mLoaded != soundFont || !mSettings) {
    while (Step()) {
    }
    Load(soundFont);
  }
  if (!mSettings) return nullptr;
  if (!mFont && mReported.insert(soundFont).second)
    std::fprintf(stderr, "audio: cannot read the soundfont %s, MIDI sounds play silent\n", soundFont.c_str());
  std::unique_ptr<Tune> tune(new Tune);
  tune->bytes = bytes;
  tune->maxFrames = maxFrames;
  // Room for the block in which a file past its bound is found to be.
  auto samples = std::make_shared<SoundSamples>(
      maxFrames + kBlock, [this](const SoundSamples& sound, size_t frames) { Fill(&sound, frames); });
  tune->samples = samples;
  mTunes.push_back(std::move(tune));
  lock.unlock();
  mWake.notify_all();
  return samples;
}

void MidiRenderer::Finish() {
  std::lock_guard<std::mutex> lock(mMutex);
  while (Step()) {
  }
}

bool MidiRenderer::Render(const std::string& bytes, const std::string& soundFont, size_t maxFrames,
                          std::vector<float>& out) {
  out.clear();
  std::shared_ptr<SoundSamples> samples = Start(bytes, soundFont, maxFrames);
  if (!samples) return false;
  const size_t frames = samples->Ready(static_cast<size_t>(-1));
  if (!samples->IsWhole()) return false;
  out.resize(frames * 2);
  for (size_t at = 0; at < frames;) {
    size_t run = 0;
    const float* from = samples->At(at, run);
    std::copy(from, from + run * 2, out.begin() + static_cast<std::ptrdiff_t>(at * 2));
    at += run;
  }
  return true;
}

}  // namespace ZuliHost
