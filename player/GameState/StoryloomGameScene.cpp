#include "GameState/StoryloomGameScene.h"

#include <GLES/gl.h>

#include <algorithm>
#include <string>

#include <cmath>

#include "Base/Math/fixed/FixedPoint.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"

void StoryloomGameScene::EnterScene(RDataStreamShell&) {
  ConfigDefine::tVector<3> colour{};
  if (gConfigFile.getProperty_Vec3("Root.BackgroundColor", colour))
    for (int i = 0; i < 3; ++i) mColour[i] = std::clamp(colour.v[i], 0.0f, 1.0f);
  std::string demo;
  if (gConfigFile.getProperty_String("Debug.SceneDemo", demo) && !demo.empty()) mDemo.Start(demo);
}

void StoryloomGameScene::ExitScene() {
  if (mDemo.Running()) mDemo.Uninit();
}

int StoryloomGameScene::InputMsgHandler(const InputMessage& msg) {
  if (mDemo.Running()) return mDemo.ProcessInput(&msg);
  return ISInput_Process(&msg);
}

int StoryloomGameScene::OnUpdate(float dt) {
  if (mDemo.Running()) {
    mDemo.Update(dt);
    return 1;
  }
  ISCore_RunFrame(static_cast<int>(std::lround(dt * 1000.0f)));
  return 1;
}

int StoryloomGameScene::OnRender() {
  glClearColorx(tMath::FloatToGLFixed(mColour[0]), tMath::FloatToGLFixed(mColour[1]),
                tMath::FloatToGLFixed(mColour[2]), tMath::FloatToGLFixed(1.0f));
  glClear(GL_COLOR_BUFFER_BIT);
  if (mDemo.Running())
    mDemo.Draw();
  else
    ISCore_Render();
  return 1;
}
