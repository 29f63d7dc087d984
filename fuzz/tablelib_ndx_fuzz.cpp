// Opens an NDX index from arbitrary bytes over a small table and walks it
// both ways, with a few seeks.
#include "tablelib/dbf/QDO_dBHandler.h"
#include "tablelib/index/QdIndexFormatSet.h"
#include "tablelib/dbf/TqdDBFTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <unistd.h>

namespace {
// This setup runs once per process and creates a table of 40 rows. Here V1 is 20 wide, and the
// formats are registered last.
const std::string &folder()
{
    static const std::string path = [] {
        char name[] = "/tmp/tqdndxfuzz-XXXXXX";
        if (!mkdtemp(name)) std::abort();
        const std::string dir(name);
        const std::string table = dir + "/FUZZ.DBF";
        if (!TqdDBFTable::CreateDBF(table, "", 3, {"V1;C;20;0", "FIELD1;N;10;0"})) std::abort();
        QDO_dBHandler t(table, false, true);
        for (int i = 0; i < 40; ++i) {
            t.BlankRecord();
            // The values repeat: i=2 and i=25 both give "11".
            t.FieldPut("V1", std::to_string((i * 17) % 23));
            t.FloatPut("FIELD1", (i * 7) % 11);
            t.AppendRecord();
        }
        // The registered set opens ".NDX" names, which this target's index file has.
        QdUseEngineIndexFormats();
        return dir;
    }();
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &dir = folder();
    const std::string index = dir + "/FUZZ.NDX";
    // A new file is written for each run.
    unlink(index.c_str());
    FILE *f = std::fopen(index.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        QDO_dBHandler t(dir + "/FUZZ.DBF", false, false);
        // The tag argument is "FUZZ" here, not a field name.
        t.OpenIndexes("FUZZ.NDX", "FUZZ");
        int guard = 0;
        // Walking forward stops at end of file or after 5000 steps; the backward walk below has
        // the same limit.
        for (t.GoRecord(QDO_dBaseDBF::GoFirst); !t.Eof() && ++guard < 5000;)
            t.GoRecord(QDO_dBaseDBF::GoNext);
        guard = 0;
        for (t.GoRecord(QDO_dBaseDBF::GoLast); !t.Bof() && ++guard < 5000;)
            t.GoRecord(QDO_dBaseDBF::GoPrior);
        // Three of these keys exist in the table and "Z" does not.
        for (const char *key : {"1", "5", "22", "Z"}) {
            try {
                t.Find(key);
            } catch (const std::exception &) {}
        }
    } catch (const std::exception &) {}
    return 0;
}
