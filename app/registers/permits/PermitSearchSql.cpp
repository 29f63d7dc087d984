/*
 * Builds the SQL text and named parameters for the three permit searches, each over one of the two
 * permit tables and one river's R_STREAM. Dates are stored as text, so the queries rebuild each
 * date column as a yyyymmdd number in SQL and compare it with parameters made by DateKey. Rows
 * whose date text lacks two dashes are filtered out first. The caller loads each result into a
 * query with TPermitSql::ApplyTo. The small helpers at the end turn the form's year, month and day
 * entries into dates and expiry horizons.
 */
#include "app/registers/permits/PermitSearchSql.h"

#include "app/shell/common/CommonFunctions.h"
#include "framework/storage/database/VyDatabase.h"

namespace {

// These columns are shared by all three searches. R_STREAM is the only column kept without an
// alias.
const QString kColumns = QStringLiteral(
    "S_CODE AS 일련번호, R_NAME AS 하천명, APP_NO AS 신청번호, PER_DATE AS 허가일, "
    "PER_NO AS 허가번호, WORK_CODE AS 공사명, APP_PERSON AS 피허가자명, "
    "PER_START AS 허가시작일, PER_END AS 허가만료일, START_DATE AS 착공일, END_DATE AS 준공일, "
    "R_STREAM");

// A date as the number yyyymmdd, for comparing with a date column.
int DateKey(const QDate &D)
{
    // For example, 2004-01-05 gives 20040105, so numeric order matches date order.
    return D.year() * 10000 + D.month() * 100 + D.day();
}

// The date text of a column ("2004-01-05", also unpadded "2004-1-5") as the
// number yyyymmdd, so that dates compare and sort as dates, not as texts.
QString DateKeySql(const QString &Column)
{
    // For "2004-1-5", the first dash is at position 5 and the second at 7. VAL reads 2004 from the
    // start, 1 from position 6 and 5 from position 8, giving 20040105. NZ turns NULL into an empty
    // text.
    const QString text = QStringLiteral("NZ(%1, '')").arg(Column);
    const QString first = QStringLiteral("INSTR(%1, '-')").arg(text);
    const QString second = QStringLiteral("INSTR(%1 + 1, %2, '-')").arg(first, text);
    return QStringLiteral("(VAL(%1) * 10000 + VAL(MID(%1, %2 + 1)) * 100 + VAL(MID(%1, %3 + 1)))")
        .arg(text, first, second);
}

// The column holds a text of year, month and day.
QString IsDateSql(const QString &Column)
{
    // DateKeySql needs both dashes; this filter keeps a date missing one out of the comparison.
    return QStringLiteral(
               "%1 IS NOT NULL AND INSTR(INSTR(NZ(%1, ''), '-') + 1, NZ(%1, ''), '-') > 0")
        .arg(Column);
}

}  // namespace

const QStringList &PermitTables()
{
    static const QStringList t = {QStringLiteral("APPROVAL"), QStringLiteral("S_APPROVAL")};
    return t;
}

QString PermitTableAt(int Index)
{
    // An index outside the list falls back to the first table, so 2 or -1 gives APPROVAL.
    return Index >= 0 && Index < PermitTables().size() ? PermitTables()[Index] : PermitTables()[0];
}

void TPermitSql::ApplyTo(TVyQuery &Query) const
{
    // Closing first lets the same query be reloaded with new text.
    Query.Close();
    Query.SetSQL(Sql);
    for (const auto &[name, value] : Params) Query.SetParam(name, value);
}

TPermitSql PeriodSearchSql(int Table, bool WorksPeriod, const QString &River, const QDate &From,
                           const QDate &To)
{
    // A row matches when its whole period (permit or works) lies inside From..To: start on or
    // after From and end on or before To, both inclusive.
    const QString s = WorksPeriod ? QStringLiteral("START_DATE") : QStringLiteral("PER_START");
    const QString e = WorksPeriod ? QStringLiteral("END_DATE") : QStringLiteral("PER_END");
    TPermitSql q;
    q.Sql = QStringLiteral("SELECT %1 FROM %2 WHERE R_STREAM = :VR_STREAM AND %3 AND %4 "
                           "AND %5 >= :SDATE AND %6 <= :EDATE ORDER BY VAL(S_CODE)")
                .arg(kColumns, PermitTableAt(Table), IsDateSql(s), IsDateSql(e), DateKeySql(s),
                     DateKeySql(e));
    q.Params = {{QStringLiteral("VR_STREAM"), River},
                {QStringLiteral("SDATE"), DateKey(From)},
                {QStringLiteral("EDATE"), DateKey(To)}};
    return q;
}

