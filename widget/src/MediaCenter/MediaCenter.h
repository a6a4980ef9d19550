#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "MediaCenter/ResInfo.h"

class Archive;
class GameManager;

enum EMediaErrorCode { eMEC_Ok = 1, eMEC_NotEnoughSpace = 2 };
enum eProtectedOperType { ePOT_Invalid = 0, ePOT_Create = 1, ePOT_Delete = 2, ePOT_Num = 3 };

// Size of the media storage, for the consumed ratio: 1.7 GiB.
extern double MEDIA_DEVICE_DISK_BYTES;

// The device media library: per resource type the records in memory, their
// index, id and journal files, stores and deletions bracketed by the journal,
// the upload lists, and the picture and video operations behind them.
class MediaCenter {
 public:
  static const uint64_t kReservedBytes = 524288000;      // 500 MiB kept free
  static const uint64_t kVideoReservedBytes = 20971520;  // 20 MiB
  static const uint64_t kVideoUnitBytes = 262144;        // one second of video
  static const int kThumbSize = 80;

  // Called after each step that makes a change durable ("close" of an atomic
  // write, "fsync", "rename", "folder fsync", "unlink"), so that power-cut
  // trials can stop the process at every one of them.
  typedef void (*DurableStepHook)(const char* step, const std::string& path);
  static void SetDurableStepHook(DurableStepHook hook);

  // How a game manager hands over its archive. The widget framework above
  // this library sets it when a game manager is made.
  typedef Archive* (*ManagerArchive)(GameManager* manager);
  static void SetManagerArchive(ManagerArchive archiveOf);

  explicit MediaCenter(GameManager* manager);
  ~MediaCenter();
  MediaCenter(const MediaCenter&) = delete;
  MediaCenter& operator=(const MediaCenter&) = delete;

  // Takes the folders from the game manager's archive.
  void Initialize();
  // The same over a given archive (tools and tests).
  void Initialize(Archive* archive);
  void InitResInfo(EResType type, const std::string& folder);
  void Destroy();
  Archive* GetArchive() const { return mArchive; }

  // Ids and names. A new id is INVALID_RES_ID once the type's ids reach INT_MAX.
  int GenerateNewResId(EResType type);
  void RefreshMaxIdIndex(EResType type, int id);
  uint32_t GetMaxIdIndex(EResType type) const;
  std::string GenerateResName(EResType type, ResID id);
  std::string temporaryAudioName() const;
  std::string temporaryVideoName() const;

  // Space.
  EMediaErrorCode RequestResSpace(EResType type);
  uint64_t availableMediaBytes() const;
  float MediaConsumedRatio() const;
  unsigned availableVideoDuration() const;

  ResInfo* CreateNewRes(EResType type);

  // Look-ups.
  ResInfoList& GetResInfoList(EResType type);
  ResInfoListIt GetResInfoIt(EResType type, int id);
  ResInfo* GetResInfo(EResType type, int id, bool withThumb);
  ResInfo* GetResInfo(EResType type, const std::string& name, bool withThumb);
  ResInfo* getLastPhotoRes();
  ResInfoListIt GetQuillmereResInfoIt(int version);
  ResInfoListIt GetQuillmereResInfoItEnd(int version);
  void SortQuillmereResInfo();

  // Storing and deleting. The store operations answer whether the file is in
  // place; a move that fails keeps "audio.tmp", drops the record and saves the
  // index without it.
  bool StoreAudioToDisk(EResType type, int id);
  bool StoreVideoToDisk(int id);
  bool StoreImageToDisk(ResInfo* res, uint8_t* rgb, int width, int height, float scale);
  void StoreThumbToDisk(ResInfo* res, uint8_t* rgb, int width, int height);
  void StoreCoverToDisk(ResInfo* res, uint8_t* rgb, int width, int height);
  void StoreStoryBookToDisk(const ResInfo* res, uint8_t* rgb, int width, int height, int page);
  void StoreStoryBookUploadInfo(const ResInfo* res);
  // The whole protected store of a finished recording: journal, index, move,
  // journal removed. False when the recording could not be filed; then the
  // record is gone from memory and the capture file stays.
  bool StoreRecording(EResType type, int id);
  // Forgets the record made for a take that is not filed (it is only in memory).
  void ForgetRecord(EResType type, ResID id) { EraseRecord(type, id); }
  bool DeleteRes(EResType type, ResID id);
  bool DeleteRes(EResType type, ResInfo* res);
  std::string GetThumbImageName(const std::string& path) const;
  // Whether a path lies inside the media or player-data folders, without "..".
  bool IsDeletablePath(const std::string& path) const;
  std::string GetCoverPhotoName(const std::string& path) const;

