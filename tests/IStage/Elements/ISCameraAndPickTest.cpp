// The scene camera, the page scene base's transforms and drawing, the
// camera-aware pick and the book buttons.
#include <cmath>
#include <functional>
#include <cstdint>
#include <vector>

#include "Base/ScreenSize.h"
#include "Xui/Class/XuiButton.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/XuiPointerPick.h"
#include "PageSceneTestKit.h"

namespace {

using IStage::ISMGetCameraMatrices;
typedef tMath::tVector<float, 2> Point;

ISMGetCameraMatrices Ask(_XUIOBJ* camera) {
  ISMGetCameraMatrices answer{};
  XUIMessage m;
  IStage::ISMessage(&m, IStage::XM_GET_CAMERA_MATRICES, &answer, IStage::kISMGetCameraMatricesSize);
  XuiSendMessage(XuiGetOuter(camera), &m);
  return answer;
}

class CameraTest : public PageSceneTest {
 protected:
  _XUIOBJ* Camera(_XUIOBJ* page, float x, float y, float scale = 1) {
    _XUIOBJ* camera = Control("ISCamera", page, 480, 272);
    Place(camera, x, y);
    float const s[3] = {scale, scale, 1};
    XuiElementSetScale(camera, s);
    return camera;
  }
  static Point Through(_XUIOBJ* page, float x, float y) {
    Point out(0, 0);
    Xui::XuiTransformMousePosition_ISSceneBase(page, Point(x, y), out);
    return out;
  }
};

TEST_F(CameraTest, MatricesFromSizeScaleAndPlanes) {
  _XUIOBJ* page = Page();
  _XUIOBJ* camera = Camera(page, 0, 0);
  ISMGetCameraMatrices m = Ask(camera);
  EXPECT_FLOAT_EQ(m.mProjection[0], 1.0f / 240);
  EXPECT_FLOAT_EQ(m.mProjection[5], -1.0f / 136);
  EXPECT_FLOAT_EQ(m.mProjection[10], 0.001f);
  EXPECT_FLOAT_EQ(m.mProjection[14], 0.0f);
  EXPECT_FLOAT_EQ(m.mProjection[15], 1.0f);
  float const rect[4] = {-240, -136, 240, 136};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(m.mVisibleRect[i], rect[i]);
  // No rotation: the view moves the camera's centre to the origin.
  EXPECT_FLOAT_EQ(m.mView[12], -240);
  EXPECT_FLOAT_EQ(m.mView[13], -136);
  EXPECT_FLOAT_EQ(m.mView[0], 1);
  // Moving the camera right moves the page left; scale 2 sees twice the area.
  Place(camera, 100, 0);
  float const s[3] = {2, 2, 1};
  XuiElementSetScale(camera, s);
  m = Ask(camera);
  EXPECT_FLOAT_EQ(m.mView[12], -(100 + 480));
  EXPECT_FLOAT_EQ(m.mProjection[0], 1.0f / 480);
  EXPECT_FLOAT_EQ(m.mVisibleRect[3], 272);
  // "Perspective" has no setter: it is refused and changes nothing.
  XUIElementPropVal perspective;
  XUIElementPropVal_Construct(&perspective);
  XUIElementPropVal_SetBool(&perspective, 1);
  SetValue(camera, "Perspective", perspective, static_cast<std::int32_t>(0x80004005u));
  ISMGetCameraMatrices const again = Ask(camera);
  EXPECT_EQ(0, std::memcmp(&again, &m, sizeof m));
  // Never hit, never drawn.
  EXPECT_FALSE(Hit(camera, 200, 100));
}

TEST_F(CameraTest, ACameraWithoutAnAreaSeesAsTheEngineDoes) {
  IStage::IStageModule::s_matDefaultProj = IStage::IStageModule::BuildProjection(0, 480, 0, 272);
  _XUIOBJ* page = Page();
  for (float const scale : {0.0f, 1.0f}) {
    _XUIOBJ* camera = Camera(page, 0, 0, scale);
    if (scale == 1.0f) XuiElementSetBounds(camera, 0, 272);
    ISMGetCameraMatrices const m = Ask(camera);
    for (int i = 0; i < 16; ++i) {
      EXPECT_TRUE(std::isfinite(m.mProjection[i]));
      EXPECT_FLOAT_EQ(m.mProjection[i], IStage::IStageModule::s_matDefaultProj[i]) << i;
    }
    XuiElementUnlink(camera);
    XuiDestroyObject(camera);
  }
}

TEST_F(CameraTest, TouchesMapThroughTheCameraOrTheSizeRatio) {
  // Without a camera a screen-sized page maps touches to themselves.
  _XUIOBJ* page = Page();
  EXPECT_FLOAT_EQ(Through(page, 123, 45).x, 123);
  EXPECT_FLOAT_EQ(Through(page, 123, 45).y, 45);
  // A page of twice the screen's size: the screen shows its middle.
  XuiElementSetBounds(page, 960, 544);
  EXPECT_FLOAT_EQ(Through(page, 0, 0).x, -240);
  EXPECT_FLOAT_EQ(Through(page, 240, 136).x, 240);
  // A page of no size never divides.
  XuiElementSetBounds(page, 0, 0);
  EXPECT_FLOAT_EQ(Through(page, 10, 20).x, 10);
  EXPECT_FLOAT_EQ(Through(page, 10, 20).y, 20);

  // An identity view with a projection scaling x by 2/480 and y by 2/272.
  XuiElementSetBounds(page, 480, 272);
  _XUIOBJ* fake = Make("FakeCamera", page);
  FakeCamera::sAnswer = ISMGetCameraMatrices{};
  for (int i : {0, 5, 10, 15}) FakeCamera::sAnswer.mView[i] = FakeCamera::sAnswer.mProjection[i] = 1;
  FakeCamera::sAnswer.mProjection[0] = 2.0f / 480;
  FakeCamera::sAnswer.mProjection[5] = 2.0f / 272;
  Base(page)->m_hCamera = XuiGetOuter(fake);
  EXPECT_NEAR(Through(page, 240, 136).x, 0, 1e-3);
  EXPECT_NEAR(Through(page, 240, 136).y, 0, 1e-3);
  EXPECT_NEAR(Through(page, 0, 0).x, -240, 1e-3);
  EXPECT_NEAR(Through(page, 0, 0).y, 136, 1e-3);

  // A real camera at scale 2 over (0, 0)-(960, 544): the screen's corner is
  // the page's, its centre the page's (480, 272).
  _XUIOBJ* camera = Camera(page, 0, 0, 2);
  Base(page)->m_hCamera = nullptr;
  Transition(page, XM_TRANSITION_START, kXuiTransitionTo);
  EXPECT_EQ(Base(page)->m_hCamera, XuiGetOuter(camera));
  EXPECT_NEAR(Through(page, 0, 0).x, 0, 1e-2);
  EXPECT_NEAR(Through(page, 0, 0).y, 0, 1e-2);
  EXPECT_NEAR(Through(page, 240, 136).x, 480, 1e-2);
  EXPECT_NEAR(Through(page, 240, 136).y, 272, 1e-2);
  // A page without a camera child keeps the camera found before.
  XuiElementUnlink(camera);
  Transition(page, XM_TRANSITION_START, kXuiTransitionBackTo);
  EXPECT_EQ(Base(page)->m_hCamera, XuiGetOuter(camera));
  XuiDestroyObject(camera);
  Base(page)->m_hCamera = nullptr;
}

TEST_F(CameraTest, ThePageDrawsThroughItsCameraAtHalfSize) {
  _XUIOBJ* page = Page("ISBaseScene");
  _XUIOBJ* leaf = Make("ViewQuad", page);
  XuiElementSetBounds(leaf, 480, 272);
  ClearScreen();
  Draw(page);
  // No camera and no engine canvas: drawn as it stands.
  EXPECT_EQ(Grey(400, 200), 255);
  Camera(page, 0, 0, 2);
  Transition(page, XM_TRANSITION_START, kXuiTransitionTo);
  ClearScreen();
  float before[16];
  RHI::GetMatrix(RHI::eProjection, before);
  Draw(page);
  EXPECT_EQ(Grey(100, 60), 255);
  EXPECT_EQ(Grey(400, 200), 0);
  // The renderer's matrices are restored.
  float after[16];
  RHI::GetMatrix(RHI::eProjection, after);
  EXPECT_EQ(0, std::memcmp(before, after, sizeof before));
}

class PickTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    mCanvas = Make("XuiCanvas");
    XuiElementSetBounds(mCanvas, 480, 272);
    mPage = Make("ISScene", mCanvas);
    XuiElementSetBounds(mPage, 480, 272);
  }
  _XUIOBJ* Pick(float x, float y, Point* local = nullptr) {
    Point at(0, 0);
    _XUIOBJ* hit = Xui::XuiPickObject_ISSceneWithCamera(Point(x, y), mCanvas, Xui::XuiControl::s_hClass, &at);
    if (local) *local = at;
    return hit;
  }
  _XUIOBJ* Button(_XUIOBJ* parent, float x, float y, float w = 60, float h = 40) {
    _XUIOBJ* b = Control("ISButton", parent, w, h);
    Place(b, x, y);
    return b;
  }
  _XUIOBJ* mCanvas = nullptr;
  _XUIOBJ* mPage = nullptr;
};

