#pragma once
#include <cstdint>

#include "Base/Math/float/tVector.h"
#include "Xui/Core/XUIClass.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/XuiRender.h"

namespace Xui {

// The base through which an application hosts the scene framework: it
// starts and stops the framework, owns the main canvas and the render
// context, runs a frame, renders and resizes. Subclasses register their
// classes and translate their input.
class XuiModule {
 public:
  XuiModule() = default;
  virtual ~XuiModule() = default;
  XuiModule(XuiModule const&) = delete;
  XuiModule& operator=(XuiModule const&) = delete;

  virtual std::int32_t Init(XUIInitParams* params);
  virtual std::int32_t Uninit();
  // Deferred destroys, then timelines, then timers; the timers' status.
  virtual std::int32_t RunFrame(int milliseconds);
  virtual std::int32_t ProcessInput(void const* input) = 0;
  virtual std::int32_t Render();
  virtual std::int32_t Resize(int width, int height);
  // The base passes the point through unchanged.
  virtual std::int32_t TransformMousePosition(tMath::tVector<float, 2> const& in, tMath::tVector<float, 2>& out);
  virtual std::int32_t RegisterXuiClasses() = 0;
  virtual std::int32_t UnregisterXuiClasses() = 0;
  virtual std::int32_t CreateMainCanvas();

  std::int32_t InitCommon(XUIInitParams* params);
  // Creates the scene and shows it first on its slot for the user (253:
  // whoever holds focus now); a scene that cannot be shown is destroyed.
  std::int32_t LoadFirstScene(char const* basePath, char const* file, void* initData, _XUIOBJ** out, std::uint8_t user);
  std::int32_t LoadSkin(char const* file, char const* prefix);
  // Queues the canvas for destruction and forgets it.
  void DestroyCanvas();
  std::uint8_t GetMouseUser() const;
  void SetMouseUser(std::uint8_t user);

  _XUIDC* m_pDC = nullptr;
  _XUIOBJ* m_hCanvas = nullptr;
  void* m_pCanvas = nullptr;  // the canvas level's instance
  std::int32_t m_bInitialized = 0;
  // This module starts and stops the framework itself.
  std::int32_t m_bOwnsXui = 1;
  std::int32_t m_bSkinLoaded = 0;
};

}  // namespace Xui
