#pragma once
// A read-only shared memory mapping of an open file, for tables that other
// processes may change while we read them. The mapping shares the page cache
// with every other opener, so another process's write is seen by the next
// read. Growth by others is picked up when a read reaches past the size last
// seen; a page that another process truncated away is caught (SIGBUS inside
// the copy) and reported as "cannot serve", so the caller reads the file
// itself and sees the file as it is now.
#include <cstddef>
#include <cstdint>

class QdSharedMap {
public:
    QdSharedMap() = default;
    ~QdSharedMap() { Reset(); }
    QdSharedMap(const QdSharedMap &) = delete;
    QdSharedMap &operator=(const QdSharedMap &) = delete;

    // Copies count bytes at offset of the file open as fd. False when the
    // mapping cannot serve the read (range past the end of the file, the file
    // shrank under the mapping, no mapping possible): the caller then reads
    // with pread, which gives the authoritative answer.
    bool Read(int fd, uint64_t offset, void *out, uint32_t count);
    // Drops the mapping (closing the file, or after a write that changed
    // the file's size through another path).
    void Reset();

    // Copies n bytes from mapped memory; false when a SIGBUS hit the copy
    // (the pages are no longer backed by the file). Exposed for tests.
    static bool GuardedCopy(void *dst, const void *src, size_t n);
    // Puts back the SIGBUS handler that was there before the first mapping
    // (library unload).
    static void RemoveGuard();

private:
    bool remap(int fd, uint64_t needed);

    unsigned char *m_base = nullptr;
    uint64_t m_mapLength = 0;  // bytes mapped (may run past the end of the file)
    uint64_t m_knownSize = 0;  // the file's size at the last fstat
};