  // The library's files are shared by every process on the device. A take
  // holds this lock ("media.lock" in the index folder) from its start until
  // it is filed, and the start-up's recovery holds it while it settles; the
  // holder re-reads the index and ids (LoadResInfo) before it writes them.
  // Nested calls count. False when another process holds it.
  bool LockLibrary();
  void UnlockLibrary();
  // Files every take in the music folder that the index lacks (a take filed
  // while another process saved an older index over it), with its upload
  // line; saves the index when it adds one.
  void AdoptUnindexedTakes();

  // Index, id file, journal and recovery.
  bool SaveResInfo(EResType type);
  bool SaveResInfoToBin(EResType type);
  void LoadResInfoFromBin(EResType type);
  void LoadResInfo(EResType type);
  void SaveResInfoToXml(EResType type);
  void LoadResInfoFromXml(EResType type);
  bool IsResCorrupted(const ResInfo& res) const;
  // False (nothing open) when the journal could not be written.
  bool StartOperProtected(EResType type, ResID id, eProtectedOperType operation);
  bool EndOperProtected(EResType type);
  // Closes the operation in memory but keeps its journal for the next start-up.
  void AbandonOperProtected(EResType type);
  void CheckResInfo(EResType type);

  std::string IndexPath(EResType type) const;
  std::string IndexXmlPath(EResType type) const;
  std::string ResIdPath(EResType type) const;
  std::string JournalPath(EResType type) const;
  static const char* IndexName(EResType type);
  static uint32_t IndexVersion(EResType type);

  // Parsers of the three binary files, bounded by the bytes given. An index
  // parse answers false when the file is foreign or damaged; the records read
  // before the damage are kept in `out`.
  static bool ParseIndex(EResType type, const uint8_t* data, size_t size, ResInfoList& out);
  static bool ParseResId(const uint8_t* data, size_t size, uint32_t counters[eRT_Num]);
  struct Journal {
    int operation = ePOT_Invalid;
    int type = eRT_Invalid;
    int id = INVALID_RES_ID;
  };
  static bool ParseJournal(const uint8_t* data, size_t size, Journal& out);

  // Upload lists.
  bool WriteUploadFileIncreased(const ResInfo* res);
  void WriteUploadPath(const std::string& kind);
  void UploadFileDeleteItem(EResType type, const std::string& item);
  std::string UploadListPath(EResType type) const;

  // Image operations (no library state).
  bool GetJpgInfo(std::string& path, int& width, int& height);
  int ExtractJpgToRGB8(std::string& path, uint8_t*& out, int& width, int& height, int scaleDenom);
  int ExtractJpgToRGBA8(std::string& path, uint8_t*& out, int& width, int& height, int scaleDenom);
  int GenerateJpgFromRGB8(std::string& path, const uint8_t* rgb, int width, int height, float scale);
  int ExtractTgaToRGBA8(std::string& path, uint8_t*& out, int& width, int& height);
  uint8_t* ScaleBuffer(int newWidth, int newHeight, int format, int oldWidth, int oldHeight, const uint8_t* src);
  void RotateBuf(uint8_t* dst, const uint8_t* src, int& outWidth, int& outHeight, int width, int height, int angle,
                 int bytesPerPixel);
  float KernelBSpline(float x);

  // Thumbnails, media pixels and video files.
  ResInfo* ExtractThumb(ResInfo* res);
  void ReturnThumb(ResInfo* res);
  void ReturnThumb(EResType type, int id);
  ResInfo* ExtractMedia(EResType type, int id);
  void ReturnMedia(EResType type, int id);
  float GetVideoLengthByResId(int id);
  bool ExtractAVIFrame(const std::string& source, const std::string& output);
  bool DescendToSpecificFourCC(FILE* file, unsigned int fourcc) const;

 private:
  std::string FolderOf(EResType type) const;
  std::string FilePathOf(const ResInfo& res) const;
  bool DeleteFileChecked(const std::string& path);
  bool RemoveTree(const std::string& path);
  void EraseRecord(EResType type, ResID id);
  // Files and upload line of a (type, id) whose record is no longer indexed.
  void DeleteDerivedFiles(EResType type, const std::string& file);
  bool MoveCaptureFile(const std::string& capture, const std::string& destination);
  void SetIndexAside(EResType type, const std::string& path);
  // The id file of the type's folder ("resid.bin"): read, and written from the
  // counters (never lowering one that is on disk).
  bool ReadResIds(EResType type, uint32_t counters[eRT_Num]) const;
  bool SaveResIds(EResType type);

  EResType mOperResType = eRT_Invalid;
  GameManager* mGameManager = nullptr;
  Archive* mArchive = nullptr;
  uint32_t mMaxIdIndex[eRT_Num] = {};
  ResInfoList mResInfoLists[eRT_Num];
  std::string mResFolders[eRT_Num];
  // An index that could not be read nor set aside is never saved over.
  bool mIndexLocked[eRT_Num] = {};
  int mLibraryLockFd = -1;
  int mLibraryLockDepth = 0;
};
