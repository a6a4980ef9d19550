#pragma once
#include <cstdint>
#include <string>

struct XUIObjectData;

namespace Xui {
struct XUIData;
struct XUIObjectData;
}  // namespace Xui

// Scene files in XML (".xui"): read into a parse tree, converted into scene
// data, and written back.
std::int32_t XuiLoadObjectDataFromText(char const* path, ::XUIObjectData** out);
// Converts one parse node (and its subtree) into a constructed scene-data node.
std::int32_t XuiObjectDataConvert_r(Xui::XUIObjectData const* node, ::XUIObjectData* out);

namespace Xui {
// A new parse tree, or null when the file does not read.
XUIData* XuiLoadFromTextFile(char const* path);
XUIData* XuiLoadFDataFromText(char const* path);
// The same from XML text in memory: read as the parser meets it, or, when
// the text holds what only the whole document's tree reads (or does not
// read), from that tree.
XUIData* XuiLoadFromText(char const* text, char const* path);
// The same from the whole document's tree alone, the rules XuiLoadFromText
// keeps either way.
XUIData* XuiLoadFromTextAsTree(char const* text, char const* path);
void XuiReleaseFDataFrom(XUIData* data);
// The parse tree of scene data, for writing it as XML; null when memory runs
// out. Track paths name their rows in the animated child's class.
XUIData* XuiParseTreeFromObjectData(::XUIObjectData const* root, char const* path);
// The XML text of the tree; false when it has no root.
bool XuiSaveToText(XUIData* data, std::string& text);
// Writes the tree (replacing the file atomically); true when it has a root.
bool XuiSaveToTextFile(XUIData* data, char const* path);
bool XuiSaveFDataToText(XUIData* data, char const* path);
// Nesting deeper than this is refused: the readers recurse per level.
constexpr int kXuiMaxSceneDepth = 256;
}  // namespace Xui
