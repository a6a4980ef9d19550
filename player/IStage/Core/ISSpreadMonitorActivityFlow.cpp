// What the controls need of the page activity's flow and of the activity
// runtime. Until the activity flow is there no activity starts, so each
// answers as a page without one: nothing runs, nothing is shown.
#include "IStage/Core/ISSpreadMonitor.h"

namespace IStage {

// The activity runtime's questions about the page: no activity.
int ISSpreadMonitor::activityOnPage() { return 0; }
int ISSpreadMonitor::activityEnabledOnPage() { return 0; }
int ISSpreadMonitor::activityAnsweredRight() { return 0; }
CommonControlInfo* ISSpreadMonitor::activityControl(int, CONTROL_TYPE) { return nullptr; }
CommonControlInfo* ISSpreadMonitor::activityHintSound() { return nullptr; }
std::vector<CommonControlInfo*> ISSpreadMonitor::activityRunningControls() { return {}; }
void ISSpreadMonitor::startActivity(int) {}
void ISSpreadMonitor::updateActivityTimer(int) {}
void ISSpreadMonitor::endBadgePopup() {}

// The activity flow: nothing starts, plays or closes.
void ISSpreadMonitor::killActivity() {}
void ISSpreadMonitor::playActivityIntro() {}
void ISSpreadMonitor::beginActivity() {}
void ISSpreadMonitor::playActivityOutro() {}
void ISSpreadMonitor::updateActivityControls(int, int) {}
void ISSpreadMonitor::stopActivityByUser(int) {}
void ISSpreadMonitor::replayCurVD() {}
void ISSpreadMonitor::replayQuestionVO() {}
int ISSpreadMonitor::activeAnswerAnimation(CommonControlInfo*) { return 0; }
int ISSpreadMonitor::playShakeAndDragTimeline(CommonControlInfo*, AnimationControlInfo*) { return 0; }
void ISSpreadMonitor::closeAnswerBox(AnimationControlInfo*) {}

}  // namespace IStage
