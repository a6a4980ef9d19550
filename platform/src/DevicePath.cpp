/*
 * Opens, reads, makes, removes and renames files by path, with stricter rules for paths in the
 * device folder. InJail splits a path into the device root and the components below it; Walk then
 * descends one component at a time and refuses links on the way, while paths outside go through
 * the ordinary calls. Operations on a single file take a descriptor of its parent folder from
 * OpenParent and act on the last name relative to it. Failures are told through `why`, and callers
 * also read errno, so errno has to survive the building of the message.
 */
#include "ZuliHost/DevicePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <sstream>
#include <vector>

#include "ZuliHost/DeviceStorage.h"
#include "ZuliHost/FailedWrites.h"

namespace ZuliHost {

namespace {

// A descriptor closed when it goes out of scope.
struct Fd {
  int fd = -1;
  explicit Fd(int f = -1) : fd(f) {}
  ~Fd() {
    if (fd >= 0) close(fd);
  }
  // A copy would close the same descriptor number a second time, perhaps after the system had
  // given it to another file.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  // Hands the descriptor to the caller, who must close it; the destructor then finds -1 and does
  // nothing.
  int release() {
    const int f = fd;
    fd = -1;
    return f;
  }
};

// Purely textual: links and \"..\" stay as they are. If the working directory cannot be had, the
// path comes back relative and so cannot match the device root.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

// Empty parts and \".\" go, so \"a//./b/\" gives a and b. \"..\" is kept on purpose: Walk has to
// see it in order to refuse it.
std::vector<std::string> Components(const std::string& relative) {
  std::vector<std::string> parts;
  std::stringstream in(relative);
  std::string part;
  while (std::getline(in, part, '/'))
    if (!part.empty() && part != ".") parts.push_back(part);
  return parts;
}

// The path as the jail sees it: the device folder and the components below
// it, when `path` lies in the device folder.
bool InJail(const std::string& path, std::string& root, std::vector<std::string>& parts) {
  const DeviceStorage& device = DeviceStorage::Get();
  // Root() configures the storage when there is no root yet, and Configure makes folders through
  // this very function. Asking for Root() before this test would recurse.
  if (!device.IsConfigured()) return false;
  root = device.Root();  // absolute, real, ending with '/'
  const std::string absolute = Absolute(path);
  // The root ends with '/', so with root \"/d/dev/\" a sibling such as \"/d/device2\" does not
  // match. The second half accepts the folder itself written without its slash, \"/d/dev\".
  if (absolute.compare(0, root.size(), root) != 0 && absolute + "/" != root) return false;
  // \"/d/dev\" is shorter than the root \"/d/dev/\", and substr would throw on a start beyond the
  // end. The device folder itself therefore yields no components.
  parts = Components(absolute.size() > root.size() ? absolute.substr(root.size()) : std::string());
  return true;
}

// Names the path down to the component that failed: for a, b, c and a count of 2 it gives \"a/b\".
std::string Joined(const std::vector<std::string>& parts, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count && i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
  return out;
}

std::string LinkTarget(int folder, const std::string& name) {
  char target[PATH_MAX];
  // readlinkat writes no terminating zero, so the string is built from the returned length. A
  // failure gives an empty target, which callers leave out of their message.
  const ssize_t length = readlinkat(folder, name.c_str(), target, sizeof target - 1);
  if (length < 0) return std::string();
  return std::string(target, static_cast<std::size_t>(length));
}

// Why `name` in `folder` is not what was wanted; errno stays that of the failure.
std::string WhyNot(int folder, const std::string& name, const std::string& shown, bool wantFolder) {
  // Saved first, because the calls below overwrite errno. The entry is examined again since errno
  // alone may say \"Not a directory\" for a link.
  const int cause = errno;
  struct stat st;
  std::string why;
  if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(st.st_mode)) {
      const std::string target = LinkTarget(folder, name);
      why = shown + " is a link" + (target.empty() ? std::string() : " (to " + target + ")") +
            ", which the device folder does not follow";
    } else if (wantFolder && !S_ISDIR(st.st_mode)) {
      why = shown + " is not a folder";
    }
  }
  if (why.empty()) why = shown + ": " + std::strerror(cause);
  errno = cause;
  return why;
}

