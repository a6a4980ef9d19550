#pragma once
#include <string>

// Track resources: before a page shows, the textures the same page used last
// time ("Data/SystemData.dat") are loaded, and one reference to each is held
// while the page is current.

// Creates the store when missing and loads "Data/SystemData.dat" into it.
void ISCore_InitialTrackResource();
// 0: preloads the current page's recorded textures and releases the previous
// page's after them; not 0: releases every held texture.
void ISCore_UseTrackResource(int release);
// Records a texture name under the current page; the form of the
// framework's use-texture callback (nothing installs it).
void ISCore_LoadTextureCallBack(std::string const& name);
// Does nothing: the store is only read.
void ISCore_SaveTrackResource();
// The number of textures held for the current page.
int ISCore_GetTrackResourceHeldCount();
