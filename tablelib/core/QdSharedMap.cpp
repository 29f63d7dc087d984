#include "tablelib/core/QdSharedMap.h"

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The copy that is running on this thread, if any: a SIGBUS raised inside
// it jumps back to the copy, which then answers false.
thread_local sigjmp_buf *volatile t_copyGuard = nullptr;

struct sigaction g_previous {};
bool g_installed = false;
std::mutex g_installLock;

void onBusError(int sig, siginfo_t *info, void *context)
{
    if (sigjmp_buf *guard = t_copyGuard) {
        t_copyGuard = nullptr;
        siglongjmp(*guard, 1);
    }
    // Not one of our copies: behave as the program asked before us.
    if ((g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_sigaction) {
        g_previous.sa_sigaction(sig, info, context);
        return;
    }
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(sig);
        return;
    }
    ::signal(SIGBUS, SIG_DFL);
    ::raise(SIGBUS);
}

void installGuard()
{
    std::lock_guard<std::mutex> lock(g_installLock);
    if (g_installed) return;
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    // SA_NODEFER: the jump out of the handler leaves SIGBUS unblocked, so the
    // copy needs no signal-mask system call on its way in.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGBUS, &action, &g_previous) == 0) g_installed = true;
}

constexpr uint64_t Slack = 16u << 20;  // room to grow before the next remap

}  // namespace

bool QdSharedMap::GuardedCopy(void *dst, const void *src, size_t n)
{
    installGuard();
    if (!g_installed) return false;
    sigjmp_buf env;
    if (sigsetjmp(env, 0) != 0) return false;
    // The fences keep the compiler from moving the copy outside the guard.
    t_copyGuard = &env;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(dst, src, n);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    t_copyGuard = nullptr;
    return true;
}

void QdSharedMap::RemoveGuard()
{
    std::lock_guard<std::mutex> lock(g_installLock);
    if (!g_installed) return;
    ::sigaction(SIGBUS, &g_previous, nullptr);
    g_installed = false;
}

void QdSharedMap::Reset()
{
    if (m_base) ::munmap(m_base, m_mapLength);
    m_base = nullptr;
    m_mapLength = 0;
    m_knownSize = 0;
}

bool QdSharedMap::remap(int fd, uint64_t needed)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size < 0) {
        Reset();
        return false;
    }
    const auto size = static_cast<uint64_t>(st.st_size);
    if (needed > size) {
        // The read runs past the end of the file: pread reports it.
        m_knownSize = m_base ? size : 0;
        return false;
    }
    if (m_base && size <= m_mapLength) {
        m_knownSize = size;
        return true;
    }
    Reset();
    const uint64_t length = size + Slack;
    if (length > static_cast<uint64_t>(SIZE_MAX / 2)) return false;
    void *p = ::mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) return false;
    m_base = static_cast<unsigned char *>(p);
    m_mapLength = length;
    m_knownSize = size;
    return true;
}

bool QdSharedMap::Read(int fd, uint64_t offset, void *out, uint32_t count)
{
    if (count == 0) return false;
    const uint64_t end = offset + count;
    if (end < offset) return false;
    if (!m_base || end > m_knownSize) {
        if (!remap(fd, end)) return false;
    }
    if (GuardedCopy(out, m_base + offset, count)) return true;
    // The file shrank under the mapping: look at its size again next time.
    m_knownSize = 0;
    return false;
}
