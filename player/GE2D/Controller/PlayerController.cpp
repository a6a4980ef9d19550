#include "GE2D/Controller/PlayerController.h"

PlayerController::PlayerController(XObject* owner, IScriptCtrCmdTranslator* translator) : ScriptController(owner) {
  mScriptManager.setTranslator(translator);
}
