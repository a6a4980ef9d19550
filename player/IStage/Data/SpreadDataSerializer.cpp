#include "IStage/Data/SpreadDataSerializer.h"

#include "Base/File.h"

namespace IStage {

namespace {

const std::size_t kWord = 4;

}  // namespace

bool SpreadDataSerializer::readFile(const std::string& path) {
  mReadBuffer.clear();
  mCursor = ByteCursor(nullptr, 0);
  File file;
  if (!file.open(path.c_str(), "rb")) return false;
  const unsigned size = file.getFileSize();
  if (size > kMaxFileSize) return false;
  mReadBuffer.resize(size);
  if (size && (file.read(mReadBuffer.data(), 1, size) != size || file.error())) return false;
  mCursor = ByteCursor(mReadBuffer.data(), mReadBuffer.size());
  return true;
}

void SpreadDataSerializer::setReadBuffer(const std::vector<unsigned char>& bytes) {
  mReadBuffer = bytes;
  mCursor = ByteCursor(mReadBuffer.data(), mReadBuffer.size());
}

bool SpreadDataSerializer::readWord(std::uint32_t& value) {
  // A word cut short ends the data: what follows it is not in the file.
  if (mCursor.ok() && mCursor.remaining() < kWord) mCursor.stop();
  if (!mCursor.ok()) return false;
  value = mCursor.u32();
  return true;
}

bool SpreadDataSerializer::readWord(std::int32_t& value) {
  std::uint32_t word = 0;
  if (!readWord(word)) return false;
  value = static_cast<std::int32_t>(word);
  return true;
}

bool SpreadDataSerializer::readCount(std::uint32_t& count) {
  if (!readWord(count)) return false;
  if (!mCursor.has(count, kWord)) {
    mCursor.stop();
    return false;
  }
  return true;
}

SpreadDataSerializer& SpreadDataSerializer::operator>>(std::string& text) {
  std::uint32_t length = 0;
  if (!readWord(length)) return *this;
  std::string read;
  if (!mCursor.text(length, read)) return *this;  // longer than the file: the data ends
  text.swap(read);
  const std::size_t padding = (kWord - length % kWord) % kWord;
  unsigned char skipped[kWord];
  if (!mCursor.bytes(skipped, padding)) mCursor.stop();
  return *this;
}

void SpreadDataSerializer::_ReadV(NumberList& numbers) {
  std::uint32_t count = 0;
  if (!readCount(count)) return;
  numbers.assign(count, 0);
  for (std::int32_t& number : numbers) readWord(number);
}

SpreadDataSerializer& SpreadDataSerializer::operator>>(TriggerInfo& record) {
  readWord(record.m_nId);
  readWord(record.m_nControlType);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator>>(AnimationControlInfo& record) {
  readWord(record.m_nId);
  *this >> record.m_sSourceName >> record.m_sStartFrameLabel;
  readWord(record.m_nInstanceId);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator>>(AudioControlInfo& record) {
  readWord(record.m_nId);
  *this >> record.m_sFilePath >> record.m_sAuxName;
  readWord(record.m_nVolume);
  readWord(record.m_nPlayingId);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator>>(TextInfo& record) {
  readWord(record.m_nId);
  *this >> record.m_sContent >> record.m_sTimeParam >> record.m_sSourceName;
  _ReadV(record.m_nSubIdList);
  readWord(record.m_nLinkedId);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator>>(ContainerInfo& record) {
  readWord(record.m_nId);
  *this >> record.m_sPositionKey;
  _ReadV(record.m_nCorrectIdList);
  readWord(record.m_nIsEmpty);
  readWord(record.m_nAnswerId);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator>>(CommonControlInfo& record) {
  readWord(record.m_nId);
  readWord(record.m_nPageId);
  readWord(record.m_nLevel);
  readWord(record.m_nControlType);
  readWord(record.m_nSubType);
  readWord(record.m_nTriggerType);
  readWord(record.m_nState);
  readWord(record.m_nDelayTime);
  _ReadVPtr(record.m_nPreTriggerList);
  readWord(record.m_nReadModeRelate);
  readWord(record.m_nRecordRelate);
  readWord(record.m_nTriggerReady);
  readWord(record.m_nInfoIndex);
  readWord(record.m_nUsageFlags);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator>>(BranchSelection& record) {
  readWord(record.m_nChoiceSpreadId);
  readWord(record.m_nChoicePageId);
  *this >> record.m_sChoiceText >> record.m_sChoicePicture;
  readWord(record.m_nAudioIndex);
  _ReadVPtr(record.m_nAudioList);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator>>(PageInfo& record) {
  readWord(record.m_nType);
  readWord(record.m_nNextSpreadId);
  readWord(record.m_nNextPageId);
  *this >> record.m_sPromptText >> record.m_pPromptAudio;
  _ReadVPtr(record.m_nSelectionList);
  _ReadV(record.m_nSpreadIdList);
  *this >> record.m_sSpreadIds;
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator>>(VDInfo& record) {
  readWord(record.m_nId);
  *this >> record.m_pAnimation >> record.m_pWordText >> record.m_pSentenceText;
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator>>(ClueSetting& record) {
  *this >> record.m_sVisual;
  _ReadV(record.m_nClueIdList);
  _ReadV(record.m_nAudioIdList);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator>>(PageClueSetting& record) {
  readWord(record.m_nPageId);
  *this >> record.m_sSourceName;
  _ReadVPtr(record.m_nClueList);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator>>(Question& record) {
  readWord(record.m_nId);
  readWord(record.m_nType);
  _ReadVPtr(record.m_nQuestionControls);
  _ReadVPtr(record.m_nAnswerControls);
  _ReadVPtr(record.m_nHintControls);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator>>(ActivityInfo& record) {
  readWord(record.m_nPageId);
  readWord(record.m_nLevel);
  readWord(record.m_nProgressIndex);
  *this >> record.m_pControl;
  readWord(record.m_nReserved4);
  readWord(record.m_nSetIndex);
  _ReadVPtr(record.m_nQuestionSet);
  _ReadVPtr(record.m_nQuestionList);
  readWord(record.m_nId);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(std::uint32_t value) {
  mWriter.Write(value);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(std::int32_t value) {
  mWriter.Write(value);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(const std::string& text) {
  mWriter.Write(text);
  return *this;
}

void SpreadDataSerializer::_WriteV(const NumberList& numbers) {
  *this << static_cast<std::uint32_t>(numbers.size());
  for (std::int32_t number : numbers) *this << number;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(const TriggerInfo& record) {
  return *this << record.m_nId << record.m_nControlType;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(const AnimationControlInfo& record) {
  return *this << record.m_nId << record.m_sSourceName << record.m_sStartFrameLabel << record.m_nInstanceId;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(const AudioControlInfo& record) {
  return *this << record.m_nId << record.m_sFilePath << record.m_sAuxName << record.m_nVolume << record.m_nPlayingId;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(const TextInfo& record) {
  *this << record.m_nId << record.m_sContent << record.m_sTimeParam << record.m_sSourceName;
  _WriteV(record.m_nSubIdList);
  return *this << record.m_nLinkedId;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(const ContainerInfo& record) {
  *this << record.m_nId << record.m_sPositionKey;
  _WriteV(record.m_nCorrectIdList);
  return *this << record.m_nIsEmpty << record.m_nAnswerId;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(const CommonControlInfo& record) {
  *this << record.m_nId << record.m_nPageId << record.m_nLevel << record.m_nControlType << record.m_nSubType
        << record.m_nTriggerType << record.m_nState << record.m_nDelayTime;
  _WriteVPtr(record.m_nPreTriggerList);
  return *this << record.m_nReadModeRelate << record.m_nRecordRelate << record.m_nTriggerReady << record.m_nInfoIndex
               << record.m_nUsageFlags;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(const BranchSelection& record) {
  *this << record.m_nChoiceSpreadId << record.m_nChoicePageId << record.m_sChoiceText << record.m_sChoicePicture
        << record.m_nAudioIndex;
  _WriteVPtr(record.m_nAudioList);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(const PageInfo& record) {
  *this << record.m_nType << record.m_nNextSpreadId << record.m_nNextPageId << record.m_sPromptText
        << record.m_pPromptAudio;
  _WriteVPtr(record.m_nSelectionList);
  _WriteV(record.m_nSpreadIdList);
  return *this << record.m_sSpreadIds;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(const VDInfo& record) {
  return *this << record.m_nId << record.m_pAnimation << record.m_pWordText << record.m_pSentenceText;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(const ClueSetting& record) {
  *this << record.m_sVisual;
  _WriteV(record.m_nClueIdList);
  _WriteV(record.m_nAudioIdList);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(const PageClueSetting& record) {
  *this << record.m_nPageId << record.m_sSourceName;
  _WriteVPtr(record.m_nClueList);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(const Question& record) {
  *this << record.m_nId << record.m_nType;
  _WriteVPtr(record.m_nQuestionControls);
  _WriteVPtr(record.m_nAnswerControls);
  _WriteVPtr(record.m_nHintControls);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(const ActivityInfo& record) {
  *this << record.m_nPageId << record.m_nLevel << record.m_nProgressIndex << record.m_pControl << record.m_nReserved4
        << record.m_nSetIndex;
  _WriteVPtr(record.m_nQuestionSet);
  _WriteVPtr(record.m_nQuestionList);
  return *this << record.m_nId;
}

bool SpreadDataSerializer::writeFile(const std::string& target) const {
  File file;
  if (!file.open(target.c_str(), "wb")) return false;
  const unsigned size = mWriter.GetPosition();
  const bool written = file.write(mWriter.GetBuffer().data(), 1, size) == size && !file.error();
  // A write that went wrong must not replace the old file: close drops it.
  return file.close() != EOF && written;
}

}  // namespace IStage
