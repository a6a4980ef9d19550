#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Data/ISSpreadRecords.h"
#include "IStage/Elements/ISGetAbsIdPath.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiObjectHandles.h"

namespace IStage {

// The text with every backslash turned into a slash.
inline std::string ISSlashPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Accepts the animation record whose source name, with slashes for
// backslashes, is the path exactly.
struct AnimationControlInfo_Finder {
  std::string mPath;
  bool operator()(AnimationControlInfo const* record) const {
    return record && ISSlashPath(record->m_sSourceName) == mPath;
  }
};

// Accepts the container record whose position key, with slashes for
// backslashes, is the path exactly.
struct Container_Finder {
  std::string mPath;
  bool operator()(ContainerInfo const* record) const { return record && ISSlashPath(record->m_sPositionKey) == mPath; }
};

// The first record the finder accepts, or null.
template <class Record, class Finder>
Record* ISFindRecord(std::vector<Record*> const& records, Finder const& finder) {
  auto found = std::find_if(records.begin(), records.end(), finder);
  return found == records.end() ? nullptr : *found;
}

inline AnimationControlInfo* ISFindAnimationRecord(std::vector<AnimationControlInfo*> const& records,
                                                   std::string const& path) {
  return ISFindRecord(records, AnimationControlInfo_Finder{path});
}

inline ContainerInfo* ISFindContainerRecord(std::vector<ContainerInfo*> const& records, std::string const& path) {
  return ISFindRecord(records, Container_Finder{path});
}

}  // namespace IStage

namespace IStage {

class ISSMonitorInterface;

// The spread monitor that serves h: XM_GET_SPREAD_MONITOR bubbled from h
// (its status in *status), then the engine's own search.
ISSMonitorInterface* ISMonitorFor(_XUIOBJ* h, std::int32_t* status);

// The three binding words of an element that stands for a control.
struct ISMonitorBindingWords {
  std::int32_t mControlId = -1;
  std::int32_t mIndex = -1;
  std::int32_t mControlType = -1;
};

// Binds h to the first container record whose position key is its id path:
// control id and the given type when found, control id -1 (and the failure
// trace, when given, with h's id) when not. The status of the monitor query,
// or 0x80004005 without a monitor (the words unchanged).
std::int32_t ISBindToContainer(_XUIOBJ* h, ISMonitorBindingWords& words, std::int32_t type, char const* failTrace);
// The same with the animation records, by source name.
std::int32_t ISBindToAnimation(_XUIOBJ* h, ISMonitorBindingWords& words, char const* failTrace);

// The message map of a drop picture or target: binding at resource loading
// (left unhandled, so the base loads) and at every rebind.
template <class T>
std::int32_t ISBindingDispatch(T* self, XUIMessage* message) {
  if (message->dwMessage == XM_INIT_RESOURCES) {
    self->BindMonitorControl();
  } else if (message->dwMessage == XM_REBIND_MONITOR_OBJECT) {
    message->bHandled = 1;
    return self->BindMonitorControl();
  }
  return 0;
}

}  // namespace IStage
