#include "Xui/Core/XuiSceneBinary.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Base/ByteCursor.h"
#include "Base/File.h"
#include "Base/Heap.h"
#include "Base/tStringID.h"
#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUIKeyFrame.h"
#include "Xui/Core/XUIKeyframeData.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUINamedframeData.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XUIPropertyData.h"
#include "Xui/Core/XUISubtimelineData.h"
#include "Xui/Core/XUITimelinePropPath.h"
#include "Xui/Core/XuiCountedArray.h"
#include "Xui/Core/XuiFindClassPropertyDef.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiNameTables.h"
#include "Xui/Core/XuiSceneImages.h"
#include "Xui/Core/XuiSceneText.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTrace.h"
#include "TitleFile.h"

using Xui::XuiTrace;

namespace {

typedef tStringID<char, 1, 512> XuiName;

// Smallest sizes of the entries, to bound counts by the bytes left.
constexpr std::uint64_t kFixedPartSize = Xui::kXubClassNameSize + 7 * 4;
constexpr std::uint64_t kMinRecordSize = kFixedPartSize + 8;
constexpr std::uint64_t kMinPropertySize = 2 + 2 + 1 + 4;
constexpr std::uint64_t kMinNamedFrameSize = 4 + 4 + 4 + 4;
[[maybe_unused]] constexpr std::uint64_t kMinResolvedSize = 4 + 4 + 4 + 4;
constexpr std::uint64_t kMinTimelineSize = 9 * 4;
constexpr std::uint64_t kMinPathSize = 3 * 4;
constexpr std::uint64_t kMinKeyframeSize = 4 + 4 + 4;
constexpr std::uint64_t kMinValueSize = 4;
constexpr std::uint64_t kMinRuntimeKeyframeSize = 4 + 4 + 16 + 4;

// --- Reading ---------------------------------------------------------------

bool ReadString(ByteCursor& cursor, std::string& out) {
  std::uint32_t const length = cursor.u32();
  if (!cursor.ok() || !cursor.text(length, out)) return false;
  // The text stops at its first zero byte.
  out.resize(std::strlen(out.c_str()));
  return true;
}

// The same text as a view into the file, for names that are only looked up.
bool ReadView(ByteCursor& cursor, std::string_view& out) {
  std::uint32_t const length = cursor.u32();
  if (!cursor.ok() || !cursor.view(length, out)) return false;
  std::size_t const end = out.find('\0');
  if (end != std::string_view::npos) out = out.substr(0, end);
  return true;
}

// The property rows found so far in one file, by the position of the
// property in its element: elements of one class mostly list the same names
// in the same order, so most look-ups are one comparison. The class names are
// interned, so equal pointers are equal names; the registry does not change
// during a load. It also keeps the sorted orders of the last few lists of
// rows: the order depends on the rows alone, so an element listing the same
// rows as an earlier one takes its order without sorting, and the interned
// forms of the last few class, frame and track names.
class DefinitionMemo {
 public:
  // The interned class name of a record's fixed-size name field (its text up
  // to the first zero byte): a scene repeats a few classes, so most records
  // match one kept before.
  char const* ClassName(std::string_view field) { return mClasses.Intern(field.substr(0, field.find('\0'))); }

  // The interned form of a frame or track name: the few names of a scene's
  // frames and tracks repeat from record to record.
  char const* Intern(std::string_view text) { return mNames.Intern(text); }

  XUIElementPropDef const* Find(char const* className, std::string_view name, std::uint32_t position, bool* isId) {
    if (position >= kPositions) {
      XUIElementPropDef const* row = Xui::XuiFindClassPropertyDef(className, std::string(name).c_str());
      *isId = row && std::strcmp(row->mName, "Id") == 0;
      return row;
    }
    if (position >= mEntries.size()) mEntries.resize(position + 1);
    Entry& entry = mEntries[position];
    if (!entry.mKnown || entry.mClassName != className || entry.mName != name) {
      entry.mName.assign(name.data(), name.size());
      entry.mClassName = className;
      entry.mRow = Xui::XuiFindClassPropertyDef(className, entry.mName.c_str());
      entry.mIsId = entry.mRow && std::strcmp(entry.mRow->mName, "Id") == 0;
      entry.mKnown = true;
    }
    *isId = entry.mIsId;
    return entry.mRow;
  }

