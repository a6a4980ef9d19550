#pragma once

// The second base of a save-file record: its template argument is the key
// under which the record is kept and in whose order it is written.
template <int Key>
class ProfileData {
 public:
  static constexpr int kKey = Key;
  virtual ~ProfileData() {}
};

// The key of a record class, found through its ProfileData base.
template <int Key>
constexpr int profileKeyOf(const ProfileData<Key>*) {
  return Key;
}
