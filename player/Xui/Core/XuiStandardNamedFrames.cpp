/*
 * Interns the standard state and transition frame names while statics are initialized, and
 * resolves a state name to a frame that a timeline really has. Init builds a tree rooted at
 * "Normal", a map from each name to its node, and a map from state names to their "End" names. A
 * lookup tries the exact name on the timeline first, then climbs the parent links from the mapped
 * node. Both maps start empty, so before init a lookup can match exact names but has no fallbacks
 * and finds no end name; uninit returns to that state.
 */
#include "Xui/Core/XuiStandardNamedFrames.h"

#include <tuple>
#include <utility>

#include "Base/tStringID.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUITimeline.h"

namespace {

typedef tStringID<char, 0, 61> GeneralName;

// The array size comes from the header's constant. Surplus entries fail to compile, but too few
// would leave null pointers at the end, and InternedTable would pass them to AddString, so change
// the list and the constant together.
char const* const kStandardNames[kXuiStandardNamedFrameCount] = {
    "",
    "[NormalState]",
    "Normal",
    "EndNormal",
    "NormalDisable",
    "EndNormalDisable",
    "",
    "[FocusState]",
    "Focus",
    "EndFocus",
    "FocusDisable",
    "EndFocusDisable",
    "InitFocus",
    "EndInitFocus",
    "InitFocusDisable",
    "EndInitFocusDisable",
    "KillFocus",
    "EndKillFocus",
    "",
    "[PressState]",
    "Press",
    "EndPress",
    "NormalPress",
    "EndNormalPress",
    "PressDisable",
    "EndPressDisable",
    "",
    "[CheckedState]",
    "NormalCheck",
    "EndNormalCheck",
    "FocusCheck",
    "EndFocusCheck",
    "InitFocusCheck",
    "EndInitFocusCheck",
    "NormalCheckDisable",
    "EndNormalCheckDisable",
    "FocusCheckDisable",
    "EndFocusCheckDisable",
    "InitFocusCheckDisable",
    "EndInitFocusCheckDisable",
    "",
    "[SelectedState]",
    "NormalSel",
    "EndNormalSel",
    "NormalSelCheck",
    "EndNormalSelCheck",
    "NormalSelDisable",
    "EndNormalSelDisable",
    "NormalSelCheckDisable",
    "EndNormalSelCheckDisable",
    "",
    "[ScrollState]",
    "ScrollMore",
    "EndScrollMore",
    "Scrolling",
    "EndScrolling",
    "ScrollMoreDisable",
    "EndScrollMoreDisable",
    "",
};

char const* const kTransitionNames[kXuiSceneTransitionNamedFrameCount] = {
    "",
    "TransTo",
    "EndTransTo",
    "TransFrom",
    "EndTransFrom",
    "TransBackTo",
    "EndTransBackTo",
    "TransBackFrom",
    "EndTransBackFrom",
};

// Each name of the tree with its parent, parents first.
struct Edge {
  char const* mName;
  char const* mParent;
};
// The order is a requirement: initTree finds a parent with operator[], which yields a null node
// for a name not added yet, so a child listed ahead of its parent would dereference null.
constexpr Edge kTree[] = {
    {"KillFocus", "Normal"},
    {"Focus", "Normal"},
    {"NormalDisable", "Normal"},
    {"NormalCheck", "Normal"},
    {"NormalSel", "Normal"},
    {"ScrollMore", "Normal"},
    {"InitFocus", "Focus"},
    {"FocusDisable", "Focus"},
    {"Press", "Focus"},
    {"Drag", "Focus"},
    {"InitFocusDisable", "FocusDisable"},
    {"NormalPress", "Press"},
    {"PressDisable", "NormalPress"},
    {"NormalDrag", "Drag"},
    {"DragDisable", "NormalDrag"},
    {"FocusCheck", "NormalCheck"},
    {"NormalCheckDisable", "NormalCheck"},
    {"InitFocusCheck", "FocusCheck"},
    {"FocusCheckDisable", "FocusCheck"},
    {"InitFocusCheckDisable", "NormalCheckDisable"},
    {"NormalSelCheck", "NormalSel"},
    {"NormalSelDisable", "NormalSel"},
    {"NormalSelCheckDisable", "NormalSelDisable"},
    {"Scrolling", "ScrollMore"},
    {"ScrollMoreDisable", "Scrolling"},
};

// End names beyond the 26 of the tree.
char const* const kHoverNames[] = {"NormalHover",    "NormalKillHover", "FocusHover",
                                   "FocusKillHover", "ScrollMoreHover", "ScrollMoreKillHover"};

template <std::size_t N>
struct InternedTable {
  char const* mNames[N];
  explicit InternedTable(char const* const (&texts)[N]) {
    for (std::size_t i = 0; i < N; ++i) mNames[i] = GeneralName::AddString(texts[i]);
  }
};

InternedTable<kXuiStandardNamedFrameCount> const sStandard(kStandardNames);
InternedTable<kXuiSceneTransitionNamedFrameCount> const sTransition(kTransitionNames);

}  // namespace