  // Sorts the properties by name, as XUIAllocatedArray_SortByPropName does.
  void SortByName(XUIAllocatedArray* array) {
    std::uint32_t const count = static_cast<std::uint32_t>(array->mCount);
    mRows.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      mRows[i] = static_cast<XUIPropertyData const*>(array->Element(i))->mDefinition;
    }
    std::uint32_t* const room = array->IndexRoom();
    for (Order const& order : mOrders) {
      if (room && order.mRows == mRows) {
        array->mIndex = room;
        std::memcpy(room, order.mIndex.data(), count * sizeof(std::uint32_t));
        return;
      }
    }
    array->Sort(XUIAllocatedArray_SortByPropName);
    if (!array->mIndex) return;
    Order& kept = mOrders[mNextOrder];
    mNextOrder = (mNextOrder + 1) % kOrders;
    kept.mRows = mRows;
    kept.mIndex.assign(array->mIndex, array->mIndex + count);
  }

 private:
  // Elements with more properties look the rest up directly.
  static constexpr std::uint32_t kPositions = 64;
  static constexpr std::size_t kOrders = 4;
  struct Entry {
    bool mKnown = false;
    bool mIsId = false;
    char const* mClassName = nullptr;
    std::string mName;
    XUIElementPropDef const* mRow = nullptr;
  };
  struct Order {
    std::vector<XUIElementPropDef const*> mRows;
    std::vector<std::uint32_t> mIndex;
  };
  // The last few texts interned, each with its interned form.
  class RecentNames {
   public:
    char const* Intern(std::string_view text) {
      for (Entry const& entry : mEntries) {
        if (entry.mName && entry.mText == text) return entry.mName;
      }
      Entry& kept = mEntries[mNext];
      mNext = (mNext + 1) % kCount;
      kept.mText.assign(text.data(), text.size());
      kept.mName = XuiName::AddString(kept.mText.c_str());
      return kept.mName;
    }

   private:
    static constexpr std::size_t kCount = 8;
    struct Entry {
      std::string mText;
      char const* mName = nullptr;
    };
    Entry mEntries[kCount];
    std::size_t mNext = 0;
  };
  RecentNames mClasses;
  RecentNames mNames;
  std::vector<Entry> mEntries;
  std::vector<XUIElementPropDef const*> mRows;
  Order mOrders[kOrders];
  std::size_t mNextOrder = 0;
};

char const* ReadInterned(ByteCursor& cursor, bool* ok, DefinitionMemo& memo) {
  std::string_view text;
  *ok = ReadView(cursor, text);
  return *ok ? memo.Intern(text) : XuiName::s_EmptyString;
}

// A value as the format stores it: its type, then the payload of the type.
// Only the types a scene can hold are accepted.
bool ReadValue(ByteCursor& cursor, XUIElementPropVal* value) {
  std::uint32_t const type = cursor.u32();
  if (!cursor.ok() || type > kXUIPropValTypeQuaternion) return false;
  // The reader's values are zeroed when made, so only a used one is cleared.
  if (value->mType != kXUIPropValTypeEmpty) XUIElementPropVal_Clear(value);
  if (type == kXUIPropValTypeString) {
    // Copied straight from the file into the value's own block.
    std::string_view text;
    if (!ReadView(cursor, text) || text.size() >= UINT32_MAX) return false;
    char* copy = static_cast<char*>(
        XuiAllocTaggedFunc(static_cast<std::uint32_t>(text.size() + 1), __FILE__, __func__, __LINE__));
    if (!copy) return false;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    value->mString = copy;
    value->mType = kXUIPropValTypeString;
    return true;
  }
  std::size_t const size = Xui::XuiPropValPayloadSize(type);
  std::string_view payload;
  if (!cursor.view(size, payload)) return false;
  Xui::XuiCopyPropValPayload(value->mWords, payload.data(), type);
  value->mType = type;
  return true;
}

// A value meant for a row must be of the row's type (or empty): setters of
// element classes read the payload as the row's type.
bool Fits(XUIElementPropDef const* row, XUIElementPropVal const& value) {
  return !row || value.mType == row->mType || value.mType == kXUIPropValTypeEmpty;
}

void ConstructNode(void* element, std::uint32_t) { XUIObjectData_Construct(static_cast<XUIObjectData*>(element)); }

