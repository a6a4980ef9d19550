#pragma once
#include <cstdint>
#include <vector>

// Saves the few GL states the effect drawing changes and puts them back: make
// one on the stack before such drawing; its destructor restores. The class
// also owns one process-wide colour container, whose first colour (when a
// caller put one there) is the colour the destructor restores.
class RenderStateStack {
 public:
  struct Color {
    float r, g, b, a;
  };
  typedef std::vector<Color> ColorContainer;

  static void initialize();
  static void destory();
  static ColorContainer* GetColorContainer();

  RenderStateStack();
  ~RenderStateStack();
  RenderStateStack(const RenderStateStack&) = delete;
  RenderStateStack& operator=(const RenderStateStack&) = delete;

 private:
  static inline ColorContainer* mpStack = nullptr;

  int32_t mTexEnvMode = 0;
  uint32_t mBlendEnabled = 0;
  int32_t mBlendDst = 0;
  int32_t mBlendSrc = 0;
  uint32_t mTextureEnabled = 0;
};
