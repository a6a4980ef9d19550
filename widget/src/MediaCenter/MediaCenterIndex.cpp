// Index files, the id file, the journal and its replay at start-up.
#include <tinyxml.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "Base/WbAssert.h"
#include "MediaCenter/Archive.h"
#include "MediaCenter/MediaCenter.h"
#include "MediaCenter/MediaFiles.h"
#include "XmlFile.h"
#include "ZuliHost/DevicePath.h"
#include "ZuliHost/FailedWrites.h"

namespace {

// Stands in the first four bytes of an index and in the XML's Version attribute; a file with
// another value is not loaded.
const uint32_t kCurrentVersion = 0x8C95F2;
const uint32_t kResIdMagic = 0x00444952;  // "RID\0"
// Three 32-bit fields: operation, type and id.
const size_t kJournalSize = 12;

struct TypeFiles {
  const char* index;
  uint32_t version;
  const char* xmlRoot;
  const char* xmlItem;
  const char* journal;
};

// Indexed directly by EResType, so the rows must follow the order of that enum. The strings are
// names on disk: changing one leaves the files saved under the old name unread.
const TypeFiles kTypeFiles[eRT_Num] = {
    {"mvwgPhotoResInfo", kCurrentVersion, "WidgetPhoto", "PhotoItem", "PhotoCheck"},
    {"mvwgAudioResInfo", kCurrentVersion, "WidgetAudio", "AudioItem", "AudioCheck"},
    {"mvwgVideoResInfo", kCurrentVersion, "WidgetVideo", "VideoItem", "VideoCheck"},
    {"mvwgArtResInfo", kCurrentVersion, "WidgetArt", "ArtItem", "ArtCheck"},
    {"mvwgScrapBookResInfo", kCurrentVersion, "WidgetScrapBook", "ScrapBookItem", "ScrapBookCheck"},
    {"mvwgUnSharePhoto", kCurrentVersion, "WidgetUnSharePhoto", "UnSharePhotoItem", "UnSharePhotoCheck"},
    {"mvwgSpecificFolderPhoto", kCurrentVersion, "WidgetSpecificFolderPhoto", "SpecificFolderPhotoItem",
     "SpecificFolderPhotoCheck"},
    {"mvwgSpecificFolderArt", 0, "WidgetSpecificFolderArt", "SpecificFolderArtItem", "SpecificFolderArtCheck"},
    {"mvwgSpecificFolderAudio", 0, "WidgetSpecificFolderAudio", "SpecificFolderAudioItem", "SpecificFolderArtAudio"},
};

// Writes the lowest byte first whatever the processor's own order, matching Reader::U32.
// kResIdMagic comes out as 52 49 44 00.
void PutU32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The length goes first and no terminator follows: "ab" becomes 02 00 00 00 61 62.
void PutString(std::string& out, const std::string& text) {
  PutU32(out, static_cast<uint32_t>(text.size()));
  out += text;
}

// Reads little-endian fields and never past the bytes given.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  // mAt never passes mSize, so this subtraction cannot wrap around.
  size_t Left() const { return mSize - mAt; }
  // A read that fails changes neither the value nor the position; ParseResId relies on the first
  // of these.
  bool U32(uint32_t& value) {
    if (Left() < 4) return false;
    // The top byte is widened to unsigned before its shift, as a byte of 0x80 or more would
    // otherwise be shifted into the sign bit of an int.
    value = mData[mAt] | (mData[mAt + 1] << 8) | (mData[mAt + 2] << 16) | (static_cast<uint32_t>(mData[mAt + 3]) << 24);
    mAt += 4;
    return true;
  }
  bool S32(int& value) {
    uint32_t bits;
    if (!U32(bits)) return false;
    value = static_cast<int>(bits);
    return true;
  }
  bool Float(float& value) {
    uint32_t bits;
    if (!U32(bits)) return false;
    // Copies the bit pattern, as the writer does, so a float comes back exactly as it was saved.
    std::memcpy(&value, &bits, 4);
    return true;
  }
  bool String(std::string& text) {
    uint32_t length;
    // The length is compared with what is left after the prefix, so a damaged length fails here
    // before anything is allocated for it.
    if (!U32(length) || length > Left()) return false;
    text.assign(reinterpret_cast<const char*>(mData + mAt), length);
    mAt += length;
    return true;
  }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mAt = 0;
};

