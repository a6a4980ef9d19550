#include "Xui/Core/XuiSceneText.h"

#include <expat.h>
#include <string.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Base/File.h"
#include "Base/Heap.h"
#include "Base/tStringID.h"
#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XUIData.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIKeyframeData.h"
#include "Xui/Core/XUINamedframeData.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XUIPropertyData.h"
#include "Xui/Core/XUISubtimelineData.h"
#include "Xui/Core/XUITimelinePropPath.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiCountedArray.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiNameTables.h"
#include "Xui/Core/XuiFindClassPropertyDef.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTrace.h"
#include "TitleFile.h"
#include "XmlNesting.h"

using Xui::XuiTrace;

namespace {

typedef tStringID<char, 1, 512> XuiName;

char const* TextOf(TiXmlElement const* element) {
  char const* text = element->GetText();
  return text ? text : "";
}

bool Named(TiXmlElement const* element, char const* name) { return std::strcmp(element->Value(), name) == 0; }

std::uint32_t CommandOf(char const* text) {
  std::string word = text;
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  if (word == "stop") return 1;
  if (word == "goto") return 2;
  if (word == "gotoandplay") return 3;
  if (word == "gotoandstop") return 4;
  return 0;
}

// What reading a scene says (its traces and refusals) and remembers (the
// files it names): told at once by the tree reader; held by the stream
// reader until its file has read through, since a file it cannot finish is
// read again by the tree reader, which tells everything itself.
class ReadNotes {
 public:
  explicit ReadNotes(bool hold) : mHold(hold) {}
  void Trace(char const* format, ...) __attribute__((format(printf, 2, 3))) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    Note(Kind::kTrace, text, "");
  }
  void Named(std::string const& path) { Note(Kind::kNamed, path, ""); }
  // An object of a class nobody registered, which the scene goes without.
  void UnknownClass(std::string const& path, char const* name) { Note(Kind::kUnknownClass, path, name); }
  void Tell() {
    for (Held const& note : mHeld) Say(note);
    mHeld.clear();
  }

 private:
  enum class Kind { kTrace, kNamed, kUnknownClass };
  struct Held {
    Kind mKind;
    std::string mText;
    std::string mName;
  };
  void Note(Kind kind, std::string const& text, std::string const& name) {
    Held note{kind, text, name};
    if (mHold)
      mHeld.push_back(std::move(note));
    else
      Say(note);
  }
  static void Say(Held const& note) {
    switch (note.mKind) {
      case Kind::kTrace:
        XuiTrace("%s", note.mText.c_str());
        break;
      case Kind::kNamed:
        TitleFile::Named(note.mText);
        break;
      case Kind::kUnknownClass:
        TitleFile::Report(note.mText, "no element class \"" + note.mName + "\"");
        break;
    }
  }

  bool mHold;
  std::vector<Held> mHeld;
};

// The readers' shared rules, one field at a time. `text` is the field's
// text: null when its first content is not text (a `TextOf` reader passes
// "" instead).

void ReadNamedFrameField(Xui::XUINamedframeData* frame, char const* name, char const* text, ReadNotes& notes) {
  if (!text) {
    notes.Trace("%s invalid named frame!", kXuiError);
    return;
  }
  if (std::strcmp(name, "Name") == 0) frame->mName = text;
  if (std::strcmp(name, "Time") == 0) frame->mTime = static_cast<std::uint32_t>(std::atoi(text));
  if (std::strcmp(name, "Command") == 0) frame->mCommand = CommandOf(text);
  if (std::strcmp(name, "CommandParams") == 0) frame->mParameter = text;
}

Xui::XUIKeyframeData* AddKeyFrame(Xui::XUISubtimelineData* timeline) {
  Xui::XUIKeyframeData* keyframe = new Xui::XUIKeyframeData;
  if (keyframe) timeline->mKeyframes.push_back(keyframe);
  return keyframe;
}

