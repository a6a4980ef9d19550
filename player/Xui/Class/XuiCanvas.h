#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;
struct XUIMessageMouse;

namespace Xui {

class XuiScene;

// A slot's current scene (0 = none).
struct XuiNavScene {
  _XUIOBJ* m_hScene = nullptr;
};

// A new-page navigation in flight: each half is cleared when its
// transition ends (outer handles).
struct XuiNavigateEndTag {
  _XUIOBJ* m_hOutgoing = nullptr;
  _XUIOBJ* m_hIncoming = nullptr;
};

// A scene out of the child list while a transition detached it.
struct UnlinkedSceneNode {
  _XUIOBJ* m_hScene;
  XuiScene* m_pScene;
  std::uint32_t m_bForceRender;  // drawn even when not in transition

  bool operator==(UnlinkedSceneNode const& other) const;
};

// The root of the user interface. Its children are scenes; it keeps per
// navigation slot the current scene, the navigations in flight and the
// scenes detached for their transitions, draws slots in ascending order and
// routes pointer and key input.
class XuiCanvas : public XuiObjectImplBase<XuiCanvas> {
 public:
  std::map<std::uint32_t, XuiNavScene> m_mapNavScenes;
  std::map<std::uint32_t, XuiSceneInitData> m_mapPendingPages;
  std::map<std::uint32_t, XuiNavigateEndTag> m_mapNavigateEndTags;
  std::string m_strVisualPrefix;
  std::map<std::uint32_t, std::vector<UnlinkedSceneNode> > m_mapUnlinkedScenes;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(XuiCanvas* self, XUIMessage* message);

  _XUIOBJ* CurrentScene(std::uint32_t slot);
  XuiNavScene* _CurrentScene(std::uint32_t slot);
  _XUIOBJ* CreateScene(std::uint32_t slot, XuiSceneInitData* init);
  std::int32_t InTransition(std::uint32_t slot);
  std::int32_t NavigateForward(std::uint32_t slot, XuiSceneInitData* init);
  std::int32_t NavigateBack(std::uint32_t slot);
  std::int32_t NavigateNewPage(std::uint32_t slot, XuiSceneInitData* init);
  std::int32_t NavigateOneByOne(std::uint32_t slot, XuiSceneInitData* init);
  // Leaves in the scene's sibling links where it is to be linked again:
  // after the last child of a smaller slot, before the first of a larger.
  void UpdataUnlinkNodeInfo(_XUIOBJ* scene);

  // The detached-scene lists, kept by the scenes' transitions.
  void AddUnlinkedScene(std::uint32_t slot, _XUIOBJ* scene);
  void RemoveUnlinkedScene(std::uint32_t slot, _XUIOBJ* scene);

 private:
  _XUIOBJ* Outer() const;
  // The slot's current scene when it may navigate now, else null.
  _XUIOBJ* ReadyToNavigate(std::uint32_t slot);
  _XUIOBJ* CreateEmptyScene(std::uint32_t slot);
  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  std::int32_t OnDestroy();
  std::int32_t OnTransitionEnd(XUIMessageTransition const* transition);
  std::int32_t OnMouseDown(XUIMessageMouse* mouse, std::int32_t& handled);
  std::int32_t OnMouseUpOrMove(std::uint32_t id, XUIMessageMouse const* mouse);
  std::int32_t OnKey(XUIMessage* message);
};

// The canvas level's instance of h, or null when h is no canvas.
XuiCanvas* XuiCanvasFromHandle(_XUIOBJ* h);
// The canvas among h's ancestors (outer handle), or null.
_XUIOBJ* XuiFindCanvasOf(_XUIOBJ* h);

}  // namespace Xui