// Element size and count of an array section: the device's size with a
// count that the rest of the file can hold, or 0 with 0.
bool SectionFits(ByteCursor const& cursor, std::uint32_t size, std::uint32_t count, std::uint32_t expected,
                 std::uint64_t minimum) {
  if (count == 0) return size == 0 || size == expected;
  return size == expected && cursor.has(count, minimum);
}

bool ReadProperties(ByteCursor& cursor, XUIObjectData* node, std::uint32_t count, DefinitionMemo& memo) {
  if (count == 0) return true;
  // The values live in the array's room: one allocation for the node's
  // properties instead of one more for each.
  std::uint64_t const room = static_cast<std::uint64_t>(count) * sizeof(XUIElementPropVal);
  if (room > UINT32_MAX) return false;
  XUIAllocatedArray* array = XUIAllocatedArray_Allocate(static_cast<std::int32_t>(count), sizeof(XUIPropertyData),
                                                        nullptr, static_cast<std::uint32_t>(room));
  if (!array) return false;
  // Records and values both start as zeroes, as their constructors make them.
  std::memset(array->Element(0), 0, count * sizeof(XUIPropertyData));
  XUIElementPropVal* const values = static_cast<XUIElementPropVal*>(array->Room());
  std::memset(values, 0, room);
  node->mProperties = array;
  node->mFlags |= kXUIObjectDataOwnsProperties | kXUIObjectDataValuesInRoom;
  for (std::uint32_t i = 0; i < count; ++i) {
    XUIPropertyData* record = static_cast<XUIPropertyData*>(array->Element(i));
    // The record's head in one read: its flags (always 8 once read), the
    // reserved word and whether a name follows.
    std::string_view head;
    if (!cursor.view(5, head)) return false;
    ByteCursor fields(reinterpret_cast<unsigned char const*>(head.data()), head.size());
    fields.u16();
    record->mReserved = fields.u16();
    std::uint8_t const hasDefinition = fields.u8();
    if (hasDefinition > 1) return false;
    bool isId = false;
    if (hasDefinition) {
      std::string_view name;
      if (!ReadView(cursor, name)) return false;
      record->mDefinition = memo.Find(node->mClassName, name, i, &isId);
      if (!record->mDefinition) XuiTrace("[XuiSceneBinary] XuiClassGetPropertyDef failed");
    }
    record->mValue = &values[i];
    record->mFlags = kXUIPropertyDataOwnsValue;
    if (!ReadValue(cursor, record->mValue) || !Fits(record->mDefinition, *record->mValue)) return false;
    if (isId && record->mValue->mType == kXUIPropValTypeString) node->mId = record->mValue->mString;
  }
  memo.SortByName(array);
  return true;
}

bool ReadNamedFrames(ByteCursor& cursor, XUIObjectData* node, std::uint32_t count, std::uint32_t resolved,
                     DefinitionMemo& memo) {
  if (count == 0) return true;
  node->mNamedFrames = Xui::XuiCountedArrayAlloc<XUINamedframeData>(count);
  if (!node->mNamedFrames) return false;
  node->mNamedFrameCount = static_cast<std::int32_t>(count);
  bool ok = true;
  for (std::uint32_t i = 0; i < count && ok; ++i) {
    XUINamedframeData& frame = node->mNamedFrames[i];
    XUINamedframeData_Construct(&frame);
    frame.mName = ReadInterned(cursor, &ok, memo);
    frame.mTime = cursor.u32();
    frame.mCommand = cursor.u32();
    if (ok) frame.mParameter = ReadInterned(cursor, &ok, memo);
    ok = ok && cursor.ok();
  }
  if (!ok || resolved == 0) return ok;
  node->mResolvedNamedFrames = Xui::XuiCountedArrayAlloc<XUINamedFrame>(count);
  if (!node->mResolvedNamedFrames) return false;
  for (std::uint32_t i = 0; i < count; ++i) XUINamedFrame_Construct(&node->mResolvedNamedFrames[i]);
  for (std::uint32_t i = 0; i < resolved && ok; ++i) {
    XUINamedFrame& frame = node->mResolvedNamedFrames[i];
    frame.mName = ReadInterned(cursor, &ok, memo);
    frame.mTime = cursor.u32();
    frame.mCommand = cursor.u32();
    frame.mTarget = static_cast<std::int32_t>(cursor.u32());
    ok = ok && cursor.ok();
  }
  return ok;
}

