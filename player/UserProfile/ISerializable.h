#pragma once
#include "UserProfile/DataReader.h"
#include "UserProfile/DataWriter.h"

namespace BinaryAccess {
typedef DataWriter<SaveDiskFile, 4, 512> SaveWriter;
typedef DataReader<LoadDiskFile, 4> LoadReader;
}  // namespace BinaryAccess

// A record of a save file. It writes and reads itself as 32-bit items; the
// file holds no lengths, so deserialize must read exactly what serialize
// wrote. deserialize is false when the record cannot be read.
class ISerializable {
 public:
  virtual ~ISerializable() {}
  virtual void serialize(BinaryAccess::DataWriter<BinaryAccess::SaveDiskFile, 4, 512>& writer) = 0;
  virtual bool deserialize(BinaryAccess::DataReader<BinaryAccess::LoadDiskFile, 4>& reader) = 0;
};
