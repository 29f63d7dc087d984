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

namespace {

// Never destroyed by the exit handlers: the library's end closes the files
// still open after they ran, and then frees the list itself.
QDobjFileColl *&listSlot()
{
    static QDobjFileColl *list = nullptr;
    return list;
}

}  // namespace

QDobjFileColl &QdOpenFiles()
{
    QDobjFileColl *&list = listSlot();
    if (!list) list = new QDobjFileColl;
    return *list;
}

QDobjFileColl *QdOpenFilesIfAny()
{
    return listSlot();
}

void QdFreeOpenFiles()
{
    delete listSlot();
    listSlot() = nullptr;
}
