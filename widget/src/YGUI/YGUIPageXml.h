#pragma once
#include <string>

#include <rapidxml/rapidxml.hpp>

class YGUIAnimation;

// Reading page files: attributes by exact name, element animations, and the
// guard that keeps the recursive XML parser within the stack.
namespace YGUIPageXml {

// Deeper nesting than any page has; beyond it a file is refused before parsing.
const int kMaxNesting = 256;

// The attribute's value, empty when absent.
std::string Attribute(rapidxml::xml_node<char>* element, const char* name);
// The attribute read like atoi, `fallback` when absent.
int IntAttribute(rapidxml::xml_node<char>* element, const char* name, int fallback);
// The attribute as a float in 20.12 fixed point, `fallback` (already fixed) when absent.
int FixedAttribute(rapidxml::xml_node<char>* element, const char* name, int fallback);

// The element's animation sets ("AnimSetNum", "AnimationSet" children with
// "KeyFrame" children), or null. Capacities are bounded by the children that
// are there; a set without a "KeyFrameNum" is skipped with a trace.
YGUIAnimation* CreateAnimation(rapidxml::xml_node<char>* element);

// Throws rapidxml::parse_error when the zero-terminated text nests elements
// deeper than kMaxNesting, as the nesting measure reads it for this parser.
void CheckNesting(const char* text);

}  // namespace YGUIPageXml