bool NeedsThumbnail(int type) {
  return type == eRT_Photo || type == eRT_Art || type == eRT_UnSharePhoto || type == eRT_SpecificFolderArt;
}

}  // namespace

const char* MediaCenter::IndexName(EResType type) {
  WB_ASSERT(type > eRT_Invalid && type < eRT_Num);
  return kTypeFiles[type].index;
}

uint32_t MediaCenter::IndexVersion(EResType type) {
  WB_ASSERT(type > eRT_Invalid && type < eRT_Num);
  return kTypeFiles[type].version;
}

// The scrapbook index lies in the player's data folder, those of all other types in the common
// index folder. ResIdPath and JournalPath divide them the same way.
std::string MediaCenter::IndexPath(EResType type) const {
  const std::string& folder = type == eRT_ScrapBook ? mArchive->mPlayerDataPath : mArchive->mFileIndexPath;
  return folder + IndexName(type) + ".bin";
}

std::string MediaCenter::IndexXmlPath(EResType type) const {
  return mArchive->mFileIndexPath + IndexName(type) + ".xml";
}

// All types but the scrapbook share one id file, which is why SaveResIds merges counters instead
// of overwriting them.
std::string MediaCenter::ResIdPath(EResType type) const {
  WB_ASSERT(type > eRT_Invalid && type < eRT_Num);
  return (type == eRT_ScrapBook ? mArchive->mPlayerDataPath : mArchive->mFileIndexPath) + "resid.bin";
}

std::string MediaCenter::JournalPath(EResType type) const {
  WB_ASSERT(type > eRT_Invalid && type < eRT_Num);
  const std::string& folder = type == eRT_ScrapBook ? mArchive->mPlayerDataPath : mArchive->mFileIndexPath;
  return folder + kTypeFiles[type].journal + ".bin";
}

// Reads the version, a count, then per record the id, type and view mode followed by fields that
// depend on the type. On failure the records already read stay in out, and the caller goes on with
// them.
bool MediaCenter::ParseIndex(EResType type, const uint8_t* data, size_t size, ResInfoList& out) {
  WB_ASSERT(type > eRT_Invalid && type < eRT_Num);
  Reader in(data, size);
  uint32_t version;
  int count;
  if (!in.U32(version) || version != IndexVersion(type) || !in.S32(count)) return false;
  int scrapBookVersion = 1;
  // The count is not used to reserve memory: one that is too large simply makes the read after the
  // last real record fail.
  for (int i = 0; i < count; ++i) {
    ResInfo res;
    res.mVersion = scrapBookVersion;
    int resType;
    if (!in.S32(res.mResId) || !in.S32(resType) || !in.S32(res.mViewMode)) return false;
    res.mResType = static_cast<EResType>(resType);
    bool ok = true;
    // The record's own type picks the fields here, whereas SaveResInfoToBin picks them by the type
    // of the list. Both must list the same fields in the same order, and a record must carry the
    // type of its list, or all that follows is read out of step.
    switch (resType) {
      case eRT_Photo:
      case eRT_Art:
        ok = in.S32(res.mImgWidth) && in.S32(res.mImgHeight);
        break;
      case eRT_Audio:
      case eRT_Video:
        ok = in.Float(res.mLength);
        break;
      case eRT_ScrapBook:
        ok = in.S32(res.mVersion) && in.String(res.mName);
        scrapBookVersion = res.mVersion;
        break;
      case eRT_UnSharePhoto:
      case eRT_SpecificFolderArt:
        ok = in.S32(res.mImgWidth) && in.S32(res.mImgHeight) && in.String(res.mName);
        break;
      case eRT_SpecificFolderAudio:
        ok = in.String(res.mName);
        break;
      default:
        break;
    }
    if (!ok) return false;
    // Negative ids are never given out; one here would reach INVALID_RES_ID.
    if (res.mResId < 0) {
      std::printf("[MediaCenter] Index record with id %d refused\n", res.mResId);
      // Skipping is possible only now that all fields of the record have been consumed; the next
      // record starts at the right byte.
      continue;
    }
    out.push_back(res);
  }
  return true;
}

