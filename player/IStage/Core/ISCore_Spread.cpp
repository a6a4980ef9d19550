// Opening spreads on layer 0, loading their data into the spread monitor,
// turning pages, and the HUD's questions about the open spread.
#include <cstdio>
#include <mutex>
#include <string>

#include "Base/StringHelpers.h"
#include "Base/sys.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/IStageApiAchievement.h"
#include "IStage/Core/IStageApiAnim.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Core/IStageApiText.h"
#include "IStage/Core/IStageApiTrackResource.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/ISSnd.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

using IStage::g_pIStageContext;

namespace {

// Null both without a context and when the context has no monitor to give, so callers need one
// test for the two cases.
IStage::ISSpreadMonitor* Monitor() { return g_pIStageContext ? g_pIStageContext->SpreadMonitor() : nullptr; }

// The monitor gets the new mode before the broadcast, so a canvas element that asks for the mode
// while handling the message reads the new one. The payload lives on this stack frame, so
// receivers must not keep its pointer.
void SwitchReadMode(IStage::ISSpreadMonitor* monitor, IStage::READ_MODE mode, int notify) {
  monitor->SetReadMode(mode, notify);
  sys::enableInactivity(mode != IStage::eReadMode_ReadToMe);
  IStage::ISStageReadModeChanged changed = {mode};
  IStage::ISBroadcastToCanvas(IStage::XM_STAGE_READ_MODE_CHANGED, &changed, IStage::kISStageReadModeChangedSize);
}

// The glossary and reward spreads read without narration; elsewhere the
// reader's read-to-me wish comes back.
void FixReadModeForSpread(IStage::IStageContext& context, IStage::ISSpreadMonitor* monitor, int spread) {
  // Both callers run this before Load, while the monitor still holds the old spread. The target
  // therefore comes in as a parameter and must not be read from the monitor.
  if ((spread == context.m_nGlossarySpreadId || spread == context.m_nRewardSpreadId) &&
      monitor->GetReadMode() == IStage::eReadMode_ReadToMe) {
    // m_bReadToMeWish is left as it is here, which is what lets a later spread bring the narration
    // back.
    SwitchReadMode(monitor, IStage::eReadMode_ReadOnMyOwn, 1);
  } else if (context.m_bReadToMeWish && monitor->GetReadMode() != IStage::eReadMode_ReadToMe) {
    SwitchReadMode(monitor, IStage::eReadMode_ReadToMe, 1);
  }
}

// The read-on-my-own achievement counts each page read in mode 2.
void CountReadOnMyOwn(IStage::ISSpreadMonitor* monitor) {
  if (monitor->GetReadMode() != IStage::eReadMode_ReadOnMyOwn) return;
  char id[32];
  // Page 2 of spread 3 gives "3_2". Two 32-bit numbers with signs, the underscore and the
  // terminator take at most 24 characters, so the buffer cannot cut an id short.
  std::snprintf(id, sizeof id, "%d_%d", monitor->GetSpreadId(), monitor->GetPageId());
  ISCore_CheckCountIdAchievement(IStage::eAchievement_PagesSeen, id);
}

std::string ConfigText(char const* path) {
  std::string value;
  StoryloomConfig::GetParam<std::string>(value, path);
  return value;
}

// Like ConfigText, but looked up under the name of the current book, so the same key can give
// another value once another book is open.
std::string BookText(char const* key) {
  std::string value;
  StoryloomConfig::GetBookParam<std::string>(value, key, ISCore_GetBookName());
  return value;
}

// Takes its argument by value because tTransPath rewrites the string in place; the caller's own
// string stays as it was.
std::string Slashed(std::string text) {
  tTransPath(text);
  return text;
}

// The spread scene from the monitor's description.
void SpreadSceneData(IStage::ISSpreadMonitor* monitor, ISSceneInitData* data) {
  IStage::SpreadResourceData const& r = monitor->m_nSpreadResource;
  // The visual is joined to the spread's base path before its slashes are converted, while the
  // scene file below is handed over separately from that base. The default skin comes from the
  // configuration and is the same for every spread.
  std::string const visual = Slashed(r.m_sPath0 + r.m_sXuiSkinFile);
  std::string const skin = Slashed(ConfigText("Root.UIBasePath") + ConfigText("Root.XuiDefaultSkin"));
  ISSceneInitDataInit(data, r.m_sPath0.c_str(), r.m_sXuiFile.c_str(), visual.c_str(), skin.c_str(), nullptr);
}

// LoadSpread passes ids read back from the monitor and not the ones it was asked for, so a request
// that ISCore_LoadMDD wrapped is stored under the spread really loaded.
void StoreLatest(int spread, int page) {
  ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  // The reader went on: the place read from the file is no longer theirs.
  mess->HoldSavedPlace(false);
  mess->SetLatestSpreadId(spread);
  mess->SetLatestPageId(page);
}

}  // namespace

