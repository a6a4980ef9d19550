/*
 * Parses a sprite's action file into actions, keys, boxes and sound ids. Load reads the file into
 * a buffer for LoadFromMemory, which takes the fields strictly in file order through one cursor,
 * builds them in locals and fills the members only once everything has parsed. Sound names are
 * resolved during that parse, so GAnimationSounds.FindId must be set before a set with a name
 * table loads. The lookups return pointers into the set's own vectors, which a later load
 * invalidates.
 */
#include "RenderSystem/AnimationSet.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Base/File.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Base/ByteCursor.h"
#include "RenderSystem/AnimationSounds.h"
#include "RenderSystem/SpriteTrace.h"

namespace anim2d {

namespace {
const unsigned kSfxIdTraceLine = 565;
const BoxData kZeroBox;

const char kStopName[] = "[Stop]";
const char kPauseName[] = "[Pause]";
const char kResumeName[] = "[Resume]";

// The low 16 bits of a stored 32-bit word, as the signed value the key keeps.
int16_t low16(uint32_t word) { return static_cast<int16_t>(word & 0xFFFF); }

// The reads must add up to kKeyRecordSize, because the caller checks the remaining bytes with that
// size: 24 bytes here besides mBoxes.
bool readKey(ByteCursor& in, KeyFrame& key) {
  key.mImage = static_cast<uint16_t>(in.u32() & 0xFFFF);
  key.mOffsetX = low16(in.u32());
  key.mOffsetY = low16(in.u32());
  key.mTime = in.f32();
  for (int16_t& box : key.mBoxes) box = in.i16();
  key.mEvent = in.u8();
  key.mEventParam = in.u8();
  in.u16();  // unused
  key.mSound = low16(in.u32());
  return in.ok();
}

// Names each ended by ';', up to the end of the bytes or the first zero byte;
// text after the last ';' holds no name.
std::vector<std::string> splitSoundNames(const unsigned char* text, std::size_t size) {
  const std::size_t length = std::find(text, text + size, 0) - text;
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] != static_cast<unsigned char>(kSoundNameSeparator)) continue;
    // An empty name is kept, since keys refer to names by position: "a;;b;c" gives "a", "" and
    // "b".
    names.emplace_back(reinterpret_cast<const char*>(text) + start, i - start);
    start = i + 1;
  }
  return names;
}

// The three bracketed names become control codes; any other name goes through FindId, or gives -1
// while no lookup is installed. An id that reaches SFX_PROCEDURE_END is traced but still returned.
int16_t resolveSound(const std::string& name) {
  if (name == kStopName) return SFX_STOP;
  if (name == kPauseName) return SFX_PAUSE;
  if (name == kResumeName) return SFX_RESUME;
  const int id = GAnimationSounds.FindId ? GAnimationSounds.FindId(name.c_str()) : -1;
  if (id >= SFX_PROCEDURE_END) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace("RenderSystem/AnimatedSpriteManager", kSfxIdTraceLine, true, true, false,
          "[AnimationSet] sfxID >= SFX_PROCEDURE_END\n");
  }
  return static_cast<int16_t>(id);
}
}  // namespace

// Empties the actions only: boxes, layer names, header and sound names keep their values until a
// successful load replaces them.
void AnimationSet::Clear() {
  mActions.clear();
  mActionCount = 0;
}

int AnimationSet::Load(char const* path) {
  Clear();
  File file;
  if (!path || !file.open(path, "rb")) {
    traceSpriteError(__LINE__, "AnimationSet::Load: cannot open %s\n", path ? path : "(null)");
    return 0;
  }
  File::FBuffer buffer;
  const bool read = file.readFile2Buf(&buffer);
  file.close();
  // A failed read goes on with zero bytes, so the magic check rejects and traces it. The buffer
  // must outlive this call, as the cursor reads it in place.
  const int result = read ? LoadFromMemory(buffer.data, buffer.size, path) : LoadFromMemory(nullptr, 0, path);
  File::releaseFileBuf(&buffer);
  return result;
}

