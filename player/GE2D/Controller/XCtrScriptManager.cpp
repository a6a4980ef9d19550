#include "GE2D/Controller/XCtrScriptManager.h"

#include <algorithm>

bool XCtrScriptManager::setSCDataContainer(const ScriptCtrDataContainer* container) {
  if (mBusy) return false;
  mpContainer = container;
  return true;
}

bool XCtrScriptManager::clearSCmdStack() {
  if (mBusy) return false;
  mStack.clear();
  mExecuting = 0;
  return true;
}

void XCtrScriptManager::reloadSCmdGroupStack(int first, int count) {
  // Emptying the stack under a running update would pull its group away.
  if (mBusy) return;
  mStack.clear();
  if (!mpContainer || mpContainer->mGroups.empty()) return;
  // In 64 bits: a count up to the largest int means "to the end".
  const long long end = static_cast<long long>(mpContainer->mGroups.size()) - 1;
  const long long last = std::min(static_cast<long long>(first) + count - 1, end);
  const long long from = std::max(first, 0);
  for (long long group = last; group >= from; --group) {
    SCmdGroupInstance instance;
    instance.mGroup = static_cast<unsigned short>(group);
    mStack.push_back(instance);
  }
}

void XCtrScriptManager::step(const ScriptCtrData& command, bool move, float& timer, bool& done, float elapsed,
                             float dt) {
  if (command.mCode == 0) {
    done = true;
    return;
  }
  // A finished half is not asked again while the other half still runs.
  if (done || elapsed < command.StartTime) return;
  XCtrCmd& out = move ? mMoveOutput : mActionOutput;
  if (move ? mpTranslator->SCMoveCmd_translating(command, out) : mpTranslator->SCActionCmd_translating(command, out))
    done = true;
  if (timer >= command.Period || timer >= command.OverTime) done = true;
  timer += dt;
}

bool XCtrScriptManager::update(float dt) {
  mMoveOutput.clear();
  mActionOutput.clear();
  if (mStack.empty() || !mpTranslator || !mpContainer) {
    mExecuting = 0;
    return false;
  }
  mBusy = true;
  SCmdGroupInstance& top = mStack.back();
  // The script may have been swapped for a shorter one under the stack.
  if (top.mGroup >= mpContainer->mGroups.size()) {
    mStack.pop_back();
    mBusy = false;
    return true;
  }
  const SCmdGroup& group = mpContainer->mGroups[top.mGroup];
  step(group.mMove, true, top.mMoveTimer, top.mMoveDone, top.mElapsed, dt);
  step(group.mAction, false, top.mActionTimer, top.mActionDone, top.mElapsed, dt);
  top.mElapsed += dt;
  if (top.mMoveDone && top.mActionDone) mStack.pop_back();
  mBusy = false;
  return true;
}
