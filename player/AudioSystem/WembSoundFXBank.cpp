/*
 * Turns an XML sound list into effects that are found by name or index. loadSoundFXFile parses the
 * list, has listProblem judge whether it is usable, then builds an effect per node with
 * readEffect, which gets the samples' shared buffers through sampleBuffer. initialize must come
 * first, with a system that is itself initialized, or the samples get null buffers; postInit
 * belongs after the last list. The effects are owned here and the buffers by the sound bank, and
 * release ends both.
 */
#include "AudioSystem/WembSoundFXBank.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "AudioSystem/WembSoundBank_WEMB.h"
#include "AudioSystem/WembSoundFX.h"
#include "Base/TraceCategoryGuard.h"
#include "TitleFile.h"
#include "XmlFile.h"

namespace WembSound {

namespace {

const char kNodeElement[] = "SFXNode";
const char kSampleElement[] = "SFXSample";

// An integer attribute read as atoi reads it (blanks, sign, digits up to the
// first other character; 0 when absent or without digits), saturating
// instead of overflowing.
int attributeInt(const TiXmlElement& element, const char* name) {
  const char* text = element.Attribute(name);
  if (!text) return 0;
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    value = value * 10 + (*text - '0');
    // The cap is one above INT_MAX so that -2147483648 still comes out exact; a positive value is
    // brought down to INT_MAX by the last clamp. Capping at each digit keeps the next
    // multiplication within long long, however many digits follow.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool attributeIs(const TiXmlElement& element, const char* name, const char* text) {
  const char* value = element.Attribute(name);
  return value && std::strcmp(value, text) == 0;
}

// A sample file must stay inside the sound folder: no absolute path, no
// parent folder step, no backslash.
bool isConfinedFileName(const char* fileName) {
  if (fileName[0] == '/' || std::strchr(fileName, '\\')) return false;
  // Goes through the name one folder step at a time, so "a/../b.ogg" is refused while "a..b.ogg"
  // passes.
  for (const char* part = fileName; *part;) {
    const char* end = std::strchr(part, '/');
    const std::size_t length = end ? static_cast<std::size_t>(end - part) : std::strlen(part);
    if (length == 2 && part[0] == '.' && part[1] == '.') return false;
    if (!end) break;
    part = end + 1;
  }
  return true;
}

void readSampleAttributes(const TiXmlElement& element, WembSoundFXSample& sample) {
  // Any other or absent PlayType leaves the sample's default, Once.
  if (attributeIs(element, "PlayType", "Loop"))
    sample.playType = eSoundPlayType_Loop;
  else if (attributeIs(element, "PlayType", "Repeat"))
    sample.playType = eSoundPlayType_Repeat;
  sample.volume = static_cast<uint8_t>(std::clamp(attributeInt(element, "Volume"), 0, 255));
  // 0..127 pan right, 128..255 are read back as -128..-1 (left).
  sample.pan = static_cast<int8_t>(static_cast<uint8_t>(std::clamp(attributeInt(element, "Pan"), 0, 255)));
  // These three keep the low byte, unlike Volume: 256 becomes 0 here, where a Volume of 256
  // becomes 255.
  sample.priority = static_cast<uint8_t>(attributeInt(element, "Priority") & 0xFF);
  sample.loopCount = static_cast<uint8_t>(attributeInt(element, "LoopCount") & 0xFF);
  sample.probability = static_cast<uint8_t>(attributeInt(element, "Probability") & 0xFF);
}

// A marker, not a message: loadSoundFXFile compares with it to stay silent about a missing list.
const char kMissing[] = "-";

// Why the list at `path` cannot be read ("" when `document` holds it;
// kMissing when there is no such file).
std::string listProblem(const char* path, TiXmlDocument& document) {
  // A refusal at the door is told there.
  if (!XmlFile::LoadTitleFile(document, path) && !document.Error()) return kMissing;
  // The file is read a second time as raw bytes, because blank content and NUL bytes must be told
  // apart from ordinary parse errors.
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return errno == ENOENT ? kMissing : std::string("cannot be read: ") + std::strerror(errno);
  std::string text;
  char chunk[8192];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return "cannot be read";
  // Tested before the parser's error, so a blank file is reported as empty and not as badly
  // formed.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "is empty";
  // The parser's file load stops at a NUL: what follows would be lost unsaid.
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos)
    return "holds a NUL byte at line " + std::to_string(1 + std::count(text.begin(), text.begin() + nul, '\n'));
  if (document.Error())
    return "has a parse error at line " + std::to_string(std::max(document.ErrorRow(), 1)) + ": " +
           document.ErrorDesc();
  // loadSoundFXFile uses the root element without a test of its own and relies on this check.
  if (!document.RootElement()) return "holds no element";
  return "";
}

}  // namespace

