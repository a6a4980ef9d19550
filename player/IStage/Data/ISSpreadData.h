#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "IStage/Data/ISSpreadRecords.h"

namespace IStage {

// One complete set of a spread's records, owner of every record in its lists.
// Filled by the spread description reader or from the compiled ".spd" twin.
class SpreadDataSerializer;

class SpreadData {
 public:
  static constexpr std::uint32_t kSchema = 16;
  static constexpr std::uint32_t kMagic = 0x53504454;  // "TDPS" stored little-endian

  // Frees one list element with all it owns and nulls it.
  struct pointer_clear {
    template <class T>
    void operator()(T*& record) const {
      if (!record) return;
      SpreadData::_clear(record);
      delete record;
      record = nullptr;
    }
  };

  SpreadData() = default;
  ~SpreadData();
  SpreadData(const SpreadData&) = delete;
  SpreadData& operator=(const SpreadData&) = delete;

  // Frees every record and empties the resources; schema, magic, source file
  // and source time stay.
  void clear();
  static void ref_clear(SpreadResourceData& resources);
  static void clear(CommonControlInfo*& control);
  static void clear(TextInfo*& text);

  // Free what a record owns and keep the record; null is accepted.
  static void _clear(CommonControlInfo*& control);
  static void _clear(PageClueSetting*& clues);
  static void _clear(VDInfo*& entry);
  static void _clear(BranchSelection*& choice);
  static void _clear(PageInfo*& page);
  static void _clear(Question*& question);
  static void _clear(ActivityInfo*& activity);
  // Records that own nothing but their strings and numbers.
  template <class T>
  static void _clear(T*&) {}

  // Deep copies into `dst`, which is emptied first; return `dst`.
  static BranchSelection* _copy(BranchSelection* dst, const BranchSelection* src);
  static PageInfo* _copy(PageInfo* dst, const PageInfo* src);
  static VDInfo* _copy(VDInfo* dst, const VDInfo* src);
  static PageClueSetting* _copy(PageClueSetting* dst, const PageClueSetting* src);
  static CommonControlInfo* _copy(CommonControlInfo* dst, const CommonControlInfo* src);
  static Question* _copy(Question* dst, const Question* src);
  static ActivityInfo* _copy(ActivityInfo* dst, const ActivityInfo* src);

  // New deep copies; null for null.
  static AnimationControlInfo* clone(const AnimationControlInfo* animation);
  static TextInfo* clone(const TextInfo* text);
  static AudioControlInfo* clone(const AudioControlInfo* audio);

  // The compiled twin's name: the extension of the last path component
  // replaced by ".spd", or ".spd" appended when it has none.
  static std::string convFName(const std::string& name);

  // The compiled file (SpreadDataSerializer). `load` replaces the whole
  // content and is true once the header was accepted; `loadPageInfo` reads
  // the header, resources and pages only; `save` records the source's path
  // and time and replaces `target` atomically.
  bool load(const std::string& path);
  bool loadPageInfo(const std::string& path);
  bool save(const std::string& target, const std::string& source);
  // `load` (or `loadPageInfo`) over a file already in memory.
  bool loadBytes(const std::vector<unsigned char>& bytes, bool pagesOnly = false);
  // Whether the last load read every record it announced: a file cut short
  // loads what it holds and says so here.
  bool isComplete() const { return mComplete; }
  // Whether every index the records hold points into their lists: the kind
  // record of each animation, sound, text and container control (also those
  // of the activities' questions), each clue sound's control, and a page
  // count the pages can be turned through.
  bool fitsItsLists() const;
  // A process-wide switch kept for callers; nothing compares the stored time.
  static void checkSourceFileDate(bool enabled);
  static bool isCheckSourceFileDateEnabled();

  std::uint32_t m_nSchema = kSchema;
  std::uint32_t m_nMagic = kMagic;
  std::string m_sSourceFile;
  std::uint32_t m_nSourceTime = 0;
  std::int32_t m_nTotalPageNum = 0;
  SpreadResourceData m_nSpreadResource;
  std::vector<PageInfo*> m_nPageInfoList;
  std::vector<CommonControlInfo*> m_nControlList;
  std::vector<AnimationControlInfo*> m_nAnimationInfoList;
  std::vector<PageClueSetting*> m_nPageClueList;
  std::vector<AudioControlInfo*> m_nAudioInfoList;
  std::vector<TextInfo*> m_nTextInfoList;
  std::vector<ContainerInfo*> m_nContainerInfoList;
  std::vector<VDInfo*> m_nVDInfoList;
  std::vector<ActivityInfo*> m_nActivityInfoList;

 private:
  // The header check and the records, from the serializer's read buffer.
  bool read(SpreadDataSerializer& in, bool pagesOnly);
  bool controlFits(const CommonControlInfo* control) const;

  bool mComplete = false;
};

}  // namespace IStage
