// The upload lists of stored media and the meta information of their folders.
#include <cstdio>

#include "Base/WbAssert.h"
#include "MediaCenter/Archive.h"
#include "MediaCenter/MediaCenter.h"
#include "MediaCenter/MediaFiles.h"
#include "QVR/CMetaInfo.h"
#include "fopenAtomic.h"

namespace {

std::vector<std::string> SplitLines(const std::string& text, bool atCarriageReturn) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n' || (atCarriageReturn && c == '\r')) {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string MediaCenter::UploadListPath(EResType type) const {
  // An upload folder the archive did not compute has no list (the name alone
  // would land in the working folder).
  auto in = [](const std::string& folder, const char* name) { return folder.empty() ? "" : folder + name; };
  switch (type) {
    case eRT_Photo:
      return in(mArchive->mPhotoPkgPath, "UploadPhotoList.txt");
    case eRT_Audio:
      return in(mArchive->mMusicPkgPath, "UploadAudioList.txt");
    case eRT_Video:
      return in(mArchive->mVideoPkgPath, "UploadVideoList.txt");
    case eRT_Art:
      return in(mArchive->mArtPkgPath, "UploadArtList.txt");
    case eRT_ScrapBook:
      return in(mArchive->mStoryBookUploadPath, "UploadScrapBookList.txt");
    default:
      return "";
  }
}

bool MediaCenter::WriteUploadFileIncreased(const ResInfo* res) {
  const ResInfo* inResInfo = res;
  WB_ASSERT(inResInfo);
  const EResType type = res->mResType;
  if (type == eRT_ScrapBook) {
    char name[250];
    std::snprintf(name, sizeof name, "/SD-%d-%d/", mArchive->getCurrentPlayID(), res->mResId);
    mArchive->CreateScrapBookSubFolder(name);
  }
  std::string item, list;
  const char* kind = nullptr;
  switch (type) {
    case eRT_Photo:
      item = mArchive->mPhotoPath + res->mName;
      kind = "Photos";
      break;
    case eRT_Audio:
      item = mArchive->mMusicPath + res->mName;
      kind = "Audio";
      break;
    case eRT_Video:
      item = mArchive->mVideoPath + res->mName;
      kind = "Videos";
      break;
    case eRT_Art:
      item = mArchive->mArtPath + res->mName;
      kind = "Art";
      break;
    case eRT_ScrapBook:
      item = res->mName;
      kind = "StoryBooks";
      break;
    default:
      break;
  }
  if (kind != nullptr) list = UploadListPath(type);
  std::printf("Path:%s\nName:%s\n", item.c_str(), list.c_str());
  if (kind == nullptr || list.empty()) return true;  // not uploaded

  std::string text;
  if (MediaFiles::ReadWhole(list, text))
    for (const std::string& line : SplitLines(text, true))
      if (line == item) return true;

  FILE* file = fopenAtomic(list.c_str(), "a");
  if (file == nullptr) return false;
  const std::string line = item + "\n";
  if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) {
    fabortAtomic(file);
    return false;
  }
  if (fcloseAtomic(file) != 0) return false;
  MediaFiles::Step("close", list);
  WriteUploadPath(kind);
  return true;
}

void MediaCenter::WriteUploadPath(const std::string& kind) {
  const QVR::CMetaInfo title(mArchive->mTitlePath);
  std::string folder, list;
  if (kind == "Photos") {
    folder = mArchive->mPhotoPkgPath;
    list = UploadListPath(eRT_Photo);
  } else if (kind == "Videos") {
    folder = mArchive->mVideoPkgPath;
    list = UploadListPath(eRT_Video);
  } else if (kind == "Art") {
    folder = mArchive->mArtPkgPath;
    list = UploadListPath(eRT_Art);
  } else if (kind == "Audio") {
    folder = mArchive->mMusicPkgPath;
    list = UploadListPath(eRT_Audio);
  } else if (kind == "StoryBooks") {
    folder = mArchive->mStoryBookUploadPath;
    list = UploadListPath(eRT_ScrapBook);
  } else {
    WB_ASSERT(false);
  }
  if (folder.empty()) return;  // no folder: its meta file would land in the working folder
  QVR::CMetaInfo meta(folder);
  meta.SetDeviceType(title.GetDeviceType());
  meta.SetPackageType(QVR::tPackageType(kind.c_str()));
  meta.SetPackageId(title.GetPackageId());
  meta.SetProductId(title.GetProductId());
  meta.SetTagString("PathToUploadContentList", list);
  meta.SetTagString("OptionalUpload", "1");
  // Marked already only when all six are there and equal: a file that a cut
  // left without some of them (as older builds saved them one at a time) is
  // completed. All go in one replace, so no cut leaves a part of them.
  if (!meta.HasChanges()) return;
  if (meta.Save()) MediaFiles::Step("close", folder + QVR::CMetaInfo::kFileName);
}

void MediaCenter::UploadFileDeleteItem(EResType type, const std::string& item) {
  if (type < eRT_Photo || type > eRT_ScrapBook) {
    std::printf("Delete item in type %d is not supported.\n", type);
    return;
  }
  const std::string list = UploadListPath(type);
  if (list.empty()) return;
  std::string text;
  bool missing = false;
  // A list that exists but cannot be read is left as it is, not emptied.
  if (!MediaFiles::ReadWhole(list, text, &missing) && !missing) return;
  std::string kept;
  for (const std::string& line : SplitLines(text, false)) {
    // Whole lines only: a longer name that begins with the item is another file.
    std::string bare = line;
    if (!bare.empty() && bare.back() == '\r') bare.pop_back();
    if (bare != item) kept += line + "\n";
  }
  FILE* file = fopenAtomic(list.c_str(), "w");
  if (file == nullptr) return;
  if (std::fwrite(kept.data(), 1, kept.size(), file) != kept.size()) {
    fabortAtomic(file);
    return;
  }
  if (fcloseAtomic(file) == 0) MediaFiles::Step("close", list);
}
