#include "Xui/Core/XuiSceneText.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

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

char const* const kCommandWords[] = {nullptr, "stop", "goto", "gotoandplay", "gotoandstop"};

Xui::XUIObjectData* ChildWithId(Xui::XUIObjectData const* node, std::string const& id) {
  for (Xui::XUIObjectData* child : node->mChildren) {
    if (id == Xui::XuiGetFObjId(child)) return child;
  }
  return nullptr;
}

bool ReadNamedFrames(Xui::XUIObjectData* node, TiXmlElement const* list) {
  for (TiXmlElement const* entry = list->FirstChildElement("NamedFrame"); entry;
       entry = entry->NextSiblingElement("NamedFrame")) {
    Xui::XUINamedframeData* frame = new Xui::XUINamedframeData;
    if (!frame) return false;
    node->mNamedFrames.push_back(frame);
    for (TiXmlElement const* field = entry->FirstChildElement(); field; field = field->NextSiblingElement()) {
      char const* text = field->GetText();
      if (!text) {
        XuiTrace("%s invalid named frame!", kXuiError);
        continue;
      }
      if (Named(field, "Name")) frame->mName = text;
      if (Named(field, "Time")) frame->mTime = static_cast<std::uint32_t>(std::atoi(text));
      if (Named(field, "Command")) frame->mCommand = CommandOf(text);
      if (Named(field, "CommandParams")) frame->mParameter = text;
    }
  }
  return true;
}

bool ReadKeyFrame(Xui::XUISubtimelineData* timeline, TiXmlElement const* element) {
  Xui::XUIKeyframeData* keyframe = new Xui::XUIKeyframeData;
  if (!keyframe) return false;
  timeline->mKeyframes.push_back(keyframe);
  std::size_t props = 0;
  for (TiXmlElement const* field = element->FirstChildElement(); field; field = field->NextSiblingElement()) {
    char const* text = TextOf(field);
    if (Named(field, "Time")) {
      keyframe->mTime = static_cast<std::uint32_t>(std::atoi(text));
    } else if (Named(field, "Interpolation")) {
      int const interpolation = std::atoi(text);
      if (interpolation == 1 || interpolation == 2) keyframe->mInterpolation = static_cast<std::uint8_t>(interpolation);
    } else if (Named(field, "EaseIn")) {
      keyframe->mEaseIn = static_cast<std::uint8_t>(std::atoi(text));
    } else if (Named(field, "EaseOut")) {
      keyframe->mEaseOut = static_cast<std::uint8_t>(std::atoi(text));
    } else if (Named(field, "EaseScale")) {
      keyframe->mEaseScale = static_cast<std::uint8_t>(std::atoi(text));
    } else if (Named(field, "Prop")) {
      if (props >= timeline->mPaths.size()) {
        XuiTrace("%s Invalid Keyframe propertie!", kXuiError);
        return false;
      }
      XUIElementPropDef const* definition = timeline->mPaths[props]->mDefinition;
      ++props;
      if (!definition) {
        XuiTrace("%s Unknown Keyframe propertie type not found!", kXuiError);
        continue;
      }
      XUIElementPropVal value;
      XUIElementPropVal_Construct(&value);
      if (XUIElementPropVal_FromString(&value, definition->mType, text) < 0) {
        XuiTrace("%s Invalid Keyframe propertie value!", kXuiError);
        return false;
      }
      keyframe->AddValue(value);
      XUIElementPropVal_Destruct(&value);
    } else {
      XuiTrace("%s Unknown Keyframe propertie!", kXuiError);
    }
  }
  return true;
}

