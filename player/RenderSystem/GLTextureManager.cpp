/*
 * Finds or creates textures by key and chooses which to evict when a new one needs room. The load
 * paths ask FindRegistered first, load or queue a new texture if the key is unknown, then pass it
 * through Register, which gives ownership to mIdMap, and Referenced, which counts the caller.
 * ReleaseRegistered undoes both and deletes the texture at the last reference. Queued textures are
 * sorted by PreAsynLoading and loaded one at a time by LoadOneAsynTexture, while pictures uploaded
 * ahead wait in mUploadedAhead for a load to take their GL name.
 */
#include "RenderSystem/GLTextureManager.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>
#include <vector>

#include "Base/File.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Base/sys.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/ImageCache.h"
#include "RenderSystem/ImageDecoders.h"
#include "RenderSystem/UDImage.h"
#include "TitleFile.h"

// 9437184 bytes, or 9 MiB. kHighWaterBytes below is a fixed number worked out from this value, so
// changing one does not move the other.
unsigned GLTextureManager::s_MaxVRamSize = 0x900000;
unsigned GLTextureManager::s_uiTotalTextualSizeInMem = 0;

namespace {

const unsigned kTraceCategoryTexture = 2;
const double kBytesPerMiB = 1048576.0;
const unsigned kNoExpandMinLength = 5;
const char* const kNoExpandExtensions[] = {"udi", "bmp", "tga", "png", "jpg"};
const char* const kSearchForms[] = {"%s.udi", "%s.tga", "%s.bmp", "%s.png", "%s.jpg"};

// Require: how a candidate's size fit is scored, and the bursts that evict more.
const float kFitScale = 524288.0f;
const float kPriorityMax = 65535.0f;
const unsigned kIdleMax = 65535;
const unsigned kBurstWindowMS = 1000;
const int kBurstThreshold = 2;
// Above this total, long-idle textures are evicted even when there was room.
const unsigned kHighWaterBytes = 7549746;  // just under 80 % of the budget
const unsigned kLongIdleMS = 10000;

// The priority packs two 16-bit numbers: the size score in the high half and the idle time in the
// low half. Comparing the whole number therefore ranks by fit first and by idle time only among
// equal fits.
struct Candidate {
  unsigned priority;
  GLTexture* texture;
};

// Kept between calls of Require, as the device's single thread allows.
bool sRequireTimeSet = false;
unsigned sLastNoRoomTime = 0;
int sBurstCount = 0;
// Holds pointers left from the last shortage, some perhaps deleted since; Require clears the list
// before it reads it.
std::vector<Candidate> sCandidates;

// The total is compared with the budget first because the subtraction is unsigned: a total above
// the budget would wrap to a huge remainder and everything would seem to fit.
bool Fits(unsigned bytes) {
  const unsigned total = GLTextureManager::s_uiTotalTextualSizeInMem;
  return total <= GLTextureManager::s_MaxVRamSize && bytes <= GLTextureManager::s_MaxVRamSize - total;
}

// Scores how closely a texture of `size` bytes covers a request for `bytes`. An exact fit gives
// 65535, one that is 524288 bytes too large gives about half of that, 32767, and one too small to
// cover the request alone gives 0.
unsigned SizePriority(unsigned size, unsigned bytes) {
  if (size < bytes) return 0;
  return static_cast<unsigned>(kFitScale / static_cast<float>(size - bytes + 524288u) * kPriorityMax);
}

}  // namespace

GLTextureManager& gxGetTextureManager() { return GLTextureManager::instance(); }

// GL_LINEAR as the min filter reads only the base level, so it needs no mipmaps.
GLTextureManager::GLTextureManager() : mDefaultParam{GL_LINEAR, GL_CLAMP_TO_EDGE} {}

GLTextureManager::~GLTextureManager() {
  Clear();
  mLoadQueue.clear();
}

GLTexture* GLTextureManager::FindRegistered(const std::string& key) {
  auto name = mNameMap.find(key);
  if (name == mNameMap.end()) return nullptr;
  auto texture = mIdMap.find(name->second);
  return texture == mIdMap.end() ? nullptr : texture->second;
}

