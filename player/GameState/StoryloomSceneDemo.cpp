/*
 * Runs a two-scene show on a canvas: Start brings the module up, loads an optional skin and the
 * first scene, and enters that scene in navigation slot 0. Update, Draw and ProcessInput then work
 * only while the module is running. A released touch goes to the canvas first, and the id of the
 * control that holds the pointer's focus afterwards decides in Navigate whether the slot moves
 * forward or back.
 */
#include "GameState/StoryloomSceneDemo.h"

#include <cstdio>
#include <cstring>

#include "Base/InputMessage.h"
#include "Base/ScreenSize.h"
#include "Base/Trace.h"
#include "GameState/DemoDockingItem.h"
#include "RenderSystem/RH.h"
#include "TitleFile.h"
#include "Xui/Class/XuiCanvas.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiFocus.h"

namespace {

constexpr std::uint32_t kSlot = 0;
constexpr std::uint8_t kFocusedUser = 253;

}  // namespace

StoryloomSceneDemo::~StoryloomSceneDemo() {
  // Stopped here because virtual calls made during Uninit still reach this class's overrides; from
  // the base class's destructor they no longer would.
  if (Running()) Uninit();
}

bool StoryloomSceneDemo::Start(std::string const& folder) {
  m_folder = folder;
  // A folder "demo" becomes "demo/", so file names can be appended directly; an empty one stays
  // empty, since a lone slash would make them absolute paths.
  if (!m_folder.empty() && m_folder.back() != '/') m_folder += '/';
  Xui::XuiInstallElementLibrary();
  if (Init(nullptr) < 0) return false;
  std::string const skin = m_folder + kSkin;
  // The open only tests that the file is there, and is not tried when Admit refuses the path. The
  // skin is optional: a missing one is passed over, and one that fails to load is traced while
  // Start goes on.
  if (std::FILE* f = TitleFile::Admit(skin) ? std::fopen(skin.c_str(), "rb") : nullptr) {
    std::fclose(f);
    if (LoadSkin(skin.c_str(), nullptr) < 0)
      trace(nullptr, 0, false, false, false, "[StoryloomSceneDemo] scene demo: bad skin %s\n", skin.c_str());
  }
  _XUIOBJ* scene = nullptr;
  std::int32_t const status = LoadFirstScene(m_folder.c_str(), kFirstScene, nullptr, &scene, kFocusedUser);
  if (status < 0) {
    trace(nullptr, 0, false, false, false, "[StoryloomSceneDemo] scene demo: cannot show %s%s (0x%08x)\n",
          m_folder.c_str(), kFirstScene, static_cast<unsigned>(status));
    Uninit();
    return false;
  }
  // The first scene is shown without the canvas, so its resources are
  // loaded here and the slot records it.
  XUIMessage message;
  XuiMessage(&message, XM_INIT_RESOURCES);
  XuiBroadcastMessage(scene, &message);
  static_cast<Xui::XuiCanvas*>(m_pCanvas)->m_mapNavScenes[kSlot].m_hScene = scene;
  return true;
}

std::int32_t StoryloomSceneDemo::RegisterXuiClasses() { return DemoDockingItem::Register(); }

std::int32_t StoryloomSceneDemo::UnregisterXuiClasses() {
  DemoDockingItem::Unregister();
  return 0;
}

void StoryloomSceneDemo::Update(float dt) {
  if (!Running()) return;
  RunFrame(m_frameMs.Step(dt));
}

void StoryloomSceneDemo::Draw() {
  if (!Running()) return;
  RH_Set2DMode(0, 0, GScreenWidth, GScreenHeight);
  Render();
}

std::int32_t StoryloomSceneDemo::ProcessInput(void const* input) {
  if (!Running() || !input) return 0;
  InputMessage const& event = *static_cast<InputMessage const*>(input);
  if (event.type < InputMessage::eTouchHit || event.type > InputMessage::eTouchDragged) {
    return XuiProcessInputMessage(m_hCanvas, event, nullptr);
  }
  tMath::tVector<float, 2> const point(static_cast<float>(event.TouchPoint().x),
                                       static_cast<float>(event.TouchPoint().y));
  tMath::tVector<float, 2> moved;
  TransformMousePosition(point, moved);
  std::int32_t const status = XuiProcessInputMessage(m_hCanvas, event, &moved);
  if (event.type == InputMessage::eTouchReleased) {
    // The touch that went down on a control left it with the pointer's focus.
    char const* id = nullptr;
    if (XuiElementGetId(XuiElementGetUserFocus(GetMouseUser()), &id) >= 0 && id) Navigate(id);
  }
  return status;
}

void StoryloomSceneDemo::Navigate(char const* pressed) {
  Xui::XuiCanvas* canvas = static_cast<Xui::XuiCanvas*>(m_pCanvas);
  if (std::strcmp(pressed, "Forward") == 0) {
    // m_next and the folder text it points to are members, so both outlast this call. An id other
    // than the two tested moves nothing.
    m_next = XuiSceneInitData{m_folder.c_str(), kSecondScene, {nullptr, nullptr}, nullptr};
    canvas->NavigateForward(kSlot, &m_next);
  } else if (std::strcmp(pressed, "Back") == 0) {
    canvas->NavigateBack(kSlot);
  }
}