// The row a track's property resolves to in the animated child's class, the
// standard table, or "Undefine", as the XML route resolves it.
XUIElementPropDef const* TrackRow(XUIObjectData* node, char const* id, char const* name) {
  XUIObjectData* child = XUIObjectData_FindChildById(node, id);
  XUIElementPropDef const* row = child ? Xui::XuiFindClassPropertyDef(child->mClassName, name) : nullptr;
  if (row) return row;
  XuiTrace("[XuiSceneBinary] XuiClassGetPropertyDef failed");
  row = Xui::XuiFindPropDefName(name);
  return row ? row : &XUI_ELEM_PROP_DEF_TABLE[0];
}

bool ReadKeyframes(ByteCursor& cursor, XUISubtimelineData& track, std::uint32_t count) {
  track.mKeyframes = Xui::XuiCountedArrayAlloc<XUIKeyframeData>(count);
  if (!track.mKeyframes) return false;
  track.mKeyframeCount = static_cast<std::int32_t>(count);
  std::uint32_t const paths = static_cast<std::uint32_t>(track.mPathCount);
  for (std::uint32_t k = 0; k < count; ++k) {
    XUIKeyframeData& keyframe = track.mKeyframes[k];
    keyframe.mTime = cursor.u32();
    // The values belong to the tree that is read: never shared.
    keyframe.mBits = cursor.u8() & kXUIKeyframeDataInterpolationMask;
    keyframe.mEaseIn = static_cast<std::int8_t>(cursor.u8());
    keyframe.mEaseOut = static_cast<std::int8_t>(cursor.u8());
    keyframe.mEaseScale = static_cast<std::int8_t>(cursor.u8());
    std::uint32_t const values = cursor.u32();
    // At most one value per path: a builder copies them into per-path slots.
    if (!cursor.ok() || values > paths || !cursor.has(values, kMinValueSize)) return false;
    if (values == 0) continue;
    keyframe.mValues = Xui::XuiCountedArrayAlloc<XUIElementPropVal>(values);
    if (!keyframe.mValues) return false;
    keyframe.mValueCount = static_cast<std::int32_t>(values);
    for (std::uint32_t v = 0; v < values; ++v) {
      if (!ReadValue(cursor, &keyframe.mValues[v]) || !Fits(track.mPaths[v].mDefinitions[0], keyframe.mValues[v])) {
        return false;
      }
    }
  }
  return true;
}

// The cached run-time keyframes carry one value each, so they are kept only
// for a track of one path; other caches are checked and dropped, and are
// rebuilt from the keyframes when a shared build needs them.
bool ReadRuntimeKeyframes(ByteCursor& cursor, XUISubtimelineData& track, std::uint32_t count) {
  if (!cursor.has(count, kMinRuntimeKeyframeSize)) return false;
  bool const keep = track.mPathCount == 1;
  XUIKeyFrame* frames = keep ? XUIKeyFrame_AllocArray(count, 1, nullptr) : nullptr;
  if (keep && !frames) return false;
  track.mRuntimeKeyframes = frames;
  XUIElementPropVal scratch;
  XUIElementPropVal_Construct(&scratch);
  bool ok = true;
  for (std::uint32_t k = 0; k < count && ok; ++k) {
    XUIKeyFrame discarded;
    XUIKeyFrame& frame = keep ? frames[k] : discarded;
    frame.mTime = cursor.u32();
    frame.mInterpolation = cursor.u32();
    frame.mControl1[0] = cursor.f32();
    frame.mControl1[1] = cursor.f32();
    frame.mControl2[0] = cursor.f32();
    frame.mControl2[1] = cursor.f32();
    std::uint32_t const hasValue = cursor.u32();
    ok = cursor.ok() && hasValue <= 1;
    if (!ok || !hasValue) continue;
    XUIElementPropVal* value = keep ? &frame.mValues[0] : &scratch;
    ok = ReadValue(cursor, value) && (track.mPathCount == 0 || Fits(track.mPaths[0].mDefinitions[0], *value));
  }
  XUIElementPropVal_Destruct(&scratch);
  return ok;
}

