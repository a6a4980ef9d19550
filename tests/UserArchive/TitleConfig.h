#pragma once
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../Base/ScopedTempFolder.h"
#include "ConfigSystem/ConfigFile.h"

// A configuration loaded into gConfigFile for the life of the object, made
// from {dotted key, XML type name, value} rows ("vector2" values are "x y").
class TitleConfig {
 public:
  struct Row {
    std::string key;
    std::string type;
    std::string value;
  };

  explicit TitleConfig(const std::vector<Row>& rows) {
    gConfigFile.release();
    gConfigFile.setCurrentPath("");
    mLoaded = gConfigFile.load(mFolder.write("config.xml", Xml(rows)).c_str());
  }
  // The XML configuration document of the rows.
  static std::string Xml(const std::vector<Row>& rows) {
    Node root;
    for (const Row& row : rows) {
      Node* node = &root;
      std::string key = row.key;
      for (std::size_t dot; (dot = key.find('.')) != std::string::npos; key = key.substr(dot + 1))
        node = &node->children[key.substr(0, dot)];
      node->properties.push_back({key, row.type, row.value});
    }
    std::ostringstream xml;
    xml << "<config>";
    for (const auto& child : root.children) write(xml, child.first, child.second);
    xml << "</config>";
    return xml.str();
  }
  ~TitleConfig() { gConfigFile.release(); }
  TitleConfig(const TitleConfig&) = delete;
  TitleConfig& operator=(const TitleConfig&) = delete;

  bool loaded() const { return mLoaded; }

 private:
  struct Node {
    std::map<std::string, Node> children;
    std::vector<Row> properties;
  };

  static void write(std::ostringstream& xml, const std::string& name, const Node& node) {
    xml << "<node name=\"" << name << "\" nodeType=\"childNode\"><props nodeType=\"nodeProperty\">";
    for (const Row& p : node.properties) {
      xml << "<p name=\"" << p.key << "\" type=\"" << p.type << "\" ";
      if (p.type == "vector2") {
        std::istringstream values(p.value);
        std::string x, y;
        values >> x >> y;
        xml << "v0=\"" << x << "\" v1=\"" << y << "\"/>";
      } else {
        xml << "value=\"" << p.value << "\"/>";
      }
    }
    xml << "</props>";
    for (const auto& child : node.children) write(xml, child.first, child.second);
    xml << "</node>";
  }

  ScopedTempFolder mFolder;
  bool mLoaded = false;
};
