/*
 * Owns, frees, deep-copies, loads, saves and checks the records of one spread. Each load empties
 * the object, fills a serializer's buffer and hands it to one shared reader, which takes the lists
 * in the order in which saving writes them; the two sequences have to change together. Freeing and
 * copying descend through overloads per record type, so a record type that gains an owned pointer
 * needs both extended. Loading does not check the indexes stored in the records: that is a
 * separate call, to be made before they are followed.
 */
#include "IStage/Data/ISSpreadData.h"

#include <algorithm>

#include "Base/File.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Data/SpreadDataSerializer.h"

namespace IStage {

namespace {

bool gCheckSourceFileDate = true;

// The compiled file's traces are printed whatever category the caller set.
#define SPREAD_TRACE(message)                                      \
  do {                                                             \
    TraceCategoryGuard all(kTraceCategoryAll);                     \
    trace(__FILE__, __LINE__, false, false, false, "%s", message); \
  } while (0)

// Frees each element, skipping null ones, before emptying the vector, whose own clearing would not
// delete the records pointed to. The vector must therefore own its elements and hold each of them
// once.
template <class T>
void clearList(std::vector<T*>& list) {
  SpreadData::pointer_clear release;
  for (T*& record : list) release(record);
  list.clear();
}

// Creates the record first and lets the `_copy` overload of its type fill it, so that owned
// pointers are copied in depth. Null gives null.
template <class T>
T* duplicate(const T* source) {
  return source ? SpreadData::_copy(new T, source) : nullptr;
}

// Lists of records that own nothing but strings and numbers copy plainly.
template <class T>
T* duplicatePlain(const T* source) {
  // A type with owned pointers must not come here: both records would hold the same pointers and
  // free them twice.
  return source ? new T(*source) : nullptr;
}

// The old elements are freed before the source is read, so `dst` and `src` must be different
// vectors. The duplicate functions turn a null element into null, which keeps the others at their
// positions: {A, null, B} gives a copy of A, null, a copy of B.
template <class T, class Copy>
void copyList(std::vector<T*>& dst, const std::vector<T*>& src, Copy copy) {
  clearList(dst);
  dst.reserve(src.size());
  for (const T* record : src) dst.push_back(copy(record));
}

void copyControls(std::vector<CommonControlInfo*>& dst, const std::vector<CommonControlInfo*>& src) {
  copyList(dst, src, duplicate<CommonControlInfo>);
}

}  // namespace

SpreadData::~SpreadData() { clear(); }

// Records in different lists refer to each other by index, not by pointer, so the lists can be
// freed in any order. Page count and completeness flag are reset too, so that a load failing early
// leaves an empty spread marked incomplete.
void SpreadData::clear() {
  clearList(m_nPageInfoList);
  clearList(m_nControlList);
  clearList(m_nAnimationInfoList);
  clearList(m_nPageClueList);
  clearList(m_nAudioInfoList);
  clearList(m_nTextInfoList);
  clearList(m_nContainerInfoList);
  clearList(m_nVDInfoList);
  clearList(m_nActivityInfoList);
  ref_clear(m_nSpreadResource);
  m_nTotalPageNum = 0;
  mComplete = false;
}

void SpreadData::ref_clear(SpreadResourceData& resources) { resources = SpreadResourceData(); }

void SpreadData::clear(CommonControlInfo*& control) { pointer_clear()(control); }

void SpreadData::clear(TextInfo*& text) { pointer_clear()(text); }

// Frees the trigger records only; the control and its numbers stay, which lets `_copy` empty a
// control it is about to fill.
void SpreadData::_clear(CommonControlInfo*& control) {
  if (control) clearList(control->m_nPreTriggerList);
}

void SpreadData::_clear(PageClueSetting*& clues) {
  if (clues) clearList(clues->m_nClueList);
}

// Unlike the other overloads, this one also resets a plain field: with the id at -1 the emptied
// entry counts as none.
void SpreadData::_clear(VDInfo*& entry) {
  if (!entry) return;
  entry->m_nId = -1;
  pointer_clear release;
  release(entry->m_pAnimation);
  release(entry->m_pWordText);
  release(entry->m_pSentenceText);
}

void SpreadData::_clear(BranchSelection*& choice) {
  if (choice) clearList(choice->m_nAudioList);
}

void SpreadData::_clear(PageInfo*& page) {
  if (!page) return;
  pointer_clear()(page->m_pPromptAudio);
  clearList(page->m_nSelectionList);
}

void SpreadData::_clear(Question*& question) {
  if (!question) return;
  clearList(question->m_nQuestionControls);
  clearList(question->m_nAnswerControls);
  clearList(question->m_nHintControls);
}

void SpreadData::_clear(ActivityInfo*& activity) {
  if (!activity) return;
  pointer_clear()(activity->m_pControl);
  // The activity runtime fills the set with questions borrowed from the
  // list; those are freed once, with the list.
  std::vector<Question*>& set = activity->m_nQuestionSet;
  const std::vector<Question*>& list = activity->m_nQuestionList;
  // With list {A, B, C} and set {C, A, X}, the set becomes {null, null, X}: only X is freed with
  // the set, and A, B and C follow with the list.
  for (Question*& question : set) {
    if (std::find(list.begin(), list.end(), question) != list.end()) question = nullptr;
  }
  clearList(set);
  // The list has to be emptied last. Without its pointers the borrowed questions in the set could
  // not be told from the set's own, and they would be freed twice.
  clearList(activity->m_nQuestionList);
}

// The `_copy` overloads share this pattern: return early on null or on a copy onto itself, where
// `_clear` would free the very records to be read, then empty `dst` and fill it. Except for
// controls, plain fields are assigned one by one, so a new field must be added by hand or copies
// keep its old value.
BranchSelection* SpreadData::_copy(BranchSelection* dst, const BranchSelection* src) {
  if (!dst || !src || dst == src) return dst;
  _clear(dst);
  dst->m_nChoiceSpreadId = src->m_nChoiceSpreadId;
  dst->m_nChoicePageId = src->m_nChoicePageId;
  dst->m_sChoiceText = src->m_sChoiceText;
  dst->m_sChoicePicture = src->m_sChoicePicture;
  dst->m_nAudioIndex = src->m_nAudioIndex;
  copyList(dst->m_nAudioList, src->m_nAudioList, duplicatePlain<AudioControlInfo>);
  return dst;
}

PageInfo* SpreadData::_copy(PageInfo* dst, const PageInfo* src) {
  if (!dst || !src || dst == src) return dst;
  _clear(dst);
  dst->m_nType = src->m_nType;
  dst->m_nNextSpreadId = src->m_nNextSpreadId;
  dst->m_nNextPageId = src->m_nNextPageId;
  dst->m_sPromptText = src->m_sPromptText;
  dst->m_pPromptAudio = clone(src->m_pPromptAudio);
  copyList(dst->m_nSelectionList, src->m_nSelectionList, duplicate<BranchSelection>);
  dst->m_nSpreadIdList = src->m_nSpreadIdList;
  dst->m_sSpreadIds = src->m_sSpreadIds;
  return dst;
}

VDInfo* SpreadData::_copy(VDInfo* dst, const VDInfo* src) {
  if (!dst || !src || dst == src) return dst;
  _clear(dst);
  dst->m_nId = src->m_nId;
  dst->m_pAnimation = clone(src->m_pAnimation);
  dst->m_pWordText = clone(src->m_pWordText);
  dst->m_pSentenceText = clone(src->m_pSentenceText);
  return dst;
}

PageClueSetting* SpreadData::_copy(PageClueSetting* dst, const PageClueSetting* src) {
  if (!dst || !src || dst == src) return dst;
  _clear(dst);
  dst->m_nPageId = src->m_nPageId;
  dst->m_sSourceName = src->m_sSourceName;
  copyList(dst->m_nClueList, src->m_nClueList, duplicatePlain<ClueSetting>);
  return dst;
}

CommonControlInfo* SpreadData::_copy(CommonControlInfo* dst, const CommonControlInfo* src) {
  if (!dst || !src || dst == src) return dst;
  // Must come before the assignment, which overwrites the pointers to the old triggers and would
  // leak them.
  _clear(dst);
  *dst = *src;
  dst->m_nPreTriggerList.clear();  // the source's records: the copy gets its own
  for (const TriggerInfo* trigger : src->m_nPreTriggerList) dst->m_nPreTriggerList.push_back(duplicatePlain(trigger));
  return dst;
}

Question* SpreadData::_copy(Question* dst, const Question* src) {
  if (!dst || !src || dst == src) return dst;
  _clear(dst);
  dst->m_nId = src->m_nId;
  dst->m_nType = src->m_nType;
  copyControls(dst->m_nQuestionControls, src->m_nQuestionControls);
  copyControls(dst->m_nAnswerControls, src->m_nAnswerControls);
  copyControls(dst->m_nHintControls, src->m_nHintControls);
  return dst;
}

ActivityInfo* SpreadData::_copy(ActivityInfo* dst, const ActivityInfo* src) {
  if (!dst || !src || dst == src) return dst;
  _clear(dst);
  dst->m_nPageId = src->m_nPageId;
  dst->m_nLevel = src->m_nLevel;
  dst->m_nProgressIndex = src->m_nProgressIndex;
  dst->m_pControl = duplicate(src->m_pControl);
  dst->m_nReserved4 = src->m_nReserved4;
  dst->m_nSetIndex = src->m_nSetIndex;
  // Both lists get their own questions, even where the source's set shares
  // the list's: the copy owns each of its records once.
  copyList(dst->m_nQuestionSet, src->m_nQuestionSet, duplicate<Question>);
  // These copies are distinct from those in the set, so a question of the copied set is not found
  // in the copied list by pointer, and `_clear` frees both.
  copyList(dst->m_nQuestionList, src->m_nQuestionList, duplicate<Question>);
  dst->m_nId = src->m_nId;
  return dst;
}

AnimationControlInfo* SpreadData::clone(const AnimationControlInfo* animation) { return duplicatePlain(animation); }

TextInfo* SpreadData::clone(const TextInfo* text) { return duplicatePlain(text); }

AudioControlInfo* SpreadData::clone(const AudioControlInfo* audio) { return duplicatePlain(audio); }

// A dot counts only behind the last slash of either kind: "dir/page.xml" gives "dir/page.spd",
// while in "a.b/page" the dot at 1 lies before the slash at 3, so the result is "a.b/page.spd".
std::string SpreadData::convFName(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? name.substr(0, dot) : name) + ".spd";
}

