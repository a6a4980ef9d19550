/*
 * Defines the shared screen size, 480 x 272 until overwritten.
 */
#include "Base/ScreenSize.h"

int GScreenWidth = 480;
int GScreenHeight = 272;
