#pragma once
#include <string>

#include "Base/Singleton.h"

struct waf_archive;

enum E_Archive { eArchive0 = 0, eArchive1 = 1, eArchive2 = 2, eArchiveCount = 3 };

// Holds the widget's mounted resource archives; it owns and closes them.
// Nothing is mounted in this widget: its resources are plain files.
class WafArchiveManager : public Singleton<WafArchiveManager, Tag_Singleton_Manual> {
 public:
  WafArchiveManager() = default;
  virtual ~WafArchiveManager();
  WafArchiveManager(const WafArchiveManager&) = delete;
  WafArchiveManager& operator=(const WafArchiveManager&) = delete;

  void Initialize(const std::string& rootPath);
  waf_archive* getCompressedArchive(E_Archive slot) const;

 private:
  waf_archive* mArchives[eArchiveCount] = {nullptr, nullptr, nullptr};
};
