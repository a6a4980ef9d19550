/*
 * Sets up the media library over an Archive and serves ids, file names, space checks and record
 * look-ups for each resource type. Initialize copies the archive's folders and must come before
 * InitResInfo, which loads the records of one type. CreateNewRes chains the space check, a new id
 * and a generated name into a record in mResInfoLists. The look-ups hand out pointers and
 * iterators into those lists, so a result is good only while its record stays listed.
 */
#include "MediaCenter/MediaCenter.h"

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "Base/WbAssert.h"
#include "MediaCenter/Archive.h"
#include "fopenAtomic.h"

double MEDIA_DEVICE_DISK_BYTES = 1825361100.8;

// Asserts that a type can index the per-type arrays of eRT_Num entries; both bounds themselves are
// refused.
#define CHECK_TYPE(type) WB_ASSERT(type > eRT_Invalid && type < eRT_Num)

namespace {
// Shared by every MediaCenter in the process. It must be set before the Initialize that takes no
// archive, which asserts it.
MediaCenter::ManagerArchive gManagerArchive = nullptr;
}  // namespace

void MediaCenter::SetManagerArchive(ManagerArchive archiveOf) { gManagerArchive = archiveOf; }

MediaCenter::MediaCenter(GameManager* manager) : mGameManager(manager) {}

MediaCenter::~MediaCenter() {
  if (mLibraryLockFd >= 0) close(mLibraryLockFd);
}

void MediaCenter::Initialize() {
  WB_ASSERT(mGameManager && gManagerArchive);
  Initialize(gManagerArchive(mGameManager));
}

void MediaCenter::Initialize(Archive* archive) {
  mArchive = archive;
  WB_ASSERT(mArchive);
  mResFolders[eRT_Photo] = mArchive->mPhotoPath;
  mResFolders[eRT_Audio] = mArchive->mMusicPath;
  mResFolders[eRT_Video] = mArchive->mVideoPath;
  mResFolders[eRT_Art] = mArchive->mArtPath;
  // WbArchive computes this path only in CreateScrapBookSubFolder, so it is empty here until that
  // has run.
  mResFolders[eRT_ScrapBook] = mArchive->mScrapBookPath;
  for (int type = eRT_UnSharePhoto; type < eRT_Num; ++type) mResFolders[type].clear();
  // Atomic writes cut short at the last run leave temporaries in the folders
  // the library writes; nothing else would ever remove them.
  const std::string* written[] = {
      &mArchive->mFileIndexPath,       &mArchive->mPlayerDataPath, &mArchive->mPhotoPkgPath,
      &mArchive->mVideoPkgPath,        &mArchive->mMusicPkgPath,   &mArchive->mArtPkgPath,
      &mArchive->mStoryBookUploadPath, &mArchive->mPhotoPath,      &mArchive->mPhotoThumbPath,
      &mArchive->mVideoPath,           &mArchive->mVideoCoverPath, &mArchive->mVideoThumbPath,
      &mArchive->mMusicPath,           &mArchive->mArtPath,        &mArchive->mArtThumbPath};
  for (const std::string* folder : written)
    if (!folder->empty()) removeStaleAtomicTemporaries(folder->c_str());
}

void MediaCenter::InitResInfo(EResType type, const std::string& folder) {
  CHECK_TYPE(type);
  if (type != eRT_SpecificFolderPhoto) {
    // While another process records, its journal and its capture are its own
    // to settle: only the index is read.
    const bool locked = LockLibrary();
    LoadResInfo(type);
    if (locked) {
      CheckResInfo(type);
      if (type == eRT_Audio) AdoptUnindexedTakes();
      UnlockLibrary();
    }
    return;
  }
  std::vector<std::string> names;
  mArchive->GetAllFileNameInPath(folder, "*.jpg", names, 0);
  ResInfoList& list = mResInfoLists[type];
  list.clear();
  int position = 0;
  for (const std::string& name : names) {
    ResInfo res;
    res.mResType = eRT_SpecificFolderPhoto;
    // These ids are positions in this one listing, counted from 0 and independent of mMaxIdIndex.
    // The list is rebuilt on each call, so an id means nothing after the next one.
    res.mResId = position++;
    res.mName = folder + "/" + name;
    list.push_back(res);
  }
}