// The old content is gone even when the file cannot be read; a caller that wants to keep it must
// load into another object.
bool SpreadData::load(const std::string& path) {
  clear();
  SpreadDataSerializer in;
  if (!in.readFile(path)) {
    SPREAD_TRACE("[SpreadData]: Saved data not available.\n");
    return false;
  }
  return read(in, false);
}

bool SpreadData::loadPageInfo(const std::string& path) {
  clear();
  SpreadDataSerializer in;
  if (!in.readFile(path)) {
    SPREAD_TRACE("[SpreadData]: Saved data not available.\n");
    return false;
  }
  return read(in, true);
}

bool SpreadData::loadBytes(const std::vector<unsigned char>& bytes, bool pagesOnly) {
  clear();
  SpreadDataSerializer in;
  in.setReadBuffer(bytes);
  return read(in, pagesOnly);
}

// Relies on the callers having emptied the object. A read past the end of the data leaves its
// target untouched, so the page count after a short file is the 0 that `clear` put there.
bool SpreadData::read(SpreadDataSerializer& in, bool pagesOnly) {
  std::uint32_t magic = 0;
  // An empty file is refused here: the serializer accepts it, but there is no first word to read.
  if (!in.readWord(magic) || magic != m_nMagic) {
    SPREAD_TRACE("[SpreadData]: Invalid file header. Abort loading.\n");
    return false;
  }
  std::uint32_t schema = 0;
  // The file holds no field names, only values in a fixed order, so records of another schema
  // cannot be read even in part. Refusing here leaves the stored source path and time as they
  // were.
  if (!in.readWord(schema) || schema != m_nSchema) {
    SPREAD_TRACE("[SpreadData]: Different schema. Abort loading.\n");
    return false;
  }
  // From here on the load succeeds; a file cut short leaves defaults.
  m_sSourceFile.clear();
  // `clear` keeps the source path and time, so both are reset here; otherwise a file cut short
  // would show those of the previous load.
  m_nSourceTime = 0;
  in >> m_sSourceFile;
  in.readWord(m_nSourceTime);
  in.readWord(m_nTotalPageNum);
  in >> m_nSpreadResource;
  in._ReadVPtr(m_nPageInfoList);
  // Tells about the header, resources and pages only, which is the final answer for a pages-only
  // load. A full load sets the flag again after its last list.
  mComplete = !in.dataEnded();
  if (pagesOnly) return true;
  in._ReadVPtr(m_nControlList);
  in._ReadVPtr(m_nAnimationInfoList);
  in._ReadVPtr(m_nPageClueList);
  in._ReadVPtr(m_nAudioInfoList);
  in._ReadVPtr(m_nTextInfoList);
  in._ReadVPtr(m_nContainerInfoList);
  in._ReadVPtr(m_nVDInfoList);
  in._ReadVPtr(m_nActivityInfoList);
  mComplete = !in.dataEnded();
  return true;
}

