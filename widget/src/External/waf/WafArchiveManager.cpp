/*
 * Closes each slot's archive on destruction, relying on waf_archive_close to ignore null slots,
 * and looks archives up by slot with a range check.
 */
#include "External/waf/WafArchiveManager.h"

#include "External/waf/wafexp.h"

WafArchiveManager::~WafArchiveManager() {
  for (waf_archive*& archive : mArchives) {
    waf_archive_close(archive);
    archive = nullptr;
  }
}

void WafArchiveManager::Initialize(const std::string& rootPath) { (void)rootPath; }

waf_archive* WafArchiveManager::getCompressedArchive(E_Archive slot) const {
  if (slot < 0 || slot >= eArchiveCount) return nullptr;
  return mArchives[slot];
}
