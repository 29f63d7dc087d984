// Opens an MDX index from arbitrary bytes over a small table, walks it both
// ways, seeks a few keys, then changes a record's key and back (a key
// deleted and inserted) in a read-write open.
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/dbf/TqdDBFTable.h"
#include "tablelib/index/QdIndexFormatSet.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <unistd.h>

namespace {
// This setup runs once per process. It creates the folder and a table of 40 records, then
// registers the index formats; later runs only replace the index file.
const std::string &folder()
{
    static const std::string path = [] {
        char name[] = "/tmp/tqdmdxfuzz-XXXXXX";
        if (!mkdtemp(name)) std::abort();
        const std::string dir(name);
        const std::string table = dir + "/FUZZ.DBF";
        if (!TqdDBFTable::CreateDBF(table, "", 3, {"V1;C;10;0", "FIELD1;N;10;0"})) std::abort();
        QDO_dBHandler t(table, false, true);
        for (int i = 0; i < 40; ++i) {
            t.BlankRecord();
            // Because 17 and 23 share no factor, i from 0 to 22 gives every value from 0 to 22,
            // and later rows repeat them. For example, i=1 and i=24 both give "17".
            t.FieldPut("V1", std::to_string((i * 17) % 23));
            t.FloatPut("FIELD1", (i * 7) % 11);
            t.AppendRecord();
        }
        // The format set registered here opens only names ending in ".NDX".
        QdUseEngineIndexFormats();
        return dir;
    }();
    return path;
}

// Each direction stops after 5000 steps, so an index whose chain loops still ends.
void walk(QDO_dBHandler &t)
{
    int guard = 0;
    for (t.GoRecord(QDO_dBaseDBF::GoFirst); !t.Eof() && ++guard < 5000;)
        t.GoRecord(QDO_dBaseDBF::GoNext);
    guard = 0;
    for (t.GoRecord(QDO_dBaseDBF::GoLast); !t.Bof() && ++guard < 5000;)
        t.GoRecord(QDO_dBaseDBF::GoPrior);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &dir = folder();
    const std::string index = dir + "/FUZZ.MDX";
    // The old index is removed so each run starts with a new file.
    unlink(index.c_str());
    FILE *f = std::fopen(index.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        QDO_dBHandler t(dir + "/FUZZ.DBF", false, false);
        t.OpenIndexes("FUZZ.MDX", "V1");
        walk(t);
        // "1", "5" and "22" are among the stored values; "Z" is not.
        for (const char *key : {"1", "5", "22", "Z"}) {
            try {
                t.Find(key);
            } catch (const std::exception &) {}
        }
    } catch (const std::exception &) {}
    // This block has its own try, so it runs even when the first open failed.
    try {
        QDO_dBHandler t(dir + "/FUZZ.DBF", false, true);
        t.OpenIndexes("FUZZ.MDX", "V1");
        // Record 3's key is moved to "ZZ" and written, then restored and written again, so its
        // entry leaves the index and comes back.
        t.GoRecord(3);
        const std::string old = t.FieldGet("V1");
        t.FieldPut("V1", "ZZ");
        t.WriteRecord(3);
        t.FieldPut("V1", old);
        t.WriteRecord(3);
        walk(t);
    } catch (const std::exception &) {}
    return 0;
}
