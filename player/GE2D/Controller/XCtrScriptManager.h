#pragma once
#include <vector>

#include "GE2D/Controller/IScriptCtrCmdTranslator.h"
#include "GE2D/Controller/ScriptCtrData.h"

// Plays an action script group by group, asking the translator to turn each
// scripted command into the command of the frame. Nothing changes the stack
// or the script while an update runs: a translator's calls are refused.
class XCtrScriptManager {
 public:
  XCtrScriptManager() = default;

  bool setSCDataContainer(const ScriptCtrDataContainer* container);
  bool clearSCmdStack();
  // Plays groups first .. first + count - 1 (cut to the script) in order.
  void reloadSCmdGroupStack(int first, int count);
  // False when nothing plays (executing is cleared then); true after a step.
  bool update(float dt);

  void setTranslator(IScriptCtrCmdTranslator* translator) { mpTranslator = translator; }
  const XCtrCmd& getMoveOutput() const { return mMoveOutput; }
  const XCtrCmd& getActionOutput() const { return mActionOutput; }
  const std::vector<SCmdGroupInstance>& getStack() const { return mStack; }
  const ScriptCtrDataContainer* getSCDataContainer() const { return mpContainer; }
  bool isBusy() const { return mBusy; }

  // Set to 1 by the entity when it starts a script.
  int mExecuting = 0;

 private:
  // Runs one half of the group; done once translated to its end or timed out.
  void step(const ScriptCtrData& command, bool move, float& timer, bool& done, float elapsed, float dt);

  bool mBusy = false;
  std::vector<SCmdGroupInstance> mStack;
  const ScriptCtrDataContainer* mpContainer = nullptr;
  IScriptCtrCmdTranslator* mpTranslator = nullptr;
  XCtrCmd mMoveOutput;
  XCtrCmd mActionOutput;
};