// Walks `parts[0, count)` from `root` without following a link, making the
// missing folders when `create`.
int Walk(const std::string& root, const std::vector<std::string>& parts, std::size_t count, bool create,
         std::string& why) {
  // `at` owns the folder reached so far. Each step opens relative to it, so renaming a folder
  // already passed does not redirect the rest of the walk.
  Fd at(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (at.fd < 0) {
    why = root + ": " + std::strerror(errno);
    return -1;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (parts[i] == "..") {
      why = "\"" + Joined(parts, i + 1) + "\" climbs out of the device folder";
      // Set after the message is built, since building a string may change errno.
      errno = EPERM;
      return -1;
    }
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int next = openat(at.fd, parts[i].c_str(), flags);
    if (next < 0 && errno == ENOENT && create) {
      // EEXIST means something appeared under that name since the failed open. Opening it again
      // with the same flags decides whether it is a real folder, so a link put there is still
      // refused.
      if (mkdirat(at.fd, parts[i].c_str(), 0755) == 0 || errno == EEXIST) next = openat(at.fd, parts[i].c_str(), flags);
    }
    if (next < 0) {
      why = WhyNot(at.fd, parts[i], Joined(parts, i + 1), true);
      return -1;
    }
    // The old folder is closed only after the next one is open, as openat and WhyNot both need it.
    // release() leaves -1 behind, so `at` owns one descriptor at a time.
    close(at.release());
    at.fd = next;
  }
  // The caller takes over the descriptor. With a count of 0 this is the root folder itself.
  return at.release();
}

// Makes the folders one prefix after another: \"/a/b\" tries \"/a/\" and then \"/a/b/\". What
// already stands there is passed over, and links are followed, as this serves paths outside the
// device folder.
bool MakeOutside(const std::string& folder, std::string& why) {
  if (folder.empty()) return true;
  std::string partial = folder[0] == '/' ? "/" : "";
  for (const std::string& part : Components(folder)) {
    partial += part + "/";
    if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
      why = partial + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

// The file at the end of `path`, opened (never followed inside the jail),
// or -1 with errno and `why`.
int OpenLeaf(const std::string& path, int flags, mode_t mode, std::string& why) {
  std::string leaf;
  Fd folder(DevicePath::OpenParent(path, false, leaf, why));
  if (folder.fd < 0) return -1;
  // O_NOFOLLOW covers the last name, as Walk covers the folders before it. O_NOCTTY keeps a
  // terminal opened by mistake from becoming the controlling one. `mode` matters only when the
  // flags create a file.
  const int fd = openat(folder.fd, leaf.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
  if (fd < 0) why = WhyNot(folder.fd, leaf, "it", false);
  return fd;
}

// "it is a folder": what stands at an opened file when it is no regular one.
bool RegularOrWhy(int fd, std::string& why) {
  // Asks the open descriptor and not the path, so the answer holds for the file that will really
  // be used.
  struct stat st;
  if (fstat(fd, &st) != 0) {
    why = std::string("it: ") + std::strerror(errno);
    return false;
  }
  if (S_ISREG(st.st_mode)) return true;
  why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
  return false;
}

}  // namespace

// Returns a descriptor of the folder holding `path`, which the caller must close, and puts the
// last name in `leaf`. With `create`, missing folders above the leaf are made; the leaf itself is
// not touched.
int DevicePath::OpenParent(const std::string& path, bool create, std::string& leaf, std::string& why) {
  std::string root;
  std::vector<std::string> parts;
  if (InJail(path, root, parts)) {
    if (parts.empty()) {
      why = "it is the device folder";
      errno = EISDIR;
      return -1;
    }
    leaf = parts.back();
    // The last component is left out of the walk, because it may be missing or may be no folder.
    return Walk(root, parts, parts.size() - 1, create, why);
  }
  const std::size_t slash = path.rfind('/');
  // \"x\" gives folder \".\" and leaf \"x\"; \"/x\" gives \"/\" and \"x\"; \"a/b\" gives \"a\" and
  // \"b\". A trailing slash leaves the leaf empty, which is refused below.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  if (leaf.empty() || leaf == "." || leaf == "..") {
    why = "it is a folder";
    errno = EISDIR;
    return -1;
  }
  if (create && !MakeOutside(folder, why)) return -1;
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) why = folder + ": " + std::strerror(errno);
  return fd;
}

// Like OpenParent, but the whole path is the folder, so the device folder itself is a valid
// argument here. The caller closes the descriptor.
int DevicePath::OpenFolder(const std::string& folder, bool create, std::string& why) {
  std::string root;
  std::vector<std::string> parts;
  if (InJail(folder, root, parts)) return Walk(root, parts, parts.size(), create, why);
  if (create && !MakeOutside(folder, why)) return -1;
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) why = folder + ": " + std::strerror(errno);
  return fd;
}