// Binds to the interned array itself, keeping its size in the type. The entries are null until
// this file's static constructors have run, so static initializers elsewhere must not rely on
// them.
char const* const (&XUI_STANDARD_NAMED_FRAMES_NAME_TABLE)[kXuiStandardNamedFrameCount] = sStandard.mNames;
char const* const (&XUI_SCENE_TRANSITION_NAMED_FRAMES_NAME_TABLE)[kXuiSceneTransitionNamedFrameCount] =
    sTransition.mNames;

namespace Xui {

// Built piecewise because NTree can be neither copied nor moved: the value has to be constructed
// in place, here from no arguments.
NTreePair g_Root(std::piecewise_construct, std::forward_as_tuple("Normal"), std::forward_as_tuple());
std::map<std::string, NTreePair*> g_FastNodeMap;
std::map<std::string, std::string> g_EndNameMap;

// Deleting the map destroys the nodes in it, whose destructors free their own maps, so a whole
// subtree goes at once. mParent is a plain back link and is left alone.
NTree::~NTree() { delete mChildren; }

NTreeChildren& NTree::Children() {
  if (!mChildren) mChildren = new NTreeChildren();
  return *mChildren;
}

NTreePair* getChild(NTreeChildren& children, char const* name) {
  auto found = name ? children.find(name) : children.end();
  return found == children.end() ? nullptr : &*found;
}

NTreePair* getParent(NTreePair* pair) { return pair ? pair->second.mParent : nullptr; }

void initTree(NTreePair& root, std::map<std::string, NTreePair*>& fastMap) {
  fastMap[root.first] = &root;
  for (Edge const& edge : kTree) {
    NTreePair* parent = fastMap[edge.mParent];
    // Keyed by name: building twice gives the same tree.
    auto inserted = parent->second.Children().try_emplace(edge.mName);
    inserted.first->second.mParent = parent;
    // The address may be kept because std::map does not move its nodes when siblings are added.
    fastMap[edge.mName] = &*inserted.first;
  }
}

void XuiInitStandardNamedframePrecedenceMap() {
  initTree(g_Root, g_FastNodeMap);
  // "Focus" gives "EndFocus"; the root is in the map too, so "Normal" gives "EndNormal". The hover
  // names added next have no node, hence an end name but no fallbacks.
  for (auto const& node : g_FastNodeMap) g_EndNameMap[node.first] = "End" + node.first;
  for (char const* name : kHoverNames) g_EndNameMap[name] = std::string("End") + name;
}

void XuiUninitStandardNamedframePrecedenceMap() {
  // Cleared ahead of the tree, as its pointers lead into the nodes destroyed on the next line. The
  // root stays, so init can build the tree again.
  g_FastNodeMap.clear();
  if (g_Root.second.mChildren) g_Root.second.mChildren->clear();
  g_EndNameMap.clear();
}

XUINamedFrame* XuiFindVisualNamedframe(XUITimeline* timeline, char const* name) {
  if (!timeline || !name) return nullptr;
  if (XUINamedFrame* exact = XUITimeline_FindNamedFrame(timeline, name)) return exact;
  auto node = g_FastNodeMap.find(name);
  if (node == g_FastNodeMap.end()) return nullptr;
  // Nearest ancestor first: "PressDisable" tries "NormalPress", "Press", "Focus" and then
  // "Normal".
  for (NTreePair* ancestor = getParent(node->second); ancestor; ancestor = getParent(ancestor)) {
    if (XUINamedFrame* frame = XUITimeline_FindNamedFrame(timeline, ancestor->first.c_str())) return frame;
  }
  return nullptr;
}

char const* XuiFindEndNameFrame(char const* name) {
  if (!name) return nullptr;
  auto found = g_EndNameMap.find(name);
  // Returns the pool's pointer rather than the map's own string, which uninit destroys.
  return found == g_EndNameMap.end() ? nullptr : GeneralName::AddString(found->second.c_str());
}

}  // namespace Xui
