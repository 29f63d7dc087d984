/*
 * Keeps R-tree node pages in an ".RX2" file. A page reference is its byte offset, a multiple of
 * 2048, and offset 0 holds the header. Reads go through a page cache in an anonymous mapping: one
 * slot per page plus the header slot, each filled from the file on first use. Writes go to the
 * file first and then to the cache. Released pages form a free list headed in the header and
 * linked through the pages. OpenFile checks the header, the page count, the root and the depth
 * before the tree is usable, and it undoes everything on failure.
 */
#include "framework/storage/VyRTree.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/model/core/VyErrors.h"
#include "framework/model/system/VySaveFile.h"

using namespace rtree;

namespace {

// The name with its extension (after the last dot of the last path
// component) replaced by ext, or ext appended when it has none.
QString ChangeExtension(const QString &name, const QString &ext)
{
    // Only a dot after the last separator starts an extension. "a.b/c" becomes "a.b/c.RX2", while
    // "a/c.DBF" becomes "a/c.RX2".
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot > slash ? name.left(dot) : name) + ext;
}

}  // namespace

TVyRTree::TVyRTree(TVyBaseLayer *owner, uint8_t kind, uint16_t fileMode)
    : TRTree(owner, kind, fileMode)
{}

TVyRTree::~TVyRTree()
{
    CloseIndex();
}

std::unique_ptr<TRTNode> TVyRTree::NewNode()
{
    return std::make_unique<TVyRTNode>(*this);
}

// ---------------------------------------------------------------------------
// File access

void TVyRTree::ReadAt(void *data, size_t size, int64_t offset) const
{
    size_t done = 0;
    while (done < size) {
        const ssize_t r =
            ::pread(fd_, static_cast<char *>(data) + done, size - done, offset + done);
        // Retries an interrupted read. Any other error, or reaching end of file, throws.
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) throw EVyStreamError(SStreamReadError);
        done += size_t(r);
    }
}

void TVyRTree::WriteAt(const void *data, size_t size, int64_t offset)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t r =
            ::pwrite(fd_, static_cast<const char *>(data) + done, size - done, offset + done);
        // Retries an interrupted write. Any other error, or a zero-length write, throws.
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) throw EVyStreamError(SStreamWriteError);
        done += size_t(r);
    }
}

// A node page lies at a multiple of 2048 from 2048 up to page count x 2048.
void TVyRTree::CheckRef(int32_t ref) const
{
    if (fd_ < 0) throw EVyStreamError(SStreamReadError);
    // Offset 0 is the header and is rejected. With PageCount 3, only 2048, 4096 and 6144 pass.
    if (ref < PageSize || (ref & (PageSize - 1)) != 0 || (ref >> 11) > header_.PageCount())
        RaiseCorrupted();
}

void TVyRTree::ReserveCache(int32_t pages)
{
    // The extra slot is the header's slot 0, which keeps slot = ref / 2048.
    const size_t wanted = size_t(pages) + 1;
    if (wanted <= cacheSlots_) return;
    // Doubling, in an anonymous mapping that the kernel fills only as pages
    // are touched and moves without copying when it grows.
    const size_t grown =
        std::min(std::max({wanted, cacheSlots_ * 2, size_t(64)}), size_t(MaxFilePages) + 1);
    const size_t bytes = grown * PageSize;
    // mremap may move the mapping, so pointers handed out by PeekPage or CachedPage must not be
    // held across a call that grows the cache.
    void *p = cache_ ? ::mremap(cache_, cacheSlots_ * PageSize, bytes, MREMAP_MAYMOVE)
                     : ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    // Large pages where the system offers them: fewer TLB misses in searches.
    ::madvise(p, bytes, MADV_HUGEPAGE);
    cache_ = static_cast<uint8_t *>(p);
    // New slots start as not loaded.
    cached_.resize(grown, 0);
    cacheSlots_ = grown;
}

void TVyRTree::DropCache()
{
    if (cache_) ::munmap(cache_, cacheSlots_ * PageSize);
    cache_ = nullptr;
    cached_.clear();
    cacheSlots_ = 0;
}

uint8_t *TVyRTree::CachedPage(int32_t ref)
{
    const size_t slot = size_t(ref / PageSize);
    if (slot >= cacheSlots_) RaiseCorrupted();  // CheckRef keeps refs inside
    uint8_t *page = cache_ + slot * PageSize;
    // Loads the page from the file the first time its slot is used.
    if (!cached_[slot]) {
        ReadAt(page, PageSize, ref);
        cached_[slot] = 1;
    }
    return page;
}

const uint8_t *TVyRTree::PeekPage(int32_t ref)
{
    CheckRef(ref);
    return CachedPage(ref);
}

void TVyRTree::ReadPageInto(int32_t ref, uint8_t *image)
{
    CheckRef(ref);
    std::memcpy(image, CachedPage(ref), PageSize);
}

void TVyRTree::WritePageFrom(int32_t ref, const uint8_t *image)
{
    CheckRef(ref);
    // The file is written before the cache, so a failed write leaves the cached copy as it was.
    WriteAt(image, PageSize, ref);
    const size_t slot = size_t(ref / PageSize);
    std::memcpy(cache_ + slot * PageSize, image, PageSize);
    cached_[slot] = 1;
}

void TVyRTree::WriteHeader(const TRTreeHeader &header)
{
    if (fd_ < 0) throw EVyStreamError(SStreamWriteError);
    const int32_t pages = header.PageCount();
    if (pages < 1 || pages > MaxFilePages) RaiseCorrupted();
    WriteAt(header.Bytes, HeaderSize, 0);
    // A larger page count gets its cache slots here.
    ReserveCache(pages);
    header_ = header;
}

