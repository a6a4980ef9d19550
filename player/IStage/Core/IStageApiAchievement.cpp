#include "IStage/Core/IStageApiAchievement.h"

#include <cstdio>

#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/ISCore_Log.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "UserArchive/ArchiveAchievement.h"
#include "UserArchive/TitleArchiver.h"

namespace {
char const kBadgeText[] = "New Badge";

ArchiveAchievement& achievements() { return *GetTitleArchiver()->data_of<ArchiveAchievement>(); }

std::string badgeText(char const* achievementKey, char const* leaf) {
  char key[StoryloomConfig::kKeyPathSize];
  std::string text;
  const int n = std::snprintf(key, sizeof key, "%s.%s", achievementKey, leaf);
  if (n > 0 && n < static_cast<int>(sizeof key)) StoryloomConfig::GetParam<std::string>(text, key);
  return text;
}

// The configured texts only decide whether a page is shown; the page always
// says "New Badge" and shows its own artwork for reward kind 0.
void showRewardPopUp(int n) {
  char const* book = ISCore_GetBookName();
  char key[StoryloomConfig::kKeyPathSize];
  const int length = std::snprintf(key, sizeof key, "%s.%s.%s.%d", "Book", book ? book : "", "Achievements", n);
  const bool fits = length > 0 && length < static_cast<int>(sizeof key);
  const std::string title = fits ? badgeText(key, "title") : std::string();
  const std::string description = fits ? badgeText(key, "discription") : std::string();
  if (title.empty() || description.empty()) {
    ISCore_LogAchievementEarned(static_cast<unsigned short>(n), false);
    return;
  }
  const IStage::ISMBReward reward{kBadgeText, kBadgeText, 0};
  IStage::ISShowRewardPage("RewardPage", ISCore_CurrentScene(IStage::eLayer_Reward), 0, &reward);
  ISCore_LogAchievementEarned(static_cast<unsigned short>(n), true);
}

}  // namespace

int ISCore_CheckCounterAchievement(int n) {
  if (achievements().checkCounterType(n) == 1) showRewardPopUp(n);
  return 0;
}

int ISCore_CheckCountIdAchievement(int n, std::string id) {
  if (achievements().checkCountIdType(n, std::move(id)) == 1) showRewardPopUp(n);
  return 0;
}

int ISCore_CheckCountInRowAchievement(int n, int hit) {
  if (achievements().checkCountInRowType(n, hit) == 1) showRewardPopUp(n);
  return 0;
}

int ISCore_GetAchievementState(int n) { return achievements().getAchievementState(n); }

int ISCore_ResetAchievementCount(int n) {
  achievements().resetAchievementCount(n);
  return 0;
}

int ISCore_ClearAllAchievement() {
  achievements().clearAll();
  return 0;
}
