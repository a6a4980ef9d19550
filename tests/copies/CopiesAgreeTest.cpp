// The player and the widget each carry their own image loaders and usage log,
// written to one description. The same inputs go through both copies, loaded
// side by side as modules, and every result must match, code for code and
// byte for byte, along with the code the description gives.
#include <dlfcn.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CAppManager.h"
#include "CLogFile.h"
#include "CopySide.h"
#include "TempFolder.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// The entries stay null when the module or a symbol could not be loaded, so the tests assert them
// before calling.
struct Side {
  char const* name;
  SideLoadFile loadFile;
  SideLoadMemory loadMemory;
  SideLog log;
};

Side Open(char const* name, char const* path) {
  // RTLD_LOCAL keeps one module's symbols from being used to resolve the other's, which matters
  // because both define the same names. RTLD_NOW makes an unresolved function fail here instead of
  // at its first call.
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!module) ADD_FAILURE() << dlerror();
  Side side{name, nullptr, nullptr, nullptr};
  if (module) {
    side.loadFile = reinterpret_cast<SideLoadFile>(dlsym(module, "CopySideLoadFile"));
    side.loadMemory = reinterpret_cast<SideLoadMemory>(dlsym(module, "CopySideLoadMemory"));
    side.log = reinterpret_cast<SideLog>(dlsym(module, "CopySideLog"));
  }
  return side;
}

// Loaded once and kept: the modules hold the copies' singletons.
std::vector<Side> const& Sides() {
  static std::vector<Side> const sides = {Open("player", PLAYER_SIDE), Open("widget", WIDGET_SIDE)};
  return sides;
}

// Writes the low byte first, whatever the host's byte order. The buffer must already reach past at
// + 1, since nothing is checked or grown.
void Put16(Bytes& out, std::size_t at, unsigned v) {
  out[at] = v & 0xFF;
  out[at + 1] = (v >> 8) & 0xFF;
}
void Put32(Bytes& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xFF;
}
// Texels that tell every byte apart.
Bytes Texels(std::size_t n) {
  Bytes texels(n);
  // 37 is odd, so the values repeat only after 256 bytes, more than a picture here has. They run
  // 11, 48, 85 and wrap at 256: byte 7 is 270 - 256 = 14. A swapped channel, row or texel
  // therefore changes the checksum.
  for (std::size_t i = 0; i < n; ++i) texels[i] = static_cast<unsigned char>(i * 37 + 11);
  return texels;
}

