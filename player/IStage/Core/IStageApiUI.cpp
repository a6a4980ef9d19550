/*
 * Opens and closes the engine's popups, the HUD and the activity menu, and passes timer requests
 * on to the popup code. Popups are mostly reached through function rows in GApiElementOps, and a
 * missing popup function gives kISFail instead of a call. Each popup call fills a small record on
 * the stack and hands it over with the parent scene. The activity menu is a scene pushed on its
 * own layer; its top or bottom version is chosen by projecting the story text's position through
 * the page camera.
 */
#include "IStage/Core/IStageApiUI.h"

#include <cstring>
#include <string>

#include "Base/Math/float/tMath.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISUIMessages.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageApiText.h"
#include "IStage/Core/IStageModule.h"
#include "IStage/Data/ISSpreadRecords.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "TitlePath.h"
#include "Xui/Class/XuiMessageBox.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/XuiElementFunctions.h"

using IStage::GApiElementOps;

// Hooks of the reader's input, kept for their callers; they do nothing.
void ISCore_UserInteractUICheck() {}
void ISCore_DisableUserInteractUICheck(int) {}

// The popup roots run the timers through their row.
void ISCore_UserTimerUICheck(IStage::UITimer timer) {
  // The row's entries may be unset, in which case the timer calls do nothing.
  if (GApiElementOps.uiTimers.Restart) GApiElementOps.uiTimers.Restart(timer);
}
void ISCore_SetUserTimerUICheck(IStage::UITimer timer) {
  if (GApiElementOps.uiTimers.Set) GApiElementOps.uiTimers.Set(timer);
}
void ISCore_KillUserTimerUICheck(IStage::UITimer timer) {
  if (GApiElementOps.uiTimers.Kill) GApiElementOps.uiTimers.Kill(timer);
}

namespace {

typedef tMath::tMatrix<float, 4, 4> Matrix4;

// Takes 16 floats in their stored order without transposing, so the source must have the same
// layout as Matrix4.
Matrix4 FromFloats(float const* m) {
  Matrix4 out;
  std::memcpy(out.data(), m, 16 * sizeof(float));
  return out;
}

// The camera of a page scene: its first direct child of the camera class.
_XUIOBJ* SceneCamera(_XUIOBJ* scene) {
  _XUICLASS* pageClass = XuiFindClass("ISBaseScene");
  _XUICLASS* cameraClass = XuiFindClass("ISCamera");
  // A scene outside the page class has no camera here, even if it holds a camera child. An
  // unregistered class also ends the search, and ViewProjection then uses the default matrices.
  if (!scene || !pageClass || !cameraClass || !XuiIsInstanceOf(scene, pageClass)) return nullptr;
  _XUIOBJ* child = nullptr;
  for (XuiElementGetFirstChild(scene, &child); child;) {
    if (XuiIsInstanceOf(child, cameraClass)) return child;
    _XUIOBJ* next = nullptr;
    if (XuiElementGetNext(child, &next) < 0) break;
    child = next;
  }
  return nullptr;
}

// The spread scene's view times projection: its camera's, else the engine's.
Matrix4 ViewProjection() {
  IStage::ISMGetCameraMatrices camera;
  XUIMessage message;
  IStage::ISMessage(&message, IStage::XM_GET_CAMERA_MATRICES, &camera, IStage::kISMGetCameraMatricesSize);
  _XUIOBJ* lens = SceneCamera(ISCore_GetSpread());
  // The camera's matrices count only if the message was both delivered and handled; otherwise the
  // record need not hold an answer. View comes before projection because points are row vectors.
  if (lens && XuiSendMessage(XuiGetOuter(lens), &message) >= 0 && message.bHandled)
    return tMath::FMatrixMultiply_4x4(FromFloats(camera.mView), FromFloats(camera.mProjection));
  return tMath::FMatrixMultiply_4x4(FromFloats(IStage::IStageModule::s_matDefaultView.data()),
                                    FromFloats(IStage::IStageModule::s_matDefaultProj.data()));
}

// Whether the element's origin lands in the upper half of the screen.
bool InUpperHalf(_XUIOBJ* element) {
  // The origin through the full transform, brought up to date first.
  float origin[3];
  // A position that cannot be read counts as not in the upper half, which leads
  // ISCore_ShowActivityMenu to the top menu.
  if (XuiElementGetDerivedPosition(element, origin) < 0) return false;
  Matrix4 const vp = ViewProjection();
  // Row vectors: y before the division.
  float const y = origin[0] * vp(0, 1) + origin[1] * vp(1, 1) + origin[2] * vp(2, 1) + vp(3, 1);
  // Only the sign matters, and dividing by a positive w would not change it. With an identity
  // matrix, an origin at y = 2 is in the upper half; exactly 0 is not.
  return y > 0.0f;
}

std::string ConfigText(char const* key) {
  std::string value;
  StoryloomConfig::GetParam<std::string>(value, key);
  return value;
}

}  // namespace

