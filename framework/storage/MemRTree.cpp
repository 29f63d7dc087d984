/*
 * Implements the R-tree's page store in memory. Pages live in a TDiskPageList, and a node
 * reference is the page's list index + 1, so 0 and negative references name no page. The header is
 * kept only in header_. Nodes created by NewNode read, write, append and free pages directly in
 * the tree's list. SaveToFile writes the tree as a file: a header page first, then every list
 * page, with page references turned into byte offsets of 2048 per page.
 */
#include "framework/storage/MemRTree.h"

#include <QSaveFile>

#include "framework/model/core/VyErrors.h"
#include "framework/model/system/VySaveFile.h"

using namespace rtree;

namespace {

// Page index of a reference; references below 1 name no page.
int32_t IndexOf(int32_t ref)
{
    // Throws for a reference that names no page.
    if (ref <= 0) throw EVyListError(SWordListError);
    return ref - 1;
}

int32_t ToOffset(int32_t pageNo)
{
    // Multiplies by 2048 through an unsigned shift. For example, page 3 becomes 6144, and
    // MaxFilePages (1048575) becomes 2147481600, which still fits in int32.
    return int32_t(uint32_t(pageNo) << 11);
}

}  // namespace

TMemRTree::TMemRTree(TVyBaseLayer *owner, uint8_t kind, uint16_t fileMode)
    : TRTree(owner, kind, fileMode)
{}

TMemRTree::~TMemRTree()
{
    CloseIndex();
}

std::unique_ptr<TRTNode> TMemRTree::NewNode()
{
    return std::make_unique<TMemRTNode>(*this);
}

int TMemRTree::CreateIndex(const QString &fileName)
{
    CloseIndex();
    pages_.Clear();
    uint8_t page[PageSize];
    InitEmptyLeaf(page);
    // The first page gets index 0, so the root reference is 1.
    root_ = pages_.AddPage(page) + 1;
    depth_ = 0;
    header_ = TRTreeHeader{};
    header_.SetRoot(root_);
    header_.SetDepth(0);
    StoreLE<int32_t>(header_.Bytes + HdrMaxEntries, MaxEntries);
    StoreLE<int32_t>(header_.Bytes + HdrMinEntries, MinEntries);
    fileName_ = fileName;
    open_ = true;
    // Leaves the work node holding the new empty root.
    LoadNode(WorkNode(), root_);
    return 0;
}

int TMemRTree::OpenIndex(const QString &, uint16_t)
{
    open_ = true;
    return 0;
}

void TMemRTree::CloseIndex()
{
    // A tree that is already closed keeps its page list.
    if (!open_) return;
    pages_.Clear();
    root_ = -1;
    depth_ = 0;
    open_ = false;
}

const uint8_t *TMemRTree::PeekPage(int32_t ref)
{
    return pages_.Data(IndexOf(ref));
}

void TMemRTree::SaveToFile(const QString &name) const
{
    const QString path = name + QStringLiteral(".RX2");
    // root_ is -1 after CloseIndex, so a closed tree cannot be written.
    if (root_ <= 0)
        throw EVyFileError(
            QStringLiteral("Cannot create file %1: the tree is closed").arg(path).toStdString());
    if (pages_.Count() > MaxFilePages)
        throw EVyFileError(QStringLiteral("Cannot create file %1: the tree has more than %2 pages")
                               .arg(path)
                               .arg(MaxFilePages)
                               .toStdString());

    // Built fresh with kind 0; header_ is not copied into the file.
    TRTreeHeader h = TRTreeHeader::NewFile(0, RTreeNowDateTime());
    h.SetRoot(ToOffset(root_));
    h.SetDepth(depth_);
    // List page i goes to file offset (i + 1) x 2048, which is ToOffset(i + 1), the same offset
    // that reference i + 1 is turned into below.
    h.SetPageCount(pages_.Count());

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EVyFileError(QStringLiteral("Cannot create file %1").arg(path).toStdString());
    uint8_t page[PageSize] = {};
    // The rest of the header page stays zero.
    std::memcpy(page, h.Bytes, HeaderSize);
    bool ok = file.write(reinterpret_cast<const char *>(page), PageSize) == PageSize;
    for (int32_t i = 0; ok && i < pages_.Count(); ++i) {
        pages_.ReadPage(i, page);
        const int32_t parent = GetI32(page, OffParent);
        // -1 marks a page with no parent and is kept as is.
        if (parent != -1) PutI32(page, OffParent, ToOffset(parent));
        if (page[OffLeaf] != 1) {
            int32_t n = GetI32(page, OffCount);
            // The count is clamped to 0..MaxEntries, so a bad count cannot reach past the page's
            // entries.
            n = n < 0 ? 0 : n > MaxEntries ? MaxEntries : n;
            // Only inner-node entries point at pages; leaf entries are written unchanged.
            for (int e = 0; e < n; ++e) PutRef(page, e, ToOffset(GetRef(page, e)));
        }
        ok = file.write(reinterpret_cast<const char *>(page), PageSize) == PageSize;
    }
    QString reason;
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier file
    // untouched. The message shows the write error when a write failed and the commit reason
    // otherwise.
    if (!ok || !CommitSaveFile(file, &reason))
        throw EVyStreamError(QStringLiteral("Cannot write file %1: %2")
                                 .arg(path, ok ? reason : file.errorString())
                                 .toStdString());
}

void TMemRTNode::ReadPage(int32_t ref)
{
    tree_.pages_.ReadPage(IndexOf(ref), Image());
    SetRef(ref);
}

void TMemRTNode::WritePage()
{
    tree_.pages_.WritePage(IndexOf(Ref()), Image());
}

void TMemRTNode::AllocatePage()
{
    // The appended page's index + 1 becomes its reference.
    SetRef(tree_.pages_.AddPage(Image()) + 1);
}

void TMemRTNode::ReleasePage()
{
    tree_.pages_.FreePage(IndexOf(Ref()));
}
