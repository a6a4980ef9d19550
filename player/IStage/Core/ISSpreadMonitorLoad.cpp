// Loading a spread into the monitor: the book description, the spread
// description or its compiled twin, the derived page tables.
#include "IStage/Core/ISSpreadMonitor.h"

#include "IStage/Data/ISSpreadActivity.h"
#include "IStage/Data/ISSpreadData.h"

namespace IStage {

int ISSpreadMonitor::Load(std::string const&, int spread, int) {
  if (spread == m_nSpreadId) return 0;
  Unload();
  m_nSpreadId = spread;
  return 0;
}

int ISSpreadMonitor::Unload() {
  m_nSpreadId = -1;
  return 0;
}

void ISSpreadMonitor::loadBookConfig(const std::string&) {}
std::string ISSpreadMonitor::getSpreadXmlPath(int) { return std::string(); }
void ISSpreadMonitor::loadSceneInitData(const TiXmlElement*) {}
void ISSpreadMonitor::loadPageInfo(const TiXmlElement*) {}
CommonControlInfo* ISSpreadMonitor::createCommonInfoForControl(const TiXmlElement*, int, int) { return nullptr; }
void ISSpreadMonitor::createTypeInfoForControl(const TiXmlElement*, CommonControlInfo*) {}
int ISSpreadMonitor::createAudioControlsForClue(std::string, const CommonControlInfo*, int) { return -1; }
void ISSpreadMonitor::loadAllPageInfoFromXML(int, int) {}
void ISSpreadMonitor::unloadPageInfo() {}
void ISSpreadMonitor::loadSpreadXml(const std::string&) {}
int ISSpreadMonitor::loadSpreadBin(const std::string&) { return 0; }
void ISSpreadMonitor::postLoad() {}
void ISSpreadMonitor::intiNeedIdAnimNode() {}
void ISSpreadMonitor::initNeedIdTextNode() {}
void ISSpreadMonitor::initClueVisual() {}
int ISSpreadMonitor::getNextPageId(int) const { return 1; }
int ISSpreadMonitor::getNextPageId() { return m_nPageId = 1; }
int ISSpreadMonitor::getPrePageId() { return m_nPageId = 0; }
int ISSpreadMonitor::checkIfEndPageAllowAccess(int) const { return 1; }
void ISSpreadMonitor::initBranchInfo(std::string&) {}
void ISSpreadMonitor::reInitBranchInfo() {}

}  // namespace IStage
