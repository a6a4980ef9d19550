#pragma once

struct ScriptCtrData;
struct XCtrCmd;

// Turns a scripted command into the command of the frame; true when the
// scripted command has finished. Implemented by the entities.
class IScriptCtrCmdTranslator {
 public:
  virtual bool SCMoveCmd_translating(const ScriptCtrData& command, XCtrCmd& out) = 0;
  virtual bool SCActionCmd_translating(const ScriptCtrData& command, XCtrCmd& out) = 0;

 protected:
  ~IScriptCtrCmdTranslator() = default;
};
