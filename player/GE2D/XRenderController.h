#pragma once

// Wraps the drawing of one entity in a timed colour effect.
class XRenderController {
 public:
  virtual ~XRenderController() = default;
  virtual int beginRender() = 0;
  virtual int endRender() = 0;
  // 1 while an effect runs.
  virtual int update(float dt) = 0;
  // 1 when the mode changed.
  virtual int setRenderMode(int mode, int restart, float seconds) = 0;
};
