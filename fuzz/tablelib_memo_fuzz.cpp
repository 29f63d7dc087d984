// Reads and writes memos of a memo file made of arbitrary bytes. The first
// input byte chooses the format (dBase III, dBase IV, FoxPro); the rest is
// the memo file. A small table with one memo field per record points into it.
#include "tablelib/dbf/QDO_DBFBuild.h"
#include "tablelib/dbf/QDO_dBaseFld.h"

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
        char name[] = "/tmp/tqdmemofuzz-XXXXXX";
        if (!mkdtemp(name)) std::abort();
        return std::string(name);
    }();
    return path;
}

void writeFile(const std::string &path, const uint8_t *data, size_t size)
{
    unlink(path.c_str());  // a fresh file: a truncated one is flushed on close
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    const int kind = data[0] % 3;
    const std::string table = folder() + "/MEMO.DBF";
    try {
        std::unique_ptr<QDO_DBFBuild> b;
        if (kind == 0) b = std::make_unique<QDO_DBFBuild>(table);
        if (kind == 1) b = std::make_unique<QDO_DB4Build>(table);
        if (kind == 2) b = std::make_unique<QDO_DBFoxBuild>(table);
        b->AddField("NOTE", 'M', 10, 0);
        b->Write();
        writeFile(folder() + (kind == 2 ? "/MEMO.FPT" : "/MEMO.DBT"), data + 1, size - 1);
        QDO_dBaseFld t(table, false, true);
        // Records pointing at the first blocks of the file.
        for (int block = 1; block <= 6; ++block) {
            t.BlankRecord();
            t.FieldPut("NOTE", std::to_string(block));
            t.AppendRecord();
        }
        for (int r = 1; r <= t.RecordCount(); ++r) {
            try {
                t.GoRecord(r);
                const std::string memo = t.StringGet("NOTE");
                if (r % 2 == 0) {
                    t.StringPut("NOTE", memo.substr(0, memo.size() / 2) + "new text");
                    t.WriteRecord(r);
                }
            } catch (const std::exception &) {}
        }
    } catch (const std::exception &) {}
    return 0;
}
