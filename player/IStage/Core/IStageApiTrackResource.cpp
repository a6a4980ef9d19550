#include "IStage/Core/IStageApiTrackResource.h"

#include <cstdio>
#include <set>

#include "Base/Trace.h"
#include "IStage/Core/IStageApiSpread.h"
#include "RenderSystem/GLTextureManager.h"
#include "TitlePath.h"
#include "UserArchive/ArchiveResource.h"
#include "Xui/Class/XuiImage.h"
#include "Xui/Class/XuiImageCaching.h"
#include "Xui/XuiTexture.h"

namespace {

// Preloading leaves at least this much of the video-memory budget free.
constexpr unsigned kMinFreeVideoBytes = 0x40000;

std::string s_latestResourceId;
std::set<Xui::XuiTexture*> s_latestTraceResource;

ArchiveResource& store() {
  if (!ArchiveResource::instance_) ArchiveResource::instance_ = new ArchiveResource();
  return *ArchiveResource::instance_;
}

std::string currentResourceId() {
  char id[kISResourceIdSize];
  ISCore_GetCurrentResourceId(id);
  return id;
}

void releaseAll(std::set<Xui::XuiTexture*>& textures) {
  for (Xui::XuiTexture* texture : textures) Xui::XuiReleaseTexture(texture);
  textures.clear();
}

unsigned freeVideoBytes() { return GLTextureManager::s_MaxVRamSize - GLTextureManager::s_uiTotalTextualSizeInMem; }

// Loads the queued textures now, stopping early to keep some video memory
// free, or when a queued load gives nothing back.
void loadQueue(GLTextureManager& manager) {
  int mark = 0;
  manager.PreAsynLoading(&mark);
  int loaded = 0;
  int total = 0;
  manager.GetLoadingStatus(&loaded, &total);
  while (loaded != total) {
    GLTexture* texture = manager.LoadOneAsynTexture();
    if (!texture || !texture->IsResident()) break;
    manager.GetLoadingStatus(&loaded, &total);
    if (loaded >= mark) {
      if (freeVideoBytes() <= kMinFreeVideoBytes) break;
      mark = loaded + 1;
    }
  }
}

void preload(std::set<std::string> const& names) {
  trace(nullptr, 0, false, false, false, "[IStageApiTrackResource] vvvvvvvvv\n");
  std::printf("UseTraceResourceOn: %s\n", s_latestResourceId.c_str());
  GLTextureManager& manager = gxGetTextureManager();
  Xui::XuiCachingImageEnable(1);
  const int mode = manager.GetLoadingMode();
  manager.SetLoadingMode(GLTextureManager::kLoadQueued);
  for (std::string const& name : names) {
    // The names come from a file on the device: only files inside the title.
    std::string path;
    if (!TitlePath::Resolve(name, path)) {
      trace(__FILE__, __LINE__, false, false, false, "[TrackResource] %s is not inside the title: skipped\n",
            name.c_str());
      continue;
    }
    Xui::XuiTexture* texture = nullptr;
    if (Xui::XuiLoadTexture("", path.c_str(), &texture, 0) >= 0 && texture) s_latestTraceResource.insert(texture);
  }
  loadQueue(manager);
  manager.ClearAsynLoadingCache();
  for (_XUIOBJ* image : Xui::XuiImage::m_NeedResize)
    if (Xui::XuiImage* instance = Xui::XuiImage::FromHandle(image)) instance->ReCalcSize();
  Xui::XuiImage::m_NeedResize.clear();
  // Asking for the id reloads an evicted texture; one that cannot load is
  // not held.
  for (auto it = s_latestTraceResource.begin(); it != s_latestTraceResource.end();) {
    Xui::XuiTexture* texture = *it;
    texture->GetId();
    if (texture->Texture() && !texture->Texture()->IsResident()) {
      Xui::XuiReleaseTexture(texture);
      it = s_latestTraceResource.erase(it);
    } else {
      ++it;
    }
  }
  trace(nullptr, 0, false, false, false, "[IStageApiTrackResource] ^^^^^^^^^^\n");
  manager.SetLoadingMode(mode);
  Xui::XuiCachingImageEnable(0);
}

}  // namespace

void ISCore_InitialTrackResource() { store().Load(); }

void ISCore_UseTrackResource(int release) {
  if (release) {
    releaseAll(s_latestTraceResource);
    // The next preload of any page holds its textures again.
    s_latestResourceId.clear();
    return;
  }
  const std::string id = currentResourceId();
  if (id == s_latestResourceId) return;
  s_latestResourceId = id;
  std::set<Xui::XuiTexture*> old;
  old.swap(s_latestTraceResource);
  std::set<std::string> names;
  store().Get(id, names);
  if (!names.empty()) preload(names);
  // The new references are taken first, so a texture of both pages stays.
  releaseAll(old);
}

void ISCore_LoadTextureCallBack(std::string const& name) {
  const std::string id = currentResourceId();
  if (store().Set(id, name))
    trace(nullptr, 0, false, false, false, "[LoadTextureCallBack] %s\t%s\n", id.c_str(), name.c_str());
}

void ISCore_SaveTrackResource() {}

int ISCore_GetTrackResourceHeldCount() { return static_cast<int>(s_latestTraceResource.size()); }
