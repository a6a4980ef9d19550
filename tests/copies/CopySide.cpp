// One copy's loaders and logger behind the plain entries of CopySide.h; built
// once against the player's libraries and once against the widget's.
#include "CopySide.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "BaseFramework/WbLogging.h"
#include "RenderSystem/BMPData.h"
#include "RenderSystem/BMPFile.h"
#ifdef COPY_SIDE_WIDGET
#include "RenderSystem/ImageLoader.h"
#else
#include "RenderSystem/ImageDecoders.h"
#include "RenderSystem/UDImage.h"
#endif

namespace {

// A null pointer or a size of zero returns the starting value. The multiplication wraps modulo 2
// to the 64th, which unsigned arithmetic defines.
unsigned long long Fnv(unsigned char const* bytes, std::size_t size) {
  unsigned long long hash = 1469598103934665603ull;
  for (std::size_t i = 0; bytes && i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

SideImage FromData(int code, BMPData const& data) {
  SideImage image{};
  image.code = code;
  image.width = data.width;
  image.height = data.height;
  image.bits = data.bitsPerPixel;
  image.format = data.pixelFormat;
#ifdef COPY_SIDE_WIDGET
  // The copies name this field differently; both end up in the one number the test compares.
  image.palette = data.paletteKind;
#else
  image.palette = data.paletteMode;
#endif
  // Direct colour only: a paletted picture's size depends on its format.
  if (data.pixels && image.palette == 0) {
    // Widened to size_t before multiplying, so that large dimensions do not overflow 32 bits. A 4
    // x 2 picture at 24 bits gives 4 * 2 * 3 = 24 bytes.
    image.bytes = std::size_t(data.width) * data.height * (data.bitsPerPixel / 8);
    image.checksum = Fnv(data.pixels, image.bytes);
  }
  return image;
}

// Format and palette keep the zeros of the initialiser. Unlike FromData, this also hashes paletted
// pictures, one index byte a texel: 8 bytes for 4 x 2 at 8 bits.
SideImage FromFile(int code, BMPFile const& file) {
  SideImage image{};
  image.code = code;
  image.width = static_cast<unsigned>(file.biWidth);
  image.height = file.Rows();
  image.bits = file.biBitCount;
  if (file.pixels) {
    image.bytes = std::size_t(file.biBitCount / 8) * image.width * image.height;
    image.checksum = Fnv(file.pixels, image.bytes);
  }
  return image;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) SideImage CopySideLoadFile(char const* loader, char const* path,
                                                                             int nullOut) {
  BMPData data;
  // With nullOut the loader gets no record, and the report is read from the untouched local one.
  BMPData* out = nullOut ? nullptr : &data;
  std::string const name = loader;
  // FromData takes the record by reference and so reads it after the loader has returned, whatever
  // order the arguments are evaluated in. Taken by value, it could be copied before it was filled.
  if (name == "image") return FromData(LoadImageFromFile(path, out), data);
  if (name == "tga") return FromData(LoadTGAFile(path, out), data);
  if (name == "udi") return FromData(LoadUDIFile(path, out), data);
  if (name == "bmp") return FromData(LoadBMPFile(path, out), data);
  // An unknown name stops the run; a default result would be the same from both copies and pass as
  // agreement.
  std::abort();
}

extern "C" __attribute__((visibility("default"))) SideImage CopySideLoadMemory(char const* loader, void const* bytes,
                                                                               std::size_t size, int nullOut) {
  std::string const name = loader;
  if (name == "tga-memory") {
    BMPData data;
    return FromData(LoadTGAFromMemory(bytes, size, nullOut ? nullptr : &data), data);
  }
  if (name == "bmp-memory") {
    BMPFile file;
    return FromFile(LoadBMPFromMemory(bytes, size, nullOut ? nullptr : &file), file);
  }
  std::abort();
}

extern "C" __attribute__((visibility("default"))) void CopySideLog(char const* script) {
  // Made anew for each script, so state held in the logger object does not carry over from the one
  // before.
  WbLogging log;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    // Arguments missing from the line stay empty strings and are passed on as such.
    std::string call, a, b, c;
    in >> call >> a >> b >> c;
    // Zero when the first argument is missing or is no number, so calls that take text can ignore
    // it. For "question 2 3 p2", n is 2, the second number is 3 and p2 stays text.
    int const n = std::atoi(a.c_str());
    if (call == "titleStart")
      log.logTitleStart();
    else if (call == "titleExit")
      log.logTitleExit(static_cast<TitleExitReason>(n));
    else if (call == "gameStart")
      log.logGameStart(a.c_str());
    else if (call == "gameAreaStart")
      log.logGameAreaStart(a.c_str());
    else if (call == "cyoStart")
      log.logCyoStart(a.c_str(), b.c_str());
    else if (call == "cyoExit")
      log.logCyoExit(a.c_str(), b.c_str());
    else if (call == "levelUp")
      log.logLevelUp(a.c_str());
    else if (call == "levelDown")
      log.logLevelDown(a.c_str());
    else if (call == "tutorialStart")
      log.logTutorialStart(a.c_str());
    else if (call == "tutorialExit")
      log.logTutorialExit();
    else if (call == "hintRequest")
      log.logHintRequest(n, b.c_str());
    else if (call == "question")
      log.logQuestion(static_cast<AnswerType>(n), std::atoi(b.c_str()), c.c_str(), "ans", 7);
    else
      std::abort();
  }
}
