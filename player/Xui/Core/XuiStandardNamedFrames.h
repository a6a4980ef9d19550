#pragma once
#include <cstdint>
#include <map>
#include <string>

struct XUINamedFrame;
struct XUITimeline;

// The published vocabulary of state and transition frames (texts interned in
// the general pool), groups opened by "" and a bracketed header.
constexpr std::uint32_t kXuiStandardNamedFrameCount = 59;
constexpr std::uint32_t kXuiSceneTransitionNamedFrameCount = 9;
extern char const* const (&XUI_STANDARD_NAMED_FRAMES_NAME_TABLE)[kXuiStandardNamedFrameCount];
extern char const* const (&XUI_SCENE_TRANSITION_NAMED_FRAMES_NAME_TABLE)[kXuiSceneTransitionNamedFrameCount];

namespace Xui {

// The precedence tree: a state frame's fallbacks are its ancestors, up to
// "Normal".
struct NTree;
typedef std::map<std::string, NTree> NTreeChildren;
typedef std::pair<std::string const, NTree> NTreePair;
struct NTree {
  NTreeChildren* mChildren = nullptr;  // owned
  NTreePair* mParent = nullptr;        // null at the root
  NTree() = default;
  NTree(NTree const&) = delete;
  NTree& operator=(NTree const&) = delete;
  ~NTree();
  NTreeChildren& Children();
};

extern NTreePair g_Root;
extern std::map<std::string, NTreePair*> g_FastNodeMap;
extern std::map<std::string, std::string> g_EndNameMap;

void initTree(NTreePair& root, std::map<std::string, NTreePair*>& fastMap);
NTreePair* getChild(NTreeChildren& children, char const* name);
NTreePair* getParent(NTreePair* pair);

void XuiInitStandardNamedframePrecedenceMap();
void XuiUninitStandardNamedframePrecedenceMap();
// The timeline's frame for a state name, or for its first fallback present.
XUINamedFrame* XuiFindVisualNamedframe(XUITimeline* timeline, char const* name);
// "End" + name for the names of the end-name map (interned), else null.
char const* XuiFindEndNameFrame(char const* name);

}  // namespace Xui
