/*
 * Wraps POSIX calls for locking, flushing, truncating and naming files. LockRange and UnlockRange
 * share setLock, which never blocks. Waiting comes from RetryLock, which repeats a caller's
 * attempt under the process-wide policy. That policy is held in two atomics, which
 * SetLockRetryPolicy and LockRetryScope replace. ResolveCase rebuilds a path one component at a
 * time: it keeps the components that exist and asks findNoCase for the others.
 */
#include "tablelib/core/SysCorv.h"

#include "tablelib/core/QdMessages.h"

#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace SysCorv {

namespace {
// As fcntl defines it, a length of 0 covers the range from offset to the end of the file however
// far the file grows. A call interrupted by a signal is repeated.
bool setLock(int fd, short type, uint64_t offset, uint64_t length)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    fl.l_pid = 0;  // required for open-file-description locks
    int r;
    do {
        r = fcntl(fd, F_OFD_SETLK, &fl);
    } while (r == -1 && errno == EINTR);
    return r == 0;
}
}  // namespace

bool LockRange(int fd, uint64_t offset, uint64_t length, bool exclusive)
{
    return setLock(fd, exclusive ? F_WRLCK : F_RDLCK, offset, length);
}

bool UnlockRange(int fd, uint64_t offset, uint64_t length)
{
    return setLock(fd, F_UNLCK, offset, length);
}

bool FlushHandle(int fd)
{
    return fsync(fd) == 0;
}

bool TruncateHandle(int fd, uint64_t size)
{
    int r;
    do {
        r = ftruncate(fd, static_cast<off_t>(size));
    } while (r == -1 && errno == EINTR);
    return r == 0;
}

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {
std::atomic<int> retryIntervalMs{QdLockRetryMs};
std::atomic<int> retryTotalMs{QdLockWaitTotalMs};
}  // namespace

RetryPolicy LockRetryPolicy()
{
    return RetryPolicy{retryIntervalMs.load(), retryTotalMs.load()};
}

void SetLockRetryPolicy(const RetryPolicy &policy)
{
    retryIntervalMs = policy.intervalMs;
    retryTotalMs = policy.totalMs;
}

bool RetryLock(const std::function<bool()> &attempt)
{
    const RetryPolicy policy = LockRetryPolicy();
    const int attempts = policy.Attempts();
    for (int i = 0; i < attempts; ++i) {
        if (attempt()) return true;
        // No sleep follows the last attempt, so with intervalMs 50 and totalMs 5000 the 100
        // attempts sleep 99 times.
        if (i + 1 < attempts) SleepMs(policy.intervalMs);
    }
    return false;
}

bool FileExists(const std::string &path)
{
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts, while folders do not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {
bool exists(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name ignoring ASCII case; empty
// when there is none.
std::string findNoCase(const std::string &folder, const std::string &name)
{
    DIR *dir = opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir) return {};
    std::string found;
    // When several entries differ only in case, the first one that readdir yields wins.
    while (dirent *e = readdir(dir)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}
}  // namespace

std::string ResolveCase(const std::string &path)
{
    if (path.empty() || exists(path)) return path;
    // Walk the components; keep each one that exists, look up the others.
    std::string result;
    size_t pos = 0;
    if (path[0] == '/') {
        result = "";
        pos = 1;
    }
    // Worked: suppose only "/data/t.DBF" exists and the path is "/Data/T.dbf". "/Data" is missing,
    // so "/" yields "data". Then "/data/T.dbf" is missing, so "/data" yields "t.DBF".
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        const std::string part = path.substr(pos, next - pos);
        // Empty parts from doubled or trailing slashes are skipped, so the result has single
        // separators.
        if (!part.empty()) {
            // The first component of a relative path is searched in the current folder and kept
            // without a leading "./".
            const std::string base = result.empty() && path[0] != '/' ? std::string(".") : result;
            std::string candidate = (result.empty() && path[0] != '/') ? part : result + "/" + part;
            if (!exists(candidate)) {
                const std::string match = findNoCase(base.empty() ? "/" : base, part);
                // One component without a match abandons the walk and returns the path as given.
                if (match.empty()) return path;
                candidate = (result.empty() && path[0] != '/') ? match : result + "/" + match;
            }
            result = candidate;
        }
        pos = next + 1;
    }
    return result.empty() ? path : result;
}

std::string ExpandFileName(const std::string &name)
{
    if (name.empty()) return name;
    std::error_code ec;
    const auto abs = std::filesystem::absolute(name, ec);
    // On failure the name comes back unchanged. lexically_normal drops "." and ".." without
    // reading the disk, so links are not resolved.
    if (ec) return name;
    return abs.lexically_normal().string();
}

}  // namespace SysCorv
