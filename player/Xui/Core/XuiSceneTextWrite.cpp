// Scene files written: a parse tree as XML text, and scene data turned back
// into a parse tree to be written. The readers are in XuiSceneText.cpp.
#include <tinyxml.h>

#include <cstdint>
#include <string>

#include "Base/File.h"
#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XUIData.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUIKeyframeData.h"
#include "Xui/Core/XUINamedframeData.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XUIPropertyData.h"
#include "Xui/Core/XUISubtimelineData.h"
#include "Xui/Core/XUITimelinePropPath.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFindClassPropertyDef.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiSceneText.h"

namespace {

// Indexed directly by mCommand, so 2 gives "goto". Slot 0 is null and must not reach the writer,
// which is why WriteTimelines tests for 1 to 4 before indexing; a new word here needs that upper
// bound raised too.
char const* const kCommandWords[] = {nullptr, "stop", "goto", "gotoandplay", "gotoandstop"};

// LinkEndChild hands ownership of the new element to the parent, so nothing here is deleted by
// hand; it goes when the document does.
TiXmlElement* AddElement(TiXmlNode* parent, char const* name) {
  return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

// Empty text still leaves an element, just one with no text child, so the entry keeps its place
// among its siblings.
void AddTextElement(TiXmlNode* parent, char const* name, std::string const& text) {
  TiXmlElement* element = AddElement(parent, name);
  if (!text.empty()) element->LinkEndChild(new TiXmlText(text.c_str()));
}

// The converter allocates the text, so it is copied into the result before XuiFree releases it. A
// failed conversion gives an empty string, and the callers then write an empty element rather than
// none.
std::string ValueText(XUIElementPropVal const& value) {
  char* text = nullptr;
  if (XUIElementPropVal_ToString(&value, &text) < 0) return std::string();
  std::string result = text;
  XuiFree(text);
  return result;
}

// Expects the element of the node itself and adds at most one "Timelines" below it, holding the
// named frames first and then one "Timeline" per track. Track ids are resolved against the node's
// children.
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
      // Any command outside 1 to 4 writes no "Command" element, though the parameter below is
      // still written if there is one.
      if (frame->mCommand >= 1 && frame->mCommand <= 4)
        AddTextElement(entry, "Command", kCommandWords[frame->mCommand]);
      if (!frame->mParameter.empty()) AddTextElement(entry, "CommandParams", frame->mParameter);
    }
  }
  for (Xui::XUISubtimelineData const* timeline : node->mTimelines) {
    Xui::XUIObjectData const* target = Xui::XuiGetFObjChildWithId(node, timeline->mId);
    // WriteNode drops children whose class is not registered, so their tracks are dropped as well.
    // A track whose id finds no child at all is still written.
    if (target && !XuiFindClass(target->mClassName.c_str())) continue;
    TiXmlElement* entry = AddElement(timelines, "Timeline");
    AddTextElement(entry, "Id", timeline->mId);
    for (Xui::XUISubtimelineProp const* path : timeline->mPaths) {
      // A path without a definition gets a placeholder name instead of being skipped, because the
      // "Prop" values of each keyframe are matched to the paths by order.
      AddTextElement(entry, "TimelineProp", path->mDefinition ? path->mDefinition->mName : "Undefine");
    }
    for (Xui::XUIKeyframeData const* keyframe : timeline->mKeyframes) {
      TiXmlElement* key = AddElement(entry, "KeyFrame");
      AddTextElement(key, "Time", std::to_string(static_cast<int>(keyframe->mTime)));
      AddTextElement(key, "Interpolation", std::to_string(keyframe->mInterpolation));
      // Easings of zero leave no element; an ease-in of 50 writes "EaseIn" with the text 50.
      if (keyframe->mEaseIn) AddTextElement(key, "EaseIn", std::to_string(keyframe->mEaseIn));
      if (keyframe->mEaseOut) AddTextElement(key, "EaseOut", std::to_string(keyframe->mEaseOut));
      if (keyframe->mEaseScale) AddTextElement(key, "EaseScale", std::to_string(keyframe->mEaseScale));
      // One "Prop" per value the keyframe holds (one per path when it was read).
      for (XUIElementPropVal const& value : keyframe->mValues) AddTextElement(key, "Prop", ValueText(value));
    }
  }
}

// Recurses through the subtree in a fixed order: properties, child elements, then timelines. The
// caller has already created the element, named after the node's class.
void WriteNode(Xui::XUIObjectData const* node, TiXmlElement* element) {
  if (!node->mProperties.mList.empty()) {
    TiXmlElement* properties = AddElement(element, "Properties");
    for (Xui::XUIPropertie const* property : node->mProperties.mList) {
      // The property's name becomes the XML tag, so an entry without one cannot be written.
      if (!property->mDefinition || !property->mDefinition->mName) continue;
      AddTextElement(properties, property->mDefinition->mName, ValueText(property->mValue));
    }
  }
  for (Xui::XUIObjectData const* child : node->mChildren) {
    // Skipping a child here leaves out its whole subtree. The root never passes this test, since
    // XuiSaveToText creates its element directly.
    if (!XuiFindClass(child->mClassName.c_str())) continue;
    WriteNode(child, AddElement(element, child->mClassName.c_str()));
  }
  WriteTimelines(node, element);
}

// --- Scene data back into a parse tree ------------------------------------

