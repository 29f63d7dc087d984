// Field lists of a layer's attribute table: one line "NAME;T;len;dec" per
// field, in the table's order.
#pragma once

#include <QStringList>

class TVyBaseTable;

// Appends the lines of table's fields to strings; nothing without a table.
void AppendTableFieldList(TVyBaseTable *table, QStringList &strings);
