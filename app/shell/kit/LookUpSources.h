// The data module's list queries by name, as look-up fields and filter lists
// name them ("qryLR_CODE", "qryHa_Basic", ...), and the code-to-name tables
// made from them.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class TDModule;
class TVyQuery;

// The named query of the data module; none for an unknown name.
TVyQuery *DataModuleQuery(TDModule &Data, const QString &Name);

// Every row of the source (opened when closed) as upper-cased key text ->
// result value (codes compare without regard to letter case, as the
// database compares them); the first row of a key wins. Raises EVyDatabaseError when the source
// cannot be opened; an unknown source gives an empty table.
QHash<QString, QVariant> LookUpTable(TDModule &Data, const QString &Source, const QString &Key,
                                     const QString &Result);
