/*
 * Supplies the index handler set that opens and creates only ".NDX" files. Open and Create both
 * decide by the upper-cased extension of the file name. QdUseEngineIndexFormats registers one
 * static instance of the set, so the pointer stays valid for the whole process.
 */
#include "tablelib/QdIndexFormatSet.h"

#include "tablelib/QDO_dBHandler.h"
#include "tablelib/QDobjNDX.h"
#include "tablelib/QdText.h"

namespace {

// Only a dot in the last path part counts as an extension; otherwise the result is ".NDX". For
// example, "d.x/FILE" gives ".NDX".
std::string upperExtension(const std::string &name)
{
    const size_t sep = name.find_last_of('/');
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return ".NDX";
    return QdUpper(name.substr(dot));
}

class EngineIndexFormats : public QdIndexFormats {
public:
    std::unique_ptr<QdIndexFile> Open(QDO_dBHandler &table, const std::string &fileName) override
    {
        // Any other extension gives nullptr.
        if (upperExtension(fileName) == ".NDX") return std::make_unique<QDobjNDXFile>(table, fileName, false);
        return nullptr;
    }

    bool Create(QDO_dBHandler &table, const std::string &fileName, const std::string &,
                const std::string &key, const std::string &, bool unique, int sortOrder) override
    {
        if (upperExtension(fileName) != ".NDX") return false;
        // Orders 7 and 8 become 0 and 1. Only 0 (and so 7) passes true to AddTag.
        if (sortOrder == 7) sortOrder = 0;
        if (sortOrder == 8) sortOrder = 1;
        QDobjNDXFile file(table, fileName, true);
        file.AddTag(key, sortOrder == 0, unique);
        return true;
    }
};

} // namespace

void QdUseEngineIndexFormats()
{
    // Calling this again registers the same object again.
    static EngineIndexFormats formats;
    QdRegisterIndexFormats(&formats);
}
