/*
 * Keeps the loaded skins, each a tree of object data under a prefix, and builds controls' visuals
 * from them by name. XuiLoadVisualFromText fills an entry, XuiVisualFind looks a name up in it,
 * XuiVisualCreateInstance turns the data found into an object, and XuiCloneVisualFromControl tries
 * a series of names and prefixes until one yields a visual. They all share one global list, so a
 * skin must be loaded before its visuals can be found. The play functions at the end work on a
 * finished visual's timeline and do not touch the list.
 */
#include "Xui/Class/XuiSkin.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Base/tStringID.h"
#include "TitleFile.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiVisual.h"
#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiSceneBinary.h"
#include "Xui/Core/XuiStandardNamedFrames.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"
#include "Xui/XuiObjectFromData.h"

namespace Xui {

// The front entry is the default skin, the one a null prefix selects. Adding or erasing entries
// can move the others, so a XuiSkin pointer must not be kept across either.
std::vector<XuiSkin> g_Skins;

namespace {

// Interned strings: the loader compares file names by address, so every name stored in a skin has
// to come from here.
typedef tStringID<char, 1, 512> XuiName;

constexpr char kVisualClass[] = "XuiVisual";
constexpr char kSecondSkin[] = "skin2";

// Two nulls count as equal; one null never matches a text.
bool SameText(char const* a, char const* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

char const* OrNull(char const* text) { return text ? text : XuiName::s_NullString; }

// The skin for a prefix (null: the default skin), or null.
XuiSkin* FindSkin(char const* prefix) {
  if (!prefix) return g_Skins.empty() ? nullptr : &g_Skins.front();
  for (XuiSkin& skin : g_Skins) {
    if (SameText(skin.m_prefix, prefix)) return &skin;
  }
  return nullptr;
}

// Gives back one reference per registered visual and the one the entry holds on its data. Skins
// sharing a file each hold their own, so freeing one leaves the others' data alive.
void Release(XuiSkin& skin) {
  for (XUIObjectData* extra : skin.m_extraVisuals) XUIObjectData_Release(extra);
  skin.m_extraVisuals.clear();
  XUIObjectData_Release(skin.m_data);
  skin.m_data = nullptr;
}

char const* IdOf(XUIObjectData* data) {
  char const* id = nullptr;
  XUIObjectData_GetId(data, &id);
  return id;
}

// text without its longest leading run that matches the start of model.
std::string WithoutCommonStart(std::string const& text, std::string const& model) {
  // A partial match is cut too: "abcButton" against "abcd" leaves "Button".
  std::size_t n = 0;
  while (n < text.size() && n < model.size() && text[n] == model[n]) ++n;
  return text.substr(n);
}

}  // namespace

XuiSkin::XuiSkin()
    : m_prefix(XuiName::s_EmptyString), m_basePath(XuiName::s_EmptyString), m_fileName(XuiName::s_EmptyString) {}

void XuiDestroySkins() {
  for (XuiSkin& skin : g_Skins) Release(skin);
  // Swapping with an empty vector also gives up the storage, which clear() need not do.
  std::vector<XuiSkin>().swap(g_Skins);
}

char const* XuiGenAutoVisualPrefix() {
  // The next call overwrites this buffer, so a caller must use or copy the prefix before asking
  // for another.
  static char prefix[260];
  static int counter = 0;
  std::snprintf(prefix, sizeof(prefix), "[AutoVisualPrefix : %d]", counter++);
  return prefix;
}

}  // namespace Xui

using Xui::g_Skins;
using Xui::XuiSkin;

// Each prefix takes one file: a second load fails until XuiFreeVisuals removes the entry. A failed
// load leaves the entry in the list with its file name unset, so the same prefix can be tried
// again.
std::int32_t XuiLoadVisualFromText(char const* file, char const* prefix) {
  XuiSkin* skin = nullptr;
  if (!prefix) {
    if (g_Skins.empty()) g_Skins.emplace_back();
    skin = &g_Skins.front();
  } else {
    skin = Xui::FindSkin(prefix);
    if (!skin) {
      g_Skins.emplace_back();
      skin = &g_Skins.back();
      skin->m_prefix = Xui::XuiName::AddString(prefix);
    }
  }
  if (skin->m_fileName != Xui::XuiName::s_EmptyString) {
    if (prefix && file) {
      TraceCategoryGuard guard(1);
      trace(nullptr, 0, false, false, false, "[XuiSkin] The Prefix: (%s) skin (%s) is already exist.\n", prefix, file);
    }
    return XUI_E_FAIL;
  }
  char const* name = Xui::XuiName::AddString(file);
  std::int32_t status = XUI_S_OK;
  XuiSkin const* sharing = nullptr;
  for (XuiSkin const& other : g_Skins) {
    if (other.m_fileName == name) {
      sharing = &other;
      break;
    }
  }
  // An empty name shares the default skin's data.
  if (!sharing && !*name && !g_Skins.empty()) sharing = &g_Skins.front();
  // A file already loaded under another prefix is not read again; both entries point at the same
  // data.
  if (sharing) {
    skin->m_fileName = sharing->m_fileName;
    skin->m_data = sharing->m_data;
  } else {
    status = XuiLoadObjectDataFromBinary(file, &skin->m_data);
    if (status < 0) {
      skin->m_data = nullptr;
      return status;
    }
    skin->m_fileName = name;
  }
  std::string const text = file ? file : "";
  // The last '/' wins and a backslash counts only when there is no '/'. The separator is kept:
  // "skins/main.xur" gives "skins/". Without either, the base path stays as it was.
  std::size_t separator = text.rfind('/');
  if (separator == std::string::npos) separator = text.rfind('\\');
  if (separator != std::string::npos) skin->m_basePath = Xui::XuiName::AddString(text.substr(0, separator + 1).c_str());
  // Taken for loaded and shared data alike, to match the single release made for each entry.
  if (skin->m_data) XUIObjectData_AddRef(skin->m_data);
  return status;
}

void XuiFreeVisuals(char const* prefix) {
  XuiSkin* skin = Xui::FindSkin(prefix);
  if (!skin) return;
  Xui::Release(*skin);
  // Erasing the front entry makes the next skin the default.
  g_Skins.erase(g_Skins.begin() + (skin - g_Skins.data()));
}

std::int32_t XuiVisualFind(char const* name, char const* prefix, XUIObjectData** data, XUIObjectData** skinData) {
  XuiSkin* skin = Xui::FindSkin(prefix);
  if (!skin) return XUI_E_SKIN_NOT_FOUND;
  if (!skin->m_data) return XUI_E_UNEXPECTED;
  // Set before the search, so the caller gets the skin's data even when the visual is not found.
  if (skinData) *skinData = skin->m_data;
  XUIAllocatedArray* children = skin->m_data->mChildren;
  for (std::int32_t i = 0; children && i < children->mCount; ++i) {
    XUIObjectData* child = static_cast<XUIObjectData*>(children->Element(static_cast<std::uint32_t>(i)));
    if (Xui::SameText(child->mClassName, Xui::kVisualClass) && Xui::SameText(Xui::IdOf(child), name)) {
      if (data) *data = child;
      return XUI_S_OK;
    }
  }
  // Visuals added by XuiVisualRegister come after those of the file.
  for (XUIObjectData* extra : skin->m_extraVisuals) {
    if (Xui::SameText(Xui::IdOf(extra), name)) {
      if (data) *data = extra;
      return XUI_S_OK;
    }
  }
  return XUI_E_SKIN_NOT_FOUND;
}

// On failure out is left untouched.
std::int32_t XuiVisualCreateInstance(char const* name, char const* prefix, _XUIOBJ** out) {
  XUIObjectData* data = nullptr;
  std::int32_t status = XuiVisualFind(name, prefix, &data, nullptr);
  if (status < 0) return status;
  XuiSkin const* skin = Xui::FindSkin(prefix);
  // What a visual's elements load is its skin file's reference.
  TitleFile::Referrer from(skin && skin->m_fileName ? skin->m_fileName : "");
  _XUIOBJ* visual = nullptr;
  status = XuiCreateObjectFromData(data, &visual, 1, 0, 1);
  if (status < 0 || !visual) {
    TraceCategoryGuard guard(kTraceCategoryAll);
    trace(nullptr, 0, false, false, false, "[XuiSkin] XuiVisualCreateInstance failed\n");
    return status < 0 ? status : XUI_E_FAIL;
  }
  if (Xui::XuiVisual* made = Xui::XuiVisualFromHandle(visual)) made->m_fileName = skin ? skin->m_fileName : nullptr;
  char const* base = skin ? Xui::OrNull(skin->m_basePath) : Xui::XuiName::s_EmptyString;
  XUIMessage message;
  XUIMessageGetBasePath payload;
  XuiMessageGetBasePath(&message, &payload, XM_SET_BASE_PATH, base);
  XuiSendMessage(XuiGetOuter(visual), &message);
  if (out) *out = visual;
  return status;
}

// Returns XUI_S_OK even when no visual was found, so callers must check *visual. A visual passed
// in is destroyed first.
std::int32_t XuiCloneVisualFromControl(_XUIOBJ* control, _XUIOBJ** visual) {
  Xui::XuiControl* c = Xui::XuiControlFromHandle(control);
  if (!c) return XUI_E_POINTER;
  _XUIOBJ* const outer = XuiGetOuter(c->m_hObj);
  XUIMessage message;
  XUIMessageGetSetVisualPrefix answer;
  XuiMessageVisualPrefix(&message, &answer);
  std::string prefix;
  if (XuiBubbleMessage(outer, &message) >= 0 && answer.szPrefix) prefix = answer.szPrefix;
  _XUICLASS* cls = XuiGetObjectClass(outer);
  if (visual && *visual) {
    XuiDestroyObject(*visual);
    *visual = nullptr;
  }
  std::string candidate = Xui::OrNull(c->Visual);
  // With prefix "p" and Visual "skin2Button" the prefix becomes "pskin2". The first round then
  // tries "skin2Button" and "Button" under it, "Button" in the default skin, and last the full
  // name in both.
  if (candidate.find(Xui::kSecondSkin) != std::string::npos) prefix += Xui::kSecondSkin;
  _XUIOBJ* found = nullptr;
  auto attempt = [&](std::string const& name, char const* under) {
    // The first hit stays; later attempts in the round do nothing.
    if (!found) XuiVisualCreateInstance(name.c_str(), under, &found);
  };
  while (!found && cls) {
    if (!prefix.empty()) {
      attempt(Xui::WithoutCommonStart(candidate, prefix), prefix.c_str());
      std::string second = candidate;
      if (!second.empty() && second[0] == 's') second = Xui::WithoutCommonStart(candidate, Xui::kSecondSkin);
      attempt(second, prefix.c_str());
      attempt(second, nullptr);
    }
    XUIClass info{};
    XuiGetClass(cls, &info);
    if (candidate.empty()) candidate = info.mClassName ? info.mClassName : "";
    attempt(candidate, prefix.c_str());
    attempt(candidate, nullptr);
    // Tried in the next round, when cls is already the base. For Visual "V" on class C derived
    // from root class B, the rounds try "V", then "C".
    candidate = info.mClassName ? info.mClassName : "";
    _XUICLASS* base = nullptr;
    if (XuiGetBaseClass(cls, &base) < 0) base = nullptr;
    cls = base;
  }
  if (!found && c->Visual != Xui::XuiName::s_EmptyString) {
    std::string lower = Xui::OrNull(c->Visual);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // This text, in any letter case, marks a control meant to have no visual, so nothing is
    // reported.
    if (lower != "<no visual>") {
      TraceCategoryGuard guard(kTraceCategoryAll);
      trace(nullptr, 0, false, false, false, "[Xui] Error: load visual %s failed: XuiControl path = %s\n",
            Xui::OrNull(c->Visual), XuiElementGetAbsPath(c->m_hObj));
    }
  }
  if (found) {
    // The owner is set before the message goes out, so that handlers of XM_INIT_RESOURCES can
    // already reach it.
    if (Xui::XuiVisual* v = Xui::XuiVisualFromHandle(found)) v->m_hOwner = outer;
    XUIMessage init;
    XuiMessage(&init, XM_INIT_RESOURCES);
    XuiSendMessage(XuiGetOuter(found), &init);
  }
  if (visual) *visual = found;
  return XUI_S_OK;
}

char const* XuiVisualGetBasePath(char const* prefix) {
  XuiSkin const* skin = Xui::FindSkin(prefix);
  return skin ? Xui::OrNull(skin->m_basePath) : Xui::XuiName::s_EmptyString;
}

std::int32_t XuiVisualSetBasePath(char const* basePath, char const* prefix) {
  XuiSkin* skin = Xui::FindSkin(prefix);
  if (!skin) return XUI_E_SKIN_NOT_FOUND;
  // No message goes to existing visuals; the new path reaches those created afterwards.
  skin->m_basePath = Xui::XuiName::AddString(basePath);
  return XUI_S_OK;
}

std::int32_t XuiVisualRegister(char const* name, XUIObjectData* visual, XUIObjectData* skinData) {
  XuiSkin* skin = nullptr;
  for (XuiSkin& s : g_Skins) {
    // When several skins share the data, the first in the list receives the visual.
    if (s.m_data == skinData) {
      skin = &s;
      break;
    }
  }
  if (!skin || !visual) return XUI_E_FAIL;
  std::int32_t const found = XuiVisualFind(name, skin->m_prefix, nullptr, nullptr);
  // Not found is the answer wanted here. If the name exists already, the call returns success and
  // does not add the new data.
  if (found != XUI_E_SKIN_NOT_FOUND) return found;
  if (!Xui::SameText(visual->mClassName, Xui::kVisualClass)) return XUI_E_SKIN_NOT_FOUND;
  if (!XUIObjectData_SetId(visual, name)) return XUI_E_FAIL;
  XUIObjectData_AddRef(visual);
  skin->m_extraVisuals.push_back(visual);
  return XUI_S_OK;
}

// Removes at most one registered visual of that name from each skin; visuals from the skin file
// stay.
std::int32_t XuiVisualUnregister(char const* name) {
  if (g_Skins.empty()) return XUI_E_SKIN_NOT_FOUND;
  bool removed = false;
  for (XuiSkin& skin : g_Skins) {
    for (auto it = skin.m_extraVisuals.begin(); it != skin.m_extraVisuals.end(); ++it) {
      if (Xui::SameText(Xui::IdOf(*it), name)) {
        XUIObjectData_Release(*it);
        skin.m_extraVisuals.erase(it);
        removed = true;
        // The erase invalidates the iterator, so the loop must end here.
        break;
      }
    }
  }
  return removed ? XUI_S_OK : XUI_E_SKIN_NOT_FOUND;
}

std::int32_t XuiVisualPlayRangeEx(_XUIOBJ* visual, char const* start, char const* initial, char const* end,
                                  std::int32_t loop) {
  XUITimeline* timeline = nullptr;
  if (XuiElementGetTimeline(visual, &timeline) < 0 || !timeline) return XUI_E_FAIL;
  XUINamedFrame const* first = Xui::XuiFindVisualNamedframe(timeline, start);
  if (!first) return XUI_E_FAIL;
  auto frameOf = [&](char const* name) {
    XUINamedFrame const* frame = name ? XUITimeline_FindNamedFrame(timeline, name) : nullptr;
    return frame ? static_cast<std::int32_t>(frame->mTime) : -1;
  };
  std::int32_t const startTime = static_cast<std::int32_t>(first->mTime);
  std::int32_t endTime = frameOf(end);
  // A missing end is looked up from the start frame's own name; if that fails too, -1 is passed
  // on. With start at 10, no initial, and a derived end at 25, the call plays 10, 10, 25.
  if (endTime < 0) endTime = frameOf(Xui::XuiFindEndNameFrame(first->mName));
  std::int32_t initialTime = frameOf(initial);
  if (initialTime < 0) initialTime = startTime;
  return XuiElementPlayTimeline(visual, startTime, initialTime, endTime, loop, 1);
}

std::int32_t XuiVisualPlayRange(_XUIOBJ* visual, char const* start, char const* initial, char const* end) {
  return XuiVisualPlayRangeEx(visual, start, initial, end, 1);
}