// A file shorter than the table is accepted: counters beyond its end keep what the caller put
// there. Twelve bytes hold the magic and two counters, and the remaining types stay at the
// callers' 0.
bool MediaCenter::ParseResId(const uint8_t* data, size_t size, uint32_t counters[eRT_Num]) {
  Reader in(data, size);
  uint32_t magic;
  if (!in.U32(magic) || magic != kResIdMagic) return false;
  for (int type = 0; type < eRT_Num; ++type)
    if (!in.U32(counters[type])) break;
  return true;
}

// Checks the length alone; whether the three values make sense is tested in CheckResInfo.
bool MediaCenter::ParseJournal(const uint8_t* data, size_t size, Journal& out) {
  if (size != kJournalSize) return false;
  Reader in(data, size);
  return in.S32(out.operation) && in.S32(out.type) && in.S32(out.id);
}

// Writes the list in the layout that ParseIndex reads. An index with a single photo takes 28
// bytes: 8 for version and count, then five fields of 4.
bool MediaCenter::SaveResInfoToBin(EResType type) {
  const std::string path = IndexPath(type);
  // The list in memory does not reflect a file that could not be read, so saving it would wipe out
  // records that may still be there.
  if (mIndexLocked[type]) {
    std::printf("[MediaCenter] Index %s could not be read and is not saved over\n", path.c_str());
    return false;
  }
  if (type == eRT_ScrapBook) SortQuillmereResInfo();
  const ResInfoList& list = mResInfoLists[type];
  std::string bytes;
  PutU32(bytes, IndexVersion(type));
  PutU32(bytes, static_cast<uint32_t>(list.size()));
  for (const ResInfo& res : list) {
    PutU32(bytes, static_cast<uint32_t>(res.mResId));
    PutU32(bytes, static_cast<uint32_t>(res.mResType));
    PutU32(bytes, static_cast<uint32_t>(res.mViewMode));
    switch (type) {
      case eRT_Photo:
      case eRT_Art:
        PutU32(bytes, static_cast<uint32_t>(res.mImgWidth));
        PutU32(bytes, static_cast<uint32_t>(res.mImgHeight));
        break;
      case eRT_Audio:
      case eRT_Video: {
        uint32_t bits;
        std::memcpy(&bits, &res.mLength, 4);
        PutU32(bytes, bits);
        break;
      }
      case eRT_ScrapBook:
        PutU32(bytes, static_cast<uint32_t>(res.mVersion));
        PutString(bytes, res.mName);
        break;
      case eRT_UnSharePhoto:
      case eRT_SpecificFolderArt:
        PutU32(bytes, static_cast<uint32_t>(res.mImgWidth));
        PutU32(bytes, static_cast<uint32_t>(res.mImgHeight));
        PutString(bytes, res.mName);
        break;
      case eRT_SpecificFolderAudio:
        PutString(bytes, res.mName);
        break;
      default:
        break;
    }
  }
  if (!MediaFiles::WriteAtomic(path, bytes)) {
    std::printf("Open File Failed:%s\n", path.c_str());
    return false;
  }
  return true;
}

bool MediaCenter::ReadResIds(EResType type, uint32_t counters[eRT_Num]) const {
  std::string bytes;
  return MediaFiles::ReadWhole(ResIdPath(type), bytes) &&
         ParseResId(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), counters);
}

