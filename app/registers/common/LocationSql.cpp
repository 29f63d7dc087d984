/*
 * Builds Jet SQL text expressions for register locations by pasting table and column names into
 * templates. PlaceSql joins area, parcel and an optional station for one end of a row.
 */
#include "app/registers/common/LocationSql.h"

QString AreaSql(const QString &Dong, const QString &Row, const QString &Sub, bool Blanks)
{
    // Jet's & treats Null as empty text, so a missing name leaves only blanks, which Trim removes
    // at the ends.
    const QString glue = Blanks ? QStringLiteral(" & ' ' & ") : QStringLiteral(" & ");
    // The multi-argument arg fills every placeholder in one pass, so a "%" inside a name is not
    // substituted again.
    return QStringLiteral("Trim(%1.SD_NAME%3%1.SGG_NAME%3%1.UMD_NAME%3%1.D_NAME%3%2.%4)")
        .arg(Dong, Row, glue, Sub);
}

QString ParcelSql(const QString &Row, const QString &Main, const QString &Sub)
{
    return QStringLiteral("' ' & %1.%2 & IIf(IsNull(%1.%3), '', '-' & %1.%3)").arg(Row, Main, Sub);
}

QString StationSql(const QString &Row, const QString &Main, const QString &Sub,
                   const QString &Condition)
{
    return QStringLiteral("' (NO.' & %1.%2 & IIf(%4, '+' & %1.%3, '') & ')'")
        .arg(Row, Main, Sub, Condition);
}

QString NotNullSql(const QString &Field)
{
    return QStringLiteral("Not IsNull(%1)").arg(Field);
}

QString NotBlankSql(const QString &Field)
{
    // Appending a blank turns Null into ' ', so both Null and all-blank fields fail the test.
    return QStringLiteral("Trim(%1 & ' ') <> ''").arg(Field);
}

QString PlaceSql(const QString &Row, const QString &Dong, QChar End,
                 const QString &StationCondition, bool Blanks)
{
    // End 'S' yields DCODE_S_S, JIBUN_S1, JIBUN_S2, ST_S1 and ST_S2.
    const QString e(End);
    QString sql =
        AreaSql(Dong, Row, QStringLiteral("DCODE_") + e + QStringLiteral("_S"), Blanks) +
        QStringLiteral(" & ") +
        ParcelSql(Row, QStringLiteral("JIBUN_") + e + u'1', QStringLiteral("JIBUN_") + e + u'2');
    if (!StationCondition.isEmpty())
        sql +=
            QStringLiteral(" & ") + StationSql(Row, QStringLiteral("ST_") + e + u'1',
                                               QStringLiteral("ST_") + e + u'2', StationCondition);
    return sql;
}
