/*
 * Describes a table's fields as lines by querying each field's name, type letter, length and
 * decimals.
 */
#include "framework/storage/tables/VyTableFieldList.h"

#include "framework/model/tables/VyBaseTable.h"

void AppendTableFieldList(TVyBaseTable *table, QStringList &strings)
{
    if (!table) return;
    const int n = table->FieldCount();
    // Field numbers run 1..FieldCount.
    for (int f = 1; f <= n; ++f)
        strings.append(QStringLiteral("%1;%2;%3;%4")
                           .arg(table->Field(f), table->FieldType(f))
                           .arg(table->FieldLen(f))
                           .arg(table->FieldDec(f)));
}
