// Opens a table from arbitrary bytes and reads every record.
#include "tablelib/QDO_dBaseDBF.h"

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &path = tablePath();
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        QDO_dBaseDBF table(path, false, false);
        table.GoRecord(QDO_dBaseDBF::GoFirst);
        int guard = 0;
        while (!table.Eof() && table.RecordCount() > 0 && ++guard < 100000)
            table.GoRecord(QDO_dBaseDBF::GoNext);
        table.GoRecord(QDO_dBaseDBF::GoLast);
        table.GoRecord(QDO_dBaseDBF::GoPrior);
    } catch (const std::exception &) {
    }
    return 0;
}
