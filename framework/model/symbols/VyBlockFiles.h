#pragma once
// Blocks read from their ".vdb" files, kept in the drawing caches' block
// cache under the file's path and shared by every insert that names them.
// A file is read again only when its modification time or size changed, so
// reading many insert records reads each block file once.

#include "framework/model/core/VyCacheItem.h"

#include <QDateTime>
#include <QString>

#include <memory>

class TVyBlock;

// One cached block file: the block and the stamp of the file it came from.
class TVyCachedBlock : public TVyCacheItem {
public:
    std::shared_ptr<TVyBlock> Block;
    QDateTime Modified;
    qint64 Size = -1;
};

// The block of a file, read when it is not cached or the file changed
// since; none when the file does not exist. A damaged file raises the
// block reader's error and leaves the cache without it.
std::shared_ptr<TVyBlock> CachedBlockFile(const QString &fileName);

// How many block files were read from disk (for tests).
int BlockFileReadCount();
