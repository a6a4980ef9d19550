/*
 * Turns spread records into a stream of four-byte words and back. For reading, a file or a byte
 * vector must first be put into the buffer; the record operators then visit the fields of each
 * record, and nested records and lists come back to the same serializer and advance the same
 * cursor. When the data runs short the cursor is stopped, and later reads leave their targets
 * unchanged, so callers need not test each one. Writing gathers everything in memory, and only the
 * last call touches the disk.
 */
#include "IStage/Data/SpreadDataSerializer.h"

#include "Base/File.h"
#include "IStage/Data/SpreadRecordFields.h"

namespace IStage {

namespace {

// Size in bytes of a number, a count or a length, and the boundary to which strings are padded.
const std::size_t kWord = 4;

// Each field of a record as the file holds it, in the order of its field
// list (SpreadRecordFields.h).
struct FieldReader {
  // Held by reference, so that fields and nested records all move one cursor. The type of a field
  // alone chooses the overload; the field's name is ignored.
  SpreadDataSerializer& in;
  void operator()(const char*, std::int32_t& word) { in.readWord(word); }
  void operator()(const char*, std::uint32_t& word) { in.readWord(word); }
  void operator()(const char*, std::string& text) { in >> text; }
  // Numbers stand in the list itself, so they need a reader other than the one for lists of record
  // pointers below.
  void operator()(const char*, NumberList& numbers) { in._ReadV(numbers); }
  template <class T>
  void operator()(const char*, T*& record) {
    in >> record;
  }
  template <class T>
  void operator()(const char*, std::vector<T*>& records) {
    in._ReadVPtr(records);
  }
};

struct FieldWriter {
  // The overloads have to mirror those of the reader. If one side encoded a type differently,
  // every field after it would be read from the wrong place.
  SpreadDataSerializer& out;
  void operator()(const char*, std::int32_t word) { out << word; }
  void operator()(const char*, std::uint32_t word) { out << word; }
  void operator()(const char*, const std::string& text) { out << text; }
  void operator()(const char*, const NumberList& numbers) { out._WriteV(numbers); }
  template <class T>
  void operator()(const char*, const T* record) {
    out << record;
  }
  template <class T>
  void operator()(const char*, const std::vector<T*>& records) {
    out._WriteVPtr(records);
  }
};

// Hands each field of the record to the reader in turn and returns the stream, so that calls can
// be chained.
template <class R>
SpreadDataSerializer& ReadFields(SpreadDataSerializer& in, R& record) {
  FieldReader reader{in};
  VisitSpreadFields(reader, record);
  return in;
}

// Visits through the same function as reading, so a changed field list changes both directions at
// once. Files saved earlier then no longer match, and only the schema number in their header can
// tell.
template <class R>
SpreadDataSerializer& WriteFields(SpreadDataSerializer& out, const R& record) {
  FieldWriter writer{out};
  VisitSpreadFields(writer, record);
  return out;
}

}  // namespace

// Buffer and cursor are reset first, so after any failure there is nothing to read and no cursor
// into old bytes. An empty file counts as success; the first word read from it fails.
bool SpreadDataSerializer::readFile(const std::string& path) {
  mReadBuffer.clear();
  mCursor = ByteCursor(nullptr, 0);
  File file;
  if (!file.open(path.c_str(), "rb")) return false;
  const unsigned size = file.getFileSize();
  if (size > kMaxFileSize) return false;
  mReadBuffer.resize(size);
  if (size && (file.read(mReadBuffer.data(), 1, size) != size || file.error())) return false;
  // Set only after a full read, and after the resize, which can move the buffer.
  mCursor = ByteCursor(mReadBuffer.data(), mReadBuffer.size());
  return true;
}

// Keeps its own copy, so the caller's vector may go away. The cursor points into that copy and has
// to be made after the assignment.
void SpreadDataSerializer::setReadBuffer(const std::vector<unsigned char>& bytes) {
  mReadBuffer = bytes;
  mCursor = ByteCursor(mReadBuffer.data(), mReadBuffer.size());
}

// On failure `value` is left alone, which is how fields keep their defaults. With 3 bytes left the
// cursor is stopped and those bytes are never used; with 4 left the word is read.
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

// Tests the count against the bytes that remain before anyone allocates for it: a count of 1000
// needs 4000 bytes and is refused when 40 are left. After a false result `count` may hold the
// refused number and must not be used.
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
  // Read into a local string first, so that `text` keeps its old value when the characters are not
  // all there.
  std::string read;
  if (!mCursor.text(length, read)) return *this;  // longer than the file: the data ends
  text.swap(read);
  // A length of 5 gives (4 - 1) % 4 = 3 bytes of padding; a length of 8 gives (4 - 0) % 4 = 0,
  // where the outer remainder prevents a needless 4.
  const std::size_t padding = (kWord - length % kWord) % kWord;
  unsigned char skipped[kWord];
  // The text is already stored at this point: a file that ends inside the padding keeps the string
  // but counts as ended.
  if (!mCursor.bytes(skipped, padding)) mCursor.stop();
  return *this;
}

