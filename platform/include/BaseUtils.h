#pragma once
#include <glibmm/ustring.h>

#include <cstdint>

// Storage utilities of the device: folders, listing, free space, removal.
class BaseUtils {
 public:
  // Return false to end the listing.
  typedef bool (*tEnumCallback)(const Glib::ustring& entry, void* context);
  enum tEnumSelect { kEnumFiles = 0, kEnumFolders = 1, kEnumAll = 2 };

  static BaseUtils* Instance();

  bool DirectoryExists(const Glib::ustring& path) const;
  // Creates the folder and any missing parents.
  bool CreateDirectory(const Glib::ustring& path) const;
  bool FileExists(const Glib::ustring& path) const;
  bool FileIsDir(const Glib::ustring& path) const;
  // Calls back with the full path of each entry of `folder` (not recursive), sorted by name.
  bool EnumFolder(const Glib::ustring& folder, int select, tEnumCallback callback, void* context) const;
  // Free bytes of the device storage.
  uint64_t GetBulkFreeBytes() const;
  // Removes a file or an empty folder.
  bool RM(const Glib::ustring& path) const;

 private:
  BaseUtils() = default;
};