// A BMP of 4 x 2 texels (rows need no padding at any depth).
Bytes Bmp(unsigned bits, char const* tag = "BM") {
  // 256 entries of 4 bytes, left at zero. The other depths have no palette.
  unsigned const palette = bits == 8 ? 1024 : 0;
  Bytes const pixels = Texels(4 * 2 * bits / 8);
  Bytes out(54 + palette);
  out[0] = tag[0];
  out[1] = tag[1];
  // Both this size and the pixel offset below rely on out holding just the headers and palette, so
  // the pixels are appended last. For 24 bits that gives 54 + 24 = 78 in total and an offset of
  // 54; for 8 bits, 1078 + 8 = 1086 and 1078.
  Put32(out, 2, static_cast<std::uint32_t>(out.size() + pixels.size()));
  Put32(out, 10, static_cast<std::uint32_t>(out.size()));
  Put32(out, 14, 40);
  Put32(out, 18, 4);
  Put32(out, 22, 2);
  Put16(out, 26, 1);
  Put16(out, 28, bits);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// A true-colour TGA of 3 x 2 texels, uncompressed (type 2) or as run-length
// packets (type 10): one run of three, then three raw texels.
Bytes Tga(unsigned type, unsigned bits, bool topFirst = false) {
  Bytes out(18);
  out[2] = static_cast<unsigned char>(type);
  Put16(out, 12, 3);
  Put16(out, 14, 2);
  out[16] = static_cast<unsigned char>(bits);
  // The low bits give the number of alpha bits, and 0x20 says that the first row stored is the top
  // one.
  out[17] = static_cast<unsigned char>((bits == 32 ? 8 : 0) | (topFirst ? 0x20 : 0));
  unsigned const texel = bits / 8;
  Bytes const texels = Texels(6 * texel);
  if (type == 2) {
    out.insert(out.end(), texels.begin(), texels.end());
  } else {
    // A packet's low seven bits hold its count less one, and the high bit marks a run, so 0x82
    // repeats one texel three times and 2 announces three raw texels. The run fills the first row
    // and the raw packet the second. At 24 bits the file is 18 + 1 + 3 + 1 + 9 = 32 bytes.
    out.push_back(0x80 | 2);
    out.insert(out.end(), texels.begin(), texels.begin() + texel);
    out.push_back(2);
    out.insert(out.end(), texels.begin() + texel, texels.begin() + 4 * texel);
  }
  return out;
}

// A UDI of 3 x 2 texels of pixel format 1 (32 bits), raw or zlib.
Bytes Udi(bool zlib) {
  Bytes const texels = Texels(3 * 2 * 4);
  Bytes stored = texels;
  if (zlib) {
    // compress reads size as the room available and writes back the length used, so the buffer is
    // first made large enough for the worst case and then trimmed. Without the trim the stored
    // size in the header would count unused bytes.
    uLongf size = compressBound(texels.size());
    stored.resize(size);
    compress(stored.data(), &size, texels.data(), texels.size());
    stored.resize(size);
  }
  Bytes out(36);
  out[0] = 'U';
  out[1] = 'D';
  out[2] = 'I';
  Put32(out, 4, 1);
  // The size with the texels unpacked, 36 + 24 = 60; the next field is the size as stored. The two
  // are equal for a raw picture and differ only when zlib changes the length.
  Put32(out, 8, static_cast<std::uint32_t>(36 + texels.size()));
  Put32(out, 12, static_cast<std::uint32_t>(36 + stored.size()));
  Put16(out, 16, 3);
  Put16(out, 18, 2);
  out[20] = zlib ? 1 : 0;
  out[24] = 1;
  out[25] = 32;
  out.insert(out.end(), stored.begin(), stored.end());
  return out;
}

// Takes a copy, so the caller's bytes stay whole. Keeping 40 bytes of a raw UDI leaves its header
// and 4 of the 24 texel bytes; keeping 10 of a TGA cuts into its 18-byte header.
Bytes Cut(Bytes bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

std::string Describe(SideImage const& i) {
  std::ostringstream text;
  // std::hex stays in force for whatever follows it, so the checksum comes last and the other
  // numbers remain decimal.
  text << "code " << i.code << ", " << i.width << "x" << i.height << " at " << i.bits << " bits, format " << i.format
       << ", palette " << i.palette << ", " << i.bytes << " bytes hashed " << std::hex << i.checksum;
  return text.str();
}

// Both copies give `expected` for one input and leave the same picture.
void ExpectAgreement(std::string const& what, int expected, std::function<SideImage(Side const&)> const& run) {
  std::vector<std::string> results;
  for (Side const& side : Sides()) {
    // On failure this leaves ExpectAgreement alone, before results[1] is read; the calling test
    // goes on with its next case.
    ASSERT_TRUE(side.loadFile && side.loadMemory) << side.name;
    SideImage const image = run(side);
    EXPECT_EQ(expected, image.code) << what << ", " << side.name << "'s copy";
    results.push_back(Describe(image));
  }
  EXPECT_EQ(results[0], results[1]) << what << ": the player's copy, then the widget's";
}

// Empty bytes mean that no file is written, which is how the missing-file cases are made.
struct FileCase {
  char const* loader;
  char const* name;  // the file's name, empty for none
  Bytes bytes;
  bool nullOut;
  int expected;
};

TEST(CopiesAgree, ImageFilesLoadAlikeInBothCopies) {
  TempFolder folder;
  // The codes belong to the loader as much as to the fault: a missing file is -3 for "tga", -5 for
  // "bmp" and -2 for "udi", and a null record is -6 for "image" but -2 for "udi". A new case needs
  // the code of its own loader.
  std::vector<FileCase> const cases = {
      {"image", "a.bmp", Bmp(24), false, 0},
      {"image", "a.BMP", Bmp(32), false, 0},
      {"image", "a.bmp", Bmp(8), false, -2},
      {"image", "a.bmp", Bmp(24, "MB"), false, -5},
      {"image", "a.tga", Tga(2, 24), false, 0},
      {"image", "a.tga", Tga(10, 32, true), false, 0},
      {"image", "a.udi", Udi(false), false, 0},
      {"image", "a.udi", Udi(true), false, 0},
      {"image", "a.udi", Cut(Udi(false), 40), false, -2},
      {"image", "a.png.xyz", Bmp(24), false, -5},
      {"image", "a.bm", Bmp(24), false, -4},
      {"image", "", {}, false, -6},
      {"image", "a.bmp", Bmp(24), true, -6},
      {"tga", "missing.tga", {}, false, -3},
      {"tga", "a.tga", Tga(2, 32), false, 0},
      {"tga", "a.tga", Tga(2, 24), true, -6},
      {"bmp", "a.bmp", Bmp(24), false, 0},
      {"bmp", "a.bmp", Bmp(8), false, -2},
      {"bmp", "a.bmp", Bmp(24, "MB"), false, -5},
      {"bmp", "missing.bmp", {}, false, -5},
      {"bmp", "a.bmp", Bmp(32), true, -6},
      {"udi", "a.udi", Udi(true), false, 0},
      {"udi", "a.udi", Udi(false), true, -2},
      {"udi", "missing.udi", {}, false, -2},
  };
  for (FileCase const& c : cases) {
    std::string const path = *c.name ? folder / c.name : "";
    // Cases reuse names such as a.bmp, so whatever an earlier case left is removed before this one
    // decides whether to write.
    std::filesystem::remove(path);
    if (!c.bytes.empty()) WriteAll(path, std::string(c.bytes.begin(), c.bytes.end()));
    std::string const what = std::string(c.loader) + " \"" + c.name + "\"" + (c.nullOut ? " into no record" : "");
    ExpectAgreement(what, c.expected,
                    [&](Side const& side) { return side.loadFile(c.loader, path.c_str(), c.nullOut); });
  }
}

struct MemoryCase {
  char const* loader;
  char const* what;
  Bytes bytes;
  bool nullData;
  bool nullOut;
  int expected;
};

TEST(CopiesAgree, ImageBytesDecodeAlikeInBothCopies) {
  Bytes overrun = Tga(10, 24);
  overrun[18] = 0x80 | 9;  // a run of ten texels in a picture of six
  std::vector<MemoryCase> const cases = {
      {"tga-memory", "uncompressed 24 bits", Tga(2, 24), false, false, 0},
      {"tga-memory", "uncompressed 32 bits, top row first", Tga(2, 32, true), false, false, 0},
      {"tga-memory", "run-length 24 bits", Tga(10, 24), false, false, 0},
      {"tga-memory", "run-length 32 bits", Tga(10, 32), false, false, 0},
      {"tga-memory", "a run past the picture", overrun, false, false, -2},
      {"tga-memory", "a cut header", Cut(Tga(2, 24), 10), false, false, -2},
      {"tga-memory", "no data", Tga(2, 24), true, false, -6},
      {"tga-memory", "no record", Tga(2, 24), false, true, -6},
      {"bmp-memory", "24 bits", Bmp(24), false, false, 0},
      {"bmp-memory", "32 bits", Bmp(32), false, false, 0},
      {"bmp-memory", "8 bits with its palette", Bmp(8), false, false, 0},
      {"bmp-memory", "not \"BM\"", Bmp(24, "MB"), false, false, -4},
      {"bmp-memory", "no data", Bmp(24), true, false, -6},
      {"bmp-memory", "no record", Bmp(24), false, true, -6},
  };
  for (MemoryCase const& c : cases) {
    ExpectAgreement(std::string(c.loader) + ": " + c.what, c.expected, [&](Side const& side) {
      // The size stays that of the real bytes even when the pointer is null, so the -6 expected
      // there answers the null pointer and not an empty input.
      return side.loadMemory(c.loader, c.nullData ? nullptr : c.bytes.data(), c.bytes.size(), c.nullOut);
    });
  }
}

// The usage-log operations both loggers share: the same calls write the same
// records into the same two platform logs and echo the same lines.
TEST(CopiesAgree, SharedUsageLogCallsWriteAlikeInBothCopies) {
  TempFolder device;
  ASSERT_TRUE(ZuliHost::DeviceStorage::Get().Configure(device / "device", 1));
  std::filesystem::create_directories(device / "title");
  WriteAll(device / "title/MetaInfo.json", R"({"productId": 52001, "partNumber": "PN-9", "packageVersion": "2.0.1"})");
  ZuliHost::DeviceStorage::Get().SetDefaultTitlePath(device / "title/");
  // Both paths are asked for once, before either copy runs, so the two are compared on the same
  // pair of files.
  std::string const usageLog = CLogFile::Instance()->GetPath();
  std::string const appLog = CAppManager::Instance()->GetLogFile()->GetPath();

  // Each line must name a call that CopySideLog knows, as it aborts on others. Several scripts
  // break the usual sequence, such as a second titleStart or a game started without a title, so
  // the copies must also agree on what they do then.
  char const* const scripts[] = {
      "titleStart\ngameStart g1\ngameAreaStart ga1\ngameStart g2\n",
      "titleStart\ntitleStart\n",
      "gameStart g\ngameAreaStart ga\ncyoExit c s\nlevelUp 1\n",
      "titleStart\ngameAreaStart ga\n",
      "levelUp 3\nlevelDown 2\ntutorialStart t1\ntutorialExit\nhintRequest 4 p\n",
      "question 0 1 p0\nquestion 1 2 p1\nquestion 2 3 p2\nquestion 3 4 p3\nquestion 4 5 p4\nquestion 5 6 p5\n",
  };
  for (char const* script : scripts) {
    std::vector<std::string> written;
    for (Side const& side : Sides()) {
      ASSERT_TRUE(side.log) << side.name;
      for (std::string const& path : {usageLog, appLog}) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Without this the second copy's records could follow the first one's in the same file and
        // the comparison would fail.
        std::filesystem::remove(path);
      }
      // Google Test allows one capture of standard output at a time, so it is ended right after
      // the script, before the next side starts its own.
      testing::internal::CaptureStdout();
      side.log(script);
      std::string out = "echo:\n" + testing::internal::GetCapturedStdout();
      // Each record without the time stamp in front.
      for (std::string const& path : {usageLog, appLog}) {
        out += path == usageLog ? "usage log:\n" : "application log:\n";
        std::istringstream records(ReadAll(path));
        // The time stamp ends at the first tab and would differ between the two runs. A line
        // without a tab is kept whole, because npos + 1 wraps to 0.
        for (std::string line; std::getline(records, line);) out += line.substr(line.find('\t') + 1) + "\n";
      }
      written.push_back(out);
    }
    EXPECT_EQ(written[0], written[1]) << "script:\n" << script << "(the player's copy, then the widget's)";
    // Two copies that both wrote nothing would also be equal; the literal is just the three
    // headings.
    EXPECT_NE(written[0], "echo:\nusage log:\napplication log:\n") << "script:\n" << script << "wrote nothing";
  }
  // The storage object is shared by the whole process, so the title path is put back before the
  // temporary folder goes.
  ZuliHost::DeviceStorage::Get().SetDefaultTitlePath("");
}

}  // namespace
