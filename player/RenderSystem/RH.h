#pragma once

// The render system's frame and life-cycle functions.

// The screen size in pixels; the application object sets it before the
// render system starts.
#include "Base/ScreenSize.h"  // GScreenWidth, GScreenHeight

// Counter types of the game manager's render statistics.
const int kRenderStatDrawCalls = 0;
const int kRenderStatTextureSwaps = 1;
const int kRenderStatTriangles = 2;
const int kRenderStatPixels = 3;

// Every render statistic goes through here, to the sink the game manager
// installs while it runs (its PerformanceStat::addData through appGet()); the
// game manager sits above the render system, so it hands the call down.
// Without a sink the statistics go nowhere.
void RH_AddPerformanceStat(int type, int amount);
void RH_SetPerformanceStatSink(void (*sink)(int type, int amount));

// The 2-D pixel mode: one unit per pixel, origin top-left, y downward,
// textures and alpha blending on. The viewport is left alone.
void RH_Set2DMode(int left, int top, int right, int bottom);
// The same projection over the matrices in use, each pushed (the model view
// last) for the caller to pop again, without the flat shading; a top greater
// than the bottom, as (0, height, width, 0), turns y upward.
void RH_Push2DMode(int left, int top, int right, int bottom);
void RH_ClearScreen();

// Creates the render singletons that do not exist yet, and the depth grid.
int RH_InitRenderSystem();
// Destroys the depth grid and the render singletons that exist.
void RH_UninitRenderSystem();