WembSoundFXBank::~WembSoundFXBank() { release(); }

int WembSoundFXBank::initialize(WembSoundSystem* system) {
  if (!system) return kHSndEmptyPointer;
  mSystem = system;
  // A repeated call replaces the system but keeps the sound bank and its buffers.
  if (!mSoundBank) mSoundBank = new WembSoundBank_WEMB;
  return kHSndOk;
}

// Returns the shared buffer, or null when the name leaves the folder, the path is too long or the
// sound bank cannot make it.
WembSoundBuffer* WembSoundFXBank::sampleBuffer(const std::string& folder, const char* fileName,
                                               const char* effectName) {
  if (!isConfinedFileName(fileName)) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(__FILE__, __LINE__, false, false, false, "[WembSoundFXBank] %s: sample file %s is outside the sound folder",
          effectName, fileName);
    return nullptr;
  }
  // Plain joining: the folder must bring its own closing slash, as "sfx/" with "a.ogg".
  const std::string path = folder + fileName;
  if (path.size() > kMaxSamplePathLength) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(__FILE__, __LINE__, false, false, false, "[WembSoundFXBank] %s: sample path longer than %u characters",
          effectName, static_cast<unsigned>(kMaxSamplePathLength));
    return nullptr;
  }
  return mSoundBank ? mSoundBank->addSound(path.c_str(), mSystem) : nullptr;
}

// Builds an effect that the caller owns, or returns null when the node has no name. The effect may
// come back without samples; loadSoundFXFile drops such a one.
WembSoundFX* WembSoundFXBank::readEffect(const TiXmlElement& node, const std::string& folder) {
  const char* name = node.Attribute("SFXName");
  if (!name || !*name) return nullptr;
  WembSoundFX* fx = new WembSoundFX;
  if (!fx) return nullptr;
  fx->name = name;
  if (attributeIs(node, "MixType", "Blend")) fx->blend = 1;
  static const char* const kTypeNames[] = {"Normal", "Music", "Speech", "Ambient"};
  // The position in the table is the stored type, so its order must match eSoundType. An unknown
  // name leaves Normal.
  for (unsigned type = 0; type < 4; ++type)
    if (attributeIs(node, "SoundType", kTypeNames[type])) fx->soundType = type;
  const int maxDist = attributeInt(node, "MaxDist");
  const int minDist = attributeInt(node, "MinDist");
  // Both distances must be given and nonzero, otherwise the effect is not positional and its
  // distances stay 0.
  if (maxDist != 0 && minDist != 0) {
    fx->is3D = 1;
    fx->maxDist = static_cast<int16_t>(maxDist);
    fx->minDist = static_cast<int16_t>(minDist);
  }
  for (const TiXmlElement* element = node.FirstChildElement(kSampleElement); element;
       element = element->NextSiblingElement(kSampleElement)) {
    // The limit keeps each sample index within the four bits of nextSample. Elements without a
    // FileName are skipped and do not count towards it.
    if (fx->samples.size() == WembSoundFX::kMaxSamples) {
      TraceCategoryGuard all(kTraceCategoryAll);
      trace(__FILE__, __LINE__, false, false, false,
            "[WembSoundFXBank] loadSoundFXFile %s: sample is too many! must less than %d\n", name,
            static_cast<int>(WembSoundFX::kMaxSamples));
      break;
    }
    const char* fileName = element->Attribute("FileName");
    if (!fileName) continue;
    WembSoundFXSample sample;
    // A null buffer does not drop the sample: it keeps its place and its weight in the random
    // choice.
    sample.buffer = sampleBuffer(folder, fileName, name);
    readSampleAttributes(*element, sample);
    fx->samples.push_back(sample);
  }
  return fx;
}

