#include "tablelib/core/QDobjFileColl.h"

#include <algorithm>

void QDobjFileColl::Add(QDO_DiskFile *file)
{
    if (std::find(m_items.begin(), m_items.end(), file) == m_items.end()) m_items.push_back(file);
}

void QDobjFileColl::Remove(QDO_DiskFile *file)
{
    m_items.erase(std::remove(m_items.begin(), m_items.end(), file), m_items.end());
}

QDobjFileColl &QdOpenFiles()
{
    // Never destroyed: the library's end closes the files still open after
    // the exit handlers have run, and files closed by objects destroyed at
    // exit leave the list then too.
    static QDobjFileColl *const list = new QDobjFileColl;
    return *list;
}