// Counts the caller's reference, which the caller must give back through one of the release
// methods. A new texture starts at a count of 0, so its first reference is taken here too.
GLTexture* GLTextureManager::Referenced(GLTexture* texture, TextureID* id) {
  texture->AddRef();
  if (id) *id = texture->ID();
  return texture;
}

// When the key is taken already, the texture keeps neither the key nor the file path given here,
// but can still be found and released by its id. A null file leaves the path empty, which keeps
// the texture out of Require's candidates.
GLTexture* GLTextureManager::Register(GLTexture* texture, const std::string& key, const char* file) {
  // The id map owns the texture even if its key cannot be registered.
  mIdMap[texture->ID()] = texture;
  if (!mNameMap.emplace(key, texture->ID()).second) {
    trace(__FILE__, __LINE__, true, false, false, "[GLTextureManager] insert texture failed");
    return texture;
  }
  texture->m_sName = key;
  texture->SetFilePath(file ? file : "");
  return texture;
}

// The key is `name`, or the path when there is no name. If the key is known under another file,
// the registered texture is still what the caller gets, provided the requested file exists. `id`
// is left unwritten when the file is null or missing, and set to 0 by the failures after that.
GLTexture* GLTextureManager::LoadTexture(const char* file, const char* name, TextureID* id, bool alphaMask) {
  if (!file) return nullptr;
  const std::string key = name ? name : file;
  // A scene shares each of its pictures among many elements: the file's
  // checks (a walk of its path's links) are its load's, which a texture
  // loaded from it has passed, and which its reload passes again. A picture
  // uploaded ahead passed them as it was decoded, and is not read again.
  GLTexture* known = FindRegistered(key);
  if (known && known->FilePath() == file) return Referenced(known, id);
  if (!mUploadedAhead.count(file) && !File::isFileExist(file)) {
    TitleFile::Missing(file);
    return nullptr;
  }
  if (known) return Referenced(known, id);
  // Refusals are kept by file, not by key, so asking again under another name does not decode the
  // picture either. They last until Clear.
  if (mRefused.count(file)) {
    if (id) *id = 0;
    return nullptr;
  }

  GLTexture* texture = new GLTexture(alphaMask);
  // The texture is loaded before it is registered, so a failure needs only a delete, and a Require
  // during the load cannot pick this texture for eviction.
  if (mLoadingMode == kLoadNow) {
    if (texture->Load(file) != 0) {
      if (texture->IsRefused()) mRefused.insert(file);
      delete texture;
      TraceCategoryGuard category(kTraceCategoryTexture);
      trace(__FILE__, __LINE__, false, false, false, "[GLTextureManager] LoadTexture failed: %s\n", file);
      if (id) *id = 0;
      return nullptr;
    }
  } else if (mLoadingMode == kLoadQueued) {
    // Nothing is loaded yet: the caller gets a registered texture whose load comes in
    // LoadOneAsynTexture. The order and deferral set at this moment are stored with the entry, so
    // later setter calls do not affect it.
    mLoadQueue.push(TextureLoadInfo{texture, mLoadOrder, mDeferred});
  } else {
    assert(!"Unknown loading mode");
    trace(__FILE__, __LINE__, true, false, false, "[GLTextureManager] Unknown loading mode");
    delete texture;
    if (id) *id = 0;
    return nullptr;
  }
  Register(texture, key, file);
  return Referenced(texture, id);
}

