#pragma once
// The list of open disk files (not owned). One list exists per library.
#include <vector>

class QDO_DiskFile;

class QDobjFileColl {
public:
    void Add(QDO_DiskFile *file);
    void Remove(QDO_DiskFile *file);
    const std::vector<QDO_DiskFile *> &Items() const { return m_items; }

private:
    std::vector<QDO_DiskFile *> m_items;
};

// The list, made on first need.
QDobjFileColl &QdOpenFiles();
// The list when it exists (a file that closes after the library's end finds
// none).
QDobjFileColl *QdOpenFilesIfAny();
// Frees the list: the library's last step.
void QdFreeOpenFiles();
