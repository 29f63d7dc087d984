/*
 * Maps list-query names to the data module's query members, and builds code-to-name tables from
 * them. DataModuleQuery scans a fixed table of names and member pointers. LookUpTable uses it to
 * find the source, opens it when needed, walks every row and puts the cursor back.
 */
#include "app/shell/kit/LookUpSources.h"

#include "app/shell/database/DM.h"

TVyQuery *DataModuleQuery(TDModule &Data, const QString &Name)
{
    // Each name pairs with a pointer to a TVyQuery member, so the result is the module's own query
    // object.
    const struct {
        const char *Name;
        TVyQuery TDModule::*Query;
    } queries[] = {
        {"qryJiMok_Code", &TDModule::qryJiMok_Code},
        {"qryRaw_Code", &TDModule::qryRaw_Code},
        {"qryDistrict_Code", &TDModule::qryDistrict_Code},
        {"qryUSEOBJECT_CODE", &TDModule::qryUSEOBJECT_CODE},
        {"qryStructType_Code", &TDModule::qryStructType_Code},
        {"qryBank_Code", &TDModule::qryBank_Code},
        {"qryRevet_Code", &TDModule::qryRevet_Code},
        {"qrySan_Code", &TDModule::qrySan_Code},
        {"qryPri_Code", &TDModule::qryPri_Code},
        {"qryLR_CODE", &TDModule::qryLR_CODE},
        {"qryEnd_Code", &TDModule::qryEnd_Code},
        {"qryOffice_Code", &TDModule::qryOffice_Code},
        {"qryChane_Code", &TDModule::qryChane_Code},
        {"qryHa_Basic", &TDModule::qryHa_Basic},
        {"qryHaCode", &TDModule::qryHaCode},
    };
    for (const auto &q : queries)
        if (Name == QLatin1String(q.Name)) return &(Data.*(q.Query));
    return nullptr;
}

QHash<QString, QVariant> LookUpTable(TDModule &Data, const QString &Source, const QString &Key,
                                     const QString &Result)
{
    QHash<QString, QVariant> table;
    TVyQuery *q = DataModuleQuery(Data, Source);
    if (!q) return table;
    if (!q->Active()) q->Open();
    const int keyAt = q->FieldIndex(Key);
    const int resultAt = q->FieldIndex(Result);
    // A missing key or result field gives an empty table, though the query stays open.
    if (keyAt < 0 || resultAt < 0) return table;
    // The walk moves the query's shared cursor, so its record number is kept and restored
    // afterwards.
    const int keep = q->RecNo();
    for (q->First(); !q->Eof(); q->Next()) {
        const QString k = q->Field(keyAt).toString().toUpper();
        if (!table.contains(k)) table.insert(k, q->Field(resultAt));
    }
    // Clamped to RecordCount, so the restored position never passes the last row.
    q->SetRecNo(std::min(keep, q->RecordCount()));
    return table;
}
