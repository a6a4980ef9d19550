/*
 * Ties a record type to a compile-time walk over its fields, so code that handles a record needs
 * no field list of its own. A caller hands VisitSpreadFields a visitor and a record; this selects
 * the specialization for the record's type, whose Visit calls the visitor once per field, in
 * sequence and without branches. The visitor decides what to do with a word, a string, a list or a
 * nested record. Nothing is stored here, so the order of the calls is all that keeps a reader and
 * a writer in step.
 */
#pragma once
#include <type_traits>

#include "IStage/Data/ISSpreadRecords.h"

namespace IStage {

// The one field list of each spread record, in the order of the ".spd" file:
// the file's reader and writer and storyloom-tool's dump all walk it.
// Visit(v, record) calls v(name, field) for every field of the record, which
// may be const. A field is a word (std::int32_t, or std::uint32_t for flags),
// a string, a NumberList, a record pointer or a list of record pointers.
template <class Record>
struct SpreadRecordFields;

// The visitor is taken by plain reference, so it must be a named object and can gather state over
// the calls. R is deduced with its const, so one list serves a reader that fills the fields and a
// writer that only looks at them.
template <class V, class R>
void VisitSpreadFields(V& v, R& record) {
  // Specializations exist for the plain types only. Without stripping const, a const PageInfo
  // would select the primary template, which has no definition, and the call would not compile.
  SpreadRecordFields<std::remove_const_t<R>>::Visit(v, record);
}

template <>
struct SpreadRecordFields<SpreadResourceData> {
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("m_sPath0", r.m_sPath0);
    v("m_sXuiFile", r.m_sXuiFile);
    v("m_sXuiSkinFile", r.m_sXuiSkinFile);
    v("m_sAudioFolderPath", r.m_sAudioFolderPath);
    v("m_sSisiAudioPoolPath", r.m_sSisiAudioPoolPath);
    v("m_sPath5", r.m_sPath5);
    v("m_sPath6", r.m_sPath6);
  }
};

// Two words, 8 bytes: a list of three takes 4 for its count and 3 * 8 for the items, 28 in all.
// Swapping two fields of one type still compiles, but existing files would then be read into the
// wrong members.
template <>
struct SpreadRecordFields<TriggerInfo> {
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("m_nId", r.m_nId);
    v("m_nControlType", r.m_nControlType);
  }
};

template <>
struct SpreadRecordFields<AnimationControlInfo> {
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("m_nId", r.m_nId);
    v("m_sSourceName", r.m_sSourceName);
    v("m_sStartFrameLabel", r.m_sStartFrameLabel);
    v("m_nInstanceId", r.m_nInstanceId);
  }
};

template <>
struct SpreadRecordFields<AudioControlInfo> {
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("m_nId", r.m_nId);
    v("m_sFilePath", r.m_sFilePath);
    v("m_sAuxName", r.m_sAuxName);
    v("m_nVolume", r.m_nVolume);
    v("m_nPlayingId", r.m_nPlayingId);
  }
};

template <>
struct SpreadRecordFields<TextInfo> {
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("m_nId", r.m_nId);
    v("m_sContent", r.m_sContent);
    v("m_sTimeParam", r.m_sTimeParam);
    v("m_sSourceName", r.m_sSourceName);
    v("m_nSubIdList", r.m_nSubIdList);
    v("m_nLinkedId", r.m_nLinkedId);
  }
};

template <>
struct SpreadRecordFields<ContainerInfo> {
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("m_nId", r.m_nId);
    v("m_sPositionKey", r.m_sPositionKey);
    v("m_nCorrectIdList", r.m_nCorrectIdList);
    v("m_nIsEmpty", r.m_nIsEmpty);
    v("m_nAnswerId", r.m_nAnswerId);
  }
};