namespace IStage {

// Static, so one flag serves the whole process. The first LoadSpread call clears it, even if that
// call fails or has load set to 0.
int IStageContext::s_bFirstIn = 1;

// With load set to 0 the scene is rebuilt from what the monitor already holds, and spread and page
// are not used. With load set, the first call loads the data right here; later calls leave that to
// the loading scene or to ISCore_LoadMDD.
std::int32_t IStageContext::LoadSpread(int spread, int page, int load) {
  int const first = s_bFirstIn;
  s_bFirstIn = 0;
  ISSpreadMonitor* monitor = SpreadMonitor();
  if (load && first) {
    if (!m_pSpreadMonitor) m_pSpreadMonitor = monitor = new ISSpreadMonitor;
    if (!monitor) return kISFail;
    // Controls and sounds are stopped before Unload, so nothing is still playing from the old
    // spread when its data goes. ISCore_LoadMDD and ISCore_CloseSpread keep the same order.
    monitor->stopAllControls();
    ISSnd_TerminateAll();
    monitor->Unload();
    FixReadModeForSpread(*this, monitor, spread);
    monitor->Load(m_sBookName, spread, page);
  }
  if (!monitor) return kISFail;

  ISSceneInitData loading;
  std::string const basePath = BookText("BasePath");
  std::string const loadingBase = Slashed(BookText("LoadingScene.XuiBasePath"));
  // On a later load the monitor has not changed yet, so the loading scene and its visual come from
  // the spread being left, not from the one being opened.
  std::string const loadingScene = Slashed(basePath) + monitor->m_nSpreadResource.m_sPath5;
  std::string const loadingVisual = Slashed(basePath) + monitor->m_nSpreadResource.m_sPath6;
  ISSceneInitDataInit(&loading, loadingBase.c_str(), loadingScene.c_str(), loadingVisual.c_str(), nullptr, nullptr);

  ISSceneInitData data;
  bool described = false;
  if (load && !first) {
    if (GAsyncLoadingEnable) {
      // Only the request travels with the loading scene. The monitor still describes the old
      // spread, so data stays unfilled and described stays false, which also keeps the old ids
      // from being counted or archived below.
      loading.m_bLoadSpread = 1;
      loading.m_nSpreadId = spread;
      loading.m_nPageId = page;
    } else {
      // Without the loading scene nobody else would load the data: it is
      // loaded here, before the spread scene is built from it.
      ISCore_LoadMDD(spread, page);
      monitor = SpreadMonitor();
      if (!monitor) return kISFail;
      SpreadSceneData(monitor, &data);
      described = true;
    }
  } else {
    SpreadSceneData(monitor, &data);
    described = true;
  }
  if (described) CountReadOnMyOwn(monitor);

  // Starting on spread 0 skips the loading scene and returns before StoreLatest, so the saved
  // place from an earlier session is not overwritten merely by opening the book.
  if (first && monitor->GetSpreadId() == 0) return ISCore_NavigateNewPage(IStage::eLayer_Spread, &data);

  GHasOtherSpreadsVisited = 1;
  if (described) StoreLatest(monitor->GetSpreadId(), monitor->GetPageId());
  if (GAsyncLoadingEnable) return ISCore_LoadLoadingPage(IStage::eLayer_Spread, &data, &loading);
  return ISCore_NavigateNewPage(IStage::eLayer_Spread, &data);
}

// Does nothing without a canvas. Most messages take the plain broadcast; page and spread changes
// are handed out layer by layer so that popup contents can be left out. The message carries only
// the payload pointer, which must stay valid until this returns.
void ISBroadcastToCanvas(std::uint32_t id, void* payload, std::uint32_t size) {
  _XUIOBJ* canvas = ISCore_GetCanvas();
  if (!canvas) return;
  XUIMessage message;
  XuiMessage(&message, id);
  message.pvData = payload;
  message.cbData = size;
  if (id != XM_STAGE_PAGE_CHANGED && id != XM_SPREAD_CHANGED) {
    XuiBroadcastMessage(canvas, &message);
    return;
  }
  // The framework's broadcast clears the handled mark before the children,
  // so a popup root's swallowing alone would not keep a book page change from
  // a box's own text: the roots hear it, their subtrees are left out.
  XuiSendMessage(canvas, &message);
  _XUIOBJ* layer = nullptr;
  for (XuiElementGetFirstChild(canvas, &layer); layer;) {
    // Cleared for each layer, since the same message object is reused and one layer marking it
    // handled would otherwise carry over to its siblings.
    message.bHandled = 0;
    if (ISIsPopupRoot(layer))
      XuiSendMessage(XuiGetOuter(layer), &message);
    else
      XuiBroadcastMessage(XuiGetOuter(layer), &message);
    _XUIOBJ* next = nullptr;
    if (XuiElementGetNext(layer, &next) < 0) break;
    layer = next;
  }
}

}  // namespace IStage