// `props` counts the values read so far; false fails the file.
bool ReadKeyFrameField(Xui::XUISubtimelineData const* timeline, Xui::XUIKeyframeData* keyframe, std::size_t& props,
                       char const* name, char const* text, ReadNotes& notes) {
  if (std::strcmp(name, "Time") == 0) {
    keyframe->mTime = static_cast<std::uint32_t>(std::atoi(text));
  } else if (std::strcmp(name, "Interpolation") == 0) {
    int const interpolation = std::atoi(text);
    if (interpolation == 1 || interpolation == 2) keyframe->mInterpolation = static_cast<std::uint8_t>(interpolation);
  } else if (std::strcmp(name, "EaseIn") == 0) {
    keyframe->mEaseIn = static_cast<std::uint8_t>(std::atoi(text));
  } else if (std::strcmp(name, "EaseOut") == 0) {
    keyframe->mEaseOut = static_cast<std::uint8_t>(std::atoi(text));
  } else if (std::strcmp(name, "EaseScale") == 0) {
    keyframe->mEaseScale = static_cast<std::uint8_t>(std::atoi(text));
  } else if (std::strcmp(name, "Prop") == 0) {
    if (props >= timeline->mPaths.size()) {
      notes.Trace("%s Invalid Keyframe propertie!", kXuiError);
      return false;
    }
    XUIElementPropDef const* definition = timeline->mPaths[props]->mDefinition;
    ++props;
    if (!definition) {
      notes.Trace("%s Unknown Keyframe propertie type not found!", kXuiError);
      return true;
    }
    XUIElementPropVal value;
    XUIElementPropVal_Construct(&value);
    if (XUIElementPropVal_FromString(&value, definition->mType, text) < 0) {
      notes.Trace("%s Invalid Keyframe propertie value!", kXuiError);
      return false;
    }
    keyframe->AddValue(value);
    XUIElementPropVal_Destruct(&value);
  } else {
    notes.Trace("%s Unknown Keyframe propertie!", kXuiError);
  }
  return true;
}

enum class Field { kFailed, kLast, kMore };

// A track's "Id", "TimelineProp" or unknown field (not "KeyFrame"). kLast:
// the track reads no further fields.
Field ReadTimelineField(Xui::XUIObjectData* node, Xui::XUISubtimelineData* timeline, char const* name, char const* text,
                        ReadNotes& notes) {
  if (std::strcmp(name, "Id") == 0) {
    if (!text) {
      notes.Trace("%s null SubTimeline id", kXuiError);
      return Field::kFailed;
    }
    timeline->mId = text;
    if (!Xui::XuiGetFObjChildWithId(node, timeline->mId)) {
      // The track stays, empty, and the rest of the file loads.
      notes.Trace("%s this SubTimeline %s is no target!", kXuiError, text);
      return Field::kLast;
    }
  } else if (std::strcmp(name, "TimelineProp") == 0) {
    if (!text) {
      notes.Trace("%s null SubTimeline propertie", kXuiError);
      return Field::kFailed;
    }
    Xui::XUISubtimelineProp* path = new Xui::XUISubtimelineProp;
    if (!path) return Field::kFailed;
    timeline->mPaths.push_back(path);
    path->mPosition = static_cast<std::uint32_t>(timeline->mPaths.size());
    timeline->mTarget = Xui::XuiGetFObjChildWithId(node, timeline->mId);
    path->mDefinition =
        timeline->mTarget ? Xui::XuiFindClassPropertyDef(timeline->mTarget->mClassName.c_str(), text) : nullptr;
    if (!path->mDefinition) {
      notes.Trace("%s Unknown SubTimeline Runtime Propertie : %s", kXuiError, text);
      path->mDefinition = Xui::XuiFindPropDefName(text);
    }
    if (!path->mDefinition) {
      notes.Trace("%s Unknown SubTimeline propertie: %s", kXuiError, text);
      path->mDefinition = &XUI_ELEM_PROP_DEF_TABLE[0];
    }
  } else {
    notes.Trace("%s Unknown SubTimeline properties!", kXuiError);
  }
  return Field::kMore;
}

// One entry of a "Properties" list. `folder` is the file's own, where the
// pictures it names are found.
bool ReadProperty(Xui::XUIObjectData* node, char const* name, char const* text, std::string const& folder,
                  ReadNotes& notes) {
  XUIElementPropDef const* definition = Xui::XuiFindClassPropertyDef(node->mClassName.c_str(), name);
  if (!definition) {
    if (std::strcmp(name, "DesignTimeData") != 0) notes.Trace("%s Unknown Runtime Propertie : %s", kXuiError, name);
    notes.Trace("%s Unknown Propertie : %s", kXuiError, name);
    return true;
  }
  Xui::XUIPropertie* property = new Xui::XUIPropertie;
  if (!property) return false;
  // An element lists a few properties: one block for them, not a growing
  // series.
  if (node->mProperties.mList.empty()) node->mProperties.mList.reserve(8);
  property->mDefinition = definition;
  // A refused text leaves the value empty.
  XUIElementPropVal_FromString(&property->mValue, definition->mType, text);
  // A font is loaded when a text is first drawn in it, and a skin's
  // pictures when a scene takes its looks, after this file was read: the
  // file that names them is remembered now.
  if (std::strcmp(name, "Font") == 0 && *text)
    notes.Named(std::string(text) + ".ttf");  // in the fonts' folder
  else if (std::strcmp(name, "ImagePath") == 0 && *text)
    notes.Named(folder + text);
  node->mProperties.mList.push_back(property);
  return true;
}

