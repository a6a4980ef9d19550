#pragma once
#include <cstdio>

// A stream opened for writing ('w', 'a' or '+' in the mode) writes into a
// temporary file beside the target; fcloseAtomic makes it the target in one
// step, so a reader sees the old file or the new one, never a part. Mode "a"
// starts from a copy of the old content. Other modes open the file directly.
// The folder is reached through ZuliHost::DevicePath: inside the device folder
// no link is followed at any depth. What stands at the target must be nothing
// or a regular file this process can read; anything else is refused (told
// once for a device file, errno ELOOP, EISDIR, EACCES or EINVAL), and so is a
// file its reader kept (ZuliHost::FailedWrites::Keep, errno EPERM).
// Temporaries ("<target>.XXXXXX.tmp") left by writers that died before
// closing are removed by the next writing open in the same folder.
FILE* fopenAtomic(const char* path, const char* mode);
// 0 on success; EOF with errno set to the first cause (ENOSPC on a full
// device) when the replacement fails, and then the temporary is removed.
int fcloseAtomic(FILE* stream);
// Drops a stream opened by fopenAtomic without replacing the target.
void fabortAtomic(FILE* stream);
// Removes the temporaries of dead writers from a folder (a program's start-up
// does it for the folders it writes); live writers' and other files stay.
void removeStaleAtomicTemporaries(const char* folder);
