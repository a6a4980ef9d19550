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