void MediaCenter::Destroy() {}

int MediaCenter::GenerateNewResId(EResType type) {
  CHECK_TYPE(type);
  // Ids stop at INT_MAX: one more would turn negative and could become INVALID_RES_ID.
  if (mMaxIdIndex[type] >= static_cast<uint32_t>(INT_MAX)) return INVALID_RES_ID;
  // The counter holds the highest id known, not the next free one: at 0 the first id is 1, and at
  // 7 the next is 8.
  return static_cast<int>(++mMaxIdIndex[type]);
}

void MediaCenter::RefreshMaxIdIndex(EResType type, int id) {
  CHECK_TYPE(type);
  if (id < 0) return;  // a negative id is never one this library gave out
  // The counter is only raised here, so ids may arrive in any order: 3, 9, 5 leaves it at 9, and
  // the next new id is 10.
  if (static_cast<uint32_t>(id) > mMaxIdIndex[type]) mMaxIdIndex[type] = static_cast<uint32_t>(id);
}

uint32_t MediaCenter::GetMaxIdIndex(EResType type) const {
  CHECK_TYPE(type);
  return mMaxIdIndex[type];
}

std::string MediaCenter::GenerateResName(EResType type, ResID id) {
  CHECK_TYPE(type);
  WB_ASSERT(id != -1);
  const std::string number = std::to_string(id);
  switch (type) {
    case eRT_Photo:
      return "mvwgphoto_" + number + ".jpg";
    case eRT_Audio:
      return "mvwgaudio_" + number + ".wav";
    case eRT_Video:
      return "mvwgvideo_" + number + ".avi";
    case eRT_Art:
      return "mvwgart_" + number + ".jpg";
    // A scrapbook's name is a whole folder path, and asking for it has a side effect: the
    // archive's scrapbook paths now point at this id. Player 1 and id 5 give the subfolder
    // "/SD-1-5/".
    case eRT_ScrapBook: {
      char name[250];
      std::snprintf(name, sizeof name, "/SD-%d-%d/", mArchive->getCurrentPlayID(), id);
      mArchive->CreateScrapBookSubFolder(name);
      return mArchive->mScrapBookPath;
    }
    case eRT_UnSharePhoto:
      return "mvwgunsharephoto_" + number + ".jpg";
    case eRT_SpecificFolderArt:
      return "mvwspecificart_" + number + ".jpg";
    case eRT_SpecificFolderAudio:
      return "mvwspecificaudio_" + number + ".wav";
    default:
      return "";
  }
}

std::string MediaCenter::temporaryAudioName() const { return mArchive->mMusicPath + "audio.tmp"; }

std::string MediaCenter::temporaryVideoName() const { return mArchive->mVideoPath + "video.tmp"; }

EMediaErrorCode MediaCenter::RequestResSpace(EResType type) {
  CHECK_TYPE(type);
  if (type == eRT_SpecificFolderPhoto) return eMEC_Ok;
  return mArchive->GetAvailableDiskSpace() >= kReservedBytes ? eMEC_Ok : eMEC_NotEnoughSpace;
}

uint64_t MediaCenter::availableMediaBytes() const { return mArchive->GetAvailableDiskSpace(); }

float MediaCenter::MediaConsumedRatio() const {
  // Computed in double because the unsigned difference would wrap when less than the reserve is
  // free. Here it goes negative, is raised to 0 and gives a ratio of 1. With about 1174.8 million
  // bytes free, half of the space above the reserve is left and the ratio is 0.5.
  double free = static_cast<double>(mArchive->GetAvailableDiskSpace()) - static_cast<double>(kReservedBytes);
  if (free < 0) free = 0;
  return static_cast<float>(1.0 - free / (MEDIA_DEVICE_DISK_BYTES - static_cast<double>(kReservedBytes)));
}