// Replaces the monitor's data without touching any scene. Returns 1 after a load and kISFail if
// there is no context, no usable monitor, or the spread is already loaded, even when only the page
// differs.
int ISCore_LoadMDD(int spread, int page) {
  if (!g_pIStageContext) return IStage::kISFail;
  IStage::IStageContext& context = *g_pIStageContext;
  if (spread < 0) spread = 0;
  // The lock is held until return, across the unload and the load. std::mutex is not recursive, so
  // nothing called from here may take m_Mutex again on the same thread.
  std::lock_guard<std::mutex> lock(context.m_Mutex);
  int const reward = context.m_nRewardSpreadId;
  // Numbers past the reward spread start again from the front: with the reward at 10, spread 11
  // becomes 0 and 12 becomes 1, while 10 itself is kept. A negative reward id turns this off.
  if (reward >= 0 && reward < spread) spread -= reward + 1;

  IStage::ISSpreadMonitor* monitor = context.SpreadMonitor();
  // A stored pointer with no monitor returned means it cannot be used now; failing here keeps the
  // code below from overwriting that pointer with a new object.
  if (context.m_pSpreadMonitor && !monitor) return IStage::kISFail;
  if (monitor && monitor->GetSpreadId() == spread) return IStage::kISFail;
  if (!monitor) {
    monitor = new IStage::ISSpreadMonitor;
    context.m_pSpreadMonitor = monitor;
  } else {
    monitor->stopAllControls();
    ISSnd_TerminateAll();
    monitor->Unload();
  }
  FixReadModeForSpread(context, monitor, spread);
  monitor->Load(context.m_sBookName, spread, page);
  return 1;
}

int ISCore_OpenSpread(int spread, int page, int mode) {
  if (!g_pIStageContext) return IStage::kISFail;
  if (spread < 0) spread = 0;
  IStage::ISSpreadMonitor* monitor = Monitor();
  if (monitor && monitor->GetSpreadId() == spread) return IStage::kISFail;
  // A mode outside this range leaves the current one alone. The monitor may have to be created
  // early just to hold the mode, and FixReadModeForSpread can still change it during the load.
  if (mode >= IStage::eReadMode_ReadToMe && mode <= IStage::eReadMode_ReadOnMyOwn) {
    if (!g_pIStageContext->m_pSpreadMonitor) g_pIStageContext->m_pSpreadMonitor = monitor = new IStage::ISSpreadMonitor;
    if (monitor) {
      monitor->SetReadMode(static_cast<IStage::READ_MODE>(mode), 1);
      sys::enableInactivity(mode != IStage::eReadMode_ReadToMe);
    }
  }
  return g_pIStageContext->LoadSpread(spread, page, 1);
}

int ISCore_OpenCurrentSpread() {
  if (!g_pIStageContext || !Monitor() || ISCore_InTransition(IStage::eLayer_Spread)) return IStage::kISFail;
  // The ids are placeholders, as load is 0 and LoadSpread then works from the monitor alone.
  return g_pIStageContext->LoadSpread(-1, -1, 0);
}

// Turns the page inside the open spread. Returns 0, not kISFail, for a page outside 0 to the
// total, both ends included.
int ISCore_SetPageId(int page) {
  IStage::ISSpreadMonitor* monitor = Monitor();
  if (!monitor || page < 0 || page > monitor->GetTotalPageNum()) return 0;
  // Done before the page is set and counted, so a page that goes back to narration here is not
  // added to the read-on-my-own achievement.
  if (monitor->GetReadMode() != IStage::eReadMode_ReadToMe && g_pIStageContext->m_bReadToMeWish &&
      ISCore_IsReadToMeAllowable())
    SwitchReadMode(monitor, IStage::eReadMode_ReadToMe, 0);
  // The monitor and the archive take the new page before the broadcast, so handlers that ask for
  // the current page get the new number.
  monitor->SetPageId(page);
  GetTitleArchiver()->data_of<ArchiveMess>()->SetLatestPageId(page);
  IStage::ISStagePageChanged changed = {page};
  IStage::ISBroadcastToCanvas(IStage::XM_STAGE_PAGE_CHANGED, &changed, IStage::kISStagePageChangedSize);
  ISCore_UseTrackResource(0);
  CountReadOnMyOwn(monitor);
  return 1;
}

