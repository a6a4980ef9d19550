// Storing resources in their folders and deleting them with their files.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "Base/WbAssert.h"
#include "MediaCenter/Archive.h"
#include "MediaCenter/MediaCenter.h"
#include "MediaCenter/MediaFiles.h"
#include "ZuliHost/DevicePath.h"
#include "fopenAtomic.h"

namespace {

// Inserts `tag` before the last "_", gives the name the ".jpg" ending and
// puts it into the sub-folder `folder` beside it.
std::string DerivedPictureName(std::string path, const char* tag, const char* folder) {
  // Traced with tag "_thumb" and folder "Thumb": "photos/P_12.bmp" becomes
  // "photos/P_thumb_12.bmp", then "photos/P_thumb_12.jpg", then "photos/Thumb/P_thumb_12.jpg".
  // Each step is skipped when its character is missing, so a name without "_" gets no tag.
  const size_t underscore = path.rfind('_');
  if (underscore != std::string::npos) path.insert(underscore, tag);
  const size_t dot = path.rfind('.');
  if (dot != std::string::npos) path.replace(dot, 4, ".jpg");
  // A backslash is looked for only when the path holds no "/" at all.
  size_t separator = path.rfind('/');
  if (separator == std::string::npos) separator = path.rfind('\\');
  if (separator != std::string::npos) path.insert(separator, std::string("/") + folder);
  return path;
}

// Tells whether ".." stands as a whole part of the path, bounded by separators or the ends of the
// string. "a/../b" gives true, while "a..b" is an ordinary name and gives false.
bool HasParentStep(const std::string& path) {
  for (size_t at = 0; (at = path.find("..", at)) != std::string::npos; at += 2) {
    const bool startsPart = at == 0 || path[at - 1] == '/' || path[at - 1] == '\\';
    const bool endsPart = at + 2 == path.size() || path[at + 2] == '/' || path[at + 2] == '\\';
    if (startsPart && endsPart) return true;
  }
  return false;
}

// Copies in chunks into an atomic file, so `to` takes its new content only in the final close.
// False means that the copy did not complete; `from` is left in place either way.
bool CopyFileAtomic(const std::string& from, const std::string& to) {
  FILE* in = std::fopen(from.c_str(), "rb");
  if (in == nullptr) return false;
  FILE* out = fopenAtomic(to.c_str(), "wb");
  if (out == nullptr) {
    std::fclose(in);
    return false;
  }
  char chunk[65536];
  bool ok = true;
  for (;;) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, in);
    if (got > 0 && std::fwrite(chunk, 1, got, out) != got) ok = false;
    // A short read means the end of the file or an error, and only ferror tells them apart. A
    // source of exactly 65536 bytes needs a second read, which returns 0 and ends the loop.
    if (got < sizeof chunk || !ok) {
      ok = ok && !std::ferror(in);
      break;
    }
  }
  std::fclose(in);
  // Closing would put the partial copy in place under the final name, so a failed copy is aborted
  // instead.
  if (!ok) {
    fabortAtomic(out);
    return false;
  }
  if (fcloseAtomic(out) != 0) return false;  // fsync, rename and folder fsync inside
  MediaFiles::Step("close", to);
  return true;
}

}  // namespace

// StoreThumbToDisk, ExtractThumb and DeleteDerivedFiles all build the name here, so a change to
// the scheme leaves thumbnails already on disk unfound.
std::string MediaCenter::GetThumbImageName(const std::string& path) const {
  return DerivedPictureName(path, "_thumb", "Thumb");
}

std::string MediaCenter::GetCoverPhotoName(const std::string& path) const {
  return DerivedPictureName(path, "_cover", "Cover");
}

// Guards the deletions by comparing the path as text with the archive's roots. The file system is
// not asked, so a ".." part has to be refused first: it could begin with a root and still lead out
// of it.
bool MediaCenter::IsDeletablePath(const std::string& path) const {
  if (path.empty() || HasParentStep(path)) return false;
  const std::string* roots[] = {&mArchive->mPhotoPath, &mArchive->mVideoPath, &mArchive->mMusicPath,
                                &mArchive->mArtPath, &mArchive->mPlayerDataPath};
  // An empty root is passed over because it would be a prefix of every path. The path must also be
  // longer than the root, so a root itself is never deletable.
  for (const std::string* root : roots)
    if (!root->empty() && path.size() > root->size() && path.compare(0, root->size(), *root) == 0) return true;
  return false;
}

