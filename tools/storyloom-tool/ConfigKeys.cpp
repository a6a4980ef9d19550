/*
 * Turns a configuration's XML text into flat maps of dotted keys and node paths with their lines,
 * then words warnings by setting those maps against what a game asked for. Read fills the maps
 * through the recursive Visit; Unread and Mistyped take the filled maps as arguments, so a caller
 * runs Read first. Unread adds a spelling suggestion from Nearest, which compares keys under the
 * same node by edit distance. Nothing is kept between calls.
 */
#include "ConfigKeys.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>

#include "ConfigSystem/ConfigDataNode.h"
#include "ConfigSystem/ConfigDefine.h"
#include "ConfigSystem/ConfigFile.h"
#include "XmlNesting.h"

namespace {

void Visit(const TiXmlElement* e, std::vector<std::string>& path, std::map<std::string, ConfigKeys::Setting>* out,
           std::map<std::string, int>* nodes) {
  // Siblings are taken by the loop and children by recursion; a null e, as for an element without
  // children, ends the call at once.
  for (; e; e = e->NextSiblingElement()) {
    const char* type = e->Attribute("nodeType");
    const char* name = e->Attribute("name");
    if (type && std::string(type) == "childNode") {
      path.push_back(name ? name : "");
      std::string key;
      for (const std::string& part : path) key += (key.empty() ? "" : ".") + part;
      // nodes may be null, out may not. emplace keeps the first line of a repeated path, while a
      // repeated property key below is overwritten by its last occurrence.
      if (nodes) nodes->emplace(key, e->Row());
      Visit(e->FirstChildElement(), path, out, nodes);
      // path is shared by the whole walk, so the part has to go again before the next sibling is
      // read.
      path.pop_back();
    } else if (type && std::string(type) == "nodeProperty") {
      // This element only wraps properties: it adds no part to the path.
      Visit(e->FirstChildElement(), path, out, nodes);
    } else if (name) {
      std::string key;
      // Each part brings its own dot, so path {"Root"} and name "StartBook" give "Root.StartBook",
      // and a property outside any node keeps its bare name.
      for (const std::string& part : path) key += part + ".";
      ConfigKeys::Setting setting;
      setting.value = e->Attribute("value") ? e->Attribute("value") : "";
      setting.line = e->Row();
      (*out)[key + name] = setting;
    }
  }
}

std::string Lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes above 127 can be as plain char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Edits (insertions, deletions, changes, swaps of neighbours) from a to b.
std::size_t Distance(const std::string& a, const std::string& b) {
  // d[i][j] is the cost of turning the first i letters of a into the first j of b. The swap case
  // makes "gaol" to "goal" cost 1, taken from d[1][1] + 1, where two changes would cost 2.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

std::string Parent(const std::string& key) {
  const std::size_t dot = key.rfind('.');
  return dot == std::string::npos ? std::string() : key.substr(0, dot);
}

// Without a dot rfind gives npos, and npos + 1 wraps to 0, so the whole key is returned.
std::string Leaf(const std::string& key) { return key.substr(key.rfind('.') + 1); }

}  // namespace

void ConfigKeys::Read(const std::string& text, std::map<std::string, Setting>* properties,
                      std::map<std::string, int>* nodes) {
  // The configuration's own reader tells a text it refuses; its keys are none.
  if (!XmlNesting::Within(text)) return;
  TiXmlDocument document;
  document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
  std::vector<std::string> path;
  // The walk starts below the root element, whose name is therefore no part of any key.
  if (document.RootElement()) Visit(document.RootElement()->FirstChildElement(), path, properties, nodes);
}

std::string ConfigKeys::Nearest(const std::string& key, const std::set<std::string>& known) {
  const std::string parent = Parent(key), leaf = Lower(Leaf(key));
  std::string best;
  std::size_t bestDistance = 0;
  for (const std::string& k : known) {
    if (Parent(k) != parent) continue;
    const std::size_t d = Distance(leaf, Lower(Leaf(k)));
    // The first candidate is taken at any distance; after it the strict comparison keeps the
    // earlier key in sorted order on a tie. The limit below then lets a four-letter leaf differ by
    // 2 edits but not by 3.
    if (best.empty() || d < bestDistance) {
      best = k;
      bestDistance = d;
    }
  }
  // A name that needs more edits than half its letters is another name.
  return !best.empty() && bestDistance * 2 <= leaf.size() ? best : std::string();
}

std::vector<std::string> ConfigKeys::Unread(const std::string& file, const std::map<std::string, Setting>& properties,
                                            const std::string& under, const std::set<std::string>& read,
                                            const std::vector<std::string>& needed) {
  std::vector<std::string> warnings;
  for (const auto& p : properties) {
    // The prefix is compared as plain text: "Root.A" also covers "Root.AB", unless `under` ends in
    // a dot.
    if (p.first.compare(0, under.size(), under) != 0 || read.count(p.first)) continue;
    std::string said =
        file + ":" + std::to_string(p.second.line) + ": warning: the game never reads \"" + p.first + "\"";
    const std::string near = Nearest(p.first, read);
    if (!near.empty()) said += " (" + Leaf(p.first) + ": did you mean " + Leaf(near) + "?)";
    warnings.push_back(said);
  }
  for (const std::string& key : needed)
    if (!properties.count(key))
      warnings.push_back(file + ":0: warning: \"" + key + "\" is missing, and the game has no value of its own for it");
  return warnings;
}

std::vector<std::string> ConfigKeys::Mistyped(const std::string& file, const ConfigFile& loaded,
                                              const std::map<std::string, Setting>& properties,
                                              const std::map<std::string, int>& types,
                                              const std::set<std::string>& refused) {
  std::vector<std::string> warnings;
  for (const auto& asked : types) {
    const ConfigDefine::ConfigDataNode* held = loaded.findPropertyNodeFrom(asked.first.c_str());
    const auto at = properties.find(asked.first);
    // A key is passed over when the file lacks it, the types agree, it has no known line, or the
    // game refuses it itself.
    if (!held || held->type == asked.second || at == properties.end() || refused.count(asked.first)) continue;
    const char* written = ConfigDefine::typeName(held->type);
    const char* read = ConfigDefine::typeName(asked.second);
    const char* as = asked.second == ConfigDefine::eDT_STRING ? "empty text"
                     : asked.second == ConfigDefine::eDT_BOOL ? "false"
                                                              : "0";
    warnings.push_back(file + ":" + std::to_string(at->second.line) + ": warning: \"" + asked.first +
                       "\" is written as " + (written ? written : "another type") + ", and the game reads it only as " +
                       (read ? read : "another type") + ": it reads as " + as);
  }
  return warnings;
}
