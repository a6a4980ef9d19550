/*
 * Keeps one bit per tutorial in a single word, which is the section's whole content.
 */
#include "UserArchive/ArchiveTutorial.h"

namespace {

bool isTutorial(ETutorialType type) { return type >= 0 && type < eTutorial_Count; }

}  // namespace

int ArchiveTutorial::IsTutorialChecked(ETutorialType type) const {
  // The range test must come first, as a negative shift is undefined; bits 0x22 with type 5 give
  // 1.
  return isTutorial(type) && (mTutorialBits >> type & 1u) ? 1 : 0;
}

void ArchiveTutorial::SetTutorialChecked(ETutorialType type) {
  if (isTutorial(type)) mTutorialBits |= 1u << type;
}

void ArchiveTutorial::SetTutorialUnChecked(ETutorialType type) {
  if (isTutorial(type)) mTutorialBits &= ~(1u << type);
}

void ArchiveTutorial::serialize(BinaryAccess::SaveWriter& writer) { writer.Write(mTutorialBits); }

bool ArchiveTutorial::deserialize(BinaryAccess::LoadReader& reader) {
  ArchiveFileWord::Check(reader, kFileWords, FileWord);
  reader.Read(mTutorialBits);
  // True even when the word was missing: the reader remembers the shortage, and PlayerProfile
  // reports it after the last section.
  return true;
}

// One bit for each tutorial kind, 0 to 11.
ArchiveFileWord ArchiveTutorial::FileWord(unsigned index) {
  return index == 0 ? ArchiveFileWord::Bits("w0 tutorials heard", (1u << (eTutorial_Unused11 + 1)) - 1)
                    : ArchiveFileWord();
}