TPermitSql ExpirySearchSql(int Table, bool WorksPeriod, const QString &River,
                           const QDate &Reference, int Days)
{
    // Matches end dates from Reference through Reference plus Days, both inclusive. With Days 0,
    // only the reference day itself matches.
    const QString c = WorksPeriod ? QStringLiteral("END_DATE") : QStringLiteral("PER_END");
    TPermitSql q;
    q.Sql = QStringLiteral("SELECT %1 FROM %2 WHERE R_STREAM = :VR_STREAM AND %3 "
                           "AND %4 >= :SDATE AND %4 <= :EDATE ORDER BY VAL(S_CODE)")
                .arg(kColumns, PermitTableAt(Table), IsDateSql(c), DateKeySql(c));
    q.Params = {{QStringLiteral("VR_STREAM"), River},
                {QStringLiteral("SDATE"), DateKey(Reference)},
                {QStringLiteral("EDATE"), DateKey(Reference.addDays(Days))}};
    return q;
}

TPermitSql ItemSearchSql(int Table, int Flag, int Condition, int Sort, const QString &River)
{
    // Sort indexes this list. An index outside it sorts by PER_DATE, and ties go by serial number.
    static const QStringList sorts = {QStringLiteral("PER_DATE"), QStringLiteral("START_DATE"),
                                      QStringLiteral("END_DATE"), QStringLiteral("PER_START"),
                                      QStringLiteral("PER_END")};
    // Flag 1 tests the office flag; any other value tests the permanent-occupation flag. Condition
    // 1 picks "관리" rows of the office flag or "영구" rows of the other flag. Condition 2 picks the
    // opposite, and any other value picks all rows.
    const QString flag = Flag == 1 ? QStringLiteral("OFFICE_OX") : QStringLiteral("ENDLESS_OX");
    // A flag of "0" is shown as "관리" (office flag) and as "비영구"
    // (permanent-occupation flag); the choices select what is shown.
    const QString zero = QStringLiteral("NZ(%1, '') = :VOX").arg(flag);
    const QString other = QStringLiteral("NZ(%1, '') <> :VOX").arg(flag);
    QString condition = QStringLiteral("1 = 1");
    if (Condition == 1) condition = Flag == 1 ? zero : other;
    if (Condition == 2) condition = Flag == 1 ? other : zero;
    TPermitSql q;
    q.Sql =
        QStringLiteral("SELECT %1, IIF(NZ(ENDLESS_OX, '') <> '0', '영구', '비영구') AS 영구점용, "
                       "IIF(NZ(OFFICE_OX, '') = '0', '관리', '비관리') AS 비관리청, "
                       "ENDLESS_OX, OFFICE_OX FROM %2 WHERE R_STREAM = :VR_STREAM AND %3 "
                       "ORDER BY %4, VAL(S_CODE)")
            .arg(kColumns, PermitTableAt(Table), condition,
                 DateKeySql(sorts.value(Sort, QStringLiteral("PER_DATE"))));
    q.Params = {{QStringLiteral("VR_STREAM"), River}};
    // VOX is bound only when the condition text uses it.
    if (Condition == 1 || Condition == 2)
        q.Params.push_back({QStringLiteral("VOX"), QStringLiteral("0")});
    return q;
}

int ExpiryHorizonDays(int Item)
{
    // Item indexes the horizon list; any other value gives 0 days.
    static const int days[] = {30, 61, 91, 182, 365};
    return Item >= 0 && Item < 5 ? days[Item] : 0;
}

QDate EnteredDate(const QString &Year, const QString &Month, const QString &Day, QString &Error)
{
    // This text is built only for the error message. The date comes from the three parsed numbers,
    // so "2" and "02" give the same month.
    const QString text = Year.trimmed() + QLatin1Char('-') + PadTwoDigits(Month) +
                         QLatin1Char('-') + PadTwoDigits(Day);
    bool okY = false, okM = false, okD = false;
    const int y = Year.trimmed().toInt(&okY);
    const int m = Month.trimmed().toInt(&okM);
    const int d = Day.trimmed().toInt(&okD);
    // The year must be positive. QDate rejects impossible days such as month 2, day 30, which then
    // returns an invalid date with Error set.
    const QDate date = okY && okM && okD && y > 0 ? QDate(y, m, d) : QDate();
    Error = date.isValid() ? QString() : QStringLiteral("'%1' is not a valid date").arg(text);
    return date;
}

int DaysOfMonth(int Month)
{
    // No year is given, so February always has 28 days.
    if (Month == 2) return 28;
    if (Month == 4 || Month == 6 || Month == 9 || Month == 11) return 30;
    return 31;
}
