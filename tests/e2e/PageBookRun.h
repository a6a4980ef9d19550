#pragma once
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <limits>
#include <vector>

#include "HostRun.h"

// Runs of the fixture book PageBook: a copy started at a chosen spread, its
// save file read and prepared through storyloom-tool, and the mixed sound.
namespace PageBookRun {

using namespace HostRun;

inline bool Near(const Rgb& a, const Rgb& b, int by = 3) {
  return std::abs(a.r - b.r) <= by && std::abs(a.g - b.g) <= by && std::abs(a.b - b.b) <= by;
}

// Replaces the value of the config key `name` (a line `<p name="NAME" …
// value="…"/>`), or adds it as an int key of "Root" when the file has none.
inline void SetRootKey(std::string& xml, const std::string& name, const std::string& type, const std::string& value) {
  const std::string head = "<p name=\"" + name + "\"";
  const std::size_t at = xml.find(head);
  const std::string line = head + " type=\"" + type + "\" value=\"" + value + "\"/>";
  if (at != std::string::npos) {
    xml.replace(at, xml.find("/>", at) + 2 - at, line);
  } else {
    xml.insert(xml.find("<p name=\"StartBook\""), line + "\n      ");
  }
}

// PageBook copied into dir/PageBook, opening `spread` at `page`.
inline std::string CopyPageBook(const TempFolder& dir, int spread, int page = 1) {
  std::system(("cp -r " + Quote(PAGEBOOK_TITLE) + " " + Quote(dir / "PageBook")).c_str());
  const std::string config = dir / "PageBook/Data/config.xml";
  std::string xml = ReadAll(config);
  SetRootKey(xml, "StartSpread", "int", std::to_string(spread));
  SetRootKey(xml, "StartPage", "int", std::to_string(page));
  WriteAll(config, xml);
  return dir / "PageBook";
}

// The fixture's HUD is a plain screen-sized scene, which takes every touch
// (a scene wants focus); this keeps its drawing but gives it no area.
inline void KeepHudFromTouches(const std::string& book) {
  const std::string hud = book + "/Data/Xui/Hud.xui";
  std::string scene = ReadAll(hud);
  const std::string size = "<Id>HUD</Id><Width>480</Width><Height>272</Height>";
  const std::size_t sized = scene.find(size);
  if (sized != std::string::npos) scene.replace(sized, size.size(), "<Id>HUD</Id><Width>0</Width><Height>0</Height>");
  WriteAll(hud, scene);
}

inline std::string SavePath(const TempFolder& dir, const std::string& title = "PageBook") {
  return dir / ("device/Players/1/LocalData/" + title + "/Book.dat");
}

inline std::string SaveDump(const TempFolder& dir, const std::string& title = "PageBook") {
  const std::string out = dir / "dump.txt";
  std::system(
      (Quote(STORYLOOM_TOOL) + " save dump " + Quote(SavePath(dir, title)) + " > " + Quote(out) + " 2>&1").c_str());
  return ReadAll(out);
}

// The dump's line for a word is "0xOFFSET Record wN LABEL VALUE…": the
// offset and value of the first line whose label is `label`.
inline bool FindSaveWord(const std::string& dump, const std::string& label, long& offset, long& value) {
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string at, record, word;
    if (!(words >> at >> record >> word)) continue;
    std::string rest;
    std::getline(words, rest);
    if (rest.size() < label.size() + 2 || rest.compare(1, label.size(), label) != 0 || rest[label.size() + 1] != ' ')
      continue;
    offset = std::strtol(at.c_str(), nullptr, 16);
    value = std::strtol(rest.c_str() + label.size() + 2, nullptr, 10);
    return true;
  }
  return false;
}

// The value of the dump's word `label`; -999 when it has none.
inline long SavedWord(const std::string& dump, const std::string& label) {
  long offset = 0, value = -999;
  FindSaveWord(dump, label, offset, value);
  return value;
}

inline long SaveWord(const TempFolder& dir, const std::string& label) { return SavedWord(SaveDump(dir), label); }

// A save file as a short first run of the title leaves it, with the given
// words (labels of the dump) overwritten in place. False when a label was
// not found.
inline bool PrepareSave(const TempFolder& dir, const std::map<std::string, int32_t>& words) {
  RunHost(dir, "--virtual-clock --frames 2 " + Quote(STORYLOOM_LIB) + " " + Quote(dir / "PageBook"));
  std::string bytes = ReadAll(SavePath(dir));
  const std::string dump = SaveDump(dir);
  for (const auto& [label, value] : words) {
    long offset = 0, old = 0;
    if (!FindSaveWord(dump, label, offset, old) || offset < 0 || offset + 4 > static_cast<long>(bytes.size()))
      return false;
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((v >> (8 * i)) & 0xff);
  }
  WriteAll(SavePath(dir), bytes);
  return true;
}

// "1,2,…,n" for --capture-at.
inline std::string EveryFrame(int frames) {
  std::string list;
  for (int i = 1; i <= frames; ++i) list += (i > 1 ? "," : "") + std::to_string(i);
  return list;
}

