// TVyTableColumnsProperty: the inspector row of a table entity's columns.
// It owns a copy of the columns (bound to no table) and the table's row
// count; its button opens the columns editor on them.
#pragma once

#include "framework/model/entities/VyTableEntity.h"
#include "framework/ui/inspector/VyBaseProperty.h"

class TVyTableColumnsProperty : public TVyBaseProperty {
public:
    explicit TVyTableColumnsProperty(const QString &name);
    QString AsString() const override { return QStringLiteral("(Columns)"); }
    // Runs the columns editor; OK replaces the columns and marks the row.
    void Edit(TVyInspector &inspector) override;

    TVyColumnList Columns;
    int RowCount = 0;
};