// A refused count leaves the list as it was, while a count of 0 empties it. The count has been
// tested against the remaining data, so the list is sized in one step.
void SpreadDataSerializer::_ReadV(NumberList& numbers) {
  std::uint32_t count = 0;
  if (!readCount(count)) return;
  numbers.assign(count, 0);
  for (std::int32_t& number : numbers) readWord(number);
}

SpreadDataSerializer& SpreadDataSerializer::operator>>(SpreadResourceData& record) { return ReadFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator>>(TriggerInfo& record) { return ReadFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator>>(AnimationControlInfo& record) {
  return ReadFields(*this, record);
}
SpreadDataSerializer& SpreadDataSerializer::operator>>(AudioControlInfo& record) { return ReadFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator>>(TextInfo& record) { return ReadFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator>>(ContainerInfo& record) { return ReadFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator>>(CommonControlInfo& record) { return ReadFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator>>(BranchSelection& record) { return ReadFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator>>(PageInfo& record) { return ReadFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator>>(VDInfo& record) { return ReadFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator>>(ClueSetting& record) { return ReadFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator>>(PageClueSetting& record) { return ReadFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator>>(Question& record) { return ReadFields(*this, record); }
// Reading an activity goes several levels deep: its control and questions, each question's
// controls and each control's triggers, all from the one cursor.
SpreadDataSerializer& SpreadDataSerializer::operator>>(ActivityInfo& record) { return ReadFields(*this, record); }

SpreadDataSerializer& SpreadDataSerializer::operator<<(std::uint32_t value) {
  mWriter.Write(value);
  return *this;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(std::int32_t value) {
  mWriter.Write(value);
  return *this;
}

// The writer has to produce what the string reader consumes: a length word, the characters and
// padding up to the next word.
SpreadDataSerializer& SpreadDataSerializer::operator<<(const std::string& text) {
  mWriter.Write(text);
  return *this;
}

// The count goes first, as `readCount` expects, so three numbers take 4 + 12 = 16 bytes. The cast
// selects the unsigned overload, as a plain size could match either integer operator.
void SpreadDataSerializer::_WriteV(const NumberList& numbers) {
  *this << static_cast<std::uint32_t>(numbers.size());
  for (std::int32_t number : numbers) *this << number;
}

SpreadDataSerializer& SpreadDataSerializer::operator<<(const SpreadResourceData& record) {
  return WriteFields(*this, record);
}
SpreadDataSerializer& SpreadDataSerializer::operator<<(const TriggerInfo& record) { return WriteFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator<<(const AnimationControlInfo& record) {
  return WriteFields(*this, record);
}
SpreadDataSerializer& SpreadDataSerializer::operator<<(const AudioControlInfo& record) {
  return WriteFields(*this, record);
}
SpreadDataSerializer& SpreadDataSerializer::operator<<(const TextInfo& record) { return WriteFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator<<(const ContainerInfo& record) {
  return WriteFields(*this, record);
}
SpreadDataSerializer& SpreadDataSerializer::operator<<(const CommonControlInfo& record) {
  return WriteFields(*this, record);
}
SpreadDataSerializer& SpreadDataSerializer::operator<<(const BranchSelection& record) {
  return WriteFields(*this, record);
}
SpreadDataSerializer& SpreadDataSerializer::operator<<(const PageInfo& record) { return WriteFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator<<(const VDInfo& record) { return WriteFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator<<(const ClueSetting& record) { return WriteFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator<<(const PageClueSetting& record) {
  return WriteFields(*this, record);
}
SpreadDataSerializer& SpreadDataSerializer::operator<<(const Question& record) { return WriteFields(*this, record); }
SpreadDataSerializer& SpreadDataSerializer::operator<<(const ActivityInfo& record) {
  return WriteFields(*this, record);
}

// Leaves the gathered data unchanged, so the same content can be written again after a failure.
bool SpreadDataSerializer::writeFile(const std::string& target) const {
  File file;
  if (!file.open(target.c_str(), "wb")) return false;
  const unsigned size = mWriter.GetPosition();
  // Judged before closing, while the file's error state can still be asked for; the close below
  // runs whether or not the write succeeded.
  const bool written = file.write(mWriter.GetBuffer().data(), 1, size) == size && !file.error();
  // A write that went wrong must not replace the old file: close drops it.
  return file.close() != EOF && written;
}

}  // namespace IStage