// Returns true when the file is gone afterwards, including when it was not there before. That lets
// an interrupted deletion be run again without failing on files it had already removed.
bool MediaCenter::DeleteFileChecked(const std::string& path) {
  if (!IsDeletablePath(path)) {
    std::printf("[MediaCenter] %s lies outside the media folders; not deleted\n", path.c_str());
    return false;
  }
  if (!mArchive->IsFileExist(path)) return true;
  if (!mArchive->ArchiveDeleteFile(path)) return false;
  MediaFiles::Step("unlink", path);
  return true;
}

// Deletes a folder depth first. Each entry comes back through this method, so the check against
// the roots is repeated at every level.
bool MediaCenter::RemoveTree(const std::string& path) {
  // Trailing slashes have to go before lstat: with one, a link to a folder would be resolved to
  // its target and the S_ISDIR test below would descend into it.
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!IsDeletablePath(folder + "/")) {
    std::printf("[MediaCenter] %s lies outside the player's data; not deleted\n", path.c_str());
    return false;
  }
  struct stat st;
  // Nothing at this path counts as already deleted.
  if (lstat(folder.c_str(), &st) != 0) return true;
  if (!S_ISDIR(st.st_mode)) return MediaFiles::Unlink(folder);  // a link is removed, never followed
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      // Without this test "." would recurse into the same folder again and ".." would climb to its
      // parent.
      if (name != "." && name != "..") RemoveTree(folder + "/" + name);
    }
    closedir(dir);
  }
  std::string why;
  // The folder itself goes last, once its entries have been dealt with.
  if (!ZuliHost::DevicePath::Remove(folder, why)) return false;
  MediaFiles::Step("unlink", folder);
  return true;
}

// Changes only the list in memory. The index on disk keeps the record until SaveResInfo is called
// for the type, and an unknown id is ignored.
void MediaCenter::EraseRecord(EResType type, ResID id) {
  ResInfoListIt it = GetResInfoIt(type, id);
  if (it != mResInfoLists[type].end()) mResInfoLists[type].erase(it);
}

// Tries a rename first and falls back to a copy, since a rename cannot cross file systems. When
// false is returned the capture has not been removed, so the recording is not lost.
bool MediaCenter::MoveCaptureFile(const std::string& capture, const std::string& destination) {
  // The capture reaches the disk before its new name does, and the new name
  // before the journal goes.
  MediaFiles::SyncFile(capture);
  if (MediaFiles::Rename(capture, destination)) {
    MediaFiles::SyncFolderOf(destination);
    return true;
  }
  std::printf("[MediaCenter] Cannot move %s to %s; copying\n", capture.c_str(), destination.c_str());
  if (!CopyFileAtomic(capture, destination)) return false;
  // The capture is removed only after the copy is complete under its new name. A failure to remove
  // it does not undo the store.
  MediaFiles::Unlink(capture);
  MediaFiles::SyncFolderOf(capture);
  return true;
}

// Moves the temporary recording to its final name. On failure the record is erased from memory but
// the index is not saved, which StoreRecording does afterwards.
bool MediaCenter::StoreAudioToDisk(EResType type, int id) {
  WB_ASSERT(type == eRT_Audio || type == eRT_SpecificFolderAudio);
  ResInfo* res = GetResInfo(type, id, false);
  if (res == nullptr) return false;
  // A specific-folder recording carries its whole path in mName, while an ordinary one has only a
  // name inside the audio folder.
  const std::string destination = type == eRT_Audio ? mResFolders[eRT_Audio] + res->mName : res->mName;
  std::printf("Audio filename:%s\n", destination.c_str());
  // The destination is replaced, so it must lie where the library may delete.
  const bool allowed = IsDeletablePath(destination);
  if (!allowed) std::printf("[MediaCenter] %s lies outside the media folders\n", destination.c_str());
  if (!allowed || !MoveCaptureFile(temporaryAudioName(), destination)) {
    std::printf("[MediaCenter] Recording %d not stored; %s kept\n", id, temporaryAudioName().c_str());
    // `res` must not be used after this, as the record it points to is erased.
    EraseRecord(type, id);
    return false;
  }
  WriteUploadFileIncreased(res);
  return true;
}