bool ReadTimeline(Xui::XUIObjectData* node, TiXmlElement const* element) {
  Xui::XUISubtimelineData* timeline = new Xui::XUISubtimelineData;
  if (!timeline) return false;
  node->mTimelines.push_back(timeline);
  for (TiXmlElement const* field = element->FirstChildElement(); field; field = field->NextSiblingElement()) {
    if (Named(field, "Id")) {
      char const* text = field->GetText();
      if (!text) {
        XuiTrace("%s null SubTimeline id", kXuiError);
        return false;
      }
      timeline->mId = text;
      if (!ChildWithId(node, timeline->mId)) {
        // The track stays, empty, and the rest of the file loads.
        XuiTrace("%s this SubTimeline %s is no target!", kXuiError, text);
        return true;
      }
    } else if (Named(field, "TimelineProp")) {
      char const* text = field->GetText();
      if (!text) {
        XuiTrace("%s null SubTimeline propertie", kXuiError);
        return false;
      }
      Xui::XUISubtimelineProp* path = new Xui::XUISubtimelineProp;
      if (!path) return false;
      timeline->mPaths.push_back(path);
      path->mPosition = static_cast<std::uint32_t>(timeline->mPaths.size());
      timeline->mTarget = ChildWithId(node, timeline->mId);
      path->mDefinition =
          timeline->mTarget ? Xui::XuiFindClassPropertyDef(timeline->mTarget->mClassName.c_str(), text) : nullptr;
      if (!path->mDefinition) {
        XuiTrace("%s Unknown SubTimeline Runtime Propertie : %s", kXuiError, text);
        path->mDefinition = Xui::XuiFindPropDefName(text);
      }
      if (!path->mDefinition) {
        XuiTrace("%s Unknown SubTimeline propertie: %s", kXuiError, text);
        path->mDefinition = &XUI_ELEM_PROP_DEF_TABLE[0];
      }
    } else if (Named(field, "KeyFrame")) {
      if (!ReadKeyFrame(timeline, field)) return false;
    } else {
      XuiTrace("%s Unknown SubTimeline properties!", kXuiError);
    }
  }
  return true;
}

bool ReadTimelines(Xui::XUIObjectData* node, TiXmlElement const* element) {
  for (TiXmlElement const* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (Named(child, "NamedFrames")) {
      if (!ReadNamedFrames(node, child)) return false;
    } else if (Named(child, "Timeline")) {
      if (!ReadTimeline(node, child)) return false;
    }
  }
  return true;
}

// `folder` is the file's own, where the pictures it names are found.
bool ReadProperties(Xui::XUIObjectData* node, TiXmlElement const* element, std::string const& folder) {
  for (TiXmlElement const* entry = element->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
    char const* name = entry->Value();
    XUIElementPropDef const* definition = Xui::XuiFindClassPropertyDef(node->mClassName.c_str(), name);
    if (!definition) {
      if (std::strcmp(name, "DesignTimeData") != 0) XuiTrace("%s Unknown Runtime Propertie : %s", kXuiError, name);
      XuiTrace("%s Unknown Propertie : %s", kXuiError, name);
      continue;
    }
    Xui::XUIPropertie* property = new Xui::XUIPropertie;
    if (!property) return false;
    property->mDefinition = definition;
    // A refused text leaves the value empty.
    XUIElementPropVal_FromString(&property->mValue, definition->mType, TextOf(entry));
    // A font is loaded when a text is first drawn in it, and a skin's
    // pictures when a scene takes its looks, after this file was read: the
    // file that names them is remembered now.
    if (std::strcmp(name, "Font") == 0 && *TextOf(entry))
      TitleFile::Named(std::string(TextOf(entry)) + ".ttf");  // in the fonts' folder
    else if (std::strcmp(name, "ImagePath") == 0 && *TextOf(entry))
      TitleFile::Named(folder + TextOf(entry));
    node->mProperties.mList.push_back(property);
  }
  return true;
}

bool ReadChildren(Xui::XUIData* data, TiXmlElement const* element, int depth) {
  Xui::XUIObjectData* node = data->mStack.back();
  for (TiXmlElement const* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    char const* name = child->Value();
    if (XuiFindClass(name)) {
      if (depth + 1 > Xui::kXuiMaxSceneDepth) {
        XuiTrace("%s objects nested too deep", kXuiError);
        return false;
      }
      if (!data->AllocPushObject(name)) return false;
      bool const read = ReadChildren(data, child, depth + 1);
      data->PopObject();
      if (!read) return false;
    } else if (Named(child, "Properties")) {
      if (!ReadProperties(node, child, data->mPath.substr(0, data->mPath.find_last_of("/\\") + 1))) return false;
    } else if (Named(child, "Timelines")) {
      if (!ReadTimelines(node, child)) return false;
    }
  }
  return true;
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
    if (!record->mDefinition) XuiTrace("%s Unknown propertie!\n", kXuiError);
    record->mValue =
        static_cast<XUIElementPropVal*>(XuiAllocTaggedFunc(sizeof(XUIElementPropVal), __FILE__, __func__, __LINE__));
    if (!record->mValue) return XUI_E_OUTOFMEMORY;
    record->mFlags = kXUIPropertyDataOwnsValue;
    if (XUIElementPropVal_CopyConstruct(record->mValue, &list[i]->mValue) < 0) return XUI_E_OUTOFMEMORY;
  }
  array->Sort(XUIAllocatedArray_SortByPropName);
  return XUI_S_OK;
}

