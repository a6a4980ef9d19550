/*
 * Turns XML action scripts into containers of command groups, kept in a reference-counted table by
 * script number. A request first looks for a script already loaded; failing that, the document is
 * opened, its groups are walked and each command fills the move or the action half of its group.
 * The command's name picks the half and the parameter type, and its text is stored as binary
 * values, rewound to position 0 for the reader. The common script is loaded on construction and
 * again after a reset.
 */
#include "GE2D/Controller/SCDataManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Base/Trace.h"
#include "TitlePath.h"
#include "XmlFile.h"

namespace {

const char kScriptFolderFormat[] = "Data/XActionScript/%s";
// No action script comes near this; a larger file is refused unread.
const std::uintmax_t kMaxScriptFileSize = 4u << 20;

#define SCRIPT_TRACE(...) trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__)

bool loadDocument(TiXmlDocument& document, const char* fileName) {
  char path[512];
  const int length = std::snprintf(path, sizeof path, kScriptFolderFormat, fileName);
  // snprintf returns the length it wanted to write, so a path that was cut is refused instead of
  // naming some other file.
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) return false;
  std::string resolved;
  if (!TitlePath::Resolve(path, resolved)) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(resolved, ec) ||
      std::filesystem::file_size(resolved, ec) > kMaxScriptFileSize || ec)
    return false;
  return XmlFile::LoadTitleFile(document, resolved);
}

// Missing or not a number: 0; a negative limit is no limit.
float timeAttribute(const TiXmlElement* element, const char* name, bool isLimit) {
  const char* text = element->Attribute(name);
  if (!text) return 0;
  const float value = static_cast<float>(std::atof(text));
  // atof also accepts "nan" and "inf"; a NaN limit would make the timer comparisons in
  // XCtrScriptManager::step false for good.
  if (!std::isfinite(value)) return 0;
  // A limit of -1 becomes FLT_MAX, while a StartTime of -1 stays -1 and lets the command start at
  // once. A missing limit is 0, which the timer in step has already reached on the command's first
  // frame.
  return isLimit && value < 0 ? FLT_MAX : value;
}

void readCommand(const TiXmlElement* element, SCmdGroup& group) {
  const char* name = element->Attribute("Name");
  if (!name) return;
  int kind = -1;
  const XCommandStringMapItem* row = SCDataManager::findCommandInfoByName(name, kind);
  if (!row) {
    SCRIPT_TRACE("[SCDataManager] parsing action script error: unknown command name! [ %s ]\n", name);
    return;
  }
  ScriptCtrData& command = kind == 0 ? group.mMove : group.mAction;
  // A second command of the same kind replaces the first; the reset keeps the first one's
  // parameters from showing through.
  command = ScriptCtrData();
  command.mCode = row->mCode;
  command.StartTime = timeAttribute(element, "StartTime", false);
  command.Period = timeAttribute(element, "Period", true);
  command.OverTime = timeAttribute(element, "OverTime", true);
  const char* param = element->Attribute("Param");
  if (!param || !*param) return;
  // A refused text leaves the command in its group, with its code and times but no parameters.
  if (row->mParamType == eCCPT_String && std::strlen(param) > SCDataManager::kMaxStringParam) {
    SCRIPT_TRACE(
        "[SCDataManager] parsing action script error: command string parameter is too long! must smaller than %d! [ %s "
        "]\n",
        static_cast<int>(SCDataManager::kMaxStringParam), name);
    return;
  }
  if (!SCDataManager::parseCommandParams(param, row->mParamType, command))
    SCRIPT_TRACE("[SCDataManager] parsing action script error: parameters error! [ %s ]\n", param);
  command.mParams.setCurPos(0);
}

}  // namespace

SCDataManager::SCDataManager() { add(Common); }

int SCDataManager::add(const unsigned short& number) {
  if (int handle = addReference(number)) return handle;
  // Number 7 gives "XAS007.xml"; the largest, 65535, gives 12 characters and the zero, which still
  // fits.
  char fileName[16];
  std::snprintf(fileName, sizeof fileName, "XAS%03d.xml", number);
  ScriptCtrDataContainer* container = load(fileName);
  if (!container) return 0;
  // The container is made before its number is known; it takes it here.
  ScriptCtrDataContainer* keyed = new ScriptCtrDataContainer(number);
  keyed->mGroups.swap(container->mGroups);
  delete container;
  return insert(keyed);
}

