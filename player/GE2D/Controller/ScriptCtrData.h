#pragma once
#include <cstring>
#include <vector>

#include "Base/TManagedItem.h"
#include "MessageService/FXDataStream.h"

// One command of a frame: its parameters, then a move or an action code.
struct XCtrCmd {
  FXDataStream<80> mParams;
  int mCode = 0;

  void clear() { *this = XCtrCmd(); }
};

// The value at a byte position of a command's stream; T() past its end.
template <class T>
T readCommandParam(const FXDataStream<80>& stream, int offset) {
  T value{};
  if (offset >= 0 && offset + static_cast<int>(sizeof value) <= stream.getSize())
    std::memcpy(&value, stream.getBuffer() + offset, sizeof value);
  return value;
}

enum eScriptCtrMoveCmd {
  eSCMove_UnDefine = 0,
  eSCMove_Idle = 1,
  eSCMove_Walk = 2,
  eSCMove_Run = 3,
  eSCMove_Sprint = 4,
  eSCMove_WalkTo = 5,
  eSCMove_RunTo = 6,
  eSCMove_SprintTo = 7,
  eSCMove_ChangeLayer = 9,
  eSCMove_ChangeLayerTo = 10,
  eSCMove_ChangeLayerToZ = 11,
};

enum eScriptCtrActionCmd {
  eSCAction_NoAction = 0,
  eSCAction_Jump = 1,
  eSCAction_Stop = 2,
  eSCAction_ChangeDir = 3,
  eSCAction_Wait = 4,
  eSCAction_Resume = 5,
  eSCAction_Teaching = 6,
  eSCAction_Blink = 7,
  eSCAction_UseTool = 8,
  eSCAction_Pick = 9,
};

// What a command's parameter text becomes at the start of its stream.
enum CtrCmdParamType {
  eCCPT_None = 0,
  eCCPT_Float = 1,
  eCCPT_Int = 2,
  eCCPT_Direction = 3,
  eCCPT_Vector2 = 4,
  eCCPT_Vector3 = 5,
  eCCPT_Vector4 = 6,
  eCCPT_String = 7,
  eCCPT_Nothing = 8,
};

// A row of the command tables: code, script name, parameter type.
struct XCommandStringMapItem {
  int mCode;
  const char* mName;
  CtrCmdParamType mParamType;
};

extern const XCommandStringMapItem XSMCommandStringMapItems[];
extern const unsigned XSMCommandStringMapItemCount;
extern const XCommandStringMapItem XSACommandStringMapItems[];
extern const unsigned XSACommandStringMapItemCount;

// One scripted command; a limit of FLT_MAX is no limit.
struct ScriptCtrData {
  FXDataStream<80> mParams;
  int mCode = 0;
  float StartTime = 0;
  float Period = 0;
  float OverTime = 0;
};

// At most one move and one action command; code 0 is no command.
struct SCmdGroup {
  ScriptCtrData mMove;
  ScriptCtrData mAction;
};

// One action script, shared by reference count under its script number.
class ScriptCtrDataContainer : public TManagedItem<unsigned short> {
 public:
  explicit ScriptCtrDataContainer(unsigned short key = 0) : TManagedItem<unsigned short>(key) { mGroups.reserve(1); }

  std::vector<SCmdGroup> mGroups;
};

// A group being played.
struct SCmdGroupInstance {
  float mMoveTimer = 0;
  float mActionTimer = 0;
  float mElapsed = 0;
  bool mMoveDone = false;
  bool mActionDone = false;
  unsigned short mGroup = 0;
};
