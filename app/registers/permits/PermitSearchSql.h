// The queries of the permit attribute search over the permit table or its
// extension table. The table comes from a fixed list by index; the river,
// the dates and every other value are bound parameters; the flag and sort
// columns come from fixed lists too. The date columns are texts of year,
// month and day ("2004-01-05", also unpadded "2004-1-5"); they are compared
// and sorted as dates, and a text that is no date is never within a period.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

class TVyQuery;

// "APPROVAL" (index 0, "인허가") and "S_APPROVAL" (1, "인허가연장").
const QStringList &PermitTables();
// The table of an index of the table choice; "APPROVAL" for any other.
QString PermitTableAt(int Index);

struct TPermitSql {
    QString Sql;
    std::vector<std::pair<QString, QVariant>> Params;
    void ApplyTo(TVyQuery &Query) const;
};

// Permits whose start and end columns (permit or works period) are both
// there, the start on or after From and the end on or before To.
TPermitSql PeriodSearchSql(int Table, bool WorksPeriod, const QString &River, const QDate &From,
                           const QDate &To);
// Permits whose end column (permit or works) lies from Reference to
// Reference + Days, both included.
TPermitSql ExpirySearchSql(int Table, bool WorksPeriod, const QString &River,
                           const QDate &Reference, int Days);
// Permits by flag: Flag 0 the permanent-occupation flag ENDLESS_OX, 1 the
// office flag OFFICE_OX; Condition 0 every permit, 1 and 2 the two
// choices, each meaning what the display column shows for it (ENDLESS_OX
// "0" shows "비영구", any other value "영구"; OFFICE_OX "0" shows "관리",
// any other "비관리"); Sort one of 허가일, 착공일, 준공일, 허가시작일, 허가만료일.
TPermitSql ItemSearchSql(int Table, int Flag, int Condition, int Sort, const QString &River);

// The horizon of the expiry review in days by the item of "만료종료기간"
// (0 "1개월" … 4 "12개월"); 0 for none.
int ExpiryHorizonDays(int Item);

// A date typed as year, month and day; an invalid date when the parts do
// not make one (the message in Error then).
QDate EnteredDate(const QString &Year, const QString &Month, const QString &Day, QString &Error);
// The days a month offers (28 for February).
int DaysOfMonth(int Month);