// --- Writing ---------------------------------------------------------------

TiXmlElement* AddElement(TiXmlNode* parent, char const* name) {
  return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

void AddTextElement(TiXmlNode* parent, char const* name, std::string const& text) {
  TiXmlElement* element = AddElement(parent, name);
  if (!text.empty()) element->LinkEndChild(new TiXmlText(text.c_str()));
}

std::string ValueText(XUIElementPropVal const& value) {
  char* text = nullptr;
  if (XUIElementPropVal_ToString(&value, &text) < 0) return std::string();
  std::string result = text;
  XuiFree(text);
  return result;
}

void WriteTimelines(Xui::XUIObjectData const* node, TiXmlElement* element) {
  if (node->mNamedFrames.empty() && node->mTimelines.empty()) return;
  TiXmlElement* timelines = AddElement(element, "Timelines");
  if (!node->mNamedFrames.empty()) {
    TiXmlElement* frames = AddElement(timelines, "NamedFrames");
    for (Xui::XUINamedframeData const* frame : node->mNamedFrames) {
      if (frame->mName.empty()) continue;
      TiXmlElement* entry = AddElement(frames, "NamedFrame");
      AddTextElement(entry, "Name", frame->mName);
      AddTextElement(entry, "Time", std::to_string(static_cast<int>(frame->mTime)));
      if (frame->mCommand >= 1 && frame->mCommand <= 4)
        AddTextElement(entry, "Command", kCommandWords[frame->mCommand]);
      if (!frame->mParameter.empty()) AddTextElement(entry, "CommandParams", frame->mParameter);
    }
  }
  for (Xui::XUISubtimelineData const* timeline : node->mTimelines) {
    Xui::XUIObjectData const* target = ChildWithId(node, timeline->mId);
    if (target && !XuiFindClass(target->mClassName.c_str())) continue;
    TiXmlElement* entry = AddElement(timelines, "Timeline");
    AddTextElement(entry, "Id", timeline->mId);
    for (Xui::XUISubtimelineProp const* path : timeline->mPaths) {
      AddTextElement(entry, "TimelineProp", path->mDefinition ? path->mDefinition->mName : "Undefine");
    }
    for (Xui::XUIKeyframeData const* keyframe : timeline->mKeyframes) {
      TiXmlElement* key = AddElement(entry, "KeyFrame");
      AddTextElement(key, "Time", std::to_string(static_cast<int>(keyframe->mTime)));
      AddTextElement(key, "Interpolation", std::to_string(keyframe->mInterpolation));
      if (keyframe->mEaseIn) AddTextElement(key, "EaseIn", std::to_string(keyframe->mEaseIn));
      if (keyframe->mEaseOut) AddTextElement(key, "EaseOut", std::to_string(keyframe->mEaseOut));
      if (keyframe->mEaseScale) AddTextElement(key, "EaseScale", std::to_string(keyframe->mEaseScale));
      // One "Prop" per value the keyframe holds (one per path when it was read).
      for (XUIElementPropVal const& value : keyframe->mValues) AddTextElement(key, "Prop", ValueText(value));
    }
  }
}

void WriteNode(Xui::XUIObjectData const* node, TiXmlElement* element) {
  if (!node->mProperties.mList.empty()) {
    TiXmlElement* properties = AddElement(element, "Properties");
    for (Xui::XUIPropertie const* property : node->mProperties.mList) {
      if (!property->mDefinition || !property->mDefinition->mName) continue;
      AddTextElement(properties, property->mDefinition->mName, ValueText(property->mValue));
    }
  }
  for (Xui::XUIObjectData const* child : node->mChildren) {
    if (!XuiFindClass(child->mClassName.c_str())) continue;
    WriteNode(child, AddElement(element, child->mClassName.c_str()));
  }
  WriteTimelines(node, element);
}

// --- Scene data back into a parse tree ------------------------------------

::XUIObjectData const* DataChild(::XUIObjectData const* node, std::int32_t i) {
  return static_cast<::XUIObjectData const*>(node->mChildren->Element(static_cast<std::uint32_t>(i)));
}

bool ParseProperties(::XUIObjectData const* node, Xui::XUIObjectData* out) {
  if (!node->mProperties) return true;
  for (std::int32_t i = 0; i < node->mProperties->mCount; ++i) {
    XUIPropertyData const* record =
        static_cast<XUIPropertyData const*>(node->mProperties->Element(static_cast<std::uint32_t>(i)));
    if (!record->mDefinition || !(record->mFlags & kXUIPropertyDataOwnsValue) || !record->mValue) continue;
    Xui::XUIPropertie* property = new Xui::XUIPropertie;
    if (!property) return false;
    out->mProperties.mList.push_back(property);
    property->mDefinition = record->mDefinition;
    if (XUIElementPropVal_Copy(&property->mValue, record->mValue) < 0) return false;
  }
  return true;
}

bool ParseTimelines(::XUIObjectData const* node, Xui::XUIObjectData* out) {
  for (std::int32_t i = 0; node->mNamedFrames && i < node->mNamedFrameCount; ++i) {
    ::XUINamedframeData const& from = node->mNamedFrames[i];
    Xui::XUINamedframeData* frame = new Xui::XUINamedframeData;
    if (!frame) return false;
    out->mNamedFrames.push_back(frame);
    frame->mName = from.mName ? from.mName : "";
    frame->mTime = from.mTime;
    frame->mCommand = from.mCommand;
    frame->mParameter = from.mParameter ? from.mParameter : "";
  }
  for (std::int32_t t = 0; node->mTimelines && t < node->mTimelineCount; ++t) {
    ::XUISubtimelineData const& from = node->mTimelines[t];
    Xui::XUISubtimelineData* track = new Xui::XUISubtimelineData;
    if (!track) return false;
    out->mTimelines.push_back(track);
    track->mId = from.mId ? from.mId : "";
    track->mTarget = ChildWithId(out, track->mId);
    for (std::int32_t p = 0; from.mPaths && p < from.mPathCount; ++p) {
      XUITimelinePropPath const& path = from.mPaths[p];
      XUIElementPropDef const* row = path.mCount > 0 && path.mDefinitions ? path.mDefinitions[0] : nullptr;
      // The class's own row outlives the scene data's private copy.
      if (row && row->mName && track->mTarget) {
        XUIElementPropDef const* own = Xui::XuiFindClassPropertyDef(track->mTarget->mClassName.c_str(), row->mName);
        if (own) row = own;
      }
      Xui::XUISubtimelineProp* prop = new Xui::XUISubtimelineProp;
      if (!prop) return false;
      track->mPaths.push_back(prop);
      prop->mDefinition = row;
      prop->mPosition = static_cast<std::uint32_t>(p + 1);
    }
    for (std::int32_t k = 0; from.mKeyframes && k < from.mKeyframeCount; ++k) {
      ::XUIKeyframeData const& key = from.mKeyframes[k];
      Xui::XUIKeyframeData* keyframe = new Xui::XUIKeyframeData;
      if (!keyframe) return false;
      track->mKeyframes.push_back(keyframe);
      keyframe->mTime = key.mTime;
      keyframe->mInterpolation = static_cast<std::uint8_t>(XUIKeyframeData_Interpolation(&key));
      keyframe->mEaseIn = static_cast<std::uint8_t>(key.mEaseIn);
      keyframe->mEaseOut = static_cast<std::uint8_t>(key.mEaseOut);
      keyframe->mEaseScale = static_cast<std::uint8_t>(key.mEaseScale);
      for (std::int32_t v = 0; key.mValues && v < key.mValueCount; ++v) keyframe->AddValue(key.mValues[v]);
    }
  }
  return true;
}

bool ParseNode(Xui::XUIData* data, ::XUIObjectData const* node, int depth) {
  if (depth > Xui::kXuiMaxSceneDepth) return false;
  Xui::XUIObjectData* out = data->AllocPushObject(node->mClassName ? node->mClassName : "");
  if (!out) return false;
  bool ok = ParseProperties(node, out);
  for (std::int32_t i = 0; ok && node->mChildren && i < node->mChildren->mCount; ++i) {
    ok = ParseNode(data, DataChild(node, i), depth + 1);
  }
  // Tracks find their targets among the children, so they come last.
  ok = ok && ParseTimelines(node, out);
  data->PopObject();
  return ok;
}

}  // namespace