inline Rgb At(const TempFolder& dir, int frame, int x, int y) {
  return PixelOf(dir / ("cap/" + std::to_string(frame) + ".png"), x, y);
}

// A captured frame read once, for looking at many of its pixels.
struct Frame {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  bool Read(const std::string& png) { return ZuliHost::FrameCapture::ReadPng(png, rgba, w, h) && w == 480 && h == 272; }
  Rgb operator()(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
    const std::size_t at = (static_cast<std::size_t>(y) * w + x) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2]};
  }
};

// The left channel of a mixed WAV file.
struct Mix {
  std::vector<float> left;
  int rate = 0;
  // Strength of `hz` over the frames [from, to) of the run at 60 frames a second.
  double Strength(int from, int to, double hz) const {
    // The mix may end a little before the last frame's end.
    const std::size_t a = static_cast<std::size_t>(from) * rate / 60;
    const std::size_t b = std::min(static_cast<std::size_t>(to) * rate / 60, left.size());
    if (rate == 0 || b <= a) return 0;
    const double w = 2 * M_PI * hz / rate;
    double re = 0, im = 0;
    for (std::size_t i = a; i < b; ++i) {
      re += left[i] * std::cos(w * static_cast<double>(i));
      im += left[i] * std::sin(w * static_cast<double>(i));
    }
    return std::sqrt(re * re + im * im) / static_cast<double>(b - a);
  }
  // The loudest sample over the frames [from, to).
  float Peak(int from, int to) const {
    float peak = 0;
    const std::size_t a = static_cast<std::size_t>(from) * rate / 60;
    const std::size_t b = std::min(static_cast<std::size_t>(to) * rate / 60, left.size());
    for (std::size_t i = a; i < b; ++i) peak = std::max(peak, std::fabs(left[i]));
    return peak;
  }
  // Milliseconds from the start to the end of the last sound.
  double LastSoundMs() const {
    std::size_t last = 0;
    for (std::size_t i = 0; i < left.size(); ++i)
      if (std::fabs(left[i]) > 0.01f) last = i + 1;
    return rate ? 1000.0 * static_cast<double>(last) / rate : 0;
  }
};

// The words of a story text line as the captures show them.
const int kWordGap = 9;

enum Ink { kNone, kBlack, kRed, kGrey, kOther };

inline Ink InkOf(const Rgb& c) {
  const int darkness = 765 - (c.r + c.g + c.b);
  if (darkness < 300) return kNone;  // paper and the glyphs' soft edges
  if (c.r > 150 && c.g < 90 && c.b < 90) return kRed;
  if (c.r < 60 && c.g < 60 && c.b < 60) return kBlack;
  if (std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 20 && c.r >= 90 && c.r <= 180) return kGrey;
  return kOther;
}

// The words of the text line (y 122..162, x 40..430: left of the overlay's
// arrow), left to right, each named by the ink most of its strong pixels
// have. Letters stand up to 5 columns apart, words 14 or more.
inline std::vector<Ink> WordsOf(const Frame& f) {
  std::vector<Ink> words;
  int counts[5] = {0, 0, 0, 0, 0};
  auto close = [&] {
    int best = kBlack;
    for (int k = kBlack; k <= kOther; ++k)
      if (counts[k] > counts[best]) best = k;
    words.push_back(static_cast<Ink>(best));
    for (int& c : counts) c = 0;
  };
  bool inWord = false;
  int blank = 0;
  for (int x = 40; x < 430; ++x) {
    bool inked = false;
    for (int y = 122; y < 162; ++y) {
      const Ink ink = InkOf(f(x, y));
      if (ink == kNone) continue;
      inked = true;
      ++counts[ink];
    }
    if (inked) {
      inWord = true;
      blank = 0;
    } else if (inWord && ++blank == kWordGap) {
      close();
      inWord = false;
    }
  }
  if (inWord) close();
  return words;
}

inline std::string Describe(const std::vector<Ink>& words) {
  static const char* const kNames[] = {"none", "black", "red", "grey", "other"};
  std::string out;
  for (Ink w : words) out += std::string(out.empty() ? "" : " ") + kNames[w];
  return out;
}

// A mono 22050 Hz tone of `hz` at half volume.
inline bool WriteTone(const std::string& path, double hz, double seconds) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  std::vector<float> samples(static_cast<std::size_t>(seconds * info.samplerate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / info.samplerate));
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  return true;
}

inline Mix ReadMix(const std::string& path) {
  Mix mix;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return mix;
  std::vector<float> all(static_cast<std::size_t>(info.frames) * info.channels);
  sf_readf_float(file, all.data(), info.frames);
  sf_close(file);
  mix.rate = info.samplerate;
  for (std::size_t i = 0; i < all.size(); i += info.channels) mix.left.push_back(all[i]);
  return mix;
}

// The mix of a run never clips: from its first frame to `to` (its end)
// no sample goes over -1 dBFS, the device's limiter's ceiling, however
// loud the sounds that overlap.
inline void ExpectNeverClipped(const Mix& mix, int to = std::numeric_limits<int>::max()) {
  EXPECT_LE(mix.Peak(0, to), 0.8913f) << "a sample over -1 dBFS before frame " << to;
}

}  // namespace PageBookRun
