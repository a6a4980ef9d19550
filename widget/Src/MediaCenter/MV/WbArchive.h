#pragma once
#include "MediaCenter/Archive.h"

class BaseUtils;
namespace Morvanta {
namespace Zuli {
class CKernelKio;
}
}  // namespace Morvanta

// The storage archive over the platform's system data and storage utilities.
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

  CSystemData* mWbSysData = nullptr;
  Morvanta::Zuli::CKernelKio* mKernelKio = nullptr;
  BaseUtils* mBaseUtils = nullptr;
  std::string mLocaleCode;
};
