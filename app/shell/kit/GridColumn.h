// The declared columns of a data grid and the calculated look-up fields of
// its query: the grid shows its columns in the declared order (hidden ones
// too, as hidden columns, since windows read keys by column position), and
// a look-up field shows a code as a name from one of the data module's code
// lists ("좌우안Code": LR_CODE looked up as CODE in qryLR_CODE, giving
// CODE_NAME).
#pragma once

#include <QString>

#include <utility>

#include "app/shell/kit/DisplayFormat.h"

struct TLookUpField {
    TLookUpField() = default;
    TLookUpField(QString Name_, QString KeyField_, QString Source_,
                 QString SourceKey_ = QStringLiteral("CODE"),
                 QString SourceResult_ = QStringLiteral("CODE_NAME"))
        : Name(std::move(Name_)), KeyField(std::move(KeyField_)), Source(std::move(Source_)),
          SourceKey(std::move(SourceKey_)), SourceResult(std::move(SourceResult_))
    {}
    QString Name;      // the calculated field, e.g. "좌우안Code"
    QString KeyField;  // the query's field holding the code, e.g. "LR_CODE"
    QString Source;    // a list query of the data module, e.g. "qryLR_CODE"
    QString SourceKey = QStringLiteral("CODE");
    QString SourceResult = QStringLiteral("CODE_NAME");
};

struct TGridColumn {
    TGridColumn() = default;
    TGridColumn(QString Field_, QString Caption_ = {}, int Width_ = 64, TDisplayFormat Format_ = {},
                bool Hidden_ = false, bool Editable_ = false)
        : Field(std::move(Field_)), Caption(std::move(Caption_)), Width(Width_), Format(Format_),
          Hidden(Hidden_), Editable(Editable_)
    {}
    QString Field;  // a field of the query or a look-up field
    QString Caption;
    int Width = 64;  // pixels
    TDisplayFormat Format;
    bool Hidden = false;
    bool Editable = false;  // written back by an editable grid
};

// A hidden key column.
inline TGridColumn HiddenColumn(const QString &Field)
{
    return TGridColumn(Field, {}, 0, {}, true);
}
