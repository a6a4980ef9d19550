#pragma once
#include <cstdint>
#include <list>
#include <string>

// The kinds of media the library keeps; the values are stored in its files.
enum EResType : int32_t {
  eRT_Invalid = -1,
  eRT_Photo = 0,
  eRT_Audio = 1,
  eRT_Video = 2,
  eRT_Art = 3,
  eRT_ScrapBook = 4,
  eRT_UnSharePhoto = 5,
  eRT_SpecificFolderPhoto = 6,
  eRT_SpecificFolderArt = 7,
  eRT_SpecificFolderAudio = 8,
  eRT_Num = 9
};

typedef int ResID;
const ResID INVALID_RES_ID = -1;

// One stored item. It owns its two decoded pixel buffers (RGB, rows top
// down); a copy copies them.
class ResInfo {
 public:
  ResInfo() = default;
  ~ResInfo();
  ResInfo(const ResInfo& other);
  ResInfo& operator=(const ResInfo& other);

  EResType mResType = eRT_Invalid;
  ResID mResId = INVALID_RES_ID;
  uint8_t* mMediaBuf = nullptr;
  uint8_t* mThumbBuf = nullptr;
  int mMediaWidth = 0;
  int mMediaHeight = 0;
  int mThumbWidth = 0;
  int mThumbHeight = 0;
  int mImgWidth = 0;
  int mImgHeight = 0;
  float mLength = 0;
  // The file inside the type's folder (types 0 to 3), the storybook folder
  // (type 4) or the whole path (types 5 to 8).
  std::string mName;
  std::string mSrcAudioName;
  int mViewMode = 0;
  int mVersion = 1;
};

typedef std::list<ResInfo> ResInfoList;
typedef ResInfoList::iterator ResInfoListIt;