int WembSoundFXBank::loadSoundFXFile(const char* listPath, const char* folder) {
  if (!listPath) return kHSndFail;
  TiXmlDocument document;
  // A list that is there and cannot be read leaves every sound name unknown:
  // one line says why. A missing one is a title without names.
  const std::string problem = listProblem(listPath, document);
  if (!problem.empty()) {
    if (problem != kMissing) TitleFile::Report(listPath, "the sound list " + problem + "; no sound plays by name");
    return kHSndFail;
  }
  const std::string soundFolder = folder ? folder : "";
  for (const TiXmlElement* node = document.RootElement()->FirstChildElement(kNodeElement); node;
       node = node->NextSiblingElement(kNodeElement)) {
    WembSoundFX* fx = readEffect(*node, soundFolder);
    if (!fx) continue;
    // addSoundFX takes ownership only when it succeeds. On a duplicate name the first effect stays
    // and the new one is deleted here; its buffers remain with the sound bank.
    if (fx->samples.empty() || !addSoundFX(fx)) {
      delete fx;
      continue;
    }
    // Makes the first random choice now, so nextSample is already drawn before the first play.
    fx->genNextSampleRandom();
  }
  mEffects.shrink_to_fit();
  return kHSndOk;
}

bool WembSoundFXBank::addSoundFX(WembSoundFX* fx) {
  if (!fx || mNames.count(fx->name)) return false;
  // The id is the index the effect is about to get, so it must be stored before the push. Effects
  // are only appended, which keeps ids valid until release.
  mNames[fx->name] = static_cast<int>(mEffects.size());
  mEffects.push_back(fx);
  return true;
}

WembSoundFX* WembSoundFXBank::getSoundFX(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= mEffects.size()) return nullptr;
  return mEffects[static_cast<std::size_t>(index)];
}

int WembSoundFXBank::getSoundFXID(const char* name) const {
  if (!name) return -1;
  auto found = mNames.find(name);
  return found == mNames.end() ? -1 : found->second;
}

int WembSoundFXBank::getSoundFXID(const std::string& name) const { return getSoundFXID(name.c_str()); }

// The buffer comes from the pool and is meant for one play; hand it back through freeMemory.
WembSoundBuffer* WembSoundFXBank::loadSound(const char* path) {
  return mSoundBank ? mSoundBank->addSoundByFileName(path, mSystem) : nullptr;
}

void WembSoundFXBank::freeMemory(WembSoundBuffer* buffer) {
  if (mSoundBank) mSoundBank->freeMemory(buffer);
}

// Drops only the path lookup, the buffers stay. Loading another list afterwards would make new
// buffers for paths already loaded.
void WembSoundFXBank::postInit() {
  if (mSoundBank) mSoundBank->clearPathMap();
}

// Ids, effects and buffers handed out earlier are invalid after this. The null sound bank lets
// initialize create a new one, and makes a second release harmless.
void WembSoundFXBank::release() {
  for (WembSoundFX* fx : mEffects) delete fx;
  mEffects.clear();
  mNames.clear();
  delete mSoundBank;
  mSoundBank = nullptr;
}

}  // namespace WembSound