// A path that ends in a known extension is loaded as it stands, with no search if that fails. The
// comparison is case-sensitive: "a.png" goes straight to LoadTexture, while "a.PNG" is searched as
// "a.PNG.udi", "a.PNG.tga" and so on.
GLTexture* GLTextureManager::LoadTextureNoExpand(const char* path, const char* name, TextureID* id, bool alphaMask) {
  if (!path) return nullptr;
  const std::size_t length = std::strlen(path);
  if (length >= kNoExpandMinLength && path[length - 4] == '.') {
    for (const char* ext : kNoExpandExtensions) {
      if (std::strcmp(path + length - 3, ext) == 0) return LoadTexture(path, name, id, alphaMask);
    }
  }
  for (const char* form : kSearchForms) {
    // Each form is tried: one that is not there is not missed.
    const std::string candidate = std::string(path) + (form + 2);  // form is "%s" and the extension
    if (!File::isFileExist(candidate.c_str())) continue;
    // A form that exists but does not load is passed over for the next one. Without a name, the
    // key becomes the path with its extension.
    if (GLTexture* texture = LoadTexture(candidate.c_str(), name, id, alphaMask)) return texture;
  }
  return nullptr;
}

GLTexture* GLTextureManager::LoadTextureFromMemory(const void* data, std::size_t size, const char* name,
                                                   bool alphaMask) {
  if (!name) return nullptr;
  // The key is looked up before the data is checked, so a registered name is found even with null
  // data.
  if (GLTexture* known = FindRegistered(name)) return Referenced(known, nullptr);
  if (!data) return nullptr;
  BMPData image;
  // UDI is tried first, and TGA only when that fails.
  if (LoadUDIFromMemory(data, size, &image) != 0 && LoadTGAFromMemory(data, size, &image) != 0) return nullptr;
  GLTexture* texture = new GLTexture(alphaMask);
  const int status = image.pixelFormat != 0 || image.paletteMode != 0
                         ? texture->Load(image.pixels, image.width, image.height, image.bitsPerPixel, name,
                                         image.pixelFormat, image.paletteMode, image.alphaMask, image.maskSize)
                         : texture->Load(image.pixels, image.width, image.height, image.bitsPerPixel, name,
                                         image.alphaMask, image.maskSize);
  if (status != 0) {
    delete texture;
    return nullptr;
  }
  Register(texture, name, nullptr);
  return Referenced(texture, nullptr);
}

GLTexture* GLTextureManager::LoadTextureFromTextureData(void* pixels, unsigned width, unsigned height,
                                                        unsigned bitsPerPixel, const char* name, unsigned format,
                                                        unsigned paletteMode, bool alphaMask) {
  if (!name) return nullptr;
  if (GLTexture* known = FindRegistered(name)) return Referenced(known, nullptr);
  const bool direct = format == 0 && paletteMode == 0;
  // With no format and no palette mode the pixels are taken as plain colour, which needs 24 bits
  // or more; 16-bit pixels must come with a format.
  if (direct && bitsPerPixel < 24) return nullptr;
  GLTexture* texture = new GLTexture(alphaMask);
  const int status = direct ? texture->Load(pixels, width, height, bitsPerPixel, name, nullptr, 0)
                            : texture->Load(pixels, width, height, bitsPerPixel, name, format, paletteMode, nullptr, 0);
  if (status != 0) {
    delete texture;
    return nullptr;
  }
  Register(texture, name, nullptr);
  return Referenced(texture, nullptr);
}

GLTexture* GLTextureManager::LoadTexture(void* pixels, unsigned width, unsigned height, unsigned bitsPerPixel,
                                         const char* name, TextureID* id, bool alphaMask) {
  if (!name) {
    if (id) *id = 0;
    return nullptr;
  }
  if (GLTexture* known = FindRegistered(name)) return Referenced(known, id);
  GLTexture* texture = new GLTexture(alphaMask);
  if (texture->Load(pixels, width, height, bitsPerPixel, name, nullptr, 0) != 0) {
    delete texture;
    if (id) *id = 0;
    return nullptr;
  }
  Register(texture, name, nullptr);
  return Referenced(texture, id);
}

// Unlike the loads, the Find methods add no reference: the pointer is good only while someone else
// holds one.
GLTexture* GLTextureManager::FindTextureByName(const std::string& name) { return FindRegistered(name); }
GLTexture* GLTextureManager::FindTextureByName(const char* name) { return name ? FindRegistered(name) : nullptr; }

GLTexture* GLTextureManager::FindTextureByID(TextureID id) {
  auto it = mIdMap.find(id);
  return it == mIdMap.end() ? nullptr : it->second;
}