void TVyRTree::FlushIndex()
{
    if (fd_ >= 0) ::fdatasync(fd_);
}

// ---------------------------------------------------------------------------
// Opening and creating

void TVyRTree::OpenFile(const QString &path, uint16_t mode)
{
    // The low two mode bits choose read-only or read-write.
    const int flags = ((mode & 3) == rtOpenRead ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    const QByteArray native = QFile::encodeName(path);
    fd_ = ::open(native.constData(), flags);
    if (fd_ < 0) throw EVyFileError(QStringLiteral("Cannot open file %1").arg(path).toStdString());
    path_ = path;
    try {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) throw EVyStreamError(SStreamReadError);
        // The file must hold at least the header and one page.
        if (st.st_size < 2 * PageSize) RaiseCorrupted();
        ReadAt(header_.Bytes, HeaderSize, 0);
        const int32_t pages = header_.PageCount();
        const int32_t depth = header_.Depth();
        // Every counted page must lie inside the file: with 3 pages the file needs at least 4 x
        // 2048 = 8192 bytes.
        if (pages < 1 || (int64_t(pages) + 1) * PageSize > st.st_size) RaiseCorrupted();
        if (depth < 0 || depth > MaxDepth) RaiseCorrupted();
        ReserveCache(pages);
        const int32_t root = header_.Root();
        // The root must name a counted page before it is loaded.
        CheckRef(root);
        root_ = root;
        depth_ = depth;
        TRTNode &work = WorkNode();
        LoadNode(work, root_);
        // A depth of 0 requires a leaf root. An inner root must have at least one entry.
        if (work.IsLeaf() != (depth_ == 0) || (depth_ > 0 && work.Count() == 0)) RaiseCorrupted();
    } catch (...) {
        ::close(fd_);
        fd_ = -1;
        root_ = -1;
        depth_ = 0;
        DropCache();
        throw;
    }
}

int TVyRTree::OpenIndex(const QString &fileName, uint16_t mode)
{
    CloseIndex();
    fileMode_ = mode;
    // Here the given name's extension is replaced, whereas CreateIndex appends ".RX2" to the name.
    OpenFile(ChangeExtension(fileName, QStringLiteral(".RX2")), mode);
    fileName_ = fileName;
    open_ = true;
    return 0;
}

int TVyRTree::CreateIndex(const QString &fileName)
{
    CloseIndex();
    const QString path = fileName + QStringLiteral(".RX2");
    uint8_t block[2 * PageSize] = {};
    const TRTreeHeader h = TRTreeHeader::NewFile(kind_, RTreeNowDateTime());
    std::memcpy(block, h.Bytes, HeaderSize);
    // The file starts as the header plus one empty leaf page, 4096 bytes in all.
    InitEmptyLeaf(block + PageSize);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EVyFileError(QStringLiteral("Cannot create file %1").arg(path).toStdString());
    if (file.write(reinterpret_cast<const char *>(block), sizeof block) != qint64(sizeof block) ||
        !CommitSaveFile(file))
        throw EVyStreamError(QStringLiteral("Cannot write file %1").arg(path).toStdString());
    // The new file goes through the same checks as any opened file.
    OpenFile(path, fileMode_);
    fileName_ = fileName;
    open_ = true;
    return 0;
}

void TVyRTree::CloseIndex()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    DropCache();
    root_ = -1;
    depth_ = 0;
    open_ = false;
}

void TVyRTree::DropIndex()
{
    CloseIndex();
    // path_ survives CloseIndex, so the last opened file is removed.
    if (!path_.isEmpty()) QFile::remove(path_);
}

// ---------------------------------------------------------------------------
// Node pages

void TVyRTNode::ReadPage(int32_t ref)
{
    tree_.ReadPageInto(ref, Image());
    SetRef(ref);
}

void TVyRTNode::WritePage()
{
    tree_.WritePageFrom(Ref(), Image());
}

void TVyRTNode::AllocatePage()
{
    TRTreeHeader h;
    tree_.ReadHeader(h);
    const int32_t head = h.FreeHead();
    int32_t ref;
    if (head > 0) {
        uint8_t scratch[PageSize];
        tree_.ReadPageInto(head, scratch);
        // Only a released page may be handed out again.
        if (GetI32(scratch, OffCount) != FreedPageMark) tree_.RaiseCorrupted();
        ref = head;
        h.SetFreeHead(GetI32(scratch, OffNextFree));
    } else {
        const int32_t pages = h.PageCount();
        if (pages >= TVyRTree::MaxFilePages) throw EVyStreamError(SStreamWriteError);
        h.SetPageCount(pages + 1);
        // Appends after the last page: with 5 pages the new one sits at 6 x 2048 = 12288 and the
        // count becomes 6.
        ref = (pages + 1) * PageSize;
    }
    SetRef(ref);
    // The page first, then the header that counts it.
    tree_.ReserveCache(h.PageCount());
    // CheckRef inside WritePageFrom tests against header_, so the new count must already be in
    // place.
    tree_.header_ = h;
    tree_.WritePageFrom(ref, Image());
    // Written last, so a failed page write leaves the file header not counting the page.
    tree_.WriteHeader(h);
}

void TVyRTNode::ReleasePage()
{
    TRTreeHeader h;
    tree_.ReadHeader(h);
    SetNextFree(h.FreeHead());
    // Marks the page as freed, which AllocatePage checks before reusing it.
    SetCount(FreedPageMark);
    tree_.WritePageFrom(Ref(), Image());
    h.SetFreeHead(Ref());
    // Written last: the page has already been linked to the old head before the header names it as
    // the new head.
    tree_.WriteHeader(h);
}