TEST_F(PickTest, TheTopmostShownFocusableControlUnderTheFinger) {
  _XUIOBJ* below = Button(mPage, 100, 100);
  _XUIOBJ* above = Button(mPage, 120, 110);
  EXPECT_EQ(Pick(130, 120), XuiGetOuter(above));
  EXPECT_EQ(Pick(105, 105), XuiGetOuter(below));
  // A plain element does not want focus: the control under it is found.
  _XUIOBJ* plain = Make("Leaf", mPage);
  XuiElementSetBounds(plain, 480, 272);
  EXPECT_EQ(Pick(105, 105), XuiGetOuter(below));
  XuiElementUnlink(plain);
  XuiDestroyObject(plain);

  _XUIOBJ* group = Control("XuiGroup", mPage, 50, 50);
  Place(group, 300, 0);
  Button(group, 60, 0);  // lies outside its group's area
  // Nothing under the finger there takes it but the page itself.
  EXPECT_EQ(Pick(370, 10), XuiGetOuter(mPage));
  auto enable = [this](std::int32_t on) {
    XUIMessage m;
    XUIMessageEnableState s;
    XuiMessageEnableState(&m, &s, XM_SET_ENABLE_STATE, on);
    Send(mPage, &m);
  };
  struct Case {
    char const* what;
    std::function<void()> make;
    std::function<void()> undo;
    _XUIOBJ* expected;
  } const cases[] = {
      {"hidden", [&] { XuiElementSetShow(above, 0); }, [&] { XuiElementSetShow(above, 1); }, XuiGetOuter(below)},
      {"transparent page", [&] { XuiElementSetOpacity(mPage, 0); }, [&] { XuiElementSetOpacity(mPage, 1); }, nullptr},
      {"page in transition", [&] { Xui::XuiSceneFromHandle(mPage)->m_bInTransition = 1; },
       [&] { Xui::XuiSceneFromHandle(mPage)->m_bInTransition = 0; }, nullptr},
      {"disabled page", [&] { enable(0); }, [&] { enable(1); }, nullptr},
  };
  for (Case const& c : cases) {
    c.make();
    EXPECT_EQ(Pick(130, 120), c.expected) << c.what;
    c.undo();
  }
  EXPECT_EQ(Pick(130, 120), XuiGetOuter(above));
}

