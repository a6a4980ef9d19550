#pragma once

// The device screen in pixels; the application object sets them at start.
extern int GScreenWidth;
extern int GScreenHeight;