bool ReadTimelines(ByteCursor& cursor, XUIObjectData* node, std::uint32_t count, DefinitionMemo& memo) {
  if (count == 0) return true;
  node->mTimelines = Xui::XuiCountedArrayAlloc<XUISubtimelineData>(count);
  if (!node->mTimelines) return false;
  node->mTimelineCount = static_cast<std::int32_t>(count);
  for (std::uint32_t t = 0; t < count; ++t) {
    XUISubtimelineData& track = node->mTimelines[t];
    XUISubtimelineData_Construct(&track);
    cursor.u32();  // the track's flags: what is read is owned, never shared
    bool ok = true;
    track.mId = ReadInterned(cursor, &ok, memo);
    std::uint32_t const paths = cursor.u32();
    std::uint32_t const keyframes = cursor.u32();
    std::uint32_t const hasPaths = cursor.u32();
    if (!ok || !cursor.ok() || hasPaths != (paths > 0 ? 1u : 0u) || !cursor.has(paths, kMinPathSize)) return false;
    if (paths) {
      track.mPaths = Xui::XuiCountedArrayAlloc<XUITimelinePropPath>(paths);
      if (!track.mPaths) return false;
      track.mPathCount = static_cast<std::int32_t>(paths);
      for (std::uint32_t p = 0; p < paths; ++p) {
        cursor.u32();  // path flags: the copies made here are owned
        std::uint32_t const definitions = cursor.u32();
        std::string name;
        if (!cursor.ok() || definitions != 1 || !ReadString(cursor, name)) return false;
        if (XUITimelinePropPath_InitSingle(&track.mPaths[p], *TrackRow(node, track.mId, name.c_str())) < 0) {
          return false;
        }
      }
    }
    std::uint32_t const hasPathWord = cursor.u32();
    if (!cursor.ok() || hasPathWord > 1) return false;
    if (hasPathWord) {
      // The path words are not read at run time; one per path is kept.
      track.mPathWords = static_cast<std::uint32_t*>(gf_calloc(paths ? paths : 1, sizeof(std::uint32_t)));
      if (!track.mPathWords) return false;
      track.mPathWords[0] = cursor.u32();
    }
    std::uint32_t const hasKeyframes = cursor.u32();
    std::uint32_t const keyframesAgain = cursor.u32();
    if (!cursor.ok() || hasKeyframes > 1 || keyframesAgain != keyframes || hasKeyframes != (keyframes > 0 ? 1u : 0u) ||
        !cursor.has(keyframes, kMinKeyframeSize)) {
      return false;
    }
    if (keyframes && !ReadKeyframes(cursor, track, keyframes)) return false;
    std::uint32_t const hasRuntime = cursor.u32();
    if (!cursor.ok() || hasRuntime > 1 || (hasRuntime && keyframes == 0)) return false;
    if (hasRuntime && !ReadRuntimeKeyframes(cursor, track, keyframes)) return false;
  }
  return true;
}

// --- Writing ---------------------------------------------------------------

class Writer {
 public:
  void U8(std::uint8_t v) { mBytes.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void F32(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof(bits));
    U32(bits);
  }
  void Bytes(void const* data, std::size_t size) {
    unsigned char const* p = static_cast<unsigned char const*>(data);
    mBytes.insert(mBytes.end(), p, p + size);
  }
  void String(char const* text) {
    std::size_t const length = text ? std::strlen(text) : 0;
    U32(static_cast<std::uint32_t>(length));
    if (length) Bytes(text, length);
  }
  void Value(XUIElementPropVal const* value) {
    std::uint32_t const type = value ? value->mType : kXUIPropValTypeEmpty;
    U32(type);
    if (type == kXUIPropValTypeString) {
      String(value->mString);
    } else if (type <= kXUIPropValTypeQuaternion && value) {
      Bytes(value->mWords, Xui::XuiPropValPayloadSize(type));
    }
  }
  std::vector<unsigned char> const& Data() const { return mBytes; }

 private:
  std::vector<unsigned char> mBytes;
};

std::uint32_t CountOf(std::int32_t count) { return count > 0 ? static_cast<std::uint32_t>(count) : 0; }

void WriteRecord(Writer& out, XUIObjectData const* node);