// Drops one reference and, at the last, removes the texture from the maps and the queue before
// deleting it. The pointer must still be live, since its id is read to look it up; a texture the
// id map does not own is ignored.
void GLTextureManager::ReleaseRegistered(GLTexture* texture, const char* failMessage) {
  if (!texture) return;
  auto owned = mIdMap.find(texture->ID());
  if (owned == mIdMap.end() || owned->second != texture) return;
  if (texture->Release() > 0) return;
  auto name = mNameMap.find(texture->m_sName);
  // The name may belong to another texture if Register could not insert this one's key, so it is
  // erased only when it leads to this id.
  if (name != mNameMap.end() && name->second == texture->ID()) {
    mNameMap.erase(name);
  } else if (failMessage) {
    trace(__FILE__, __LINE__, true, false, false, "%s", failMessage);
  }
  // A queued texture may go before the queue reaches it.
  auto& pending = mLoadQueue.pending();
  pending.erase(std::remove_if(pending.begin(), pending.end(),
                               [texture](const TextureLoadInfo& info) { return info.texture == texture; }),
                pending.end());
  // Loaded entries are blanked, not erased, so that the count GetLoadingStatus reports as loaded
  // does not go backwards.
  for (TextureLoadInfo& info : mLoadQueue.consumed()) {
    if (info.texture == texture) info.texture = nullptr;
  }
  mIdMap.erase(owned);
  delete texture;
}

void GLTextureManager::ReleaseTexture(GLTexture* texture) {
  ReleaseRegistered(texture, "[GLTextureManager] ReleaseTexture failed");
}

void GLTextureManager::ReleaseTextureByID(TextureID id) {
  ReleaseRegistered(FindTextureByID(id), "[GLTextureManager] ReleaseTextureByID failed");
}

void GLTextureManager::ReleaseTextureByName(const std::string& name) {
  ReleaseRegistered(FindRegistered(name), nullptr);
}

void GLTextureManager::ReleaseTextureByName(const char* name) {
  if (name) ReleaseTextureByName(std::string(name));
}

