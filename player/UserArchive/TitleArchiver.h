#pragma once
#include <cstdint>
#include <string>

#include "UserProfile/PlayerProfile.h"

// The title save file "Book.dat": magic "BOOK", schema 0x18290018, then the
// five sections back to back in key order with no keys or lengths:
// 0 ArchiveLevel, 1 ArchiveAchievement, 2 ArchiveMess, 3 ArchiveTutorial,
// 4 ArchiveReadingPath.
const std::uint32_t kTitleArchiveMagic = 0x4B4F4F42u;
const std::uint32_t kTitleArchiveSchema = 0x18290018u;
const char kTitleArchiveName[] = "Book.dat";

// The process-wide title save file of the current player and package, made
// on the first call, which must come after "Data/config" is loaded (the
// sections read it).
PlayerProfile* GetTitleArchiver();

// Reads the title save file at start-up. A file that is there but cannot be
// read whole is renamed to "Book.dat.bad" (replacing an older one) so that
// the next save does not destroy what it held, and one line names it and
// why. Returns what `PlayerProfile::load` returns.
bool LoadTitleArchive(PlayerProfile& profile);

// Puts the title's header words and each missing section into a profile.
void RegisterTitleSections(PlayerProfile& profile);

// The book engine's save of the title save file, as it saves on power low
// (it knows the player whose progress is never written); set while a book
// is open, null otherwise.
void SetTitleArchiveSaver(void (*save)());

// A best is kept the moment it is made: ArchiveMess word `word` takes
// `value` and the title save file is written at once through the saver, so
// that a device stopped on the result card (power, Exit, suspend) finds it
// there. A word outside the section keeps nothing, with a trace.
void KeepTitleBest(int word, int value);

// The save file in a local data folder; a folder without a trailing '/'
// gets one.
std::string BuildTitleArchivePath(const std::string& localDataPath);