int ISUI_MessageBox(char const* title, char const* text, int buttons, char const** labels) {
  // A negative count becomes 0 buttons; cast directly, -1 would turn into 4294967295.
  return XuiShowMessageBoxEx("NotifyBox", 0, ISCore_GetPopupPage(), title, text,
                             buttons > 0 ? static_cast<std::uint32_t>(buttons) : 0, labels, 0, 1, nullptr, nullptr,
                             nullptr, nullptr);
}

int ISUI_MessageBox_YesNo(int yesId, int noId, _XUIOBJ* owner) {
  const IStage::ISPopupOps& row = GApiElementOps.popups;
  if (!row.ShowMessageBoxYesNo) return IStage::kISFail;
  IStage::ISMBYesNo const record{yesId, noId};
  return row.ShowMessageBoxYesNo("ISMessageBox_YesNo", owner ? owner : ISCore_GetPopupPage(), 0, &record);
}

int ISUI_MessageBox_ShakeHint(int id) {
  const IStage::ISPopupOps& row = GApiElementOps.popups;
  return row.ShowMessageBoxGP ? row.ShowMessageBoxGP("Shake", ISCore_GetPopupPage(), id) : IStage::kISFail;
}

int ISUI_MessageBox_ReadModeTransfer() {
  const IStage::ISPopupOps& row = GApiElementOps.popups;
  return row.ShowMessageBoxGP ? row.ShowMessageBoxGP("ReadModeTransfer", ISCore_GetPopupPage(), -1) : IStage::kISFail;
}

int ISUI_MessageBox_LevelUp() {
  IStage::ISMBReward const record{"", "", 1};
  IStage::ISShowRewardPage("LV_up", ISCore_CurrentScene(IStage::eLayer_Reward), 0, &record);
  // The result of showing the page is not passed on: the return is 0 either way.
  return 0;
}

int ISUI_ShowRewardBox(int id, void*) {
  IStage::ISMBReward const record{nullptr, nullptr, 0};
  return IStage::ISShowRewardPage("RewardPage", ISCore_GetPopupPage(), id, &record);
}

int ISUI_ShowShakeAndDrag(int id, void* info) {
  const IStage::ISPopupOps& row = GApiElementOps.popups;
  if (!row.ShowShakeAndDrag) return IStage::kISFail;
  return row.ShowShakeAndDrag("ShakeAndDrag", ISCore_GetPopupPage(), id, static_cast<IStage::ShakeDragInfo*>(info));
}