std::string FolderOf(std::string const& path) { return path.substr(0, path.find_last_of("/\\") + 1); }

// --- The tree reader: a parsed document -------------------------------------

bool ReadNamedFrames(Xui::XUIObjectData* node, TiXmlElement const* list, ReadNotes& notes) {
  for (TiXmlElement const* entry = list->FirstChildElement("NamedFrame"); entry;
       entry = entry->NextSiblingElement("NamedFrame")) {
    Xui::XUINamedframeData* frame = new Xui::XUINamedframeData;
    if (!frame) return false;
    node->mNamedFrames.push_back(frame);
    for (TiXmlElement const* field = entry->FirstChildElement(); field; field = field->NextSiblingElement())
      ReadNamedFrameField(frame, field->Value(), field->GetText(), notes);
  }
  return true;
}

bool ReadKeyFrame(Xui::XUISubtimelineData* timeline, TiXmlElement const* element, ReadNotes& notes) {
  Xui::XUIKeyframeData* keyframe = AddKeyFrame(timeline);
  if (!keyframe) return false;
  std::size_t props = 0;
  for (TiXmlElement const* field = element->FirstChildElement(); field; field = field->NextSiblingElement()) {
    if (!ReadKeyFrameField(timeline, keyframe, props, field->Value(), TextOf(field), notes)) return false;
  }
  return true;
}

bool ReadTimeline(Xui::XUIObjectData* node, TiXmlElement const* element, ReadNotes& notes) {
  Xui::XUISubtimelineData* timeline = new Xui::XUISubtimelineData;
  if (!timeline) return false;
  node->mTimelines.push_back(timeline);
  for (TiXmlElement const* field = element->FirstChildElement(); field; field = field->NextSiblingElement()) {
    if (Named(field, "KeyFrame")) {
      if (!ReadKeyFrame(timeline, field, notes)) return false;
      continue;
    }
    Field const read = ReadTimelineField(node, timeline, field->Value(), field->GetText(), notes);
    if (read != Field::kMore) return read == Field::kLast;
  }
  return true;
}

bool ReadTimelines(Xui::XUIObjectData* node, TiXmlElement const* element, ReadNotes& notes) {
  for (TiXmlElement const* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (Named(child, "NamedFrames")) {
      if (!ReadNamedFrames(node, child, notes)) return false;
    } else if (Named(child, "Timeline")) {
      if (!ReadTimeline(node, child, notes)) return false;
    }
  }
  return true;
}

bool ReadChildren(Xui::XUIData* data, TiXmlElement const* element, int depth, ReadNotes& notes) {
  Xui::XUIObjectData* node = data->mStack.back();
  for (TiXmlElement const* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    char const* name = child->Value();
    if (XuiFindClass(name)) {
      if (depth + 1 > Xui::kXuiMaxSceneDepth) {
        notes.Trace("%s objects nested too deep", kXuiError);
        return false;
      }
      if (!data->AllocPushObject(name)) return false;
      bool const read = ReadChildren(data, child, depth + 1, notes);
      data->PopObject();
      if (!read) return false;
    } else if (Named(child, "Properties")) {
      std::string const folder = FolderOf(data->mPath);
      for (TiXmlElement const* entry = child->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        if (!ReadProperty(node, entry->Value(), TextOf(entry), folder, notes)) return false;
      }
    } else if (Named(child, "Timelines")) {
      if (!ReadTimelines(node, child, notes)) return false;
    } else {
      notes.UnknownClass(data->mPath, name);
    }
  }
  return true;
}

// The tree reader over the whole text: the reference for every file, and
// the reader of those the stream reader leaves.
Xui::XUIData* ReadAsTree(char const* text, char const* path) {
  TiXmlDocument document;
  document.Parse(text, nullptr, TIXML_ENCODING_UNKNOWN);
  if (document.Error()) return nullptr;
  TiXmlElement const* top = document.FirstChildElement();
  if (!top || !Named(top, "XuiCanvas")) return nullptr;
  Xui::XUIData* data = new Xui::XUIData;
  if (!data) return nullptr;
  data->mPath = path ? path : "";
  ReadNotes notes(false);
  if (!data->AllocPushObject("XuiCanvas") || !ReadChildren(data, top, 0, notes)) {
    delete data;
    return nullptr;
  }
  data->PopObject();
  return data;
}

// --- The stream reader: the text read once, element by element -----------

// Reads a scene as the parser meets its elements, with the tree reader's
// rules, so that no tree of the whole document is built before the parse
// tree and the largest scene's working set stays near its parse tree's. It
// takes plain ASCII documents only; a file it cannot finish for whatever
// reason (an XML error, markup whose reading it leaves to the tree reader, a
// scene refused) is read again by the tree reader, whose result (a tree, or
// a refusal with its traces) stands.
class SceneStream {
 public:
  SceneStream(Xui::XUIData* data) : mData(data), mFolder(FolderOf(data->mPath)), mNotes(true) {}

