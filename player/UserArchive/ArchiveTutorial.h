#pragma once
#include <cstdint>

#include "UserArchive/ArchiveFileWord.h"
#include "UserProfile/ISerializable.h"
#include "UserProfile/ProfileData.h"

// The tutorial voice-overs the reader has heard; bit n is tutorial n.
enum ETutorialType : int {
  eTutorial_ReadingLevel = 0,
  eTutorial_ReadingMode = 1,
  eTutorial_ReadToMe = 2,
  eTutorial_ReadWithMe = 3,
  eTutorial_ReadOnMyOwn = 4,
  eTutorial_StoryMap = 5,
  eTutorial_Unused6 = 6,
  eTutorial_Game = 7,
  eTutorial_Microphone = 8,
  eTutorial_MicrophoneAppLaunch = 9,
  eTutorial_RewardPage = 10,
  eTutorial_Unused11 = 11,
  eTutorial_Count = 12,
};

// Section 3 of the title save file: one word of tutorial-heard bits.
class ArchiveTutorial : public ISerializable, public ProfileData<3> {
 public:
  static constexpr unsigned kFileWords = 1;

  int IsTutorialChecked(ETutorialType type) const;
  void SetTutorialChecked(ETutorialType type);
  void SetTutorialUnChecked(ETutorialType type);

  void serialize(BinaryAccess::DataWriter<BinaryAccess::SaveDiskFile, 4, 512>& writer) override;
  bool deserialize(BinaryAccess::DataReader<BinaryAccess::LoadDiskFile, 4>& reader) override;

  static ArchiveFileWord FileWord(unsigned index);

  std::uint32_t mTutorialBits = 0;
};
