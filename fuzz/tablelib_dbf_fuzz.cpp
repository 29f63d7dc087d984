// Opens a table from arbitrary bytes and reads every record and field.
#include "tablelib/dbf/QDO_dBaseFld.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <unistd.h>

namespace {
const std::string &tablePath()
{
    static const std::string path = [] {
        char folder[] = "/tmp/tqdfuzz-XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        return std::string(folder) + "/FUZZ.DBF";
    }();
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &path = tablePath();
    // A fresh file each time: truncating and rewriting one would make the
    // file system flush it on every close.
    unlink(path.c_str());
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        QDO_dBaseFld table(path, false, false);
        table.GoRecord(QDO_dBaseDBF::GoFirst);
        int guard = 0;
        while (!table.Eof() && table.RecordCount() > 0 && ++guard < 100000) {
            for (int n = 1; guard <= 64 && n <= table.FieldCount(); ++n) {
                try {
                    table.StringGetN(n);
                    table.FloatGetN(n);
                    table.DateGetN(n);
                } catch (const std::exception &) {}
            }
            table.GoRecord(QDO_dBaseDBF::GoNext);
        }
        table.GoRecord(QDO_dBaseDBF::GoLast);
        table.GoRecord(QDO_dBaseDBF::GoPrior);
    } catch (const std::exception &) {}
    return 0;
}