std::int32_t XuiObjectDataConvert_r(Xui::XUIObjectData const* node, ::XUIObjectData* out) {
  _XUICLASS* handle = XuiFindClass(node->mClassName.c_str());
  if (!handle) {
    XuiTrace("%s The class \"%s\" was not registered.", kXuiError, node->mClassName.c_str());
    return XUI_E_CLASS_NOT_REGISTERED;
  }
  XUIClass record;
  XuiGetClass(handle, &record);
  out->mClassName = record.mClassName;
  std::int32_t status = ConvertTimelines(node, out);
  if (status >= 0) status = ConvertNamedFrames(node, out);
  if (status >= 0) status = ConvertProperties(node, record.mClassName, out);
  if (status < 0) return status;
  if (node->mChildren.empty()) return XUI_S_OK;
  XUIAllocatedArray* children = XUIAllocatedArray_Allocate(static_cast<std::int32_t>(node->mChildren.size()),
                                                           sizeof(::XUIObjectData), ConstructObjectData);
  if (!children) return XUI_E_OUTOFMEMORY;
  out->mChildren = children;
  out->mFlags |= kXUIObjectDataOwnsChildren;
  for (std::size_t i = 0; i < node->mChildren.size(); ++i) {
    // A child that fails keeps what it converted; the parent goes on.
    XuiObjectDataConvert_r(node->mChildren[i],
                           static_cast<::XUIObjectData*>(children->Element(static_cast<std::uint32_t>(i))));
  }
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
      status = XuiObjectDataConvert_r(data->mRoot, root);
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
  if (!text || !XmlNesting::Within(text, std::strlen(text), 4 * kXuiMaxSceneDepth)) return nullptr;
  TiXmlDocument document;
  document.Parse(text, nullptr, TIXML_ENCODING_UNKNOWN);
  if (document.Error()) return nullptr;
  TiXmlElement const* top = document.FirstChildElement();
  if (!top || !Named(top, "XuiCanvas")) return nullptr;
  XUIData* data = new XUIData;
  if (!data) return nullptr;
  data->mPath = path ? path : "";
  if (!data->AllocPushObject("XuiCanvas") || !ReadChildren(data, top, 0)) {
    delete data;
    return nullptr;
  }
  data->PopObject();
  return data;
}

