#pragma once
// Operating-system services of the engine: byte-range locks, flush,
// truncation, sleeping, waiting locks and file names found without regard
// to letter case.
#include <cstdint>
#include <functional>
#include <string>

namespace SysCorv {

// Byte-range locks are Linux open-file-description locks: they belong to
// the open file, so two handles of one process exclude each other too.
// exclusive selects a write lock (the handle must be open for writing),
// otherwise a read lock. Never waits; false when the range is taken.
bool LockRange(int fd, uint64_t offset, uint64_t length, bool exclusive);
bool UnlockRange(int fd, uint64_t offset, uint64_t length);

bool FlushHandle(int fd);
bool TruncateHandle(int fd, uint64_t size);
void SleepMs(int ms);

// Tries attempt() until it succeeds: every 50 ms, 100 attempts (5000 ms).
bool RetryLock(const std::function<bool()> &attempt);

// The existing file whose name matches path when letter case is ignored
// (each folder and the file name); the path itself when it exists as given
// or when nothing matches.
std::string ResolveCase(const std::string &path);

// The absolute form of a file name (against the current folder).
std::string ExpandFileName(const std::string &name);

bool FileExists(const std::string &path);

}  // namespace SysCorv
