// The intro and outro spread of a mini-game in place of the book's spread.
#include "Base/StringHelpers.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/IStageApiUI.h"
#include "IStage/Core/ISSpreadMonitor.h"

namespace IStage {

int ISSpreadMonitor::LoadMiniGameIntro(int index) {
  stopAllControls();
  loadMiniGameXml(index, 1);
  return 0;
}

int ISSpreadMonitor::LoadMiniGameOutro() {
  loadMiniGameXml(m_nMiniGameIndex, 0);
  return 0;
}

void ISSpreadMonitor::readMiniGameSpread(int index) {
  m_nIsMiniGameSpread = 1;
  std::string const book = std::string("Data") + "/" + ISCore_GetBookName() + "/";
  std::string folder = book + "MiniGame" + "/";
  tTransPath(folder);
  // Its scene and skin are the game folder's as the spread is read too.
  m_nSpreadResource.m_sPath0 = folder;
  loadSpreadXml(book + m_nMiniGameInfoList[index]->m_sFilePath);
  m_nSpreadResource.m_sPath0 = folder;
}

void ISSpreadMonitor::loadMiniGameXml(int index, int intro) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_nMiniGameInfoList.size()) return;
  m_nIsMiniGameSpread = 1;
  Unload();
  m_nMiniGameIndex = index;
  m_bLoadingSpread = true;
  readMiniGameSpread(index);
  ISCore_SetPageId(intro ? 1 : 2);
  m_bLoadingSpread = false;
  m_nOpeningMiniGameSpread = 1;
  ISCore_OpenCurrentSpread();
  m_nOpeningMiniGameSpread = 0;
}

}  // namespace IStage