// The list in the middle makes later offsets vary. Eight words come before it, so with an empty
// list m_nReadModeRelate starts at byte 32 + 4 = 36 of the record, and with two one-word items at
// byte 44. The fields can therefore only be read in sequence.
template <>
struct SpreadRecordFields<CommonControlInfo> {
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("m_nId", r.m_nId);
    v("m_nPageId", r.m_nPageId);
    v("m_nLevel", r.m_nLevel);
    v("m_nControlType", r.m_nControlType);
    v("m_nSubType", r.m_nSubType);
    v("m_nTriggerType", r.m_nTriggerType);
    v("m_nState", r.m_nState);
    v("m_nDelayTime", r.m_nDelayTime);
    v("m_nPreTriggerList", r.m_nPreTriggerList);
    v("m_nReadModeRelate", r.m_nReadModeRelate);
    v("m_nRecordRelate", r.m_nRecordRelate);
    v("m_nTriggerReady", r.m_nTriggerReady);
    v("m_nInfoIndex", r.m_nInfoIndex);
    v("m_nUsageFlags", r.m_nUsageFlags);
  }
};

template <>
struct SpreadRecordFields<BranchSelection> {
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("m_nChoiceSpreadId", r.m_nChoiceSpreadId);
    v("m_nChoicePageId", r.m_nChoicePageId);
    v("m_sChoiceText", r.m_sChoiceText);
    v("m_sChoicePicture", r.m_sChoicePicture);
    v("m_nAudioIndex", r.m_nAudioIndex);
    v("m_nAudioList", r.m_nAudioList);
  }
};

template <>
struct SpreadRecordFields<PageInfo> {
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("m_nType", r.m_nType);
    v("m_nNextSpreadId", r.m_nNextSpreadId);
    v("m_nNextPageId", r.m_nNextPageId);
    v("m_sPromptText", r.m_sPromptText);
    v("m_pPromptAudio", r.m_pPromptAudio);
    v("m_nSelectionList", r.m_nSelectionList);
    v("m_nSpreadIdList", r.m_nSpreadIdList);
    v("m_sSpreadIds", r.m_sSpreadIds);
  }
};

// A null pointer still takes its flag word, so a record with all three pointers null is four words
// long: the id and three zeros.
template <>
struct SpreadRecordFields<VDInfo> {
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("m_nId", r.m_nId);
    v("m_pAnimation", r.m_pAnimation);
    v("m_pWordText", r.m_pWordText);
    v("m_pSentenceText", r.m_pSentenceText);
  }
};

template <>
struct SpreadRecordFields<ClueSetting> {
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("m_sVisual", r.m_sVisual);
    v("m_nClueIdList", r.m_nClueIdList);
    v("m_nAudioIdList", r.m_nAudioIdList);
  }
};

template <>
struct SpreadRecordFields<PageClueSetting> {
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("m_nPageId", r.m_nPageId);
    v("m_sSourceName", r.m_sSourceName);
    v("m_nClueList", r.m_nClueList);
  }
};

template <>
struct SpreadRecordFields<Question> {
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("m_nId", r.m_nId);
    v("m_nType", r.m_nType);
    v("m_nQuestionControls", r.m_nQuestionControls);
    v("m_nAnswerControls", r.m_nAnswerControls);
    v("m_nHintControls", r.m_nHintControls);
  }
};

// Here m_nId comes last, unlike in the other records that have one, and must stay there to match
// the stream.
template <>
struct SpreadRecordFields<ActivityInfo> {
  template <class V, class R>
  static void Visit(V& v, R& r) {
    v("m_nPageId", r.m_nPageId);
    v("m_nLevel", r.m_nLevel);
    v("m_nProgressIndex", r.m_nProgressIndex);
    v("m_pControl", r.m_pControl);
    v("m_nReserved4", r.m_nReserved4);
    v("m_nSetIndex", r.m_nSetIndex);
    v("m_nQuestionSet", r.m_nQuestionSet);
    v("m_nQuestionList", r.m_nQuestionList);
    v("m_nId", r.m_nId);
  }
};

}  // namespace IStage