unsigned MediaCenter::availableVideoDuration() const {
  const uint64_t free = mArchive->GetAvailableDiskSpace();
  // Must precede the subtraction below, which is unsigned and would wrap to a huge duration.
  if (free < kVideoReservedBytes) return 0;
  const uint64_t units = (free - kVideoReservedBytes) / kVideoUnitBytes;
  // Four seconds or less count as no room: 22020096 free bytes leave 1048576 above the reserve,
  // exactly 4 units, and give 0, while one unit more gives 5.
  if (units <= 4) return 0;
  return units > UINT_MAX ? UINT_MAX : static_cast<unsigned>(units);
}

// The space check comes before the id, so a refusal for lack of space uses up no id. The new
// record exists only in memory at this point; the list owns it, and callers must not delete the
// returned pointer.
ResInfo* MediaCenter::CreateNewRes(EResType type) {
  CHECK_TYPE(type);
  if (RequestResSpace(type) != eMEC_Ok) {
    std::puts("Not Enough Space to create ResInfo!");
    return nullptr;
  }
  const int id = GenerateNewResId(type);
  if (id == INVALID_RES_ID) {
    std::puts("No more ids to create ResInfo!");
    return nullptr;
  }
  ResInfo res;
  res.mResType = type;
  res.mResId = id;
  res.mName = GenerateResName(type, id);
  std::printf("New ResInfo:%s\n", res.mName.c_str());
  mResInfoLists[type].push_back(res);
  return &mResInfoLists[type].back();
}

ResInfoList& MediaCenter::GetResInfoList(EResType type) {
  CHECK_TYPE(type);
  return mResInfoLists[type];
}

ResInfoListIt MediaCenter::GetResInfoIt(EResType type, int id) {
  CHECK_TYPE(type);
  ResInfoList& list = mResInfoLists[type];
  for (ResInfoListIt it = list.begin(); it != list.end(); ++it)
    if (it->mResId == id) return it;
  return list.end();
}

ResInfo* MediaCenter::GetResInfo(EResType type, int id, bool withThumb) {
  ResInfoListIt it = GetResInfoIt(type, id);
  if (it == mResInfoLists[type].end()) return nullptr;
  // The result of ExtractThumb is not looked at, so the record is returned whether or not a
  // thumbnail was produced.
  if (withThumb) ExtractThumb(&*it);
  return &*it;
}

ResInfo* MediaCenter::GetResInfo(EResType type, const std::string& name, bool withThumb) {
  CHECK_TYPE(type);
  for (ResInfo& res : mResInfoLists[type]) {
    if (res.mName == name) {
      if (withThumb) ExtractThumb(&res);
      return &res;
    }
  }
  return nullptr;
}

ResInfo* MediaCenter::getLastPhotoRes() {
  ResInfoList& list = mResInfoLists[eRT_Photo];
  // Last means last in list order, where CreateNewRes appends; no date is compared.
  return list.empty() ? nullptr : &list.back();
}

void MediaCenter::SortQuillmereResInfo() {
  // The list sort is stable: records with equal mVersion become neighbours and keep their relative
  // order.
  mResInfoLists[eRT_ScrapBook].sort([](const ResInfo& a, const ResInfo& b) { return a.mVersion < b.mVersion; });
}

ResInfoListIt MediaCenter::GetQuillmereResInfoIt(int version) {
  ResInfoList& list = mResInfoLists[eRT_ScrapBook];
  for (ResInfoListIt it = list.begin(); it != list.end(); ++it)
    if (it->mVersion == version) return it;
  return list.end();
}

// Gives the end of the run that GetQuillmereResInfoIt starts, so the list must be sorted by
// version first. For versions 1, 2, 2, 3 and a request for 2 it stops at the 3; for an absent
// version both return end(), an empty range.
ResInfoListIt MediaCenter::GetQuillmereResInfoItEnd(int version) {
  ResInfoList& list = mResInfoLists[eRT_ScrapBook];
  ResInfoListIt it = GetQuillmereResInfoIt(version);
  while (it != list.end() && it->mVersion == version) ++it;
  return it;
}

std::string MediaCenter::FolderOf(EResType type) const {
  CHECK_TYPE(type);
  return mResFolders[type];
}

// Types whose folder is empty get mName back unchanged, which suits names that already carry their
// full path.
std::string MediaCenter::FilePathOf(const ResInfo& res) const { return FolderOf(res.mResType) + res.mName; }
