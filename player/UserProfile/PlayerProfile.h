#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "UserProfile/ISerializable.h"
#include "UserProfile/ProfileData.h"

// A per-player save file: a header of a magic and a schema word, then every
// registered record in ascending key order, each as it writes itself. The
// file holds no keys or lengths; reading it needs the same records.
class PlayerProfile {
 public:
  static const std::uint32_t kDefaultMagic = 0x4C574146u;  // "FAWL" in file order
  static const std::uint32_t kDefaultSchema = 0x18250000u;
  // Largest file load reads; save files are a few kilobytes.
  static const unsigned kMaxFileSize = 16u << 20;

  typedef std::map<std::int32_t, ISerializable*> RecordMap;

  explicit PlayerProfile(const std::string& path);
  virtual ~PlayerProfile();
  PlayerProfile(const PlayerProfile&) = delete;
  PlayerProfile& operator=(const PlayerProfile&) = delete;

  // The record of class T under the key of its ProfileData base, made with
  // its default constructor and registered when there is none.
  template <class T>
  T* data_of() {
    const std::int32_t key = profileKeyOf(static_cast<T*>(nullptr));
    ISerializable*& record = mRecords[key];
    if (!record) record = new T();
    return static_cast<T*>(record);
  }

  // Writes the file, replacing it whole; false (traced) when it could not be
  // written.
  bool save();
  // The same, only when what it would write differs from what it last wrote
  // (a save that failed is tried again once the records change); true when
  // the file holds the records. Called every frame, it keeps what a player
  // earns the moment it is earned.
  bool saveChanged();
  // Reads the file into the records; true once every record has read.
  // A missing, short or foreign file changes no record.
  bool load();
  // The same from the bytes of a whole file.
  bool loadBytes(std::vector<unsigned char> bytes);
  // Why the last load could not take the whole file although it was there
  // (a foreign header or schema, a record refused, the bytes ending inside
  // a record); empty when it took it all or there was no file.
  const std::string& loadProblem() const { return mLoadProblem; }
  // True when the file is there but could not be read (unreadable, a link
  // in the device folder, not a regular file): it is kept as it stands, not
  // set aside, and loadProblem says why.
  bool loadKept() const { return mLoadKept; }

  const std::string& getPath() const { return mPath; }
  // The registered records, owned by the profile; callers may look a record
  // up by key and register a missing one themselves.
  RecordMap& getRecords() { return mRecords; }

  // Set by the owner before the first load or save.
  std::uint32_t mSchema;
  std::uint32_t mMagic;

 private:
  // The file's bytes from the records, into the composer.
  void compose();
  bool composedIs(const std::vector<unsigned char>& bytes) const;
  std::vector<unsigned char> composed() const;
  bool write(std::vector<unsigned char> bytes);

  std::string mPath;
  RecordMap mRecords;
  // What the file last took, and what it last refused.
  std::vector<unsigned char> mWritten, mRefused;
  BinaryAccess::SaveWriter mComposer;
  std::string mLoadProblem;
  bool mLoadKept = false;
};