// Stores a recording whose record is already in the list. The order is journal, index, file, end
// of journal, so an interruption at any point between leaves a journal to settle from.
bool MediaCenter::StoreRecording(EResType type, int id) {
  WB_ASSERT(type == eRT_Audio || type == eRT_SpecificFolderAudio);
  if (GetResInfo(type, id, false) == nullptr) return false;
  if (!StartOperProtected(type, id, ePOT_Create)) {
    // The index has not been written yet, so dropping the record from memory is enough.
    EraseRecord(type, id);
    return false;
  }
  if (!SaveResInfo(type)) {
    // The journal stays: the next start-up settles what reached the disk.
    EraseRecord(type, id);
    AbandonOperProtected(type);
    return false;
  }
  if (!StoreAudioToDisk(type, id)) {
    // StoreAudioToDisk has already erased the record, so this save takes it out of the index
    // again. The journal may end only if that succeeds; otherwise the index on disk still names a
    // recording that was not stored.
    if (SaveResInfo(type))
      EndOperProtected(type);
    else
      AbandonOperProtected(type);
    return false;
  }
  EndOperProtected(type);
  return true;
}

// Expects the record to be in the list. If the move fails the record is erased from memory, and
// the saving of the index is left to the caller.
bool MediaCenter::StoreVideoToDisk(int id) {
  ResInfo* res = GetResInfo(eRT_Video, id, false);
  WB_ASSERT(res);
  const std::string destination = mResFolders[eRT_Video] + res->mName;
  std::printf("StoreVideo:%s to Disk!\n", destination.c_str());
  if (!MoveCaptureFile(temporaryVideoName(), destination)) {
    EraseRecord(eRT_Video, id);
    return false;
  }
  WriteUploadFileIncreased(res);
  return true;
}

// The result depends on the main picture alone. The thumbnail and the upload entry follow only
// once that picture is written, and their failure is not reported.
bool MediaCenter::StoreImageToDisk(ResInfo* res, uint8_t* rgb, int width, int height, float scale) {
  ResInfo* resInfo = res;
  WB_ASSERT(resInfo);
  WB_ASSERT(rgb);
  WB_ASSERT(resInfo->mResType == eRT_Photo || resInfo->mResType == eRT_Art || resInfo->mResType == eRT_UnSharePhoto ||
            resInfo->mResType == eRT_ScrapBook || resInfo->mResType == eRT_SpecificFolderArt);
  std::string path = FilePathOf(*res);
  if (!GenerateJpgFromRGB8(path, rgb, width, height, scale)) return false;
  StoreThumbToDisk(res, rgb, width, height);
  WriteUploadFileIncreased(res);
  return true;
}

void MediaCenter::StoreThumbToDisk(ResInfo* res, uint8_t* rgb, int width, int height) {
  ResInfo* resInfo = res;
  WB_ASSERT(resInfo);
  WB_ASSERT(rgb);
  WB_ASSERT(resInfo->mResType == eRT_Photo || resInfo->mResType == eRT_Art || resInfo->mResType == eRT_UnSharePhoto ||
            resInfo->mResType == eRT_ScrapBook || resInfo->mResType == eRT_SpecificFolderArt ||
            resInfo->mResType == eRT_Video);
  // The thumbnail is square whatever the shape of the picture. ScaleBuffer returns a new array
  // that this method owns and frees below.
  uint8_t* pixels = ScaleBuffer(kThumbSize, kThumbSize, 1, width, height, rgb);
  std::string path = GetThumbImageName(FilePathOf(*res));
  GenerateJpgFromRGB8(path, pixels, kThumbSize, kThumbSize, 1.0f);
  delete[] pixels;
}

// Writes a cover for four frame sizes only: 640x480 is reduced to 320x240 and 480x640 to 240x320,
// while frames already that small keep their size. Any other size gets no cover.
void MediaCenter::StoreCoverToDisk(ResInfo* res, uint8_t* rgb, int width, int height) {
  ResInfo* inResInfo = res;
  WB_ASSERT(inResInfo);
  WB_ASSERT(rgb);
  WB_ASSERT(inResInfo->mResType == eRT_Video);
  int coverWidth = 0, coverHeight = 0;
  if ((width == 320 && height == 240) || (width == 640 && height == 480)) {
    coverWidth = 320;
    coverHeight = 240;
  } else if ((width == 240 && height == 320) || (width == 480 && height == 640)) {
    coverWidth = 240;
    coverHeight = 320;
  } else {
    return;
  }
  uint8_t* pixels = ScaleBuffer(coverWidth, coverHeight, 1, width, height, rgb);
  std::string path = GetCoverPhotoName(mResFolders[eRT_Video] + res->mName);
  GenerateJpgFromRGB8(path, pixels, coverWidth, coverHeight, 1.0f);
  delete[] pixels;
}