// Makes room for `bytes` by evicting textures, and returns 1 if they fit in the end, 0 if not. It
// only frees: the total is not raised for the request here.
int GLTextureManager::Require(unsigned bytes) {
  if (Fits(bytes)) {
    sBurstCount = 0;
    return 1;
  }
  TraceCategoryGuard category(kTraceCategoryAll);
  const unsigned now = sys::getGlobalTimeMS();
  if (!sRequireTimeSet) {
    sRequireTimeSet = true;
    sLastNoRoomTime = now;
  }
  // Shortages less than a second apart count up; a longer gap, or a request that fits at once,
  // returns the count to 0. After a long pause, shortages at 0, 400, 800 and 1200 ms give 0, 1, 2
  // and 3, and only the last exceeds kBurstThreshold.
  sBurstCount = now - sLastNoRoomTime < kBurstWindowMS ? sBurstCount + 1 : 0;
  sLastNoRoomTime = now;

  sCandidates.clear();
  unsigned largest = 0;
  unsigned long long sum = 0;
  for (auto& entry : mIdMap) {
    GLTexture* texture = entry.second;
    // A texture without a file could not be loaded again, so it is never a candidate.
    if (!texture->IsResident() || texture->FilePath().empty()) continue;
    const unsigned size = texture->VideoSize();
    // The cap keeps the idle time within its 16 bits; a larger value would spill into the size
    // score.
    const unsigned idle = std::min(now - texture->LastUse(), kIdleMax);
    sCandidates.push_back(Candidate{(SizePriority(size, bytes) << 16) | idle, texture});
    largest = std::max(largest, size);
    sum += size;
  }
  if (sCandidates.empty()) {
    trace(__FILE__, __LINE__, false, false, false, "[GLTextureManager] Require ---> Out of VRAM level2!!!!");
    return 0;
  }
  unsigned target = bytes;
  // No single texture covers the request, so several must go, and more room is aimed for than
  // asked: up to four times the request, but no more than the candidates hold. For 1 MiB with 3
  // MiB of candidates the target is 3 MiB; with 10 MiB it is 4 MiB.
  if (largest < bytes) {
    const unsigned long long grown = std::min<unsigned long long>(4ull * bytes, sum);
    target = static_cast<unsigned>(std::max<unsigned long long>(bytes, grown));
  }
  std::sort(sCandidates.begin(), sCandidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.priority > b.priority; });

  bool met = false;
  // The first pass goes through the candidates without force; the second starts again from the
  // best one with force, and runs only if the target was not met.
  for (int force = 0; force < 2 && !met; ++force) {
    std::size_t end = sCandidates.size();
    for (std::size_t i = 0; i < end; ++i) {
      sCandidates[i].texture->FreeIfUnused(force != 0);
      if (!Fits(target)) continue;
      met = true;
      if (sBurstCount <= kBurstThreshold) break;
      // In a burst, eviction goes on past the target, halving the range left each time. With 20
      // candidates and the target met at index 0, the end moves to 10, then 5, then 3, so indexes
      // 1 and 2 are freed as well.
      end = (end + i) / 2;
    }
  }
  if (!met) trace(__FILE__, __LINE__, false, false, false, "[GLTextureManager] Require --->VRAM warning level1!!!");

  for (const Candidate& candidate : sCandidates) {
    if (s_uiTotalTextualSizeInMem <= kHighWaterBytes) break;
    GLTexture* texture = candidate.texture;
    // The passes above may have evicted this one already. The low half of the priority is the idle
    // time measured when the list was built.
    if (!texture->IsResident() || (candidate.priority & 0xFFFF) <= kLongIdleMS) continue;
    trace(nullptr, 0, false, false, false, "[FreeIfUnused] %s\n", texture->FilePath().c_str());
    texture->FreeIfUnused(true);
  }
  // The grown target is only what to aim for: the request succeeds when its
  // own bytes fit.
  if (met || Fits(bytes)) return 1;
  trace(__FILE__, __LINE__, false, false, false, "[GLTextureManager] Require ---> Out of VRAM level2!!!!");
  return 0;
}

void GLTextureManager::FreeUnused() {
  for (auto& entry : mIdMap) entry.second->FreeIfUnused(false);
}

// Only reports: the total printed is the one held at the time of the call.
void GLTextureManager::StatiTextureVramSize(const std::string& name, int bytes, int loaded) {
  TraceCategoryGuard category(kTraceCategoryAll);
  trace(__FILE__, __LINE__, false, false, false,
        loaded ? "[GLTextureManager] Load Texture %s, %.2f MB, total is %.2f MB\n"
               : "[GLTextureManager] Release Texture %s, %.2f MB, total is %.2f MB\n",
        name.c_str(), bytes / kBytesPerMiB, s_uiTotalTextualSizeInMem / kBytesPerMiB);
}

// Deletes every texture whatever its reference count, so pointers handed out earlier must not be
// used or released afterwards. Refused files are forgotten too and will be tried again.
void GLTextureManager::Clear() {
  // Pointers in the queues would dangle.
  mLoadQueue.clear();
  mDecodeAhead.clear();
  ReleaseUploadedAhead();
  for (auto& entry : mIdMap) delete entry.second;
  mIdMap.clear();
  mNameMap.clear();
  mRefused.clear();
}

// Sorts the waiting textures by deferral, then by load order; the stable sort keeps request order
// among equals. Entries (deferral, order) of (1,0), (0,5), (0,2) become (0,2), (0,5), (1,0), and
// the count is 2, as deferred ones are left out.
void GLTextureManager::PreAsynLoading(int* count) {
  auto& pending = mLoadQueue.pending();
  std::stable_sort(pending.begin(), pending.end(), [](const TextureLoadInfo& a, const TextureLoadInfo& b) {
    if (a.deferred != b.deferred) return a.deferred < b.deferred;
    return a.loadOrder < b.loadOrder;
  });
  if (count) {
    *count = static_cast<int>(
        std::count_if(pending.begin(), pending.end(), [](const TextureLoadInfo& info) { return info.deferred == 0; }));
  }
}