void WriteTimelines(Writer& out, XUIObjectData const* node) {
  for (std::uint32_t t = 0; t < CountOf(node->mTimelineCount) && node->mTimelines; ++t) {
    XUISubtimelineData const& track = node->mTimelines[t];
    std::uint32_t const paths = track.mPaths ? CountOf(track.mPathCount) : 0;
    std::uint32_t const keyframes = track.mKeyframes ? CountOf(track.mKeyframeCount) : 0;
    out.U32(track.mFlags);
    out.String(track.mId);
    out.U32(paths);
    out.U32(keyframes);
    out.U32(paths > 0 ? 1 : 0);
    for (std::uint32_t p = 0; p < paths; ++p) {
      XUITimelinePropPath const& path = track.mPaths[p];
      out.U32(path.mFlags);
      out.U32(1);
      XUIElementPropDef const* row = path.mCount > 0 && path.mDefinitions ? path.mDefinitions[0] : nullptr;
      out.String(row && row->mName ? row->mName : "Undefine");
    }
    out.U32(track.mPathWords ? 1 : 0);
    if (track.mPathWords) out.U32(track.mPathWords[0]);
    out.U32(keyframes > 0 ? 1 : 0);
    out.U32(keyframes);
    for (std::uint32_t k = 0; k < keyframes; ++k) {
      XUIKeyframeData const& keyframe = track.mKeyframes[k];
      std::uint32_t const values = keyframe.mValues ? std::min(CountOf(keyframe.mValueCount), paths) : 0;
      out.U32(keyframe.mTime);
      out.U8(keyframe.mBits);
      out.U8(static_cast<std::uint8_t>(keyframe.mEaseIn));
      out.U8(static_cast<std::uint8_t>(keyframe.mEaseOut));
      out.U8(static_cast<std::uint8_t>(keyframe.mEaseScale));
      out.U32(values);
      for (std::uint32_t v = 0; v < values; ++v) out.Value(&keyframe.mValues[v]);
    }
    bool const runtime = track.mRuntimeKeyframes && keyframes > 0;
    out.U32(runtime ? 1 : 0);
    for (std::uint32_t k = 0; runtime && k < keyframes; ++k) {
      XUIKeyFrame const& frame = track.mRuntimeKeyframes[k];
      out.U32(frame.mTime);
      out.U32(frame.mInterpolation);
      out.F32(frame.mControl1[0]);
      out.F32(frame.mControl1[1]);
      out.F32(frame.mControl2[0]);
      out.F32(frame.mControl2[1]);
      bool const hasValue = frame.mValues && paths > 0;
      out.U32(hasValue ? 1 : 0);
      if (hasValue) out.Value(&frame.mValues[0]);
    }
  }
}

void WriteRecord(Writer& out, XUIObjectData const* node) {
  char name[Xui::kXubClassNameSize] = {};
  std::strncpy(name, node->mClassName ? node->mClassName : "", sizeof(name) - 1);
  out.Bytes(name, sizeof(name));
  std::uint32_t const properties = node->mProperties ? CountOf(node->mProperties->mCount) : 0;
  std::uint32_t const children = node->mChildren ? CountOf(node->mChildren->mCount) : 0;
  std::uint32_t const namedFrames = node->mNamedFrames ? CountOf(node->mNamedFrameCount) : 0;
  out.U32(properties ? Xui::kXubPropertyElementSize : 0);
  out.U32(properties);
  out.U32(children ? Xui::kXubChildElementSize : 0);
  out.U32(children);
  out.U32(namedFrames);
  out.U32(node->mResolvedNamedFrames ? namedFrames : 0);
  out.U32(node->mTimelines ? CountOf(node->mTimelineCount) : 0);
  for (std::uint32_t i = 0; i < properties; ++i) {
    XUIPropertyData const* record = static_cast<XUIPropertyData const*>(node->mProperties->Element(i));
    out.U16(record->mFlags);
    out.U16(record->mReserved);
    bool const named = record->mDefinition && record->mDefinition->mName;
    out.U8(named ? 1 : 0);
    if (named) out.String(record->mDefinition->mName);
    out.Value(record->mFlags & kXUIPropertyDataOwnsValue ? record->mValue : nullptr);
  }
  for (std::uint32_t i = 0; i < children; ++i) {
    WriteRecord(out, static_cast<XUIObjectData const*>(node->mChildren->Element(i)));
  }
  for (std::uint32_t i = 0; i < namedFrames; ++i) {
    XUINamedframeData const& frame = node->mNamedFrames[i];
    out.String(frame.mName);
    out.U32(frame.mTime);
    out.U32(frame.mCommand);
    out.String(frame.mParameter);
  }
  for (std::uint32_t i = 0; node->mResolvedNamedFrames && i < namedFrames; ++i) {
    XUINamedFrame const& frame = node->mResolvedNamedFrames[i];
    out.String(frame.mName);
    out.U32(frame.mTime);
    out.U32(frame.mCommand);
    out.U32(static_cast<std::uint32_t>(frame.mTarget));
  }
  WriteTimelines(out, node);
  out.U32(node->mFlags & ~kXUIObjectDataValuesInRoom);
  out.U32(node->mRefCount);
}

}  // namespace