int ISUI_ShowVDBox(int id, void* entry) {
  const IStage::ISPopupOps& row = GApiElementOps.popups;
  if (!row.ShowVisualDictionary) return IStage::kISFail;
  // The caller's untyped pointer must be null or point to a VDInfo; nothing here can check it.
  IStage::VDInfo const* vd = static_cast<IStage::VDInfo const*>(entry);
  IStage::ISMBVisualDictionary record{nullptr, nullptr, nullptr, vd};
  // Each part of the entry may be missing and then leaves its text null; a null entry still opens
  // the box. The texts point into the entry's own strings, so the entry must stay alive while the
  // record is in use.
  if (vd) {
    if (vd->m_pAnimation) record.szPicture = vd->m_pAnimation->m_sSourceName.c_str();
    if (vd->m_pWordText) record.szWord = vd->m_pWordText->m_sContent.c_str();
    if (vd->m_pSentenceText) record.szExplanation = vd->m_pSentenceText->m_sContent.c_str();
  }
  return row.ShowVisualDictionary("VisualDictionary", ISCore_GetPopupPage(), id, &record);
}

int ISUI_IsShakeDlgVisible() {
  _XUICLASS* hint = XuiFindClass("ISShakeHint");
  _XUIOBJ* page = ISCore_GetPopupPage();
  if (!hint || !page) return 0;
  _XUIOBJ* child = nullptr;
  for (XuiElementGetFirstChild(page, &child); child;) {
    // Only direct children of the popup page are examined; a hint nested deeper is not found.
    if (XuiIsInstanceOf(child, hint)) return 1;
    _XUIOBJ* next = nullptr;
    if (XuiElementGetNext(child, &next) < 0) break;
    child = next;
  }
  return 0;
}

int ISUI_Close(_XUIOBJ* box) {
  if (!box) box = ISCore_GetCurrentPopupPage(nullptr);
  if (!box) return IStage::kISFail;
  _XUIOBJ* page = ISCore_GetPopupPage();
  // The popup page holds the popups and must not be closed as one. Outer handles are compared, so
  // the page is recognised even through another handle of the same object.
  if (page && XuiGetOuter(box) == XuiGetOuter(page)) return IStage::kISFail;
  return Xui::XuiMessageBox_Close(box);
}

int ISCore_ShowMenu(int show) {
  _XUIOBJ* hud = ISCore_CurrentScene(IStage::eLayer_HUD);
  if (!hud) return IStage::kISFail;
  // A running mini game overrides the request: asking to show the menu then sends a hide.
  if (ISCore_IsMiniGameRunning()) show = 0;
  return IStage::ISSendShowState(hud, show);
}

int ISCore_IsActivityMenuShown() {
  _XUIOBJ* scene = ISCore_CurrentScene(IStage::eLayer_ActivityMenu);
  // The menu counts as shown when the layer's current scene has one behind it, which matches
  // opening by a forward navigation and closing by a backward one.
  return scene && Xui::XuiSceneGetBackScene(scene) ? 1 : 0;
}

int ISCore_ShowActivityMenu(int show) {
  if (!show) return ISCore_NavigateBack(IStage::eLayer_ActivityMenu);
  // A repeated show succeeds without pushing a second menu, so one hide is enough to undo it.
  if (ISCore_IsActivityMenuShown()) return 0;
  _XUIOBJ* story = ISText_GetCurrentStory(-1, nullptr);
  // The menu goes to the half away from the text: a story in the upper half gets the bottom menu.
  // A story in the lower half, or none at all, gets the top menu.
  char const* key = story && InUpperHalf(story) ? "Root.ActivityHUDBottom" : "Root.ActivityHUDTop";
  std::string base, file;
  // Configured paths name files inside the title folder only.
  if (!TitlePath::Resolve(ConfigText("Root.UIBasePath"), base) || !TitlePath::Resolve(ConfigText(key), file)) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(__FILE__, __LINE__, false, false, false, "[IStageApiUI] Activity menu scene of %s is not inside the title!",
          key);
    return IStage::kISFail;
  }
  // The base is made to end in a slash: "ui" becomes "ui/", and "ui/" stays as it is.
  if (base.back() != '/') base += '/';
  ISSceneInitData data;
  // The scene data is set up from pointers into base and file, so both strings must live until the
  // navigation call returns.
  ISSceneInitDataInit(&data, base.c_str(), file.c_str(), nullptr, nullptr, nullptr);
  return ISCore_NavigateForward(IStage::eLayer_ActivityMenu, &data);
}
