// Shared body of the index fuzz targets: opens an index file made from
// arbitrary bytes over a small table, walks it both ways, seeks a few keys,
// then changes a record's key and back (a key deleted and inserted) in a
// read-write open.
#pragma once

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

namespace indexfuzz {

// A private folder holding FUZZ.DBF with 40 records, made once.
inline const std::string &Folder()
{
    static const std::string path = [] {
        char name[] = "/tmp/tqdindexfuzz-XXXXXX";
        if (!mkdtemp(name)) std::abort();
        const std::string dir(name);
        const std::string table = dir + "/FUZZ.DBF";
        if (!TqdDBFTable::CreateDBF(table, "", 3, {"V1;C;10;0", "FIELD1;N;10;0"})) std::abort();
        QDO_dBHandler t(table, false, true);
        for (int i = 0; i < 40; ++i) {
            t.BlankRecord();
            t.FieldPut("V1", std::to_string((i * 17) % 23));
            t.FloatPut("FIELD1", (i * 7) % 11);
            t.AppendRecord();
        }
        QdUseEngineIndexFormats();
        return dir;
    }();
    return path;
}

inline void Walk(QDO_dBHandler &t)
{
    int guard = 0;
    for (t.GoRecord(QDO_dBaseDBF::GoFirst); !t.Eof() && ++guard < 5000;)
        t.GoRecord(QDO_dBaseDBF::GoNext);
    guard = 0;
    for (t.GoRecord(QDO_dBaseDBF::GoLast); !t.Bof() && ++guard < 5000;)
        t.GoRecord(QDO_dBaseDBF::GoPrior);
}

// indexName is the file's name in the folder ("FUZZ.CDX"), tag the tag
// opened from it.
inline int Run(const uint8_t *data, size_t size, const char *indexName, const char *tag)
{
    const std::string &dir = Folder();
    const std::string index = dir + "/" + indexName;
    unlink(index.c_str());
    FILE *f = std::fopen(index.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        QDO_dBHandler t(dir + "/FUZZ.DBF", false, false);
        t.OpenIndexes(indexName, tag);
        Walk(t);
        for (const char *key : {"1", "5", "22", "Z"}) {
            try {
                t.Find(key);
            } catch (const std::exception &) {
                // A damaged index may refuse a seek; the walk goes on.
            }
        }
    } catch (const std::exception &) {
        // Refusing a damaged index is the expected answer.
    }
    try {
        QDO_dBHandler t(dir + "/FUZZ.DBF", false, true);
        t.OpenIndexes(indexName, tag);
        t.GoRecord(3);
        const std::string old = t.FieldGet("V1");
        t.FieldPut("V1", "ZZ");
        t.WriteRecord(3);
        t.FieldPut("V1", old);
        t.WriteRecord(3);
        Walk(t);
    } catch (const std::exception &) {
        // As above: a clear error is fine, a crash is not.
    }
    return 0;
}

}  // namespace indexfuzz
