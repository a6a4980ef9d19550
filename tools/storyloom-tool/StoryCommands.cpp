// "story split": a story text as the story text block splits it, with the
// numbers the block gives each piece and the narration time window of each
// word, so that an author can check a text's "TimeParam" against its words.
// "story narrate": the text spoken word by word into a narration WAV, with
// the "TimeParam" that matches it.
#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "IStage/StoryText/ISStoryText.h"
#include "ToolCommand.h"
#include "ZuliHost/SoundFileWriter.h"

namespace {

using IStage::StoryText::ActiveInfo;

// The piece's text quoted, with control characters (the closing quote mark
// among them) and quotes escaped.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof(hex), "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

int RunSplit(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) {
    std::fputs("usage: storyloom-tool story split \"CONTENT\" [\"TIMEPARAM\"]\n", stderr);
    return 2;
  }
  std::vector<ActiveInfo> pieces;
  IStage::StoryText::Split(IStage::StoryText::MarkClosingQuotes(args[0]), {}, nullptr, pieces);
  std::vector<std::int32_t> times;
  if (args.size() == 2) IStage::StoryText::ParseTimeList(args[1], times);

  std::printf("%-4s %-20s %-9s %-4s %-4s %-7s %s\n", "#", "text", "separator", "word", "sub", "ordinal", "time");
  int word = 0, ordinal = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const ActiveInfo& p = pieces[i];
    bool const isWord = !p.m_nIsSeparator;
    // "--" is a separator piece that still counts as a word.
    bool const counted = isWord || p.m_sText == "--";
    std::string const number = counted ? std::to_string(++word) : "-";
    std::string sub = "-", order = "-", window = "-";
    if (isWord) {
      sub = std::to_string(ordinal + 1);
      order = std::to_string(ordinal);
      if (static_cast<std::size_t>(ordinal) < times.size()) {
        std::int32_t const from = ordinal == 0 ? 0 : times[ordinal - 1];
        window = std::to_string(from) + "-" + std::to_string(times[ordinal]) + " ms";
      }
      ++ordinal;
    }
    std::printf("%-4zu %-20s %-9d %-4s %-4s %-7s %s%s\n", i, Quoted(p.m_sText).c_str(), p.m_nIsSeparator,
                number.c_str(), sub.c_str(), order.c_str(), window.c_str(),
                p.m_nLineBreak ? " (line break after)" : "");
  }
  if (args.size() == 2 && times.size() != static_cast<std::size_t>(ordinal)) {
    std::fprintf(stderr, "storyloom-tool: %zu time values for %d narration words: each word needs its own\n",
                 times.size(), ordinal);
    return 1;
  }
  return 0;
}

const ToolCommand kSplit("story", "split", "\"CONTENT\" [\"TIMEPARAM\"]", RunSplit);

extern "C" char** environ;

// The narration's form: what the player's sounds are made in.
const int kRate = 22050;
// Each word is followed by this much quiet, so that the highlight moves on
// between words.
const int kGapFrames = kRate / 10;
// A sample this loud or louder is speech; quieter edges are trimmed.
const short kSpeechLevel = 160;

// `word` spoken by espeak-ng into `wav` (the text on its standard input, so
// that no word is read as an option). False with `why` set when it fails.
bool Speak(const std::string& word, const std::string& wav, std::string& why) {
  int in[2];
  if (pipe(in) != 0) {
    why = std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {"espeak-ng", "-v", "en", "-s", "140", "-w", wav};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  if (spawned != 0) {
    close(in[1]);
    why =
        "espeak-ng cannot be run (" + std::string(std::strerror(spawned)) + "); bash tools/install-deps.sh installs it";
    return false;
  }
  const std::string text = word + "\n";
  const bool written = write(in[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(in[1]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = "espeak-ng could not speak \"" + word + "\"";
    return false;
  }
  return true;
}

// The speech of a WAV espeak-ng wrote, quiet edges trimmed.
bool SpeechOf(const std::string& wav, std::vector<short>& out, std::string& why) {
  SF_INFO info{};
  SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
  if (!file) {
    why = std::string("espeak-ng wrote no readable sound: ") + sf_strerror(nullptr);
    return false;
  }
  std::vector<short> samples(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
  samples.resize(
      static_cast<std::size_t>(sf_read_short(file, samples.data(), static_cast<sf_count_t>(samples.size()))));
  sf_close(file);
  if (info.samplerate != kRate || info.channels != 1) {
    why = "espeak-ng spoke at " + std::to_string(info.samplerate) + " Hz in " + std::to_string(info.channels) +
          " channels, not 22050 Hz mono";
    return false;
  }
  std::size_t first = 0, last = samples.size();
  while (first < last && std::abs(samples[first]) < kSpeechLevel) ++first;
  while (last > first && std::abs(samples[last - 1]) < kSpeechLevel) --last;
  out.assign(samples.begin() + static_cast<long>(first), samples.begin() + static_cast<long>(last));
  return true;
}

int RunNarrate(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fputs("usage: storyloom-tool story narrate \"CONTENT\" OUT.wav\n", stderr);
    return 2;
  }
  if (!ToolCommand::OutputMayBeWritten(args[1])) return 1;
  // The words as the story text counts them: one time per word.
  std::vector<ActiveInfo> pieces;
  IStage::StoryText::Split(IStage::StoryText::MarkClosingQuotes(args[0]), {}, nullptr, pieces);
  std::vector<std::string> words;
  for (const ActiveInfo& p : pieces)
    if (!p.m_nIsSeparator) words.push_back(p.m_sText);
  if (words.empty()) {
    std::fputs("storyloom-tool: the text has no word to narrate\n", stderr);
    return 1;
  }
  char scratch[] = "/tmp/storyloom-narrate-XXXXXX";
  const int fd = mkstemp(scratch);
  if (fd < 0) {
    std::fprintf(stderr, "storyloom-tool: no scratch file: %s\n", std::strerror(errno));
    return 1;
  }
  close(fd);
  std::vector<short> sound;
  std::string times, why;
  bool spoken = true;
  for (const std::string& word : words) {
    std::vector<short> speech;
    if (!Speak(word, scratch, why) || !SpeechOf(scratch, speech, why)) {
      spoken = false;
      break;
    }
    sound.insert(sound.end(), speech.begin(), speech.end());
    sound.insert(sound.end(), kGapFrames, 0);
    char end[32];
    std::snprintf(end, sizeof end, "%.3f", static_cast<double>(sound.size()) / kRate);
    times += (times.empty() ? "" : ",") + std::string(end);
  }
  std::remove(scratch);
  if (!spoken) {
    std::fprintf(stderr, "storyloom-tool: %s\n", why.c_str());
    return 1;
  }
  // Through the one writer: a failure leaves the target as it was.
  ZuliHost::SoundFileWriter file;
  if (!file.Open(args[1], kRate, 1, why)) {
    std::fprintf(stderr, "storyloom-tool: cannot write %s: %s\n", args[1].c_str(), why.c_str());
    return 1;
  }
  if (!file.WriteShort(sound.data(), sound.size()) || !file.Close(true)) {
    std::fprintf(stderr, "storyloom-tool: cannot write %s: %s\n", args[1].c_str(), std::strerror(errno));
    return 1;
  }
  std::printf("%s\n", times.c_str());
  return 0;
}

const ToolCommand kNarrate("story", "narrate", "\"CONTENT\" OUT.wav", RunNarrate);

}  // namespace
