/*
 * Serves block files from the drawing caches' block cache under their absolute paths. A file is
 * read again only when its modification time or size no longer matches the stamp stored with its
 * block. Disk reads are counted for tests.
 */
#include "framework/model/symbols/VyBlockFiles.h"

#include "framework/model/symbols/VyBlock.h"
#include "framework/model/system/VyDrawingCaches.h"

#include <QFileInfo>

namespace {
int &ReadCount()
{
    // One counter lives in this function and is shared by every call.
    static int count = 0;
    return count;
}
}  // namespace

std::shared_ptr<TVyBlock> CachedBlockFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile()) return nullptr;
    // The absolute path is the key, so relative and absolute names of one file share an entry.
    const QString key = info.absoluteFilePath();
    TVyNamedCache &cache = DrawingCaches().BlockCache;
    auto *item = dynamic_cast<TVyCachedBlock *>(cache.Find(key));
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    if (item && item->Block && item->Modified == modified && item->Size == size) return item->Block;

    // Read into a new block: inserts still holding the old one keep it
    // until they ask again.
    auto block = std::make_shared<TVyBlock>();
    // The stale block is dropped before reading, so if LoadFromFile throws the entry is left
    // without a block and the next call reads again.
    if (item) item->Block.reset();
    // Counted before the read, so a failed read is counted too.
    ++ReadCount();
    block->LoadFromFile(key);
    // A new entry is added only after the read succeeded.
    if (!item) {
        item = static_cast<TVyCachedBlock *>(cache.Add(key, std::make_unique<TVyCachedBlock>()));
    }
    item->Block = block;
    item->Modified = modified;
    item->Size = size;
    return block;
}

int BlockFileReadCount()
{
    return ReadCount();
}
