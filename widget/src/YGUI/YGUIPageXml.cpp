/*
 * Reads typed attributes from page elements and builds their animations from nested "AnimationSet"
 * and "KeyFrame" elements. The attribute readers supply a fallback for what is absent, and
 * CreateAnimation uses them to size and fill its sets. CheckNesting works on the raw text instead
 * and has to run before parsing, because rapidxml recurses with each nested element.
 */
#include "YGUI/YGUIPageXml.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "XmlNesting.h"
#include "YGUI/YGUIAnimation.h"
#include "YGUI/YGUIAnimeFrame.h"
#include "YGUI/YGUIAnimeSet.h"
#include "YGUI/YGUIFixedPoint.h"

namespace YGUIPageXml {

namespace {

int CountChildren(rapidxml::xml_node<char>* element, const char* name) {
  int count = 0;
  for (rapidxml::xml_node<char>* child = element->first_node(name); child; child = child->next_sibling(name))
    if (child->type() == rapidxml::node_element) ++count;
  return count;
}

YGUIAnimeFrame* CreateKeyFrame(rapidxml::xml_node<char>* key, int width, int height) {
  YGUIAnimeFrame* frame = new YGUIAnimeFrame;
  frame->mTime = FixedAttribute(key, "Time", 0);
  frame->mX = IntAttribute(key, "x", 0);
  frame->mY = IntAttribute(key, "y", 0);
  frame->mAngle = FixedAttribute(key, "Angle", 0);
  // 4096 is 1.0 in 20.12 fixed point, so a key without these attributes keeps full scale and
  // opacity; 0.5 would be 2048.
  frame->mScaleX = FixedAttribute(key, "ScaleX", 4096);
  frame->mScaleY = FixedAttribute(key, "ScaleY", 4096);
  frame->mOpacity = FixedAttribute(key, "Opacity", 4096);
  frame->mWidth = width;
  frame->mHeight = height;
  return frame;
}

}  // namespace

std::string Attribute(rapidxml::xml_node<char>* element, const char* name) {
  rapidxml::xml_attribute<char>* attribute = element->first_attribute(name);
  return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

int IntAttribute(rapidxml::xml_node<char>* element, const char* name, int fallback) {
  rapidxml::xml_attribute<char>* attribute = element->first_attribute(name);
  // The value is read as a C string, so the document must be parsed with rapidxml's string
  // terminators left on.
  return attribute ? YGUIFixedPoint::ParseInt(attribute->value()) : fallback;
}

int FixedAttribute(rapidxml::xml_node<char>* element, const char* name, int fallback) {
  rapidxml::xml_attribute<char>* attribute = element->first_attribute(name);
  return attribute ? YGUIFixedPoint::FromFloat(YGUIFixedPoint::ParseFloat(attribute->value())) : fallback;
}

YGUIAnimation* CreateAnimation(rapidxml::xml_node<char>* element) {
  if (!element->first_node()) return nullptr;
  // The smaller number wins: AnimSetNum 5 with two children gives room for 2, and a missing
  // AnimSetNum gives 0 and so no animation.
  const int capacity = std::min(IntAttribute(element, "AnimSetNum", 0), CountChildren(element, "AnimationSet"));
  if (capacity <= 0) return nullptr;
  const int width = IntAttribute(element, "Width", 0);
  const int height = IntAttribute(element, "Height", 0);
  YGUIAnimation* animation = new YGUIAnimation(capacity);
  animation->Initialize();
  for (rapidxml::xml_node<char>* node = element->first_node("AnimationSet"); node;
       node = node->next_sibling("AnimationSet")) {
    if (node->type() != rapidxml::node_element) continue;
    const std::string name = Attribute(node, "Name");
    const int wanted = IntAttribute(node, "KeyFrameNum", 0);
    if (wanted <= 0) {
      std::printf("[YGUIGrid][CreateAnimationFromXml] AnimationSet \"%s\" without KeyFrameNum skipped\n", name.c_str());
      continue;
    }
    // A set may have no key frame at all; it then ends at its first update.
    YGUIAnimeSet* set = new YGUIAnimeSet(std::max(1, std::min(wanted, CountChildren(node, "KeyFrame"))));
    set->Initialize();
    set->SetName(name);
    for (rapidxml::xml_node<char>* key = node->first_node("KeyFrame"); key; key = key->next_sibling("KeyFrame")) {
      if (key->type() != rapidxml::node_element) continue;
      YGUIAnimeFrame* frame = CreateKeyFrame(key, width, height);
      // The set owns a frame only once it accepts it. A refused frame is deleted here and the
      // remaining keys are left out; a refused set below is treated likewise.
      if (!set->AddKeyFrame(frame)) {
        delete frame;
        break;
      }
    }
    if (!animation->AddAnimeSet(set)) {
      set->Destroy();
      delete set;
      break;
    }
  }
  return animation;
}

void CheckNesting(const char* text) {
  const std::string refusal = XmlNesting::Refusal(text, std::strlen(text), kMaxNesting, XmlNesting::Parser::kInSitu);
  // parse_error keeps the message pointer without copying it, so a literal is passed and not the
  // local refusal string.
  if (!refusal.empty()) throw rapidxml::parse_error("elements nested too deeply", const_cast<char*>(text));
}

}  // namespace YGUIPageXml