// Deletes the containers whatever their reference counts, so pointers from getContainer must not
// be used afterwards.
void SCDataManager::freeAll() {
  for (const auto& entry : mIDToItem) delete entry.second;
  mIDToItem.clear();
  mKeyToID.clear();
  mLastID = 0;
}

void SCDataManager::reset() {
  freeAll();
  add(Common);
}

const ScriptCtrDataContainer* SCDataManager::getContainer(int handle) const {
  return static_cast<const ScriptCtrDataContainer*>(findItem(handle));
}

ScriptCtrDataContainer* SCDataManager::load(const char* fileName) {
  if (!fileName) return nullptr;
  TiXmlDocument document;
  if (!loadDocument(document, fileName)) return nullptr;
  const TiXmlElement* root = document.RootElement();
  const TiXmlElement* element = root ? root->FirstChildElement("CommandGroup") : nullptr;
  if (!element) return nullptr;
  ScriptCtrDataContainer* container = new ScriptCtrDataContainer;
  // Only the first element is looked up by name; later siblings count as groups whatever they are
  // called, and so take part in the group numbering.
  for (; element; element = element->NextSiblingElement()) {
    if (container->mGroups.size() >= kMaxGroups) {
      SCRIPT_TRACE("[SCDataManager] parsing action script error: more than %u command groups! [ %s ]\n", kMaxGroups,
                   fileName);
      break;
    }
    SCmdGroup group;
    const TiXmlElement* command = element->FirstChildElement("Command");
    for (int read = 0; command && read < 2; ++read, command = command->NextSiblingElement())
      readCommand(command, group);
    // A group whose commands were all refused is stored too: both codes are 0, so it ends within
    // one update, and the groups after it keep their numbers.
    container->mGroups.push_back(group);
  }
  return container;
}

bool SCDataManager::parseCommandParams(const char* text, CtrCmdParamType type, ScriptCtrData& command) {
  if (type > eCCPT_Nothing) return false;
  if (!text) text = "";
  FXDataStream<80>& out = command.mParams;
  out.setCurPos(0);
  float v[4] = {0, 0, 0, 0};
  switch (type) {
    case eCCPT_Float:
      out << static_cast<float>(std::atof(text));
      break;
    case eCCPT_Int:
      out << static_cast<int>(std::atoi(text));
      break;
    // "right" is written as the int 4; a word outside the table writes nothing, yet the call still
    // returns true.
    case eCCPT_Direction: {
      static const struct {
        const char* name;
        int direction;
      } kDirections[] = {{"left", 1}, {"up", 2}, {"right", 4}, {"down", 8}};
      for (const auto& d : kDirections)
        if (std::strcmp(text, d.name) == 0) out << d.direction;
      break;
    }
    case eCCPT_Vector2:
      // sscanf leaves unmatched values alone, so "1.5" becomes (1.5, 0) thanks to the zeros v
      // starts with.
      std::sscanf(text, "%f,%f", &v[0], &v[1]);
      out << v[0] << v[1];
      break;
    case eCCPT_Vector3:
      std::sscanf(text, "%f,%f,%f", &v[0], &v[1], &v[2]);
      out << v[0] << v[1] << v[2];
      break;
    case eCCPT_Vector4:
      std::sscanf(text, "%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3]);
      out << v[0] << v[1] << v[2] << v[3];
      break;
    case eCCPT_String:
      // Longer texts are refused by the loader; a direct call is cut to fit.
      out << std::string(text, std::min<std::size_t>(std::strlen(text), kMaxStringParam));
      break;
    case eCCPT_None:
    case eCCPT_Nothing:
      break;
  }
  return true;
}

// Names must match exactly, case included. The move table is searched first, so a name added to
// both tables would always be taken as a move.
const XCommandStringMapItem* SCDataManager::findCommandInfoByName(const char* name, int& kind) {
  kind = -1;
  if (!name) return nullptr;
  for (unsigned i = 0; i < XSMCommandStringMapItemCount; ++i)
    if (std::strcmp(XSMCommandStringMapItems[i].mName, name) == 0) {
      kind = 0;
      return &XSMCommandStringMapItems[i];
    }
  for (unsigned i = 0; i < XSACommandStringMapItemCount; ++i)
    if (std::strcmp(XSACommandStringMapItems[i].mName, name) == 0) {
      kind = 1;
      return &XSACommandStringMapItems[i];
    }
  return nullptr;
}