void ISCore_GotoPage(int page) {
  if (IStage::ISSpreadMonitor* monitor = Monitor()) monitor->GotoPage(page);
}

int ISCore_CloseSpread() {
  if (IStage::ISSpreadMonitor* monitor = Monitor()) {
    monitor->stopAllControls();
    ISSnd_TerminateAll();
    monitor->Unload();
  }
  // The data is already unloaded at this point, so kISFail here means only that there was no scene
  // to take down.
  if (!ISCore_CurrentScene(IStage::eLayer_Spread)) return IStage::kISFail;
  return ISCore_NavigateNewPage(IStage::eLayer_Spread, nullptr);
}

// The page being left is counted first, even if the command is then dropped because the spread is
// animating or in transition.
void ISCore_HUDEventNotify(int command) {
  IStage::ISSpreadMonitor* monitor = Monitor();
  if (monitor) CountReadOnMyOwn(monitor);
  _XUIOBJ* spread = ISCore_CurrentScene(IStage::eLayer_Spread);
  if ((spread && ISAnim_IsPlaying(spread)) || ISCore_InTransition(IStage::eLayer_Spread)) return;

  // A story text or the glossary turns its own page first.
  auto turnsOwnPage = [command](IStage::ISPageTurnOps const& ops, _XUIOBJ* element) {
    // The instance test is given true only when both turn functions are set, and a null element is
    // refused before it. A turn function returning 0 lets the command pass on to the next
    // candidate and at last to the monitor.
    if (!element || !IStage::ISApiIsInstance(element, ops.szClass, ops.TurnBack && ops.TurnForward)) return false;
    if (command == IStage::eHUD_PrevPage) return ops.TurnBack(element) != 0;
    if (command == IStage::eHUD_NextPage) return ops.TurnForward(element) != 0;
    return false;
  };
  if (turnsOwnPage(IStage::GApiElementOps.mediaTextPages, ISText_GetCurrentStory(-1, nullptr))) return;
  if (turnsOwnPage(IStage::GApiElementOps.glossaryPages, spread)) return;

  // Going back from page 1 of the reward spread swaps the running sequences for this one; the
  // command still reaches the monitor below.
  if (command == IStage::eHUD_PrevPage && monitor && monitor->GetSpreadId() == ISCore_GetRewardSpreadId() &&
      monitor->GetPageId() == 1) {
    ISSnd_StopAllSequencer();
    ISSnd_PlaySequence("All_All_All_Tutorial_RewardPageBxit", 0, -1, 0, 0, nullptr, 0);
  }
  if (!monitor) return;
  IStage::ISMonitorNotify notify = {nullptr, 0, command, IStage::kISMonitorNotifyHUDCommand, 0};
  monitor->OnNotify(&notify);
}

int ISCore_IsPrevValid() {
  IStage::ISSpreadMonitor* monitor = Monitor();
  // A page before this one within the spread is enough; otherwise an earlier spread must exist.
  // Without a monitor the answer is 0.
  return monitor && (monitor->hasPrePage() || monitor->HasPreSpread()) ? 1 : 0;
}

int ISCore_IsNextValid() {
  IStage::ISSpreadMonitor* monitor = Monitor();
  return monitor && (monitor->hasNextPage() || monitor->HasNextSpread()) ? 1 : 0;
}

int ISCore_GetTotalPageNum() {
  IStage::ISSpreadMonitor* monitor = Monitor();
  // -1 stands for no monitor, which keeps it apart from a real count.
  return monitor ? monitor->GetTotalPageNum() : -1;
}

// Decided by the spread alone: every page of spread 0 counts as the title page.
int ISCore_IsOnTitlePage() { return ISCore_GetSpreadIndex() == 0 ? 1 : 0; }
int ISCore_GetGlossarySpreadId() {
  return g_pIStageContext ? g_pIStageContext->m_nGlossarySpreadId : IStage::kISNoSpread;
}
int ISCore_GetRewardSpreadId() { return g_pIStageContext ? g_pIStageContext->m_nRewardSpreadId : IStage::kISNoSpread; }
int ISCore_IsGlossarySpread() { return ISCore_GetSpreadIndex() == ISCore_GetGlossarySpreadId() ? 1 : 0; }
int ISCore_IsRewardSpread() { return ISCore_GetSpreadIndex() == ISCore_GetRewardSpreadId() ? 1 : 0; }