// Picks the list by control type and tests the index against its size. With three texts, a control
// of type 2 passes with index 0 to 2 and fails with -1 or 3. Types without a list here pass with
// any index, as does a null control.
bool SpreadData::controlFits(const CommonControlInfo* control) const {
  if (!control) return true;
  auto inside = [control](std::size_t size) {
    return control->m_nInfoIndex >= 0 && static_cast<std::size_t>(control->m_nInfoIndex) < size;
  };
  switch (control->m_nControlType) {
    case 0:
      return inside(m_nAnimationInfoList.size());
    case 1:
      return inside(m_nAudioInfoList.size());
    case 2:
      return inside(m_nTextInfoList.size());
    case 6:
      return inside(m_nContainerInfoList.size());
    default:
      return true;
  }
}

bool SpreadData::fitsItsLists() const {
  // No spread comes near this many pages; a larger count is damage.
  constexpr std::int32_t kMaxPages = 4096;
  // A cleared spread, or one whose file ended before the page count, has 0 pages and fails here.
  // The count and the size of the page list are limited separately and not compared with each
  // other.
  if (m_nTotalPageNum < 1 || m_nTotalPageNum > kMaxPages || m_nPageInfoList.size() > std::size_t(kMaxPages))
    return false;
  for (const CommonControlInfo* control : m_nControlList)
    if (!controlFits(control)) return false;
  for (const PageClueSetting* page : m_nPageClueList) {
    if (!page) continue;
    for (const ClueSetting* clue : page->m_nClueList) {
      if (!clue) continue;
      // A clue's sound is a position in the control list, not in the audio list; the index held by
      // that control was tested in the loop above.
      for (const std::int32_t position : clue->m_nAudioIdList)
        if (position < 0 || static_cast<std::size_t>(position) >= m_nControlList.size()) return false;
    }
  }
  for (const ActivityInfo* activity : m_nActivityInfoList) {
    if (!activity) continue;
    if (!controlFits(activity->m_pControl)) return false;
    // The set is walked as well as the list, because it can hold questions of its own, as it does
    // in a copied activity.
    for (const std::vector<Question*>* questions : {&activity->m_nQuestionList, &activity->m_nQuestionSet}) {
      for (const Question* question : *questions) {
        if (!question) continue;
        for (const auto* controls :
             {&question->m_nQuestionControls, &question->m_nAnswerControls, &question->m_nHintControls})
          for (const CommonControlInfo* control : *controls)
            if (!controlFits(control)) return false;
      }
    }
  }
  return true;
}

