#include "IStage/Core/IStageApiAchievement.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "CSystemData.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/ISCore_Log.h"
#include "QVR/CPlayerProfile.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "UserArchive/ArchiveAchievement.h"
#include "UserArchive/TitleArchiver.h"

namespace {

ArchiveAchievement& achievements() { return *GetTitleArchiver()->data_of<ArchiveAchievement>(); }

std::string badgeText(char const* achievementKey, char const* leaf) {
  char key[StoryloomConfig::kKeyPathSize];
  std::string text;
  const int n = std::snprintf(key, sizeof key, "%s.%s", achievementKey, leaf);
  if (n > 0 && n < static_cast<int>(sizeof key)) StoryloomConfig::GetParam<std::string>(text, key);
  return text;
}

// A badge's title and words as the book gives them; both empty when the
// key does not fit.
struct BadgeTexts {
  std::string title, words;
};
BadgeTexts badgeTexts(int n) {
  char const* book = ISCore_GetBookName();
  char key[StoryloomConfig::kKeyPathSize];
  const int length = std::snprintf(key, sizeof key, "%s.%s.%s.%d", "Book", book ? book : "", "Achievements", n);
  if (length <= 0 || length >= static_cast<int>(sizeof key)) return {};
  return {badgeText(key, "title"), badgeText(key, "discription")};
}

// An achievement is a badge when the book gives it a title and a
// description: the badge page shows it and the profile keeps its number.
bool isBadge(int n) {
  const BadgeTexts texts = badgeTexts(n);
  return !texts.title.empty() && !texts.words.empty();
}

// The badge's card says which badge it is, in the title and the words the
// book gives it (the guide promises them, and a child earns a badge by
// name), over its own artwork for reward kind 0.
void showRewardPopUp(int n) {
  const BadgeTexts texts = badgeTexts(n);
  if (texts.title.empty() || texts.words.empty()) {
    ISCore_LogAchievementEarned(static_cast<unsigned short>(n), false);
    return;
  }
  const IStage::ISMBReward reward{texts.title.c_str(), texts.words.c_str(), 0};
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

void ISCore_KeepBadgesInProfile() {
  if (!IStage::g_pIStageContext) return;
  std::uint32_t& kept = IStage::g_pIStageContext->m_nBadgesInProfile;
  std::uint32_t complete = 0;
  for (int n = 1; n <= IStage::eAchievement_Count; ++n)
    if (achievements().getAchievementState(n)) complete |= 1u << n;
  if ((complete & ~kept) == 0) return;
  QVR::CPlayerProfile profile(CSystemData::Instance()->GetCurrentPlayerID());
  bool added = false;
  for (int n = 1; n <= IStage::eAchievement_Count; ++n)
    if ((complete & ~kept & (1u << n)) && isBadge(n)) added = profile.AddBadge(static_cast<unsigned>(n)) || added;
  // A profile that cannot be written is told once by the writer; the next
  // start tries again from the title save file.
  if (added) profile.Save();
  kept = complete;
}

int ISCore_ClearAllAchievement() {
  achievements().clearAll();
  return 0;
}
