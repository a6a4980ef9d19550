/*
 * Fills a scene-load record with interned names, so its text pointers do not hang on the caller's
 * buffers.
 */
#include "IStage/Core/ISSceneInitData.h"

#include "Base/tStringID.h"

namespace {

typedef tStringID<char, 1, 512> XuiName;

// Null and empty text both take the default-constructed name, so null never reaches the converting
// constructor.
char const* Intern(char const* text) { return text && *text ? XuiName(text).c_str() : XuiName().c_str(); }

}  // namespace

void ISSceneInitDataInit(ISSceneInitData* data, char const* basePath, char const* sceneFile, char const* visualFile,
                         char const* skinFile, char const*) {
  if (!data) return;
  data->m_szBasePath = Intern(basePath);
  data->m_szSceneFile = Intern(sceneFile);
  data->m_szVisualFile = Intern(visualFile);
  data->m_szSkinFile = Intern(skinFile);
  data->m_hPreCreatedScene = nullptr;
}