  // True when the whole text read into the parse tree.
  bool Read(char const* text, std::size_t size) {
    // A character reference may stand for a space the tree reader keeps or a
    // byte it reads in the document's own encoding: that reader's to read.
    if (memmem(text, size, "&#", 2)) return false;
    if (size > static_cast<std::size_t>(INT_MAX)) return false;  // more than one parse call takes
    XML_Parser parser = XML_ParserCreate("US-ASCII");            // overrides the document's declaration
    if (!parser) return false;
    mParser = parser;
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &SceneStream::OnStart, &SceneStream::OnEnd);
    XML_SetCharacterDataHandler(parser, &SceneStream::OnText);
    XML_SetCommentHandler(parser, &SceneStream::OnComment);
    XML_SetCdataSectionHandler(parser, &SceneStream::OnLeave, nullptr);
    XML_SetProcessingInstructionHandler(parser, &SceneStream::OnInstruction);
    XML_SetStartDoctypeDeclHandler(parser, &SceneStream::OnDoctype);
    bool const parsed = XML_Parse(parser, text, static_cast<int>(size), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    if (!parsed || mFailed || !mClosed) return false;
    mNotes.Tell();
    return true;
  }

 private:
  enum class Role {
    kObject,       // a class's element: its properties, tracks and children
    kProperties,   // an object's "Properties"
    kProperty,     // one entry of it: a text field
    kTimelines,    // an object's "Timelines"
    kNamedFrames,  // its "NamedFrames"
    kNamedFrame,   // one "NamedFrame"
    kFrameField,   // a named frame's text field
    kTimeline,     // one "Timeline" (a track)
    kTrackField,   // a track's "Id", "TimelineProp" or unknown text field
    kKeyFrame,     // one "KeyFrame" of a track
    kKeyField,     // a keyframe's text field
    kSkipped,      // an element (and all it holds) the rules pass over
  };
  struct Frame {
    Role mRole;
    Xui::XUIObjectData* mNode;  // the object whose part this is
    int mDepth;                 // of the object
    void* mRecord;              // the named frame, track or keyframe read
  };
  // The text of the innermost field: open until its first content is met.
  enum class Text { kOpen, kText, kNone };

  // The parser may still hand on an event or two after it is stopped: they
  // are passed over.
  void Fail() {
    mFailed = true;
    XML_StopParser(mParser, XML_FALSE);
  }

  bool IsField(Role role) const {
    return role == Role::kProperty || role == Role::kFrameField || role == Role::kTrackField || role == Role::kKeyField;
  }

  // The field's first content is what came before this: text or nothing.
  void CloseText() {
    if (mText != Text::kOpen) return;
    // Runs of white space read as one space, none at either end.
    std::size_t out = 0;
    bool space = false;
    for (char const c : mBuffer) {
      if (std::isspace(static_cast<unsigned char>(c))) {
        space = out > 0;
        continue;
      }
      if (space) mBuffer[out++] = ' ';
      space = false;
      mBuffer[out++] = c;
    }
    mBuffer.resize(out);
    mText = out > 0 ? Text::kText : Text::kNone;
  }

  // Another node starts inside the innermost element.
  void Content() {
    if (!mFailed && !mStack.empty() && IsField(mStack.back().mRole)) CloseText();
  }

  void Push(Role role, Xui::XUIObjectData* node, int depth, void* record = nullptr) {
    mStack.push_back(Frame{role, node, depth, record});
    if (IsField(role)) {
      mBuffer.clear();
      mText = Text::kOpen;
    }
  }