int AnimationSet::LoadFromMemory(const unsigned char* data, std::size_t size, const char* name) {
  Clear();
  if (!name) name = "(memory)";
  ByteCursor in(data, size);
  char magic[sizeof kAnimMagic];
  if (!in.bytes(magic, sizeof magic) || std::memcmp(magic, kAnimMagic, sizeof magic) != 0) {
    traceSpriteError(__LINE__, "AnimationSet::Load: %s is not a sprite action file\n", name);
    return 0;
  }
  in.u8();  // version, not used
  const uint32_t actionCount = in.u32();
  unsigned char header[kAnimHeaderBytes];
  in.bytes(header, sizeof header);
  if (!in.ok()) {
    traceSpriteError(__LINE__, "AnimationSet::Load: %s is truncated in its header\n", name);
    return 0;
  }
  // Checked before the vector is sized from the file's number. The cap also keeps each index below
  // 255, the "not found" value of GetAnimIndexByName.
  if (actionCount > kMaxActions) {
    traceSpriteError(__LINE__, "AnimationSet::Load: %s has %u actions, at most %u\n", name, actionCount, kMaxActions);
    return 0;
  }

  std::vector<AnimationData> actions(actionCount);
  for (uint32_t a = 0; a < actionCount; ++a) {
    AnimationData& action = actions[a];
    action.m_uiKeyNum = in.u32();
    action.mPlayMode = in.u32();
    action.mLength = in.f32();
    action.mFurtherValue = in.f32();
    // Fills at most 16 of 17 zeroed bytes, so the name stays terminated even when it uses all 16.
    // The layer names below rely on the same spare byte.
    in.bytes(action.mName, kActionNameSize);
    if (!in.ok()) {
      traceSpriteError(__LINE__, "AnimationSet::Load: %s is truncated in action %u\n", name, a);
      return 0;
    }
    // After a load no action has a length of exactly zero.
    if (action.mLength == 0.0f) action.mLength = 1.0f;
    // Testing the count against the bytes left keeps a bad count from driving the resize, and lets
    // the loop below ignore readKey's result.
    if (action.m_uiKeyNum > kMaxKeysPerAction || !in.has(action.m_uiKeyNum, kKeyRecordSize)) {
      traceSpriteError(__LINE__, "AnimationSet::Load: %s: action %u has %u keys, more than the file holds or %u\n",
                       name, a, action.m_uiKeyNum, kMaxKeysPerAction);
      return 0;
    }
    action.mKeys.resize(action.m_uiKeyNum);
    for (KeyFrame& key : action.mKeys) readKey(in, key);
    for (const KeyFrame& key : action.mKeys) {
      // A goto parameter is a key index within the same action: with 5 keys, 0 to 4 pass and 5
      // rejects the whole file.
      if (key.mEvent == kKeyEventGotoKey && key.mEventParam >= action.m_uiKeyNum) {
        traceSpriteError(__LINE__, "AnimationSet::Load: %s: action %u goes to key %u of %u\n", name, a, key.mEventParam,
                         action.m_uiKeyNum);
        return 0;
      }
    }
  }

  char layerNames[kLayerSlotCount][kLayerNameSize + 1] = {};
  for (auto& layer : layerNames) in.bytes(layer, kLayerNameSize);
  const uint32_t boxCount = in.u32();
  if (!in.ok() || !in.has(boxCount, kBoxRecordSize)) {
    traceSpriteError(__LINE__, "AnimationSet::Load: %s is truncated in its layer names or boxes\n", name);
    return 0;
  }
  std::vector<BoxData> boxes(boxCount);
  for (BoxData& box : boxes) {
    const int16_t x0 = low16(in.u32());
    const int16_t y0 = low16(in.u32());
    const int16_t x1 = low16(in.u32());
    const int16_t y1 = low16(in.u32());
    // The file may give the corners in either order: x values 20 and 5 become minimum 5 and
    // maximum 20.
    box.mMinX = std::min(x0, x1);
    box.mMinY = std::min(y0, y1);
    box.mMaxX = std::max(x0, x1);
    box.mMaxY = std::max(y0, y1);
  }

  // Without a name table a key's sound number is a sound-list index already.
  std::vector<std::string> soundNames;
  if (!in.atEnd()) {
    soundNames = splitSoundNames(in.here(), in.remaining());
    for (AnimationData& action : actions) {
      for (KeyFrame& key : action.mKeys) {
        if (key.mSound == 0) continue;
        // Sound numbers count from 1, with 0 for no sound: in a table of 3 names, 3 picks the last
        // one. A number outside the table only silences its key; the load still succeeds.
        if (key.mSound < 0 || static_cast<std::size_t>(key.mSound) > soundNames.size()) {
          traceSpriteError(__LINE__, "AnimationSet::Load: %s: sound %d is not in its table of %zu names\n", name,
                           key.mSound, soundNames.size());
          key.mSound = 0;
          continue;
        }
        key.mSound = resolveSound(soundNames[key.mSound - 1]);
      }
    }
  }

  // No check follows this point, so the members change together or not at all.
  mActionCount = actionCount;
  std::memcpy(mHeader, header, sizeof mHeader);
  std::memcpy(mLayerNames, layerNames, sizeof mLayerNames);
  mActions = std::move(actions);
  mBoxes = std::move(boxes);
  mBoxCount = boxCount;
  mSoundNames = std::move(soundNames);
  return 1;
}

// Compares at most 16 characters, as many as a stored name holds, so a longer argument matches on
// its first 16. Of duplicate names the first wins.
unsigned AnimationSet::GetAnimIndexByName(char const* name) const {
  if (!name) return 255;
  for (std::size_t i = 0; i < mActions.size(); ++i)
    if (std::strncmp(mActions[i].mName, name, kActionNameSize) == 0) return static_cast<unsigned>(i);
  return 255;
}

AnimationData* AnimationSet::FindAnimationDataByName(char const* name) {
  const unsigned index = GetAnimIndexByName(name);
  // The "not found" 255 lies beyond any loaded action, so the bounds test turns it into null.
  return index < mActions.size() ? &mActions[index] : nullptr;
}

const BoxData* AnimationSet::GetBoxData(unsigned index) const {
  // The fallback is one shared constant, so callers can read the result without a null test.
  return index < mBoxes.size() ? &mBoxes[index] : &kZeroBox;
}

// Null both for an unknown action and for an action without keys.
KeyFrame* AnimationSet::GetKeyframe(unsigned action, float const& time) const {
  AnimationData* data = GetAction(action);
  return data ? data->FindKeyFrame(time, nullptr) : nullptr;
}

AnimationData* AnimationSet::GetAction(unsigned action) const {
  // The cast lets a const set hand out a writable action; changes through it reach everyone who
  // uses the set.
  return action < mActions.size() ? const_cast<AnimationData*>(&mActions[action]) : nullptr;
}

}  // namespace anim2d
