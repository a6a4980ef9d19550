/*
 * Sorts each score into one of three counts and turns the counts into card text. Take feeds the
 * counts, MoreWords words the bonuses and costs, and Show sends both texts to the HUD without
 * changing the tally.
 */
#include "MiniGames/Base/MiniGameCardTally.h"

#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISUIMessages.h"
#include "Xui/Class/XuiLabel.h"
#include "Xui/XuiElementFunctions.h"

void MiniGameCardTally::Take(int score) {
  if (score == 1)
    ++things;
  else if (score > 1)
    ++bonuses;
  else
    ++costs;
}

std::string MiniGameCardTally::MoreWords(Words const& words) const {
  // For "star", 1 gives "a star" and 3 gives "3 stars", so a word must take "a" and a plain "s".
  // Two bonuses and one cost read like "2 stars, a rock in".
  auto some = [](int n, char const* thing) {
    return (n == 1 ? std::string("a ") : std::to_string(n) + " ") + thing + (n == 1 ? "" : "s");
  };
  // Short enough for the card's line between its title and its count.
  if (bonuses > 0 && costs > 0)
    return some(bonuses, words.bonus) + ", " + some(costs, words.cost) + " " + words.costGoneShort;
  if (bonuses > 0) return some(bonuses, words.bonus) + " too!";
  return costs > 0 ? some(costs, words.cost) + " " + words.costGone : "";
}

void MiniGameCardTally::Show(Words const& words) const {
  _XUIOBJ* const hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD);
  if (!hud) return;
  if (_XUIOBJ* count = Xui::XuiFindChildAll(hud, "CardCount", Xui::XuiLabel::s_hClass))
    IStage::ISSendControlText(count, std::to_string(things).c_str());
  if (_XUIOBJ* more = Xui::XuiFindChildAll(hud, "CardMore", Xui::XuiLabel::s_hClass))
    IStage::ISSendControlText(more, MoreWords(words).c_str());
}