  void Start(char const* name) {
    if (mFailed) return;
    Content();
    if (mStack.empty()) {
      if (mClosed || std::strcmp(name, "XuiCanvas") != 0) return Fail();
      Xui::XUIObjectData* root = mData->AllocPushObject("XuiCanvas");
      if (!root) return Fail();
      return Push(Role::kObject, root, 0);
    }
    Frame const top = mStack.back();
    Xui::XUIObjectData* node = top.mNode;
    switch (top.mRole) {
      case Role::kObject:
        if (XuiFindClass(name)) {
          if (top.mDepth + 1 > Xui::kXuiMaxSceneDepth) return Fail();
          Xui::XUIObjectData* child = mData->AllocPushObject(name);
          if (!child) return Fail();
          return Push(Role::kObject, child, top.mDepth + 1);
        }
        if (std::strcmp(name, "Properties") == 0) return Push(Role::kProperties, node, top.mDepth);
        if (std::strcmp(name, "Timelines") == 0) return Push(Role::kTimelines, node, top.mDepth);
        mNotes.UnknownClass(mData->mPath, name);
        break;
      case Role::kProperties:
        return Push(Role::kProperty, node, top.mDepth);
      case Role::kTimelines:
        if (std::strcmp(name, "NamedFrames") == 0) return Push(Role::kNamedFrames, node, top.mDepth);
        if (std::strcmp(name, "Timeline") == 0) {
          Xui::XUISubtimelineData* timeline = new Xui::XUISubtimelineData;
          if (!timeline) return Fail();
          node->mTimelines.push_back(timeline);
          return Push(Role::kTimeline, node, top.mDepth, timeline);
        }
        break;
      case Role::kNamedFrames:
        if (std::strcmp(name, "NamedFrame") == 0) {
          Xui::XUINamedframeData* frame = new Xui::XUINamedframeData;
          if (!frame) return Fail();
          node->mNamedFrames.push_back(frame);
          return Push(Role::kNamedFrame, node, top.mDepth, frame);
        }
        break;
      case Role::kNamedFrame:
        return Push(Role::kFrameField, node, top.mDepth, top.mRecord);
      case Role::kTimeline: {
        if (!top.mRecord) break;  // a track whose id names no child reads no more
        Xui::XUISubtimelineData* timeline = static_cast<Xui::XUISubtimelineData*>(top.mRecord);
        if (std::strcmp(name, "KeyFrame") == 0) {
          Xui::XUIKeyframeData* keyframe = AddKeyFrame(timeline);
          if (!keyframe) return Fail();
          mProps = 0;
          return Push(Role::kKeyFrame, node, top.mDepth, keyframe);
        }
        return Push(Role::kTrackField, node, top.mDepth, timeline);
      }
      case Role::kKeyFrame:
        return Push(Role::kKeyField, node, top.mDepth, top.mRecord);
      default:
        break;
    }
    Push(Role::kSkipped, node, top.mDepth);
  }

  void End(char const* name) {
    if (mFailed) return;
    Frame const frame = mStack.back();
    if (IsField(frame.mRole)) CloseText();
    char const* const text = mText == Text::kText ? mBuffer.c_str() : nullptr;
    mStack.pop_back();
    switch (frame.mRole) {
      case Role::kObject:
        mData->PopObject();
        mClosed = mStack.empty();
        break;
      case Role::kProperty:
        if (!ReadProperty(frame.mNode, name, text ? text : "", mFolder, mNotes)) Fail();
        break;
      case Role::kFrameField:
        ReadNamedFrameField(static_cast<Xui::XUINamedframeData*>(frame.mRecord), name, text, mNotes);
        break;
      case Role::kTrackField: {
        Xui::XUISubtimelineData* timeline = static_cast<Xui::XUISubtimelineData*>(frame.mRecord);
        Field const read = ReadTimelineField(frame.mNode, timeline, name, text, mNotes);
        if (read == Field::kFailed) Fail();
        if (read == Field::kLast) mStack.back().mRecord = nullptr;
        break;
      }
      case Role::kKeyField: {
        Frame const& keyframe = mStack.back();
        Frame const& track = mStack[mStack.size() - 2];
        if (!ReadKeyFrameField(static_cast<Xui::XUISubtimelineData*>(track.mRecord),
                               static_cast<Xui::XUIKeyframeData*>(keyframe.mRecord), mProps, name, text ? text : "",
                               mNotes))
          Fail();
        break;
      }
      default:
        break;
    }
  }

  static void XMLCALL OnStart(void* self, XML_Char const* name, XML_Char const**) {
    static_cast<SceneStream*>(self)->Start(name);
  }
  static void XMLCALL OnEnd(void* self, XML_Char const* name) { static_cast<SceneStream*>(self)->End(name); }
  static void XMLCALL OnText(void* self, XML_Char const* text, int length) {
    SceneStream* stream = static_cast<SceneStream*>(self);
    if (stream->mText == Text::kOpen && !stream->mStack.empty() && stream->IsField(stream->mStack.back().mRole))
      stream->mBuffer.append(text, static_cast<std::size_t>(length));
  }
  static void XMLCALL OnComment(void* self, XML_Char const*) { static_cast<SceneStream*>(self)->Content(); }
  // Character data sections, instructions and document types: the tree
  // reader's.
  static void XMLCALL OnLeave(void* self) { static_cast<SceneStream*>(self)->Fail(); }
  static void XMLCALL OnInstruction(void* self, XML_Char const*, XML_Char const*) {
    static_cast<SceneStream*>(self)->Fail();
  }
  static void XMLCALL OnDoctype(void* self, XML_Char const*, XML_Char const*, XML_Char const*, int) {
    static_cast<SceneStream*>(self)->Fail();
  }