bool MediaCenter::SaveResIds(EResType type) {
  // The counters on disk may be ahead of memory (another type's folder was
  // saved later): keep the larger value of each, so no id is given twice.
  uint32_t onDisk[eRT_Num] = {};
  // The result is ignored on purpose of the zeros above: with no readable id file, the counters in
  // memory win.
  ReadResIds(type, onDisk);
  std::string bytes;
  PutU32(bytes, kResIdMagic);
  for (int t = 0; t < eRT_Num; ++t) {
    // With 5 on disk and 3 in memory, both end up at 5; with 2 and 7, both at 7. The cap is there
    // because ids are signed ints.
    if (onDisk[t] > mMaxIdIndex[t]) mMaxIdIndex[t] = onDisk[t] > INT_MAX ? INT_MAX : onDisk[t];
    PutU32(bytes, mMaxIdIndex[t]);
  }
  const std::string path = ResIdPath(type);
  if (!MediaFiles::WriteAtomic(path, bytes)) {
    std::printf("Open File Failed:%s\n", path.c_str());
    return false;
  }
  return true;
}

// Takes the lock without waiting: false means that another holder has it. Calls nest, and each one
// that returned true needs its own UnlockLibrary.
bool MediaCenter::LockLibrary() {
  // Already held by this object: only the depth grows, and flock is not called again.
  if (mLibraryLockDepth > 0) return ++mLibraryLockDepth, true;
  if (mLibraryLockFd < 0) {
    const std::string path = mArchive->mFileIndexPath + "media.lock";
    std::string why;
    mLibraryLockFd = ZuliHost::DevicePath::Open(path, O_RDWR | O_CREAT, 0644, why);
    if (mLibraryLockFd < 0) {
      // No index can be written there either: there is nothing to share.
      if (errno == ELOOP || errno == ENOTDIR || errno == EISDIR || errno == EINVAL || errno == EACCES)
        ZuliHost::FailedWrites::Refuse(path, why);
      std::printf("[MediaCenter] Cannot open the lock %s\n", path.c_str());
      // Depth 1 without a descriptor: the caller may go on, and UnlockLibrary has nothing to
      // release.
      return mLibraryLockDepth = 1, true;
    }
  }
  // On refusal the depth stays 0 and the descriptor stays open, so a later call tries the same
  // file again.
  if (flock(mLibraryLockFd, LOCK_EX | LOCK_NB) != 0) return false;
  mLibraryLockDepth = 1;
  return true;
}

void MediaCenter::UnlockLibrary() {
  // Only the outermost call releases the lock, and a call without a matching lock does nothing.
  // The descriptor is kept for the next LockLibrary.
  if (mLibraryLockDepth == 0 || --mLibraryLockDepth > 0) return;
  if (mLibraryLockFd >= 0) flock(mLibraryLockFd, LOCK_UN);
}

// Files recordings that lie in the audio folder but have no record, taking the id from the file
// name. The audio index must be loaded first, or every take would look unindexed.
void MediaCenter::AdoptUnindexedTakes() {
  const std::string& folder = mResFolders[eRT_Audio];
  std::vector<std::string> names;
  if (folder.empty() || !mArchive->GetAllFileNameInPath(folder, "*.wav", names, 0)) return;
  const std::string head = "mvwgaudio_";
  bool added = false;
  for (const std::string& name : names) {
    // Only the names this library gives: "mvwgaudio_" + id + ".wav".
    if (name.compare(0, head.size(), head) != 0 || name.size() <= head.size() + 4 || name.size() > head.size() + 13 ||
        name.compare(name.size() - 4, 4, ".wav") != 0)
      continue;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - 4);
    // A leading zero is refused because "007" would yield id 7, whose file has the name
    // "mvwgaudio_7.wav".
    if (digits.find_first_not_of("0123456789") != std::string::npos || (digits.size() > 1 && digits[0] == '0'))
      continue;
    const long long id = std::stoll(digits);
    if (id > INT_MAX || GetResInfo(eRT_Audio, static_cast<int>(id), false) != nullptr) continue;
    ResInfo res;
    res.mResType = eRT_Audio;
    res.mResId = static_cast<int>(id);
    res.mName = name;
    mResInfoLists[eRT_Audio].push_back(res);
    // Keeps the counter from falling behind the adopted id, which could otherwise be given to a
    // new recording.
    RefreshMaxIdIndex(eRT_Audio, res.mResId);
    WriteUploadFileIncreased(&mResInfoLists[eRT_Audio].back());
    std::printf("[MediaCenter] Take %s%s was not in the index; filed\n", folder.c_str(), name.c_str());
    added = true;
  }
  // One save covers all adopted takes, and an unchanged index is not rewritten.
  if (added) SaveResInfo(eRT_Audio);
}