// The source file's modification time goes into the header, so if its status cannot be read,
// nothing is changed or written.
bool SpreadData::save(const std::string& target, const std::string& source) {
  unsigned modified = 0;
  if (!File::getFileStat(source.c_str(), nullptr, &modified, nullptr)) return false;
  // Set before the write, so the object keeps the new path and time even when writing the target
  // fails.
  m_sSourceFile = source;
  m_nSourceTime = modified;

  SpreadDataSerializer out;
  // The order must match `read`: magic and schema first, so that they can be tested before
  // anything else is interpreted, then path, time, page count, resources and the lists.
  out << m_nMagic << m_nSchema << m_sSourceFile << m_nSourceTime << m_nTotalPageNum;
  out << m_nSpreadResource;
  out._WriteVPtr(m_nPageInfoList);
  out._WriteVPtr(m_nControlList);
  out._WriteVPtr(m_nAnimationInfoList);
  out._WriteVPtr(m_nPageClueList);
  out._WriteVPtr(m_nAudioInfoList);
  out._WriteVPtr(m_nTextInfoList);
  out._WriteVPtr(m_nContainerInfoList);
  out._WriteVPtr(m_nVDInfoList);
  out._WriteVPtr(m_nActivityInfoList);
  if (!out.writeFile(target)) {
    SPREAD_TRACE("[SpreadData]: An error has occurred when saving data. Incorrect size saved.\n");
    return false;
  }
  return true;
}

void SpreadData::checkSourceFileDate(bool enabled) { gCheckSourceFileDate = enabled; }

bool SpreadData::isCheckSourceFileDateEnabled() { return gCheckSourceFileDate; }

}  // namespace IStage