  Xui::XUIData* mData;
  std::string const mFolder;
  ReadNotes mNotes;
  XML_Parser mParser = nullptr;
  std::vector<Frame> mStack;
  std::string mBuffer;  // the innermost field's text
  Text mText = Text::kNone;
  std::size_t mProps = 0;  // the values the open keyframe read
  bool mFailed = false;
  bool mClosed = false;  // the root element has ended
};

// The scene in the `size` characters of `text`, which hold no NUL: read as a
// stream when it can be, else from the whole document's tree.
Xui::XUIData* ReadScene(char const* text, std::size_t size, char const* path) {
  if (!XmlNesting::Within(text, size, 4 * Xui::kXuiMaxSceneDepth)) return nullptr;
  Xui::XUIData* data = new Xui::XUIData;
  if (!data) return nullptr;
  data->mPath = path ? path : "";
  if (SceneStream(data).Read(text, size)) return data;
  delete data;
  return ReadAsTree(std::string(text, size).c_str(), path);
}

// --- Conversion into scene data -------------------------------------------

void ConstructObjectData(void* element, std::uint32_t) {
  XUIObjectData_Construct(static_cast<::XUIObjectData*>(element));
}
void ConstructPropertyData(void* element, std::uint32_t) {
  XUIPropertyData_Construct(static_cast<XUIPropertyData*>(element));
}

std::int32_t ConvertTimelines(Xui::XUIObjectData const* node, ::XUIObjectData* out) {
  std::uint32_t const count = static_cast<std::uint32_t>(node->mTimelines.size());
  if (count == 0) return XUI_S_OK;
  out->mTimelines = Xui::XuiCountedArrayAlloc<::XUISubtimelineData>(count);
  if (!out->mTimelines) return XUI_E_OUTOFMEMORY;
  out->mTimelineCount = static_cast<std::int32_t>(count);
  for (std::uint32_t t = 0; t < count; ++t) {
    Xui::XUISubtimelineData const* source = node->mTimelines[t];
    ::XUISubtimelineData& track = out->mTimelines[t];
    XUISubtimelineData_Construct(&track);
    track.mId = XuiName::AddString(source->mId.c_str());
    std::uint32_t const paths = static_cast<std::uint32_t>(source->mPaths.size());
    if (paths != 0) {
      track.mPaths = Xui::XuiCountedArrayAlloc<XUITimelinePropPath>(paths);
      track.mPathWords = static_cast<std::uint32_t*>(gf_calloc(paths, sizeof(std::uint32_t)));
      if (!track.mPaths || !track.mPathWords) return XUI_E_OUTOFMEMORY;
      track.mPathCount = static_cast<std::int32_t>(paths);
      for (std::uint32_t p = 0; p < paths; ++p) {
        XUIElementPropDef const* row = source->mPaths[p]->mDefinition;
        if (XUITimelinePropPath_InitSingle(&track.mPaths[p], row ? *row : XUI_ELEM_PROP_DEF_TABLE[0]) < 0) {
          return XUI_E_OUTOFMEMORY;
        }
      }
    }
    std::uint32_t const keyframes = static_cast<std::uint32_t>(source->mKeyframes.size());
    if (keyframes == 0) continue;
    track.mKeyframes = Xui::XuiCountedArrayAlloc<::XUIKeyframeData>(keyframes);
    if (!track.mKeyframes) return XUI_E_OUTOFMEMORY;
    track.mKeyframeCount = static_cast<std::int32_t>(keyframes);
    for (std::uint32_t k = 0; k < keyframes; ++k) {
      Xui::XUIKeyframeData const* from = source->mKeyframes[k];
      ::XUIKeyframeData& keyframe = track.mKeyframes[k];
      keyframe.mTime = from->mTime;
      keyframe.mBits = static_cast<std::uint8_t>((from->mInterpolation << kXUIKeyframeDataInterpolationShift) &
                                                 kXUIKeyframeDataInterpolationMask);
      keyframe.mEaseIn = static_cast<std::int8_t>(from->mEaseIn);
      keyframe.mEaseOut = static_cast<std::int8_t>(from->mEaseOut);
      keyframe.mEaseScale = static_cast<std::int8_t>(from->mEaseScale);
      std::uint32_t const values = static_cast<std::uint32_t>(from->mValues.size());
      if (values == 0) continue;
      keyframe.mValues = Xui::XuiCountedArrayAlloc<XUIElementPropVal>(values);
      if (!keyframe.mValues) return XUI_E_OUTOFMEMORY;
      keyframe.mValueCount = static_cast<std::int32_t>(values);
      for (std::uint32_t v = 0; v < values; ++v) {
        if (XUIElementPropVal_Copy(&keyframe.mValues[v], &from->mValues[v]) < 0) return XUI_E_OUTOFMEMORY;
      }
    }
  }
  return XUI_S_OK;
}

