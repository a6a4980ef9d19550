#pragma once
#include "Base/Manager.h"
#include "Base/Singleton.h"
#include "GE2D/Controller/ScriptCtrData.h"

// The shared action scripts by script number, loaded from
// "Data/XActionScript/XAS%03d.xml" on first use and freed with their last
// reference.
class SCDataManager : public Manager<int, unsigned short> {
 public:
  // The script every entity may play.
  static constexpr unsigned short Common = 1;
  // Longest string parameter, without its terminating zero.
  static constexpr unsigned kMaxStringParam = 70;
  // Groups are played by a 16-bit number; a file holding more is cut there.
  static constexpr unsigned kMaxGroups = 65536;

  // Loads the common script.
  SCDataManager();

  static SCDataManager& instance() { return Singleton<SCDataManager, Tag_Singleton_Auto>::instance(); }

  // The handle of the script, one reference more; 0 when it cannot be loaded.
  int add(const unsigned short& number) override;
  // Frees every script and loads the common one again.
  void reset();
  const ScriptCtrDataContainer* getContainer(int handle) const;

  // A new script read from the file of that name in the scripts' folder, null
  // when it cannot be read or holds no group.
  static ScriptCtrDataContainer* load(const char* fileName);
  // Writes the text in the form of the type at the start of the command's
  // parameters; false only for an unknown type.
  static bool parseCommandParams(const char* text, CtrCmdParamType type, ScriptCtrData& command);
  // The table row of a command name and its kind: 0 move, 1 action, -1 (and
  // null) for neither.
  static const XCommandStringMapItem* findCommandInfoByName(const char* name, int& kind);

 private:
  void freeAll();
};
