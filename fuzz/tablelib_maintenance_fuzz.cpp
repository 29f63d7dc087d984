// Opens a table from arbitrary bytes, walks it with deleted records hidden,
// packs it (a rewrite through a replaced file) and copies it, then walks
// the results; the copy is enciphered and walked again.
#include "tablelib/dbf/QDO_dBHandler.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <unistd.h>

namespace {

const std::string &folder()
{
    static const std::string path = [] {
        char name[] = "/tmp/tqdfuzzm-XXXXXX";
        if (!mkdtemp(name)) std::abort();
        return std::string(name);
    }();
    return path;
}

void walk(QDO_dBHandler &table)
{
    int guard = 0;
    for (table.GoRecord(QDO_dBaseDBF::GoFirst); !table.Eof() && ++guard < 20000;
         table.GoRecord(QDO_dBaseDBF::GoNext)) {
        for (int n = 1; guard <= 32 && n <= table.FieldCount(); ++n) {
            try {
                table.StringGetN(n);
            } catch (const std::exception &) {}
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = folder() + "/FUZZ.DBF";
    const std::string copy = folder() + "/COPY.DBF";
    unlink(path.c_str());
    unlink(copy.c_str());
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        QDO_dBHandler table(path, false, true);
        table.SetUseDeleted(false);
        walk(table);
        table.Pack();
        walk(table);
        table.CopyTo(copy, "");
        QDO_dBHandler copied(copy, false, true);
        walk(copied);
        copied.SetPassword("key");
        walk(copied);
    } catch (const std::exception &) {}
    return 0;
}
