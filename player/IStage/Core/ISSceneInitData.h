#pragma once

struct _XUIOBJ;

// The parameters of one scene load on a layer. The first five fields are laid
// out as the framework's scene init data, so the record goes to the canvas's
// navigation as it is; the last three are read by the loading scene. The
// texts are interned names of the framework's name table.
struct ISSceneInitData {
  char const* m_szBasePath = "";
  char const* m_szSceneFile = "";
  char const* m_szVisualFile = "";  // given to the new scene with XM_INIT
  char const* m_szSkinFile = "";    // the second word given with XM_INIT
  _XUIOBJ* m_hPreCreatedScene = nullptr;
  int m_bLoadSpread = 0;
  int m_nSpreadId = -1;
  int m_nPageId = -1;
};

// Interns the four texts (null as empty) and clears the pre-created scene;
// the last three fields stay, and the fifth text is not kept.
void ISSceneInitDataInit(ISSceneInitData* data, char const* basePath, char const* sceneFile, char const* visualFile,
                         char const* skinFile, char const* unused);