XUIData* XuiLoadFromTextFile(char const* path) {
  if (!path) return nullptr;
  File file;
  if (!file.open(path, "rb")) return nullptr;
  File::FBuffer buffer;
  if (!file.readFile2Buf(&buffer)) return nullptr;
  std::string text(reinterpret_cast<char const*>(buffer.data), buffer.size);
  File::releaseFileBuf(&buffer);
  return XuiLoadFromText(text.c_str(), path);
}

XUIData* XuiLoadFDataFromText(char const* path) { return XuiLoadFromTextFile(path); }

void XuiReleaseFDataFrom(XUIData* data) { delete data; }

XUIData* XuiParseTreeFromObjectData(::XUIObjectData const* root, char const* path) {
  if (!root) return nullptr;
  XUIData* data = new XUIData;
  if (!data) return nullptr;
  data->mPath = path ? path : "";
  if (!ParseNode(data, root, 0)) {
    delete data;
    return nullptr;
  }
  return data;
}

bool XuiSaveToText(XUIData* data, std::string& text) {
  if (!data || !data->mRoot) return false;
  TiXmlDocument document;
  TiXmlElement* root = AddElement(&document, data->mRoot->mClassName.c_str());
  root->SetAttribute("version", "000c");
  WriteNode(data->mRoot, root);
  TiXmlPrinter printer;
  document.Accept(&printer);
  text.assign(printer.CStr(), printer.Size());
  return true;
}

bool XuiSaveToTextFile(XUIData* data, char const* path) {
  std::string text;
  if (!path || !XuiSaveToText(data, text)) return false;
  File file;
  // The result of the save itself is not reported.
  if (file.open(path, "wb")) {
    file.write(text.data(), 1, static_cast<unsigned>(text.size()));
    file.close();
  }
  return true;
}

bool XuiSaveFDataToText(XUIData* data, char const* path) { return XuiSaveToTextFile(data, path); }

}  // namespace Xui
