#include "tablelib/index/QdIndexFormatSet.h"

#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/index/QDobjNDX.h"
#include "tablelib/core/QdText.h"

namespace {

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
        if (upperExtension(fileName) == ".NDX")
            return std::make_unique<QDobjNDXFile>(table, fileName, false);
        return nullptr;
    }

    bool Create(QDO_dBHandler &table, const std::string &fileName, const std::string &,
                const std::string &key, const std::string &, bool unique, int) override
    {
        if (upperExtension(fileName) != ".NDX") return false;
        // An NDX file has no order flag: every reader takes its keys as
        // ascending, so a descending request is built ascending too rather
        // than written in an order that seeks and upkeep would misread.
        QDobjNDXFile file(table, fileName, true);
        file.AddTag(key, true, unique);
        return true;
    }
};

}  // namespace

void QdUseEngineIndexFormats()
{
    static EngineIndexFormats formats;
    QdRegisterIndexFormats(&formats);
}