namespace {

std::int32_t LoadRecord(ByteCursor& cursor, XUIObjectData* node, int depth, DefinitionMemo& memo) {
  if (cursor.atEnd() || depth > Xui::kXuiMaxSceneDepth || !cursor.has(1, kFixedPartSize)) return XUI_E_FAIL;
  // The fixed part is there whole: it is read in one step.
  std::string_view fixed;
  cursor.view(kFixedPartSize, fixed);
  ByteCursor fields(reinterpret_cast<unsigned char const*>(fixed.data()), fixed.size());
  std::string_view name;
  fields.view(Xui::kXubClassNameSize, name);
  node->mClassName = memo.ClassName(name);
  std::uint32_t const propertySize = fields.u32();
  std::uint32_t const properties = fields.u32();
  std::uint32_t const childSize = fields.u32();
  std::uint32_t const children = fields.u32();
  std::uint32_t const namedFrames = fields.u32();
  std::uint32_t const resolved = fields.u32();
  std::uint32_t const timelines = fields.u32();
  if (!SectionFits(cursor, propertySize, properties, Xui::kXubPropertyElementSize, kMinPropertySize) ||
      !SectionFits(cursor, childSize, children, Xui::kXubChildElementSize, kMinRecordSize) ||
      !cursor.has(namedFrames, kMinNamedFrameSize) || (resolved != 0 && resolved != namedFrames) ||
      !cursor.has(timelines, kMinTimelineSize) || properties > INT32_MAX || children > INT32_MAX) {
    return XUI_E_FAIL;
  }
  if (!ReadProperties(cursor, node, properties, memo)) return XUI_E_FAIL;
  if (children) {
    XUIAllocatedArray* array =
        XUIAllocatedArray_Allocate(static_cast<std::int32_t>(children), sizeof(XUIObjectData), ConstructNode);
    if (!array) return XUI_E_OUTOFMEMORY;
    node->mChildren = array;
    node->mFlags |= kXUIObjectDataOwnsChildren;
    // A record that fails leaves the rest of the file out of step: the
    // whole load fails.
    for (std::uint32_t i = 0; i < children; ++i) {
      std::int32_t const status = LoadRecord(cursor, static_cast<XUIObjectData*>(array->Element(i)), depth + 1, memo);
      if (status < 0) return status;
    }
    array->Sort(XUIAllocatedArray_SortByObjDataId);
  }
  if (!ReadNamedFrames(cursor, node, namedFrames, resolved, memo) || !ReadTimelines(cursor, node, timelines, memo)) {
    return XUI_E_FAIL;
  }
  std::uint32_t const flags = cursor.u32();
  std::uint32_t const references = cursor.u32();
  if (!cursor.ok()) return XUI_E_FAIL;
  // Ownership follows what was allocated here, whatever the file says, so
  // the tree is freed whole and never twice.
  std::uint32_t const ownership =
      kXUIObjectDataNotOwner | kXUIObjectDataOwnsChildren | kXUIObjectDataOwnsProperties | kXUIObjectDataValuesInRoom;
  node->mFlags = (flags & ~ownership) | (node->mFlags & ownership);
  node->mRefCount = references;
  return XUI_S_OK;
}

}  // namespace

std::int32_t XuiLoadObjectDataFromBinary_1(ByteCursor& cursor, XUIObjectData* node, int depth) {
  DefinitionMemo memo;
  return LoadRecord(cursor, node, depth, memo);
}

