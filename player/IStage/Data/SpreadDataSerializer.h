#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Base/ByteCursor.h"
#include "IStage/Data/ISSpreadRecords.h"
#include "UserProfile/DataWriter.h"

namespace IStage {

// The ".spd" item streams: little-endian 32-bit words, strings as a length
// and bytes padded to the next word, number lists and record lists as a count
// and their items, record pointers as a flag (1: the record follows).
//
// Reading never goes past the buffer: a word that is not there leaves its
// target as it was, and a count or length larger than the bytes left ends the
// data, so nothing is allocated that the file cannot hold. Records of a list
// whose count was read are created with their initial values, then read.
class SpreadDataSerializer {
 public:
  // Reading. Targets of lists and record pointers must be empty.
  bool readFile(const std::string& path);
  void setReadBuffer(const std::vector<unsigned char>& bytes);
  // False, and `value` kept, when four bytes are not left.
  bool readWord(std::uint32_t& value);
  bool readWord(std::int32_t& value);
  bool dataEnded() const { return !mCursor.ok(); }

  SpreadDataSerializer& operator>>(std::string& text);
  // Each record field by field, as its list in SpreadRecordFields.h gives them.
  SpreadDataSerializer& operator>>(SpreadResourceData& record);
  SpreadDataSerializer& operator>>(TriggerInfo& record);
  SpreadDataSerializer& operator>>(AnimationControlInfo& record);
  SpreadDataSerializer& operator>>(AudioControlInfo& record);
  SpreadDataSerializer& operator>>(TextInfo& record);
  SpreadDataSerializer& operator>>(ContainerInfo& record);
  SpreadDataSerializer& operator>>(CommonControlInfo& record);
  SpreadDataSerializer& operator>>(BranchSelection& record);
  SpreadDataSerializer& operator>>(PageInfo& record);
  SpreadDataSerializer& operator>>(VDInfo& record);
  SpreadDataSerializer& operator>>(ClueSetting& record);
  SpreadDataSerializer& operator>>(PageClueSetting& record);
  SpreadDataSerializer& operator>>(Question& record);
  SpreadDataSerializer& operator>>(ActivityInfo& record);
  // A record pointer: its flag, then the record when the flag is 1.
  template <class T>
  SpreadDataSerializer& operator>>(T*& record);
  void _ReadV(NumberList& numbers);
  template <class T>
  void _ReadVPtr(std::vector<T*>& records);

  // Writing into a growing buffer, written out whole by writeFile.
  SpreadDataSerializer& operator<<(std::uint32_t value);
  SpreadDataSerializer& operator<<(std::int32_t value);
  SpreadDataSerializer& operator<<(const std::string& text);
  SpreadDataSerializer& operator<<(const SpreadResourceData& record);
  SpreadDataSerializer& operator<<(const TriggerInfo& record);
  SpreadDataSerializer& operator<<(const AnimationControlInfo& record);
  SpreadDataSerializer& operator<<(const AudioControlInfo& record);
  SpreadDataSerializer& operator<<(const TextInfo& record);
  SpreadDataSerializer& operator<<(const ContainerInfo& record);
  SpreadDataSerializer& operator<<(const CommonControlInfo& record);
  SpreadDataSerializer& operator<<(const BranchSelection& record);
  SpreadDataSerializer& operator<<(const PageInfo& record);
  SpreadDataSerializer& operator<<(const VDInfo& record);
  SpreadDataSerializer& operator<<(const ClueSetting& record);
  SpreadDataSerializer& operator<<(const PageClueSetting& record);
  SpreadDataSerializer& operator<<(const Question& record);
  SpreadDataSerializer& operator<<(const ActivityInfo& record);
  template <class T>
  SpreadDataSerializer& operator<<(const T* record);
  void _WriteV(const NumberList& numbers);
  template <class T>
  void _WriteVPtr(const std::vector<T*>& records);
  // Replaces `target` atomically with what was written; false when not every
  // byte reached it.
  bool writeFile(const std::string& target) const;

  // Larger files are refused as unavailable: no spread comes near it.
  static constexpr std::uint32_t kMaxFileSize = 64u << 20;

 private:
  // The count of a list, or false when it cannot be read or is more than the
  // bytes left can hold (each item takes at least one word).
  bool readCount(std::uint32_t& count);

  std::vector<unsigned char> mReadBuffer;
  ByteCursor mCursor{nullptr, 0};
  BinaryAccess::DataWriter<BinaryAccess::SaveDiskFile, 4, 512> mWriter;
};

template <class T>
SpreadDataSerializer& SpreadDataSerializer::operator>>(T*& record) {
  std::uint32_t flag = 0;
  if (readWord(flag) && flag == 1) {
    record = new T;
    *this >> *record;
  }
  return *this;
}

template <class T>
void SpreadDataSerializer::_ReadVPtr(std::vector<T*>& records) {
  std::uint32_t count = 0;
  if (!readCount(count)) return;
  records.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    records.push_back(new T);
    *this >> *records.back();
  }
}

template <class T>
SpreadDataSerializer& SpreadDataSerializer::operator<<(const T* record) {
  *this << static_cast<std::uint32_t>(record ? 1 : 0);
  if (record) *this << *record;
  return *this;
}

template <class T>
void SpreadDataSerializer::_WriteVPtr(const std::vector<T*>& records) {
  *this << static_cast<std::uint32_t>(records.size());
  // A list never holds null in a file; a null entry is written as a fresh record.
  for (const T* record : records) *this << (record ? *record : T());
}

}  // namespace IStage