bool DevicePath::InDeviceFolder(const std::string& path) {
  std::string root;
  std::vector<std::string> parts;
  return InJail(path, root, parts);
}

bool DevicePath::MakeFolders(const std::string& folder, std::string& why) {
  std::string root;
  std::vector<std::string> parts;
  if (!InJail(folder, root, parts)) return MakeOutside(folder, why);
  // Only the walk's success matters; the guard closes the folder it ended in.
  Fd walked(Walk(root, parts, parts.size(), true, why));
  return walked.fd >= 0;
}

// Says whether a write or rename may put a new file at `leaf`. A missing entry may be replaced, as
// may a regular file that can be opened for reading; links, folders and special files may not.
// Callers that need a definite errno set their own after a refusal.
bool DevicePath::MayReplace(int folder, const std::string& leaf, std::string& why) {
  struct stat st;
  if (fstatat(folder, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return true;
    why = std::string("it: ") + std::strerror(errno);
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    const std::string target = LinkTarget(folder, leaf);
    why = "it is a link" + (target.empty() ? std::string() : " (to " + target + ")");
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    return false;
  }
  // What cannot be read is not known to be this system's, nor to be worth less than what replaces it.
  const int fd = openat(folder, leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = std::string("it cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  close(fd);
  return true;
}

bool DevicePath::MayReplace(const std::string& path, std::string& why) {
  std::string leaf;
  Fd folder(OpenParent(path, false, leaf, why));
  // Reads errno left by OpenParent, so nothing that could change it may come in between. `why` may
  // already be filled although the answer is true; go by the return value.
  if (folder.fd < 0) return errno == ENOENT;  // nothing there, nothing replaced
  return MayReplace(folder.fd, leaf, why);
}

// Keeps a missing file (eRead_Absent) apart from one that is there but cannot be used
// (eRead_Refused), so a caller need not take an unreadable file for a new one. `bytes` holds
// content only after eRead_Done and is empty otherwise.
DevicePath::eRead DevicePath::ReadAll(const std::string& path, std::string& bytes, std::string& why,
                                      std::size_t limit) {
  bytes.clear();
  std::string root;
  std::vector<std::string> parts;
  // Outside the device folder the file is read as the kernel finds it.
  const int fd = InJail(path, root, parts) ? OpenLeaf(path, O_RDONLY | O_NONBLOCK, 0, why)
                                           : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return eRead_Absent;
    // OpenLeaf has already given its reason, for instance a link, and that is kept. A permission
    // error is reworded so that it reads the same on both sides of the device folder.
    if (why.empty() || errno == EACCES) why = std::string("it cannot be read (") + std::strerror(errno) + ")";
    return eRead_Refused;
  }
  // From here the guard closes the file on each return.
  Fd file(fd);
  if (!RegularOrWhy(fd, why)) return eRead_Refused;
  struct stat st;
  fstat(fd, &st);
  // Refuses an oversized file before reading it. A size equal to the limit passes: with a limit of
  // 100, 100 bytes are read and 101 are refused.
  if (static_cast<unsigned long long>(st.st_size) > limit) {
    why = "it holds " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(limit) +
          " such a file may hold";
    return eRead_Refused;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      // Neither error means the read failed for good, so the loop tries again; got == 0 is the end
      // of the file.
      if (errno == EINTR || errno == EAGAIN) continue;
      why = std::string("it cannot be read (") + std::strerror(errno) + ")";
      bytes.clear();
      return eRead_Refused;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
    // The file may grow after its size was taken, so the limit is checked after each block.
    // `bytes` can pass it by one buffer at most before it is cleared.
    if (bytes.size() > limit) {
      why = "it grew past the " + std::to_string(limit) + " bytes such a file may hold while read";
      bytes.clear();
      return eRead_Refused;
    }
  }
  return eRead_Done;
}

// Opens a regular file without following a link in its last name, inside or outside the device
// folder. Missing parent folders are not made. The caller owns the returned descriptor; on -1,
// errno and `why` tell the cause.
int DevicePath::Open(const std::string& path, int flags, mode_t mode, std::string& why) {
  std::string leaf;
  Fd folder(OpenParent(path, false, leaf, why));
  if (folder.fd < 0) return -1;
  struct stat st;
  // Looked at before opening, since opening a device or pipe can itself have effects. A missing
  // entry goes on, because the flags may create it.
  if (fstatat(folder.fd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
    // Called for its wording only; the result is not needed, as the entry is already known to be
    // no regular file.
    MayReplace(folder.fd, leaf, why);
    errno = S_ISLNK(st.st_mode) ? ELOOP : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  // Non-blocking for the open only, so a pipe put there in between cannot hold it.
  Fd fd(openat(folder.fd, leaf.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode));
  if (fd.fd < 0) {
    why = errno == EACCES ? std::string("it cannot be read (") + std::strerror(errno) + ")"
                          : WhyNot(folder.fd, leaf, "it", false);
    return -1;
  }
  // The entry may have changed since fstatat, so the opened file is checked once more.
  if (!RegularOrWhy(fd.fd, why)) {
    errno = EINVAL;
    return -1;
  }
  // Blocking mode comes back unless the caller asked for O_NONBLOCK itself.
  if (!(flags & O_NONBLOCK)) fcntl(fd.fd, F_SETFL, fcntl(fd.fd, F_GETFL) & ~O_NONBLOCK);
  return fd.release();
}

// Removes a regular file, a link or an empty folder. For a link the link itself goes, not its
// target. Paths marked in FailedWrites are refused before the disk is touched.
bool DevicePath::Remove(const std::string& path, std::string& why) {
  if (FailedWrites::Kept(path)) {
    why = "it is kept as it stands";
    errno = EPERM;
    return false;
  }
  std::string leaf;
  Fd folder(OpenParent(path, false, leaf, why));
  if (folder.fd < 0) return false;
  struct stat st;
  if (fstatat(folder.fd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    why = std::strerror(errno);
    return false;
  }
  // A file is removed only when it could be read, as it is replaced only then.
  if (S_ISREG(st.st_mode) && !MayReplace(folder.fd, leaf, why)) {
    errno = EACCES;
    return false;
  }
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode)) {
    why = "it is not a regular file";
    errno = EINVAL;
    return false;
  }
  // unlinkat takes folders only with AT_REMOVEDIR, and then fails on one that is not empty.
  if (unlinkat(folder.fd, leaf.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

// Both parent folders must exist already. Each name is resolved against its open folder, so the
// check on `to` and the rename work in the same one.
bool DevicePath::Rename(const std::string& from, const std::string& to, std::string& why) {
  std::string fromLeaf, toLeaf;
  Fd fromFolder(OpenParent(from, false, fromLeaf, why));
  if (fromFolder.fd < 0) return false;
  Fd toFolder(OpenParent(to, false, toLeaf, why));
  if (toFolder.fd < 0) return false;
  // A rename replaces what stands at `to` as a write does.
  if (!MayReplace(toFolder.fd, toLeaf, why)) {
    errno = EEXIST;
    return false;
  }
  if (renameat(fromFolder.fd, fromLeaf.c_str(), toFolder.fd, toLeaf.c_str()) != 0) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace ZuliHost
