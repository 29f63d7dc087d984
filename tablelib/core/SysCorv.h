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

// How waiting locks retry: every intervalMs for totalMs in all (at least
// one attempt). The default is every 50 ms for 5000 ms (100 attempts).
struct RetryPolicy {
    int intervalMs = 50;
    int totalMs = 5000;
    int Attempts() const
    {
        return intervalMs > 0 && totalMs > intervalMs ? totalMs / intervalMs : 1;
    }
};
// The process-wide policy of RetryLock; tests shorten it.
RetryPolicy LockRetryPolicy();
void SetLockRetryPolicy(const RetryPolicy &policy);

// Sets a policy for its lifetime and restores the one before.
class LockRetryScope {
public:
    explicit LockRetryScope(const RetryPolicy &policy) : m_saved(LockRetryPolicy())
    {
        SetLockRetryPolicy(policy);
    }
    ~LockRetryScope() { SetLockRetryPolicy(m_saved); }
    LockRetryScope(const LockRetryScope &) = delete;
    LockRetryScope &operator=(const LockRetryScope &) = delete;

private:
    RetryPolicy m_saved;
};

// Tries attempt() until it succeeds, as the retry policy says; false when
// every attempt failed.
bool RetryLock(const std::function<bool()> &attempt);

// The existing file whose name matches path when letter case is ignored
// (each folder and the file name); the path itself when it exists as given
// or when nothing matches.
std::string ResolveCase(const std::string &path);

// The absolute form of a file name (against the current folder).
std::string ExpandFileName(const std::string &name);

bool FileExists(const std::string &path);

}  // namespace SysCorv