std::int32_t XuiLoadObjectDataFromBinaryImage(unsigned char const* data, std::size_t size, XUIObjectData** out) {
  if (!out) return XUI_E_POINTER;
  ByteCursor cursor(data, size);
  std::uint32_t const headerLength = cursor.u32();
  // The header holds at most the magic and the version; what it leaves out
  // keeps the expected value.
  unsigned char bytes[Xui::kXubHeaderLength];
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<unsigned char>(Xui::kXubMagic >> (8 * i));
    bytes[4 + i] = static_cast<unsigned char>(Xui::kXubVersion >> (8 * i));
  }
  if (!cursor.ok() || headerLength > Xui::kXubHeaderLength || !cursor.bytes(bytes, headerLength)) {
    XuiTrace("[XuiSceneBinary] XuiLoadObjectDataFromBinary failed: error binary format!");
    return XUI_E_FAIL;
  }
  ByteCursor fields(bytes, sizeof(bytes));
  if (fields.u32() != Xui::kXubMagic || fields.u32() != Xui::kXubVersion) {
    XuiTrace("[XuiSceneBinary] XuiLoadObjectDataFromBinary failed: error binary format!");
    return XUI_E_FAIL;
  }
  XUIObjectData* root =
      static_cast<XUIObjectData*>(XuiAllocTaggedFunc(sizeof(XUIObjectData), __FILE__, __func__, __LINE__));
  if (!root) return XUI_E_OUTOFMEMORY;
  XUIObjectData_Construct(root);
  ByteCursor body(cursor.here(), cursor.remaining());
  std::int32_t const status = XuiLoadObjectDataFromBinary_1(body, root, 0);
  if (status < 0) {
    XUIObjectData_Destruct(root);
    XuiFree(root);
    *out = nullptr;
    return status;
  }
  *out = root;
  return status;
}

std::int32_t XuiLoadObjectDataFromBinary(char const* path, XUIObjectData** out) {
  if (!path || !out) return XUI_E_POINTER;
  std::string const text = path;
  std::size_t const at = text.rfind(".xui");
  if (at == std::string::npos) return XUI_E_FAIL;
  std::string const twin = text.substr(0, at) + ".xub";
  File file;
  if (!file.open(twin.c_str(), "rb")) {
    // Only a twin that is not there means the scene is read from its text.
    struct stat st;
    if (stat(twin.c_str(), &st) == 0)
      TitleFile::Report(twin, std::string(S_ISREG(st.st_mode) ? "cannot be read" : "is not a regular file") +
                                  "; the scene is read from " + text.substr(text.find_last_of('/') + 1));
    Xui::XuiSceneImages& images = Xui::XuiSceneImages::Instance();
    std::int32_t status = XUI_S_OK;
    if (images.Load(path, out, status)) return status;
    status = XuiLoadObjectDataFromText(path, out);
    if (status >= 0) images.Keep(path, *out);
    return status;
  }
  File::FBuffer buffer;
  if (!file.readFile2Buf(&buffer)) {
    TitleFile::Report(twin, "cannot be read");
    return XUI_E_FAIL;
  }
  std::int32_t const status = XuiLoadObjectDataFromBinaryImage(buffer.data, buffer.size, out);
  File::releaseFileBuf(&buffer);
  if (status < 0) TitleFile::Report(twin, "not a compiled scene the player reads (a wrong header, or cut short)");
  return status;
}

namespace Xui {

void XuiWriteObjectDataImage(::XUIObjectData const* root, std::vector<unsigned char>& image) {
  Writer out;
  out.U32(kXubHeaderLength);
  out.U32(kXubMagic);
  out.U32(kXubVersion);
  WriteRecord(out, root);
  image = out.Data();
}

}  // namespace Xui

std::int32_t XuiWriteObjectDataToBinary(char const* path, XUIObjectData* root) {
  if (!path || !root) return XUI_E_POINTER;
  std::vector<unsigned char> bytes;
  Xui::XuiWriteObjectDataImage(root, bytes);
  File file;
  if (!file.open(path, "wb")) return XUI_E_FAIL;
  bool const written = file.write(bytes.data(), 1, static_cast<unsigned>(bytes.size())) == bytes.size();
  // close() answers EOF when the replacement failed.
  return file.close() != EOF && written ? XUI_S_OK : XUI_E_FAIL;
}
