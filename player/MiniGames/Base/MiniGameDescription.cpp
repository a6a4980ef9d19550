/*
 * Helpers for the descriptions of world games: one gathers the settings that hold text, the other
 * lists every reason why a run does not fit its map, with the numbers in the message.
 */
#include "MiniGames/Base/MiniGameDescription.h"

#include "ConfigSystem/ConfigFile.h"

MiniGameDescription::Settings MiniGameDescription::SetSettings(ConfigFile const& node,
                                                               std::vector<char const*> const& keys) {
  Settings settings;
  for (char const* key : keys) {
    std::string value;
    if (node.getProperty_String(key, value) && !value.empty()) settings.emplace_back(key, value);
  }
  return settings;
}

std::vector<std::string> MiniGameDescription::RunFitsMap(ConfigFile const& node, float width, float height,
                                                         float startX, float startY) {
  // A start outside the map stands in an empty, dark world that cannot be
  // won; a finish past the map's end runs through one until the time is up.
  const auto number = [](float value) {
    // A width of 100 comes as "100.000000"; the cut stops at the point, so the zeros of the whole
    // number stay and the text ends as "100".
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  };
  const std::string map = "the map's " + number(width) + " x " + number(height) + " pixels";
  std::vector<std::string> refusals;
  // The far edges are outside: on a map 480 wide, x 479 fits and 480 does not. The negated form
  // also refuses a NaN.
  if (!(startX >= 0 && startX < width && startY >= 0 && startY < height))
    refusals.push_back("the level's player starts at (" + number(startX) + ", " + number(startY) + "), outside " + map +
                       ": it stands in an empty world");
  int length = 0;
  // A length equal to the width still fits, and a GameLength that cannot be read as an int adds no
  // refusal here.
  if (node.getProperty_Int("GameLength", length) && static_cast<float>(length) > width)
    refusals.push_back("GameLength " + std::to_string(length) + " runs past the end of " + map +
                       ": the last of the run is an empty world");
  return refusals;
}
