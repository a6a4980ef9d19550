/*
 * Ties a page element to its record in the spread monitor by comparing the element's absolute id
 * path with the record's key. Both public binders run the same template and differ in the list
 * searched, the key compared and the type stored.
 */
#include "IStage/Elements/ISMonitorBinding.h"

#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISSMonitorInterface.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTrace.h"

namespace IStage {

ISSMonitorInterface* ISMonitorFor(_XUIOBJ* h, std::int32_t* status) {
  XUIMessage message;
  ISMGetSpreadMonitor query;
  ISMessage(&message, XM_GET_SPREAD_MONITOR, &query, kISMGetSpreadMonitorSize);
  std::int32_t const sent = XuiBubbleMessage(h, &message);
  if (status) *status = sent;
  // The bubbled query contributes only its status; the monitor itself comes from this search.
  return ISCore_GetSpreadMonitor(h);
}

namespace {

template <class Record, class Find>
std::int32_t Bind(_XUIOBJ* h, ISMonitorBindingWords& words, std::int32_t type, char const* failTrace, Find find) {
  std::int32_t status = XUI_S_OK;
  ISSMonitorInterface* monitor = ISMonitorFor(h, &status);
  if (!monitor) return XUI_E_FAIL;
  Record const* record = find(*monitor, ISSlashPath(ISGetAbsIdPath(h)));
  if (record) {
    words.mControlId = record->m_nId;
    words.mIndex = -1;
    words.mControlType = type;
  } else {
    // Only the id is reset; index and type keep what an earlier binding stored.
    words.mControlId = -1;
    if (failTrace) {
      char const* id = Xui::XuiObjectId(h);
      Xui::XuiTrace(failTrace, id ? id : "");
    }
  }
  // This speaks of the query, not the match: a success can come with control id -1.
  return status;
}

}  // namespace

std::int32_t ISBindToContainer(_XUIOBJ* h, ISMonitorBindingWords& words, std::int32_t type, char const* failTrace) {
  return Bind<ContainerInfo>(h, words, type, failTrace, [](ISSMonitorInterface& monitor, std::string const& path) {
    return ISFindContainerRecord(monitor.GetContainerInfoTank(), path);
  });
}

std::int32_t ISBindToAnimation(_XUIOBJ* h, ISMonitorBindingWords& words, char const* failTrace) {
  return Bind<AnimationControlInfo>(h, words, 0, failTrace, [](ISSMonitorInterface& monitor, std::string const& path) {
    return ISFindAnimationRecord(monitor.GetAnimationInfoTank(), path);
  });
}

}  // namespace IStage
