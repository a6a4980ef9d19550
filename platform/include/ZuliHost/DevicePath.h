#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace ZuliHost {

// The device folder is a jail for what the system writes. A path that lies
// in it is walked one component at a time from the device folder, each
// opened without following a link, so that no link at any depth leads a
// write, a created folder or a read of a device file out of it; a link found
// there is refused. A path outside the device folder (a tool's output, a
// test's folder) is walked as the kernel walks it, and only what stands at
// its end is checked.
//
// What stands at a path that is written must be nothing or a regular file
// this process can read: a link, a folder, a device or a file it cannot read
// is left as it stands.
class DevicePath {
 public:
  // Opens the folder that holds the last component of `path` (O_DIRECTORY
  // descriptor) and gives that component in `leaf`; folders on the way are
  // made when `create`. -1 with `why` ("Players/1 is a link") otherwise.
  static int OpenParent(const std::string& path, bool create, std::string& leaf, std::string& why);
  // Opens `folder` itself as OpenParent opens the folder of a file.
  static int OpenFolder(const std::string& folder, bool create, std::string& why);
  // True when `path` lies in the configured device folder.
  static bool InDeviceFolder(const std::string& path);
  // Makes `folder` and the folders above it, inside the jail when it lies in
  // the device folder. False with `why` when a link or a file stands in the way.
  static bool MakeFolders(const std::string& folder, std::string& why);

  // What stands at `leaf` in `folder`, for a writer: true for nothing or a
  // regular file this process can read; false with `why` ("is a link", "is a
  // folder", "is not a regular file", "cannot be read (Permission denied)").
  static bool MayReplace(int folder, const std::string& leaf, std::string& why);
  // The same for a whole path (the parent walked as for a write, not made).
  static bool MayReplace(const std::string& path, std::string& why);

  enum eRead { eRead_Done, eRead_Absent, eRead_Refused };
  // Reads a file the system wrote. Absent only for "no such file" (a first
  // start); any other failure to open or read it, a link inside the device
  // folder, anything but a regular file or more than `limit` bytes is
  // refused with `why`, and the file stays as it stands.
  static eRead ReadAll(const std::string& path, std::string& bytes, std::string& why,
                       std::size_t limit = static_cast<std::size_t>(-1));

  // open(2) of `path` inside the jail, the final component never followed;
  // -1 with errno and `why` set.
  static int Open(const std::string& path, int flags, mode_t mode, std::string& why);
  // Removes the file, link or empty folder at `path` (a link itself, never
  // what it leads to); anything else stays, and so does a file this process
  // cannot read or one kept from its writers (FailedWrites::Keep).
  static bool Remove(const std::string& path, std::string& why);
  // Renames `from` to `to`, both walked as for a write; what stands at `to`
  // must be one MayReplace admits.
  static bool Rename(const std::string& from, const std::string& to, std::string& why);
};

}  // namespace ZuliHost
