/*
 * Picks an index format by the file name's extension and opens or creates files of that format for
 * the table handler. Open maps .NDX, .NTX, .CDX and .MDX to their file classes and returns nullptr
 * for any other extension. Create does the same mapping but builds one tag inside a write batch,
 * finishing the batch before returning. QdUseEngineIndexFormats registers one static instance, so
 * the registered pointer stays valid for the rest of the program.
 */
#include "tablelib/index/QdIndexFormatSet.h"

#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/index/QDobjCDX.h"
#include "tablelib/index/QDobjMDX.h"
#include "tablelib/index/QDobjNDX.h"
#include "tablelib/index/QDobjNTX.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/QdText.h"
#include "tablelib/core/QdTool.h"

#include <filesystem>

namespace {

constexpr const char *NdxDescending = "Index file %s cannot hold a descending order";

// Returns the uppercased extension with its dot. A name with no dot after its last '/' counts as
// .NDX: "data.v2/cust" finds the dot at 4, below the separator at 7, so it opens as NDX. Only '/'
// is taken as a separator.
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
        const std::string extension = upperExtension(fileName);
        if (extension == ".NDX") return std::make_unique<QDobjNDXFile>(table, fileName, false);
        if (extension == ".NTX") return std::make_unique<QDobjNTXFile>(table, fileName, false);
        if (extension == ".CDX") return std::make_unique<QDobjCDXFile>(table, fileName, false);
        if (extension == ".MDX") return std::make_unique<QDobjMDXFile>(table, fileName, false);
        return nullptr;
    }

    bool Create(QDO_dBHandler &table, const std::string &fileName, const std::string &tag,
                const std::string &key, const std::string &forExpr, bool unique,
                int sortOrder) override
    {
        // Orders 7 and 8 ask for the general collation of 0 and 1.
        const bool general = sortOrder == 7 || sortOrder == 8;
        // The order is folded only after general has been taken from it, and only 0 means
        // ascending. So 7 gives ascending and 8 gives descending under the general collation, and
        // every other order gives descending.
        if (sortOrder == 7) sortOrder = 0;
        if (sortOrder == 8) sortOrder = 1;
        const bool ascending = sortOrder == 0;
        const std::string extension = upperExtension(fileName);
        if (extension == ".NDX") {
            // An NDX file has no order flag: every reader takes its keys as
            // ascending, so a descending request cannot be kept.
            if (!ascending) QdRaise(NdxDescending, {QdBaseName(fileName)});
            QDobjNDXFile file(table, fileName, true);
            file.SetGeneralCollationRequested(general);
            QDobjIndexFile::WriteBatch batch(file);
            // NDX's AddTag takes no FOR expression and is always passed true for ascending,
            // because a descending request has already raised above.
            file.AddTag(key, true, unique);
            batch.Finish();
            return true;
        }
        if (extension == ".NTX") {
            QDobjNTXFile file(table, fileName, true);
            file.SetGeneralCollationRequested(general);
            QDobjIndexFile::WriteBatch batch(file);
            file.AddTag(key, forExpr, ascending, unique);
            batch.Finish();
            return true;
        }
        if (extension == ".CDX") {
            // An existing file gets the tag added (or replaced); its other
            // tags stay.
            QDobjCDXFile file(table, fileName, !std::filesystem::exists(fileName));
            file.SetGeneralCollationRequested(general);
            // Only the CDX file gets an explicit collation here: 2 for the general collation, 1
            // otherwise.
            file.SetCollation(general ? 2 : 1);
            QDobjIndexFile::WriteBatch batch(file);
            file.AddTag(tag, key, forExpr, ascending, unique);
            batch.Finish();
            return true;
        }
        if (extension == ".MDX") {
            QDobjMDXFile file(table, fileName, !std::filesystem::exists(fileName));
            file.SetGeneralCollationRequested(general);
            QDobjIndexFile::WriteBatch batch(file);
            file.AddTag(tag, key, forExpr, ascending, unique);
            batch.Finish();
            return true;
        }
        // An unknown extension creates nothing and answers false, where Open answers nullptr.
        return false;
    }
};

}  // namespace

void QdUseEngineIndexFormats()
{
    // Being function-local static, the object outlives every caller of the registry; a second call
    // registers the same object again.
    static EngineIndexFormats formats;
    QdRegisterIndexFormats(&formats);
}
