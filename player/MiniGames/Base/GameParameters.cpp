/*
 * Reads settings through the typed lookups of ConfigFile and judges whether the values a round
 * needs can be played. Refusal takes the raw node first, to tell a missing key from one of the
 * wrong type, and only then reads the number through ReadInt or ReadFloat, so it judges the value
 * those readers return. It ends at the first bad value.
 */
#include "MiniGames/Base/GameParameters.h"

#include "ConfigSystem/ConfigDataNode.h"
#include "ConfigSystem/ConfigDefine.h"
#include "ConfigSystem/ConfigFile.h"

namespace {

// What a node holds, as an author wrote it.
std::string Written(ConfigDefine::ConfigDataNode const& node) {
  // The size is checked before the cast, so a value shorter than its type is not read past its
  // end; it gives empty text, as every type but int and float does.
  if (node.type == ConfigDefine::eDT_INT && node.value && node.size >= sizeof(int))
    return std::to_string(*static_cast<int const*>(node.value));
  if (node.type == ConfigDefine::eDT_FLOAT && node.value && node.size >= sizeof(float)) {
    std::string text = std::to_string(*static_cast<float const*>(node.value));
    // std::to_string writes six decimals: 1.5 comes as "1.500000" and is cut to "1.5", while 0 is
    // cut to "0." and loses its point on the next line.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }
  return std::string();
}

}  // namespace

int GameParameters::ReadInt(ConfigFile const& config, char const* key) {
  int value = 0;
  config.getProperty_Int(key, value);
  return value;
}

void GameParameters::ReadFloat(ConfigFile const& config, char const* key, float& value) {
  // By the typed lookup, which tells the tools the type the game reads.
  float read = 0;
  if (config.getProperty_Real(key, read)) value = read;
}

std::string GameParameters::ReadText(ConfigFile const& config, char const* key) {
  std::string value;
  config.getProperty_String(key, value);
  return value;
}

tMath::tVector<float, 3> GameParameters::ReadPair(ConfigFile const& config, char const* key) {
  ConfigDefine::tVector<2> pair{{0, 0}};
  if (!config.getProperty_Vec2(key, pair)) return tMath::tVector<float, 3>();
  return tMath::tVector<float, 3>(pair.v[0], pair.v[1], 0);
}

std::string GameParameters::Refusal(ConfigFile const& config, Values const& values, std::string* key) {
  for (Value const& v : values) {
    const std::string quoted = std::string("\"") + v.key + "\"";
    const char* const type = v.type == Value::kInt ? "int" : "float";
    const std::string needs = std::string(": ") + v.what + " must be above 0";
    ConfigDefine::ConfigDataNode const* node = config.findPropertyNodeFrom(v.key);
    std::string why;
    if (!node) {
      why = quoted + " is missing" + needs;
    } else if (node->type != (v.type == Value::kInt ? ConfigDefine::eDT_INT : ConfigDefine::eDT_FLOAT)) {
      const char* written = ConfigDefine::typeName(node->type);
      why = quoted + " is written as " + (written ? written : "another type") + ", and the game reads it only as " +
            type + needs;
    } else {
      float number = 0;
      if (v.type == Value::kInt)
        number = static_cast<float>(ReadInt(config, v.key));
      else
        ReadFloat(config, v.key, number);
      // Negated rather than written as number <= 0, so that a NaN, which fails every comparison,
      // is refused as well.
      if (!(number > 0)) why = quoted + " is " + Written(*node) + needs;
    }
    if (why.empty()) continue;
    if (key) *key = v.key;
    return why;
  }
  return std::string();
}
