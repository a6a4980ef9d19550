/*
 * Builds the one profile behind the title save file, loads it and keeps unreadable files from
 * being overwritten. The first GetTitleArchiver call fixes the path and registers the sections,
 * which must happen before LoadTitleArchive reads into them. KeepTitleBest changes a section in
 * that profile and saves through a hook the engine sets.
 */
#include "UserArchive/TitleArchiver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Base/Trace.h"
#include "CSystemData.h"
#include "UserArchive/ArchiveAchievement.h"
#include "UserArchive/ArchiveLevel.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/ArchiveTutorial.h"
#include "ZuliHost/DevicePath.h"
#include "ZuliHost/FailedWrites.h"

namespace {

void (*gTitleArchiveSaver)() = nullptr;

std::string currentArchivePath() {
  CSystemData* system = CSystemData::Instance();
  const Glib::ustring folder =
      system->GetLocalDataPath(system->GetCurrentPlayerID(), system->GetCurrentGamePackageID());
  return BuildTitleArchivePath(folder.raw());
}

}  // namespace

std::string BuildTitleArchivePath(const std::string& localDataPath) {
  std::string path = localDataPath;
  // An empty folder stays empty, giving the relative "Book.dat" rather than a file in the root.
  if (!path.empty() && path.back() != '/') path += '/';
  return path + kTitleArchiveName;
}

void SetTitleArchiveSaver(void (*save)()) { gTitleArchiveSaver = save; }

void KeepTitleBest(int word, int value) {
  ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  if (word < ArchiveMess::eWord_ReadMode || word >= ArchiveMess::eWord_End) {
    reportFailure("save file: a best of %d for word %d, which the section lacks, is not kept", value, word);
    return;
  }
  mess->mWord[word] = value;
  // With no saver set, the value stays in memory until something else saves the profile.
  if (gTitleArchiveSaver) gTitleArchiveSaver();
}

bool LoadTitleArchive(PlayerProfile& profile) {
  const bool loaded = profile.load();
  const std::string problem = profile.loadProblem();
  // A missing file also ends here: load returns false but leaves no problem text.
  if (problem.empty()) return loaded;
  const std::string& path = profile.getPath();
  // A save that is there and cannot be read may hold the child's progress:
  // nothing this run writes replaces it.
  if (profile.loadKept()) {
    ZuliHost::FailedWrites::Keep(path);
    reportFailure("save file %s: %s; kept as it is, and this run saves nothing over it", path.c_str(), problem.c_str());
    return loaded;
  }
  const std::string kept = path + ".bad";
  std::string why;
  if (ZuliHost::DevicePath::Rename(path, kept, why)) {
    reportFailure("save file %s: %s; set aside as %s", path.c_str(), problem.c_str(), kept.c_str());
  } else {
    ZuliHost::FailedWrites::Keep(path);
    reportFailure("save file %s: %s; could not keep it as %s (%s), so this run saves nothing over it", path.c_str(),
                  problem.c_str(), kept.c_str(), why.c_str());
  }
  // Can be true after a problem: a file cut short is set aside, yet the values read from it stay
  // in use.
  return loaded;
}

void RegisterTitleSections(PlayerProfile& profile) {
  // In key order: the constructors read the configuration.
  profile.data_of<ArchiveLevel>();
  profile.data_of<ArchiveAchievement>();
  profile.data_of<ArchiveMess>();
  profile.data_of<ArchiveTutorial>();
  profile.data_of<ArchiveReadingPath>();
  // loadBytes compares both header words with the file's, so they must be set before a load.
  profile.mSchema = kTitleArchiveSchema;
  profile.mMagic = kTitleArchiveMagic;
}

PlayerProfile* GetTitleArchiver() {
  static PlayerProfile archive(currentArchivePath());
  // The static initializer makes registration run once, after the archive exists; a later change
  // of player does not move the path.
  static const bool registered = (RegisterTitleSections(archive), true);
  (void)registered;
  return &archive;
}