::XUIObjectData const* DataChild(::XUIObjectData const* node, std::int32_t i) {
  // Element hands back an untyped pointer, and nothing is range-checked here; ParseNode keeps the
  // index below mCount.
  return static_cast<::XUIObjectData const*>(node->mChildren->Element(static_cast<std::uint32_t>(i)));
}

// Returns false only when an allocation or a value copy fails. A node without a property array
// counts as success.
bool ParseProperties(::XUIObjectData const* node, Xui::XUIObjectData* out) {
  if (!node->mProperties) return true;
  for (std::int32_t i = 0; i < node->mProperties->mCount; ++i) {
    XUIPropertyData const* record =
        static_cast<XUIPropertyData const*>(node->mProperties->Element(static_cast<std::uint32_t>(i)));
    // Only records that own a value are carried over; the rest are passed by without failing the
    // node.
    if (!record->mDefinition || !(record->mFlags & kXUIPropertyDataOwnsValue) || !record->mValue) continue;
    Xui::XUIPropertie* property = new Xui::XUIPropertie;
    if (!property) return false;
    // Linked in before the value is copied, so a failed copy leaves the property reachable from
    // the tree that XuiParseTreeFromObjectData deletes.
    out->mProperties.mList.push_back(property);
    // Only the pointer is taken, so the definition must outlive the parse tree, while the value
    // below is copied.
    property->mDefinition = record->mDefinition;
    if (XUIElementPropVal_Copy(&property->mValue, record->mValue) < 0) return false;
  }
  return true;
}

// Needs the children of the output node to be in place already, because tracks look up their
// targets there. Null arrays are treated as empty whatever their count says.
bool ParseTimelines(::XUIObjectData const* node, Xui::XUIObjectData* out) {
  for (std::int32_t i = 0; node->mNamedFrames && i < node->mNamedFrameCount; ++i) {
    ::XUINamedframeData const& from = node->mNamedFrames[i];
    Xui::XUINamedframeData* frame = new Xui::XUINamedframeData;
    if (!frame) return false;
    out->mNamedFrames.push_back(frame);
    // Null strings become empty ones, as a std::string cannot be assigned from a null pointer.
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
    // The search runs over the new parse tree, not the source data, so the target belongs to the
    // same tree as the track.
    track->mTarget = Xui::XuiGetFObjChildWithId(out, track->mId);
    for (std::int32_t p = 0; from.mPaths && p < from.mPathCount; ++p) {
      XUITimelinePropPath const& path = from.mPaths[p];
      // Just the first definition of a path is used. A path with none keeps a null row, which
      // WriteTimelines later writes as "Undefine".
      XUIElementPropDef const* row = path.mCount > 0 && path.mDefinitions ? path.mDefinitions[0] : nullptr;
      // The class's own row outlives the scene data's private copy.
      if (row && row->mName && track->mTarget) {
        // The row is looked up by name in the class of the animated child; if that class has no
        // such row, the one from the scene data stays.
        XUIElementPropDef const* own = Xui::XuiFindClassPropertyDef(track->mTarget->mClassName.c_str(), row->mName);
        if (own) row = own;
      }
      Xui::XUISubtimelineProp* prop = new Xui::XUISubtimelineProp;
      if (!prop) return false;
      track->mPaths.push_back(prop);
      prop->mDefinition = row;
      // Positions count from 1, so the path at index 0 gets 1. Paths without a row are counted
      // too.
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

// Depth starts at 0 for the root, so a node at depth 256 is accepted and one at 257 fails the
// whole conversion. The push and the pop bracket the children, so each recursive call allocates
// while its parent is still open.
bool ParseNode(Xui::XUIData* data, ::XUIObjectData const* node, int depth) {
  if (depth > Xui::kXuiMaxSceneDepth) return false;
  Xui::XUIObjectData* out = data->AllocPushObject(node->mClassName ? node->mClassName : "");
  if (!out) return false;
  bool ok = ParseProperties(node, out);
  // Testing ok in the loop condition stops at the first child that fails, and the failure travels
  // up through every level.
  for (std::int32_t i = 0; ok && node->mChildren && i < node->mChildren->mCount; ++i) {
    ok = ParseNode(data, DataChild(node, i), depth + 1);
  }
  // Tracks find their targets among the children, so they come last.
  ok = ok && ParseTimelines(node, out);
  // Runs after a failure as well, keeping pushes and pops paired; the early returns above come
  // before anything was pushed.
  data->PopObject();
  return ok;
}

}  // namespace

namespace Xui {

// The caller owns the returned tree. Null also comes back for a null root or for nesting beyond
// kXuiMaxSceneDepth, and a partly built tree is deleted rather than returned.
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

// Builds a temporary TinyXML document from the tree and prints it. When there is no root the
// string is left as it was.
bool XuiSaveToText(XUIData* data, std::string& text) {
  if (!data || !data->mRoot) return false;
  TiXmlDocument document;
  TiXmlElement* root = AddElement(&document, data->mRoot->mClassName.c_str());
  root->SetAttribute("version", "000c");
  WriteNode(data->mRoot, root);
  TiXmlPrinter printer;
  document.Accept(&printer);
  // The printer owns its buffer, so the text is copied out before the printer goes out of scope.
  text.assign(printer.CStr(), printer.Size());
  return true;
}

bool XuiSaveToTextFile(XUIData* data, char const* path) {
  std::string text;
  // The text is complete before the file is opened, so a null path or a tree without a root never
  // touches an existing file.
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
