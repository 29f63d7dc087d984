/*
 * Builds Jet SQL text expressions that render a facility row's start or end address from a joined
 * DONG row. Names chains the four name levels and Holds tests whether a field has content.
 * AddressSql joins the district, parcel and station parts. StartAddress and EndAddress supply the
 * field names that AddressSql reads.
 */
#include "app/registers/searches/SearchAddress.h"

namespace {

QString Names(const QString &Dong)
{
    // The name levels are joined with no separator between them.
    return QStringLiteral("%1.SD_NAME & %1.SGG_NAME & %1.UMD_NAME & %1.D_NAME").arg(Dong);
}

// A text "holds a value": neither null nor empty (after trimming when asked).
QString Holds(const QString &Field, bool Trimmed)
{
    // Appending '' turns a Null field into an empty text, so the test gives false instead of Null.
    return Trimmed ? QStringLiteral("Trim(%1 & '') <> ''").arg(Field)
                   : QStringLiteral("%1 & '' <> ''").arg(Field);
}

}  // namespace

QString AddressSql(const TAddressFields &F)
{
    const QString row = F.Row + u'.';
    QString district = Names(F.Dong) + QStringLiteral(" & ") + row + F.Sub;
    // Trimming strips only the outer blanks of the whole chain.
    if (F.TrimDistrict) district = QStringLiteral("Trim(%1)").arg(district);
    // For example, JIBUN 12 and 3 with ST 5 and 20 give "…12-3(NO.5+20)", while an empty
    // sub-number and plus give "…12(NO.5)".
    return QStringLiteral(
               "%1 & %2 & IIf(%3, '-' & %4, '') & '(NO.' & %5 & IIf(%6, '+' & %7, '') & ')'")
        .arg(district, row + F.Jibun1, Holds(row + F.Jibun2, F.TrimJibun2), row + F.Jibun2,
             row + F.St1, Holds(row + F.St2, false), row + F.St2);
}

QString PlaceSql(const QString &Row, const QString &Dong, const QString &Sub)
{
    // The single blanks separate the levels, and Trim removes the outer blanks when the outer
    // levels are empty.
    return QStringLiteral(
               "Trim(%1.SD_NAME & ' ' & %1.SGG_NAME & ' ' & %1.UMD_NAME & ' ' & %1.D_NAME & ' ' & "
               "%2.%3)")
        .arg(Dong, Row, Sub);
}

TAddressFields StartAddress(const QString &Row, const QString &Dong)
{
    return {Row,
            Dong,
            QStringLiteral("DCODE_S_S"),
            QStringLiteral("JIBUN_S1"),
            QStringLiteral("JIBUN_S2"),
            QStringLiteral("ST_S1"),
            QStringLiteral("ST_S2")};
}

TAddressFields EndAddress(const QString &Row, const QString &Dong)
{
    return {Row,
            Dong,
            QStringLiteral("DCODE_E_S"),
            QStringLiteral("JIBUN_E1"),
            QStringLiteral("JIBUN_E2"),
            QStringLiteral("ST_E1"),
            QStringLiteral("ST_E2")};
}