std::int32_t ConvertNamedFrames(Xui::XUIObjectData const* node, ::XUIObjectData* out) {
  std::uint32_t const count = static_cast<std::uint32_t>(node->mNamedFrames.size());
  if (count == 0) return XUI_S_OK;
  out->mNamedFrames = Xui::XuiCountedArrayAlloc<::XUINamedframeData>(count);
  if (!out->mNamedFrames) return XUI_E_OUTOFMEMORY;
  out->mNamedFrameCount = static_cast<std::int32_t>(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    ::XUINamedframeData& frame = out->mNamedFrames[i];
    frame.mName = XuiName::AddString(node->mNamedFrames[i]->mName.c_str());
    frame.mTime = node->mNamedFrames[i]->mTime;
    frame.mCommand = node->mNamedFrames[i]->mCommand;
    frame.mParameter = XuiName::AddString(node->mNamedFrames[i]->mParameter.c_str());
  }
  return XUI_S_OK;
}

std::int32_t ConvertProperties(Xui::XUIObjectData const* node, char const* className, ::XUIObjectData* out) {
  std::vector<Xui::XUIPropertie*> const& list = node->mProperties.mList;
  if (list.empty()) return XUI_S_OK;
  XUIAllocatedArray* array = XUIAllocatedArray_Allocate(static_cast<std::int32_t>(list.size()), sizeof(XUIPropertyData),
                                                        ConstructPropertyData);
  if (!array) return XUI_E_OUTOFMEMORY;
  out->mProperties = array;
  out->mFlags |= kXUIObjectDataOwnsProperties;
  for (std::size_t i = 0; i < list.size(); ++i) {
    XUIPropertyData* record = static_cast<XUIPropertyData*>(array->Element(static_cast<std::uint32_t>(i)));
    char const* name = list[i]->mDefinition ? list[i]->mDefinition->mName : "";
    record->mDefinition = Xui::XuiFindClassPropertyDef(className, name);
    if (!record->mDefinition) XuiTrace("[XuiSceneText] %s Unknown propertie!\n", kXuiError);
    record->mValue =
        static_cast<XUIElementPropVal*>(XuiAllocTaggedFunc(sizeof(XUIElementPropVal), __FILE__, __func__, __LINE__));
    if (!record->mValue) return XUI_E_OUTOFMEMORY;
    record->mFlags = kXUIPropertyDataOwnsValue;
    if (XUIElementPropVal_CopyConstruct(record->mValue, &list[i]->mValue) < 0) return XUI_E_OUTOFMEMORY;
  }
  array->Sort(XUIAllocatedArray_SortByPropName);
  return XUI_S_OK;
}

}  // namespace

namespace {

// A node's own records converted, and the array its children convert into
// (null when it has none).
std::int32_t ConvertOwn(Xui::XUIObjectData const* node, ::XUIObjectData* out, XUIAllocatedArray** children) {
  *children = nullptr;
  _XUICLASS* handle = XuiFindClass(node->mClassName.c_str());
  if (!handle) {
    XuiTrace("[XuiSceneText] %s The class \"%s\" was not registered.", kXuiError, node->mClassName.c_str());
    return XUI_E_CLASS_NOT_REGISTERED;
  }
  XUIClass record;
  XuiGetClass(handle, &record);
  out->mClassName = record.mClassName;
  std::int32_t status = ConvertTimelines(node, out);
  if (status >= 0) status = ConvertNamedFrames(node, out);
  if (status >= 0) status = ConvertProperties(node, record.mClassName, out);
  if (status < 0 || node->mChildren.empty()) return status;
  *children = XUIAllocatedArray_Allocate(static_cast<std::int32_t>(node->mChildren.size()), sizeof(::XUIObjectData),
                                         ConstructObjectData);
  if (!*children) return XUI_E_OUTOFMEMORY;
  out->mChildren = *children;
  out->mFlags |= kXUIObjectDataOwnsChildren;
  return XUI_S_OK;
}

::XUIObjectData* ChildData(XUIAllocatedArray* children, std::size_t i) {
  return static_cast<::XUIObjectData*>(children->Element(static_cast<std::uint32_t>(i)));
}

// As XuiObjectDataConvert_r, each child's parse records freed as soon as it
// is converted: the scene data takes their memory over, and a large scene's
// two trees never stand whole side by side.
std::int32_t ConvertReleasing(Xui::XUIObjectData* node, ::XUIObjectData* out) {
  XUIAllocatedArray* children = nullptr;
  std::int32_t const status = ConvertOwn(node, out, &children);
  if (status < 0 || !children) return status;
  for (std::size_t i = 0; i < node->mChildren.size(); ++i) {
    ConvertReleasing(node->mChildren[i], ChildData(children, i));
    Xui::XUIData::FreeObjectTree_Recur(node->mChildren[i]);
    node->mChildren[i] = nullptr;
  }
  children->Sort(XUIAllocatedArray_SortByObjDataId);
  return XUI_S_OK;
}

}  // namespace

