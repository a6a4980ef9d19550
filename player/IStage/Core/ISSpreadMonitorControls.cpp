// The spread monitor's control machinery: triggers, delayed triggers, page
// flow, HUD commands, branch box and stopping controls. Until it is filled in
// each operation answers as a page without controls.
#include "IStage/Core/ISSpreadMonitor.h"

namespace IStage {

int ISSpreadMonitor::TriggerEnterSceneControls() { return 0; }
void ISSpreadMonitor::updateWaitingControls(int) {}
int ISSpreadMonitor::stopWaitingControls() { return 0; }
int ISSpreadMonitor::stopCurActiveControls(int) { return 0; }
int ISSpreadMonitor::stopAllControls() { return 0; }
int ISSpreadMonitor::playAmbiAudio() { return 0; }
int ISSpreadMonitor::hasEOB(int) const { return 0; }

int ISSpreadMonitor::hasNextPage() const { return 0; }
int ISSpreadMonitor::hasPrePage() const { return 0; }
int ISSpreadMonitor::HasNextSpread() const { return 0; }
int ISSpreadMonitor::HasPreSpread() const { return 0; }
int ISSpreadMonitor::GotoPage(int) { return 0; }

void ISSpreadMonitor::showBranchPopup() {}
int ISSpreadMonitor::getMinigameId(int, int) { return -1; }
int ISSpreadMonitor::hasMiniGameOnCurrentPage() { return 0; }
int ISSpreadMonitor::hasStoryTextOnCurrentPage() { return 0; }

int ISSpreadMonitor::triggerControl(CommonControlInfo*, CONTROL_USAGE_FLAG*) { return 0; }
int ISSpreadMonitor::activeAnimation(CommonControlInfo*) { return 0; }
int ISSpreadMonitor::activeAudio(CommonControlInfo*) { return 0; }
int ISSpreadMonitor::activeText(CommonControlInfo*) { return 0; }
void ISSpreadMonitor::checkAndActiveControls(CommonControlInfo*) {}
int ISSpreadMonitor::isControlTrigger(CommonControlInfo*, int, CONTROL_TYPE) { return 0; }
int ISSpreadMonitor::isControlReadyToBeTriggered(CommonControlInfo*) { return 0; }
int ISSpreadMonitor::isTriggerAbleToActive(CommonControlInfo*) { return 0; }
int ISSpreadMonitor::shouldControlWait(CommonControlInfo*, int) { return 0; }
CommonControlInfo* ISSpreadMonitor::getNextControlIdAsTrigger(CommonControlInfo* control) { return control; }

void ISSpreadMonitor::onRecieveHUDNotify(HUD_COMMAND, int) {}

int ISSpreadMonitor::stopControl(CommonControlInfo*) { return 1; }
void ISSpreadMonitor::stopControlRelateToTrigger(CommonControlInfo*) {}
int ISSpreadMonitor::stopAmbiAudio() { return 0; }
int ISSpreadMonitor::checkIfHasRecordOnCurPage() { return m_nHasRecordOnPage; }
void ISSpreadMonitor::rePlayStoryContent() {}

}  // namespace IStage
