#pragma once

// What the save-file sections take from the running book engine as they are
// written. The engine sits above the archive (it reads and writes the
// sections), so it installs an object of its own here; until it does, the
// answers are those of an engine with no spread open.
class ArchiveEngineState {
 public:
  virtual ~ArchiveEngineState() {}

  virtual int GetReadMode() const { return -1; }
  virtual bool IsReadToMeEnable() const { return false; }
  virtual bool IsUserRecordEnable() const { return false; }
  virtual bool IsMiniGameRunning() const { return false; }
  virtual int GetSpreadIdForMiniGameReturn() const { return -1; }
  virtual int GetSpreadPageIdForMiniGameReturn() const { return 1; }
  virtual int GetSpreadIndex() const { return -1; }
  virtual int GetPageId() const { return -1; }

  // The installed state; null installs the no-engine answers again. The
  // object stays the caller's.
  static void Install(const ArchiveEngineState* state);
  static const ArchiveEngineState& Current();
};
