#pragma once
#include <cstdint>
#include <vector>

#include "Xui/Core/XUIClass.h"

struct XUIObjectData;

namespace Xui {

// One registered skin: scene data whose top-level "XuiVisual" objects are
// the visuals, found by id, under a visual prefix.
struct XuiSkin {
  char const* m_prefix;                        // interned; empty for the default skin
  char const* m_basePath;                      // the skin file's folder with its separator
  char const* m_fileName;                      // empty while nothing is loaded
  XUIObjectData* m_data = nullptr;             // one reference held
  std::vector<XUIObjectData*> m_extraVisuals;  // one reference each

  XuiSkin();
};

// In registration order; the first is the default skin.
extern std::vector<XuiSkin> g_Skins;

void XuiDestroySkins();
char const* XuiGenAutoVisualPrefix();

}  // namespace Xui

std::int32_t XuiLoadVisualFromText(char const* file, char const* prefix);
void XuiFreeVisuals(char const* prefix);
std::int32_t XuiVisualFind(char const* name, char const* prefix, XUIObjectData** data, XUIObjectData** skinData);
std::int32_t XuiVisualCreateInstance(char const* name, char const* prefix, _XUIOBJ** out);
// Builds a fresh visual for the control, searched by its Visual name and
// its class names upward; 0 also when none is found (the handle is null).
std::int32_t XuiCloneVisualFromControl(_XUIOBJ* control, _XUIOBJ** visual);
char const* XuiVisualGetBasePath(char const* prefix);
std::int32_t XuiVisualSetBasePath(char const* basePath, char const* prefix);
std::int32_t XuiVisualRegister(char const* name, XUIObjectData* visual, XUIObjectData* skin);
std::int32_t XuiVisualUnregister(char const* name);
std::int32_t XuiVisualPlayRangeEx(_XUIOBJ* visual, char const* start, char const* initial, char const* end,
                                  std::int32_t loop);
std::int32_t XuiVisualPlayRange(_XUIOBJ* visual, char const* start, char const* initial, char const* end);
