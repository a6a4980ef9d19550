#pragma once
#include "MediaCenter/Archive.h"
#include "MediaCenter/MicroMod.h"

class BaseUtils;
namespace Morvanta {
namespace Zuli {
class CKernelKio;
}
}  // namespace Morvanta

// The storage archive over the platform's system data and storage utilities.
// It also keeps the content modules of the current player's downloaded
// packages, which it owns.
class WbArchive : public Archive {
 public:
  WbArchive() = default;
  ~WbArchive() override;

  // Computes every path; bits 1, 2, 4, 8 of `uploadMask` select the photo,
  // video, music and art upload folders.
  void Initialize(int uploadMask) override;
  void Destroy() override;
  void CreateScrapBookSubFolder(const std::string& name) override;
  bool GetAllFileNameInPath(const std::string& folder, const std::string& extension, std::vector<std::string>& names,
                            int recursive) const override;
  uint64_t GetAvailableDiskSpace() const override;
  bool ArchiveDeleteFile(const std::string& path) const override;
  int GetUserType() const override;
  std::string GetCountryLocaleId() const override;
  unsigned otherPlayerPrivateSize() override;
  // Empty `out`, then append the modules of `type` (or of every type, 1 to 7,
  // each in list order); true when `out` is not empty.
  virtual bool GetMicroModsByType(EMicroModType type, std::vector<MicroMod*>& out);
  virtual bool GetMicroModes(std::vector<MicroMod*>& out);

  // Rebuilds the module list from the current player's content folders and
  // gives each module its state from the module-state file (1 without one).
  void TryToLoadMicroMods();
  // Writes the module-state file from the list, replacing it whole.
  void WriteMicroModInformation();
  // What that write puts in the file.
  std::string MicroModStateBytes() const;
  // Sets every module's state to 1, then applies the module-state file.
  void ApplyMicroModStates();
  // The module-state file in the media index folder, named by the
  // configuration's "Archive.ArchiveDataFileName"; "" when it names no plain
  // file name.
  std::string MicroModStatePath() const;
  // Creates the folders `base` + each "/"-ended piece of `relative` that are
  // missing; text after the last "/" names no folder. False when one cannot be made.
  bool RecursiveToCreateDirectory(const std::string& base, const std::string& relative);
  unsigned postCalcOtherPlayerPrivateSize() { return 0; }

  CSystemData* mWbSysData = nullptr;
  Morvanta::Zuli::CKernelKio* mKernelKio = nullptr;
  BaseUtils* mBaseUtils = nullptr;
  std::vector<MicroMod*> mMicroModList;
  std::string mLocaleCode;

 private:
  // The module of one content folder (no trailing separator), null when its
  // "FunlibType" names no built-in app.
  MicroMod* NewMicroMod(const std::string& folder) const;
  void ReleaseMicroMods();
  bool mOtherPlayerSizeKnown = false;
  unsigned mOtherPlayerPrivateSize = 0;
};