// A failed load is only traced: the texture is still returned and stays registered. Null means
// that nothing was waiting or the entry had no texture, not that a load failed.
GLTexture* GLTextureManager::LoadOneAsynTexture() {
  if (mLoadQueue.pendingSize() == 0) return nullptr;
  TextureLoadInfo info{nullptr, 0, 0};
  const bool consumed = mLoadQueue.consume(&info);
  assert(consumed && "Consuming failed");
  if (!consumed || !info.texture) return nullptr;
  if (info.texture->Load() != 0) {
    TraceCategoryGuard category(kTraceCategoryTexture);
    trace(__FILE__, __LINE__, false, false, false, "[GLTextureManager] LoadTexture failed: %s\n",
          info.texture->FilePath().c_str());
  }
  return info.texture;
}

// Consumed entries count as loaded even if their load failed. With 3 consumed and 5 waiting, this
// gives 3 of 8.
void GLTextureManager::GetLoadingStatus(int* loaded, int* total) {
  if (loaded) *loaded = static_cast<int>(mLoadQueue.consumedSize());
  if (total) *total = static_cast<int>(mLoadQueue.consumedSize() + mLoadQueue.pendingSize());
}

// Forgets the queue only; its textures stay registered with their references.
void GLTextureManager::ClearAsynLoadingCache() { mLoadQueue.clear(); }

void GLTextureManager::DecodeAhead(const std::vector<std::string>& files) {
  // Each request moves the start to the next frame for files already waiting as well.
  mDecodeAheadFrom = sys::getFrameCount() + 1;
  for (const std::string& file : files)
    if (std::find(mDecodeAhead.begin(), mDecodeAhead.end(), file) == mDecodeAhead.end()) mDecodeAhead.push_back(file);
}

void GLTextureManager::DecodeAheadStep() {
  // Not in the frame that asked: it has loaded a scene already.
  if (sys::getFrameCount() < mDecodeAheadFrom) return;
  // A picture loaded, cached or missing costs no decode: the next one goes.
  while (!mDecodeAhead.empty()) {
    const std::string file = mDecodeAhead.front();
    // Taken off before the checks, so a file that is skipped or fails to decode is not retried
    // unless requested again.
    mDecodeAhead.pop_front();
    if (FindRegistered(file) || !Imgc_Wants(file) || !File::isFileExist(file.c_str())) continue;
    GLTexture::DecodeAhead(file.c_str());
    return;
  }
}

// The GL name is left out, so a shape can be compared before it has one.
bool GLTextureManager::UploadedAhead::operator==(const UploadedAhead& other) const {
  return internalFormat == other.internalFormat && width == other.width && height == other.height &&
         format == other.format && type == other.type;
}

// Takes ownership of the GL name. One already held for the same file is deleted first, since
// overwriting the entry would lose it; the new name must therefore be a different one.
void GLTextureManager::KeepUploadedAhead(const std::string& file, const UploadedAhead& uploaded) {
  auto it = mUploadedAhead.find(file);
  if (it != mUploadedAhead.end()) GLPort::tglDeleteTextures(1, &it->second.name);
  mUploadedAhead[file] = uploaded;
}

// The entry goes whether or not it matches. On a match the caller owns the GL name and must delete
// it; otherwise it is deleted here, as when 256x256 texels are held and 128x128 are asked for, and
// the caller has to upload its own.
unsigned GLTextureManager::TakeUploadedAhead(const std::string& file, const UploadedAhead& shape) {
  auto it = mUploadedAhead.find(file);
  if (it == mUploadedAhead.end()) return 0;
  const UploadedAhead uploaded = it->second;
  mUploadedAhead.erase(it);
  if (uploaded == shape) return uploaded.name;
  GLPort::tglDeleteTextures(1, &uploaded.name);
  return 0;
}

void GLTextureManager::ReleaseUploadedAhead() {
  for (const auto& entry : mUploadedAhead) GLPort::tglDeleteTextures(1, &entry.second.name);
  mUploadedAhead.clear();
}