std::int32_t XuiObjectDataConvert_r(Xui::XUIObjectData const* node, ::XUIObjectData* out) {
  XUIAllocatedArray* children = nullptr;
  std::int32_t const status = ConvertOwn(node, out, &children);
  if (status < 0 || !children) return status;
  // A child that fails keeps what it converted; the parent goes on.
  for (std::size_t i = 0; i < node->mChildren.size(); ++i)
    XuiObjectDataConvert_r(node->mChildren[i], ChildData(children, i));
  children->Sort(XUIAllocatedArray_SortByObjDataId);
  return XUI_S_OK;
}

namespace {

// Why a scene file that is there did not load, for its author's one line
// ("" when reading it told why already).
std::string WhyNotAScene(char const* path) {
  File file;
  File::FBuffer buffer;
  if (!file.open(path, "rb")) return "cannot be read";
  if (file.getFileSize() > File::kMaxWholeFile) return "";  // told as it was read
  if (!file.readFile2Buf(&buffer)) return "cannot be read";
  std::string const text(reinterpret_cast<char const*>(buffer.data), buffer.size);
  File::releaseFileBuf(&buffer);
  if (!XmlNesting::Within(text, 4 * Xui::kXuiMaxSceneDepth)) return "a scene nested too deep";
  TiXmlDocument document;
  document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
  if (document.Error()) return std::string("not XML (") + document.ErrorDesc() + ")";
  TiXmlElement const* top = document.FirstChildElement();
  if (!top || !Named(top, "XuiCanvas")) return "not a scene: its first element is not XuiCanvas";
  return "a scene the player cannot read";
}

}  // namespace

std::int32_t XuiLoadObjectDataFromText(char const* path, ::XUIObjectData** out) {
  if (!out) return XUI_E_POINTER;
  Xui::XUIData* data = nullptr;
  {
    TitleFile::Referrer from(path ? path : "");
    data = Xui::XuiLoadFromTextFile(path);
  }
  if (!data) {
    // A scene or skin the title names that is not there or does not read is
    // told once.
    if (path && File::isFileExist(path)) {
      const std::string why = WhyNotAScene(path);
      if (!why.empty()) TitleFile::Report(path, why);
    } else if (path && *path)
      TitleFile::Missing(path);
    return XUI_E_FAIL;
  }
  *out = nullptr;
  std::int32_t status = XUI_E_CLASS_NOT_REGISTERED;
  if (data->mRoot && XuiFindClass(data->mRoot->mClassName.c_str())) {
    ::XUIObjectData* root =
        static_cast<::XUIObjectData*>(XuiAllocTaggedFunc(sizeof(::XUIObjectData), __FILE__, __func__, __LINE__));
    status = XUI_E_OUTOFMEMORY;
    if (root) {
      XUIObjectData_Construct(root);
      status = ConvertReleasing(data->mRoot, root);
      if (status < 0) {
        XUIObjectData_Destruct(root);
        XuiFree(root);
      } else {
        *out = root;
      }
    }
  }
  Xui::XuiReleaseFDataFrom(data);
  return status;
}

namespace Xui {

XUIData* XuiLoadFromText(char const* text, char const* path) {
  return text ? ReadScene(text, std::strlen(text), path) : nullptr;
}

XUIData* XuiLoadFromTextAsTree(char const* text, char const* path) {
  if (!text || !XmlNesting::Within(text, std::strlen(text), 4 * kXuiMaxSceneDepth)) return nullptr;
  return ReadAsTree(text, path);
}

XUIData* XuiLoadFromTextFile(char const* path) {
  if (!path) return nullptr;
  File file;
  if (!file.open(path, "rb")) return nullptr;
  File::FBuffer buffer;
  if (!file.readFile2Buf(&buffer)) return nullptr;
  // The text ends at a NUL, as it does for a text in memory.
  char const* text = reinterpret_cast<char const*>(buffer.data);
  void const* nul = std::memchr(text, 0, buffer.size);
  XUIData* data = ReadScene(text, nul ? static_cast<char const*>(nul) - text : buffer.size, path);
  File::releaseFileBuf(&buffer);
  return data;
}

XUIData* XuiLoadFDataFromText(char const* path) { return XuiLoadFromTextFile(path); }

void XuiReleaseFDataFrom(XUIData* data) { delete data; }

}  // namespace Xui