// Stores one page of a book. Here mName is the book's folder including its final separator, since
// file names are appended to it directly.
void MediaCenter::StoreStoryBookToDisk(const ResInfo* res, uint8_t* rgb, int width, int height, int page) {
  const ResInfo* inResInfo = res;
  WB_ASSERT(inResInfo);
  WB_ASSERT(rgb);
  WB_ASSERT(inResInfo->mResType == eRT_ScrapBook);
  char name[64];
  std::snprintf(name, sizeof name, "Page%d%s", page, ".jpg");
  std::string path = res->mName + name;
  if (!GenerateJpgFromRGB8(path, rgb, width, height, 1.0f)) return;
  // Only the first page yields a thumbnail, a third of its size: 960x544 gives 320x181. The test
  // keeps a side below 3 pixels from being scaled to 0.
  if (page == 1 && width / 3 > 0 && height / 3 > 0) {
    uint8_t* pixels = ScaleBuffer(width / 3, height / 3, 1, width, height, rgb);
    std::snprintf(name, sizeof name, "Page%d_thumb%s", 1, ".jpg");
    std::string thumb = res->mName + name;
    GenerateJpgFromRGB8(thumb, pixels, width / 3, height / 3, 1.0f);
    delete[] pixels;
  }
  // Called for each page, yet the book is listed once, because an entry already in the upload list
  // is not added again.
  WriteUploadFileIncreased(res);
  const std::string& source = res->mSrcAudioName;
  size_t separator = source.rfind('/');
  if (separator == std::string::npos) separator = source.rfind('\\');
  // The last part of the source path is kept, so "rec/a.wav" ends up as "Audio/a.wav" inside the
  // book's folder.
  const std::string base = separator == std::string::npos ? "" : source.substr(separator + 1);
  const std::string destination = res->mName + "Audio/" + base;
  std::printf("src audio name:%s, audio name:%s\n", source.c_str(), destination.c_str());
  MediaFiles::Rename(source, destination);
}

void MediaCenter::StoreStoryBookUploadInfo(const ResInfo* res) { WriteUploadFileIncreased(res); }

void MediaCenter::DeleteDerivedFiles(EResType type, const std::string& file) {
  // The results are not checked, so one file that cannot be deleted does not keep the others, or
  // the upload line, from being handled.
  DeleteFileChecked(file);
  if (type == eRT_Photo || type == eRT_Art || type == eRT_UnSharePhoto || type == eRT_Video)
    DeleteFileChecked(GetThumbImageName(file));
  if (type == eRT_Video) DeleteFileChecked(GetCoverPhotoName(file));
  // The upload line goes before the journal, so that a replay still finds it.
  UploadFileDeleteItem(type, file);
}

// For types other than books the order is journal, index, files, end of journal. The files go only
// after the index no longer names them, so a saved index does not point to deleted files.
bool MediaCenter::DeleteRes(EResType type, ResID id) {
  WB_ASSERT(type > eRT_Invalid && type < eRT_Num);
  WB_ASSERT(id != -1);
  ResInfoList& list = mResInfoLists[type];
  ResInfoListIt it = GetResInfoIt(type, id);
  if (it == list.end()) return false;
  if (type == eRT_ScrapBook) {
    // The folder name is copied because it is still needed after the record is erased. Books take
    // this short way without a journal and without saving the index here.
    const std::string folder = it->mName;
    RemoveTree(folder);
    list.erase(it);
    // Listed as it was added, with "/".
    UploadFileDeleteItem(eRT_ScrapBook, folder);
    return true;
  }
  const std::string file = mResFolders[type] + it->mName;
  // The copy and the position after the erased record allow it to be put back in the same place if
  // the journal cannot be started.
  const ResInfo kept = *it;
  ResInfoListIt next = list.erase(it);
  if (!StartOperProtected(type, id, ePOT_Delete)) {
    list.insert(next, kept);
    return false;
  }
  if (!SaveResInfo(type)) {
    // The index on disk still holds the record: its files stay, and the
    // journal finishes the deletion at the next start-up.
    AbandonOperProtected(type);
    return false;
  }
  DeleteDerivedFiles(type, file);
  EndOperProtected(type);
  return true;
}

bool MediaCenter::DeleteRes(EResType type, ResInfo* res) {
  ResInfo* resInfo = res;
  WB_ASSERT(resInfo);
  // The id is taken first because the record is erased during the call. If `res` points into the
  // list, it must not be used afterwards.
  const ResID id = resInfo->mResId;
  return DeleteRes(type, id);
}