TEST_F(PickTest, AControlOnACameraPageIsFoundAtItsPagePoint) {
  // Camera at scale 2: the screen shows the page's (0, 0)-(960, 544).
  Camera(mPage, 0, 0, 2);
  Transition(mPage, XM_TRANSITION_START, kXuiTransitionTo);
  XuiElementSetBounds(mPage, 960, 544);
  _XUIOBJ* far = Button(mPage, 800, 400, 100, 100);
  Point local(0, 0);
  // Screen (425, 225) is page (850, 450).
  EXPECT_EQ(Pick(425, 225, &local), XuiGetOuter(far));
  EXPECT_NEAR(local.x, 850, 0.05);
  EXPECT_NEAR(local.y, 450, 0.05);
  // The page point is the one the found control saw, even when later
  // siblings were looked at after it.
  _XUIOBJ* other = Button(mPage, 0, 0, 10, 10);
  (void)other;
  EXPECT_EQ(Pick(425, 225, &local), XuiGetOuter(far));
  EXPECT_NEAR(local.x, 850, 0.05);
  // The transform of a held pointer goes through the control's page.
  Point held(425, 225);
  Xui::XuiTransformMousePosition_ISSceneWithCamera(held, far);
  EXPECT_NEAR(held.x, 850, 0.05);
  Point free(425, 225);
  Xui::XuiTransformMousePosition_ISSceneWithCamera(free, mCanvas);
  EXPECT_FLOAT_EQ(free.x, 425);
}

class ButtonTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    mRecorder = Make("NotifyRecorder");
    XuiElementSetBounds(mRecorder, 480, 272);
  }
  _XUIOBJ* mRecorder = nullptr;
};

TEST_F(ButtonTest, AnISButtonPressesAtTouchDownOnlyWhileEnabled) {
  _XUIOBJ* b = Button(mRecorder, 100, 100);
  Mouse(b, XM_MOUSE_DOWN, 110, 110);
  Mouse(b, XM_MOUSE_UP, 110, 110);
  EXPECT_EQ(NotifyRecorder::Codes(), std::vector<std::uint32_t>({XUI_NOTIFY_PRESS}));
  EXPECT_EQ(Xui::XuiButton::FromHandle(b)->m_bPressed, 0u);
  NotifyRecorder::sSeen.clear();
  XUIMessage m;
  XUIMessageEnableState s;
  XuiMessageEnableState(&m, &s, XM_SET_ENABLE_STATE, 0);
  Send(b, &m);
  EXPECT_FALSE(XuiControlIsEnabled(b));
  Mouse(b, XM_MOUSE_DOWN, 110, 110);
  EXPECT_TRUE(NotifyRecorder::sSeen.empty());
  // Hits: edges inside; through a rotated parent by the world transform.
  struct Case {
    float x, y;
    bool hit;
  } const cases[] = {{100, 100, true}, {160, 140, true}, {160.5f, 120, false}, {130, 140.5f, false}, {99, 120, false}};
  for (Case const& c : cases) EXPECT_EQ(Hit(b, c.x, c.y), c.hit) << c.x << "," << c.y;
  float const quarter[4] = {0, 0, std::sin(0.25f * 3.14159265f), std::cos(0.25f * 3.14159265f)};  // 90 degrees
  XuiElementSetRotation(mRecorder, quarter);
  E(mRecorder)->UpdateXForm();  // as the frame's drawing does
  EXPECT_TRUE(Hit(b, -110, 110));
  EXPECT_FALSE(Hit(b, 110, 110));
  // A look without a text presenter: SetBounder sizes the button only.
  IStage::ISButton::FromHandle(b)->SetBounder(80, 30);
  float w = 0, h = 0;
  XuiElementGetBounds(b, &w, &h);
  EXPECT_FLOAT_EQ(w, 80);
  EXPECT_FLOAT_EQ(h, 30);
}

TEST_F(ButtonTest, AnAutoButtonReleasesWhenItsPressEnds) {
  _XUIOBJ* b = Button(mRecorder, 100, 100);
  XuiElementUnlink(b);
  XuiDestroyObject(b);
  b = Control("ISAutoButton", mRecorder, 60, 40);
  XUIMessage end;
  XuiMessage(&end, XM_TIMELINE_END);
  // Down presses; lifted outside, nothing; the press animation's end releases.
  Mouse(b, XM_MOUSE_DOWN, 10, 10);
  Mouse(b, XM_MOUSE_UP, 400, 400);
  EXPECT_EQ(NotifyRecorder::Codes(), std::vector<std::uint32_t>({XUI_NOTIFY_PRESS}));
  Send(b, &end);
  EXPECT_EQ(NotifyRecorder::Codes(), std::vector<std::uint32_t>({XUI_NOTIFY_PRESS, XUI_NOTIFY_PRESS_RELEASE}));
  // Only once per press.
  XuiMessage(&end, XM_TIMELINE_END);
  Send(b, &end);
  EXPECT_EQ(NotifyRecorder::sSeen.size(), 2u);
  // Disabled between down and the end: no release.
  NotifyRecorder::sSeen.clear();
  Mouse(b, XM_MOUSE_DOWN, 10, 10);
  XUIMessage m;
  XUIMessageEnableState s;
  XuiMessageEnableState(&m, &s, XM_SET_ENABLE_STATE, 0);
  Send(b, &m);
  XuiMessage(&end, XM_TIMELINE_END);
  Send(b, &end);
  EXPECT_EQ(NotifyRecorder::Codes(), std::vector<std::uint32_t>({XUI_NOTIFY_PRESS}));
  EXPECT_EQ(Xui::XuiButton::FromHandle(b)->m_bPressed, 0u);
}

}  // namespace
