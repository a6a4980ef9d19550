#pragma once

// The draw states the player's drawing paths draw with, each drawn once
// before play. A software driver compiles a state's shaders the first time
// it draws with it, and with no shader cache (a first play after install)
// that is tens to hundreds of milliseconds in the frame that meets it.
// Warming draws a 2-pixel quad in each state and clears the screen after.
class DrawStateWarmer {
 public:
  struct State {
    unsigned vertexType;  // GL_FIXED (the batchers' streams) or GL_FLOAT (the quad batch)
    bool colours;         // a colour array (text drawn with a colour per letter)
    unsigned format;      // the texture's: GL_RGBA, GL_RGB or GL_LUMINANCE_ALPHA (the font atlases)
    int filter;           // GL_LINEAR or GL_NEAREST
    bool scroll;          // repeated and moved by the texture matrix (a scrolling picture)
  };

  // Every state, then a clear; GL's bindings and arrays as the GL state port
  // had them.
  static void Warm();
  static const State kStates[];
  static const unsigned kStateCount;
};
