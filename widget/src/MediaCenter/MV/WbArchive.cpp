/*
 * Fills in the storage folder paths from CSystemData and does listing, deletion, free-space
 * queries and folder creation through BaseUtils. Initialize has to run first, because it fetches
 * both helpers, which the storage calls assert, and the player id that the scrapbook paths use.
 * Destroy drops the helpers but keeps the computed paths and the content modules, which the
 * destructor releases.
 */
#include "MediaCenter/MV/WbArchive.h"

#include <cstdio>

#include "BaseUtils.h"
#include "Base/WbAssert.h"
#include "Morvanta/Zuli/CKernelKio.h"

namespace {

// Carries the arguments of one listing through EnumFolder's untyped context pointer to PadFile. It
// points at the caller's objects and owns none of them.
struct ListContext {
  const WbArchive* archive;
  int recursive;
  const std::string* extension;
  std::vector<std::string>* names;
  BaseUtils* utils;
};

// Collects a file entry with its path, or, when recursion is on, lists a folder entry through a
// nested GetAllFileNameInPath that appends to the same vector.
bool PadFile(const Glib::ustring& entry, void* context) {
  ListContext* list = static_cast<ListContext*>(context);
  if (!list->utils->FileIsDir(entry))
    list->names->push_back(entry.raw());
  else if (list->recursive)
    list->archive->GetAllFileNameInPath(entry.raw(), *list->extension, *list->names, list->recursive);
  return true;
}

}  // namespace

WbArchive::~WbArchive() {
  ReleaseMicroMods();
  delete mKernelKio;
}

void WbArchive::Initialize(int uploadMask) {
  // A repeated Initialize must release the previous object before the pointer is overwritten; on
  // the first run it is null and the delete does nothing.
  delete mKernelKio;
  mKernelKio = new Morvanta::Zuli::CKernelKio();
  mWbSysData = CSystemData::Instance();
  mBaseUtils = BaseUtils::Instance();
  WB_ASSERT(mKernelKio);
  WB_ASSERT(mWbSysData);
  WB_ASSERT(mBaseUtils);

  mPlayerId = mWbSysData->GetCurrentPlayerID();
  const Glib::ustring packageId = mWbSysData->GetCurrentGamePackageID();
  mLocaleCode = mWbSysData->GetLocaleCode().raw();
  mTitlePath = mWbSysData->GetCurrentTitlePath().raw();
  mLocalDataPath = mWbSysData->GetLocalDataPath(mPlayerId, packageId).raw();

  const std::string photoThumb = std::string("Photos") + "/" + "Thumb";
  const std::string artThumb = std::string("Art") + "/" + "Thumb";
  const std::string videoThumb = std::string("Videos") + "/" + "Thumb";
  const std::string videoCover = std::string("Videos") + "/" + "Cover";
  // The media folders are asked for under kSharedPlayerID, so unlike mPlayerDataPath they do not
  // depend on the current player.
  auto shared = [this](const std::string& name) { return mWbSysData->GetLocalDataPath(kSharedPlayerID, name).raw(); };
  mFileIndexPath = shared("FileIndex");
  mPhotoPath = shared("Photos");
  mPhotoThumbPath = shared(photoThumb);
  mVideoPath = shared("Videos");
  mVideoCoverPath = shared(videoCover);
  mVideoThumbPath = shared(videoThumb);
  mMusicPath = shared("Music");
  mArtPath = shared("Art");
  mArtThumbPath = shared(artThumb);
  mPlayerDataPath = mWbSysData->GetLocalDataPath(mPlayerId, "").raw();

  // A clear bit leaves its path as it was: mask 5 sets the photo and music folders and does not
  // touch the other two.
  if (uploadMask & 1) mPhotoPkgPath = mWbSysData->GetUploadDataPath("PhotosPkg").raw();
  if (uploadMask & 2) mVideoPkgPath = mWbSysData->GetUploadDataPath("VideosPkg").raw();
  if (uploadMask & 4) mMusicPkgPath = mWbSysData->GetUploadDataPath("MusicPkg").raw();
  if (uploadMask & 8) mArtPkgPath = mWbSysData->GetUploadDataPath("ArtPkg").raw();
}

void WbArchive::Destroy() {
  mWbSysData = nullptr;
  mBaseUtils = nullptr;
  delete mKernelKio;
  mKernelKio = nullptr;
}

void WbArchive::CreateScrapBookSubFolder(const std::string& name) {
  WB_ASSERT(mWbSysData);
  // MediaCenter passes a name such as "/SD-1-5/", which ends with a slash, so the "Audio" and
  // "Image" suffixes name folders inside the scrapbook's own folder.
  const std::string base = mWbSysData->GetCurrentGamePackageID().raw() + name;
  mScrapBookPath = mWbSysData->GetLocalDataPath(mPlayerId, base).raw();
  mScrapBookAudioPath = mWbSysData->GetLocalDataPath(mPlayerId, base + "Audio").raw();
  mScrapBookImagePath = mWbSysData->GetLocalDataPath(mPlayerId, base + "Image").raw();
  mStoryBookUploadPath = mWbSysData->GetUploadDataPath("StoryBooks").raw();
}

bool WbArchive::GetAllFileNameInPath(const std::string& folder, const std::string& extension,
                                     std::vector<std::string>& names, int recursive) const {
  WB_ASSERT(mBaseUtils);
  const size_t before = names.size();
  ListContext context{this, recursive, &extension, &names, mBaseUtils};
  mBaseUtils->EnumFolder(folder, BaseUtils::kEnumAll, PadFile, &context);
  // Growth, not emptiness, tells whether this call found anything, since the vector may arrive
  // with names in it.
  if (names.size() == before) return false;
  // Cuts every entry down to its bare name, "a/b/c.jpg" to "c.jpg". Entries a nested call has
  // already stripped contain no slash and pass unchanged.
  for (std::string& name : names) {
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
  }
  return true;
}

uint64_t WbArchive::GetAvailableDiskSpace() const {
  WB_ASSERT(mBaseUtils);
  return mBaseUtils->GetBulkFreeBytes();
}

bool WbArchive::ArchiveDeleteFile(const std::string& path) const {
  WB_ASSERT(mBaseUtils);
  return mBaseUtils->RM(path);
}

int WbArchive::GetUserType() const { return mPlayerId >= 0 && mPlayerId <= 2 ? mPlayerId : 3; }

std::string WbArchive::GetCountryLocaleId() const { return mLocaleCode; }

// Other players' private data never counts against this player here.
unsigned WbArchive::otherPlayerPrivateSize() {
  if (!mOtherPlayerSizeKnown) {
    mOtherPlayerPrivateSize = postCalcOtherPlayerPrivateSize();
    mOtherPlayerSizeKnown = true;
  }
  return mOtherPlayerPrivateSize;
}

bool WbArchive::RecursiveToCreateDirectory(const std::string& base, const std::string& relative) {
  WB_ASSERT(mBaseUtils);
  bool made = true;
  std::string folder = base;
  size_t start = 0;
  // Works from the outermost folder inward, so that a parent exists before its child is made: base
  // "/m/" with "a/b/" handles "/m/a/" and then "/m/a/b/".
  for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', start)) {
    folder += relative.substr(start, slash + 1 - start);
    start = slash + 1;
    if (!mBaseUtils->DirectoryExists(folder) && !mBaseUtils->CreateDirectory(folder)) {
      printf("[WbArchive] cannot create %s\n", folder.c_str());
      // The walk goes on after a failure, and a later success does not turn the result back to
      // true.
      made = false;
    }
  }
  return made;
}
