#pragma once
#include <cstdint>

namespace IStage {

// Reading modes: 0 read to me (narration, automatic page turns), 1 and 2
// without narration; 2 is forced on the glossary and reward spreads and in
// mini-games.
enum READ_MODE : int {
  eReadMode_ReadToMe = 0,
  eReadMode_ReadMyself = 1,
  eReadMode_NoNarration = 2,
};

// Reading levels 1 to 3; -1 not set.
enum LEVEL_ID : int {
  eLevel_None = -1,
  eLevel_1 = 1,
  eLevel_2 = 2,
  eLevel_3 = 3,
};

// A player profile's grade: 0 and 255 are named by the levelling rules,
// every other value is some higher grade.
enum EUserGrade : int {
  eUserGrade_0 = 0,
  eUserGrade_Default = 255,
};

// A spread id that the book does not have.
constexpr int kISNoSpread = 0x7fffffff;
// The framework's general failure, the engine's usual error result.
constexpr std::int32_t kISFail = static_cast<std::int32_t>(0x80004005u);

}  // namespace IStage

// The counters of the current levelling window.
struct AutoLevelingInfo {
  int nAnswerCount;
  int nRightCount;
  int nWrongCount;
};