bool MediaCenter::SaveResInfo(EResType type) {
  // The id file first: a cut between the two leaves it ahead of the index
  // (an id skipped), never behind (an id given again, should that index be
  // set aside later, whose file would replace an earlier one's).
  const bool idsSaved = SaveResIds(type);
  // Attempted even if the id file could not be saved; the result is true only when both were.
  const bool indexSaved = SaveResInfoToBin(type);
  return idsSaved && indexSaved;
}

// Moves an unusable index out of the way under the first free name: with ".bad" and ".bad1"
// present it becomes ".bad2". If the rename fails the type is locked, and SaveResInfoToBin then
// refuses to overwrite the file.
void MediaCenter::SetIndexAside(EResType type, const std::string& path) {
  std::string aside = path + ".bad";
  for (int n = 1; n < 1000 && mArchive->IsFileExist(aside); ++n) aside = path + ".bad" + std::to_string(n);
  if (MediaFiles::Rename(path, aside)) {
    std::printf("[MediaCenter] Index %s set aside as %s\n", path.c_str(), aside.c_str());
    return;
  }
  std::printf("[MediaCenter] Index %s cannot be set aside; it is not saved over\n", path.c_str());
  mIndexLocked[type] = true;
}

// Replaces the list in memory with the index on disk, fills in the names that are not stored and
// drops records whose files are gone.
void MediaCenter::LoadResInfoFromBin(EResType type) {
  WB_ASSERT(type > eRT_Invalid && type < eRT_Num);
  ResInfoList& list = mResInfoLists[type];
  list.clear();
  // The lock describes the previous load; this one decides afresh.
  mIndexLocked[type] = false;
  const std::string path = IndexPath(type);
  std::string bytes;
  bool missing = false;
  if (!MediaFiles::ReadWhole(path, bytes, &missing)) {
    std::printf("Open File Failed:%s\n", path.c_str());
    // Only a missing index starts empty; one that cannot be read stays as
    // it is (its reader told why) and is not saved over.
    if (!missing) mIndexLocked[type] = true;
    return;
  }
  const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (!ParseIndex(type, data, bytes.size(), list)) {
    uint32_t version = 0;
    if (bytes.size() >= 4 && (version = data[0] | (data[1] << 8) | (data[2] << 16) |
                                        (static_cast<uint32_t>(data[3]) << 24)) != IndexVersion(type))
      std::printf("File version is not same:%s\n", path.c_str());
    else
      std::printf("[MediaCenter] Index %s is damaged; %zu records read\n", path.c_str(), list.size());
    // The records read before the damage remain in the list and go into a new index at the next
    // save. After a version mismatch there are none.
    SetIndexAside(type, path);
  }
  // Done before the pruning below, so the id of a record that is about to be dropped is counted
  // too.
  for (const ResInfo& res : list) RefreshMaxIdIndex(type, res.mResId);

  bool removed = false;
  // The iterator moves on in one branch only: erase already returns the element after the removed
  // one.
  for (ResInfoListIt it = list.begin(); it != list.end();) {
    const int resType = it->mResType;
    if (resType == eRT_Photo || resType == eRT_Audio || resType == eRT_Video || resType == eRT_Art ||
        resType == eRT_SpecificFolderPhoto)
      it->mName = GenerateResName(it->mResType, it->mResId);
    if (resType != eRT_UnSharePhoto && resType != eRT_SpecificFolderArt && resType != eRT_SpecificFolderAudio &&
        IsResCorrupted(*it)) {
      it = list.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  if (removed) {
    std::puts("Res Corrupted, Refresh the *.bin file");
    // Without this save the dropped records would be read and dropped again at each load.
    SaveResInfo(type);
  }
  if (type == eRT_ScrapBook) SortQuillmereResInfo();
}

// Merges the counters, loads the index, then compares the id file with the result.
void MediaCenter::LoadResInfo(EResType type) {
  WB_ASSERT(type > eRT_Invalid && type < eRT_Num);
  // The id file first: a save during the index load must not lower it.
  uint32_t counters[eRT_Num] = {};
  if (ReadResIds(type, counters)) {
    for (int t = 0; t < eRT_Num; ++t)
      if (counters[t] > mMaxIdIndex[t]) mMaxIdIndex[t] = counters[t] > INT_MAX ? INT_MAX : counters[t];
  }
  LoadResInfoFromBin(type);
  // Older builds saved the index first, so a cut could leave the id file
  // behind an indexed id: bring it up before that index can be lost.
  uint32_t stored[eRT_Num] = {};
  // Read again because the load above may have saved it. If the index raised the counter to 8
  // while the file still says 5, the file is rewritten; a missing file counts as 0.
  ReadResIds(type, stored);
  if (mMaxIdIndex[type] > stored[type]) {
    std::printf("[MediaCenter] Id file %s is behind its index; rewritten\n", ResIdPath(type).c_str());
    SaveResIds(type);
  }
}

// True when a file the record depends on is missing. Only existence is tested, not content. Types
// without a case, audio among them, are reported as intact even if their file is gone.
bool MediaCenter::IsResCorrupted(const ResInfo& res) const {
  switch (res.mResType) {
    case eRT_Photo: {
      const std::string file = mArchive->mPhotoPath + res.mName;
      return !mArchive->IsFileExist(file) || !mArchive->IsFileExist(GetThumbImageName(file));
    }
    case eRT_Video: {
      const std::string file = mArchive->mVideoPath + res.mName;
      return !mArchive->IsFileExist(file) || !mArchive->IsFileExist(GetThumbImageName(file)) ||
             !mArchive->IsFileExist(GetCoverPhotoName(file));
    }
    case eRT_Art: {
      const std::string file = mArchive->mArtPath + res.mName;
      return !mArchive->IsFileExist(file) || !mArchive->IsFileExist(GetThumbImageName(file));
    }
    case eRT_ScrapBook:
      // A scrapbook's name is already the path of its folder, so nothing is put in front of it.
      return !mArchive->IsFileExist(res.mName + "/dataFile.json");
    default:
      return false;
  }
}

// Writes down what is about to happen, so that CheckResInfo can finish or undo it after a cut. One
// operation at a time: the next may start only after EndOperProtected or AbandonOperProtected.
bool MediaCenter::StartOperProtected(EResType type, ResID id, eProtectedOperType operation) {
  WB_ASSERT(type != eRT_Invalid);
  WB_ASSERT(mOperResType == eRT_Invalid);
  WB_ASSERT(operation > ePOT_Invalid && operation < ePOT_Num);
  const std::string path = JournalPath(type);
  std::string bytes;
  PutU32(bytes, static_cast<uint32_t>(operation));
  PutU32(bytes, static_cast<uint32_t>(type));
  PutU32(bytes, static_cast<uint32_t>(id));
  // An operation without its journal on disk would run unprotected.
  if (!MediaFiles::WriteAtomic(path, bytes)) {
    std::printf("Open Filee Error:%s", path.c_str());
    return false;
  }
  std::printf("Open Filee OK:%s", path.c_str());
  // Set only once the journal is written. After a false return no operation is open, and neither
  // closing call may follow.
  mOperResType = type;
  return true;
}

bool MediaCenter::EndOperProtected(EResType type) {
  WB_ASSERT(type != eRT_Invalid);
  WB_ASSERT(mOperResType == type);
  // Cleared before the deletion, so a journal that cannot be removed does not block the next
  // operation; it stays on disk, and false tells the caller.
  mOperResType = eRT_Invalid;
  const std::string path = JournalPath(type);
  if (!mArchive->ArchiveDeleteFile(path)) return false;
  MediaFiles::Step("unlink", path);
  return true;
}

// Closes the operation in memory but leaves the journal on disk, so that the next CheckResInfo for
// this type settles it.
void MediaCenter::AbandonOperProtected(EResType type) {
  WB_ASSERT(type != eRT_Invalid);
  WB_ASSERT(mOperResType == type);
  mOperResType = eRT_Invalid;
}

// Replays a journal left by an interrupted operation. The index of the type must be loaded first,
// as the outcome depends on whether the id has a record. A journal that is missing or has the
// wrong length ends the check at once.
void MediaCenter::CheckResInfo(EResType type) {
  WB_ASSERT(type > eRT_Invalid && type < eRT_Num);
  const std::string path = JournalPath(type);
  std::string bytes;
  Journal journal;
  if (!MediaFiles::ReadWhole(path, bytes) ||
      !ParseJournal(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), journal))
    return;
  if ((journal.operation != ePOT_Create && journal.operation != ePOT_Delete) || journal.type != type ||
      journal.id < 0) {
    std::printf("[MediaCenter] Journal %s describes no operation of its type; removed\n", path.c_str());
  } else if (journal.operation == ePOT_Create) {
    // A creation counts as complete when the record and all the files tested here exist. An audio
    // record without its file can still be completed from the temporary capture; anything else is
    // undone by deleting the record. With no record, only the journal is removed.
    ResInfo* res = GetResInfo(type, journal.id, false);
    if (res != nullptr) {
      const std::string file = FolderOf(type) + res->mName;
      bool complete = mArchive->IsFileExist(file);
      if (complete && NeedsThumbnail(type)) complete = mArchive->IsFileExist(GetThumbImageName(file));
      if (complete && type == eRT_Video) complete = mArchive->IsFileExist(GetCoverPhotoName(file));
      const bool isAudio = type == eRT_Audio || type == eRT_SpecificFolderAudio;
      if (complete) {
        // The cut may have come before the upload line was written.
        WriteUploadFileIncreased(res);
      } else if (isAudio && mArchive->IsFileExist(temporaryAudioName())) {
        // The capture was complete when the journal was written: file it.
        if (!StoreAudioToDisk(type, journal.id)) SaveResInfo(type);
      } else {
        DeleteRes(type, journal.id);
        SaveResInfo(type);
      }
    }
  } else if (GetResInfo(type, journal.id, false) != nullptr) {
    // The deletion was cut before the index was saved without the record, so it is carried out
    // again from the start.
    DeleteRes(type, journal.id);
    SaveResInfo(type);
  } else if (type <= eRT_Art) {
    // The index was saved without the record before the files went: their
    // names follow from type and id.
    DeleteDerivedFiles(type, FolderOf(type) + GenerateResName(type, journal.id));
  }
  // The journal goes last: a cut during the replay leaves it in place, and the next start runs the
  // check again.
  if (mArchive->IsFileExist(path) && mArchive->ArchiveDeleteFile(path)) MediaFiles::Step("unlink", path);
}

// Writes the XML form of the index, which LoadResInfoFromXml reads back; the type conditions on
// the attributes must stay the same in both.
void MediaCenter::SaveResInfoToXml(EResType type) {
  WB_ASSERT(type > eRT_Invalid && type < eRT_Num);
  TiXmlDocument document;
  TiXmlElement* root = new TiXmlElement(kTypeFiles[type].xmlRoot);
  root->SetAttribute("Version", static_cast<int>(IndexVersion(type)));
  // LinkEndChild passes ownership to the document, which frees root and the items linked below it;
  // nothing here may delete them.
  document.LinkEndChild(root);
  for (const ResInfo& res : mResInfoLists[type]) {
    TiXmlElement* item = new TiXmlElement(kTypeFiles[type].xmlItem);
    item->SetAttribute("ResID", res.mResId);
    item->SetAttribute("Type", res.mResType);
    item->SetAttribute("ViewMode", res.mViewMode);
    if (type == eRT_Photo || type == eRT_Art || type == eRT_UnSharePhoto || type == eRT_SpecificFolderArt) {
      item->SetAttribute("ImgWidth", res.mImgWidth);
      item->SetAttribute("ImgHeight", res.mImgHeight);
    }
    if (type == eRT_Audio || type == eRT_Video) item->SetDoubleAttribute("Length", res.mLength);
    if (type == eRT_UnSharePhoto || type == eRT_SpecificFolderArt || type == eRT_SpecificFolderAudio)
      item->SetAttribute("Name", res.mName.c_str());
    root->LinkEndChild(item);
  }
  document.SaveFile(IndexXmlPath(type).c_str());
}

// The list is emptied first, so an unreadable file, a missing root or another version leaves it
// empty.
void MediaCenter::LoadResInfoFromXml(EResType type) {
  WB_ASSERT(type > eRT_Invalid && type < eRT_Num);
  ResInfoList& list = mResInfoLists[type];
  list.clear();
  const std::string path = IndexXmlPath(type);
  TiXmlDocument document;
  if (!XmlFile::LoadOwnFile(document, path)) return;
  TiXmlElement* root = document.FirstChildElement();
  if (root == nullptr) return;
  // The query leaves the variable alone when the attribute is absent. A missing Version thus reads
  // as 0, which matches only the types whose version in the table is 0.
  int version = 0;
  root->QueryIntAttribute("Version", &version);
  if (static_cast<uint32_t>(version) != IndexVersion(type)) {
    std::printf("File version is not same:%s\n", path.c_str());
    return;
  }
  for (TiXmlElement* item = root->FirstChildElement(kTypeFiles[type].xmlItem); item != nullptr;
       item = item->NextSiblingElement(kTypeFiles[type].xmlItem)) {
    ResInfo res;
    // A missing Type leaves this at eRT_Invalid, which the range test below refuses.
    int resType = eRT_Invalid;
    item->QueryIntAttribute("ResID", &res.mResId);
    item->QueryIntAttribute("Type", &resType);
    // Negative ids are never given out; a type outside the table names nothing.
    if (res.mResId < 0 || resType <= eRT_Invalid || resType >= eRT_Num) continue;
    res.mResType = static_cast<EResType>(resType);
    RefreshMaxIdIndex(type, res.mResId);
    item->QueryIntAttribute("ViewMode", &res.mViewMode);
    if (type == eRT_Photo || type == eRT_Art || type == eRT_UnSharePhoto || type == eRT_SpecificFolderArt) {
      item->QueryIntAttribute("ImgWidth", &res.mImgWidth);
      item->QueryIntAttribute("ImgHeight", &res.mImgHeight);
    }
    if (type == eRT_Audio || type == eRT_Video) {
      double length = 0;
      if (item->QueryDoubleAttribute("Length", &length) == TIXML_SUCCESS) res.mLength = static_cast<float>(length);
    }
    if (type == eRT_UnSharePhoto || type == eRT_SpecificFolderArt || type == eRT_SpecificFolderAudio) {
      const char* name = item->Attribute("Name");
      if (name != nullptr) res.mName = name;
    }
    list.push_back(res);
  }
  // Only three types store a Name in the XML; for the rest it is derived again from type and id.
  for (ResInfo& res : list)
    if (res.mResType != eRT_UnSharePhoto && res.mResType != eRT_SpecificFolderArt &&
        res.mResType != eRT_SpecificFolderAudio)
      res.mName = GenerateResName(res.mResType, res.mResId);
}
