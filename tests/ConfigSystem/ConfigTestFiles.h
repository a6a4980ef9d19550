#pragma once
#include <string>

// Small XML configuration documents for the tests.
namespace ConfigXml {

inline std::string document(const std::string& nodes) { return "<config>\n" + nodes + "</config>\n"; }

inline std::string node(const std::string& name, const std::string& inner) {
  return "<node name=\"" + name + "\" nodeType=\"childNode\">" + inner + "</node>\n";
}

inline std::string properties(const std::string& inner) {
  return "<props nodeType=\"nodeProperty\">" + inner + "</props>";
}

// `attributes` holds the value attributes, for example "value=\"3\"" or "v0=\"1\" v1=\"2\"".
inline std::string property(const std::string& name, const std::string& type, const std::string& attributes) {
  return "<p name=\"" + name + "\" type=\"" + type + "\" " + attributes + "/>";
}

}  // namespace ConfigXml
