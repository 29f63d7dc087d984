/*
 * Writes Jet SQL expressions that format the station texts of the old registers. Column names are
 * pasted into the expressions unquoted. Fixed texts become string literals through Literal.
 */
#include "app/registers/oldregisters/OldStationText.h"

namespace {

// A fixed text as a Jet string literal.
QString Literal(const QString &Text)
{
    QString quoted = Text;
    // Each quote is doubled, so the text a'b becomes 'a''b'.
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

QString SubNumberSql(const QString &No2)
{
    // A null No2 gives an empty text. Any other value gives "+" followed by its trimmed text, e.g.
    // 40 gives "+40".
    return QStringLiteral("IIf(IsNull(%1), '', '+' & %2)").arg(No2, OldNumberSql(No2));
}

}  // namespace

QString OldNumberSql(const QString &Number, TNumberText Text)
{
    if (Text == TNumberText::Trimmed) return QStringLiteral("Trim(%1 & '')").arg(Number);
    // The conversion writes a sign place: a blank unless the number is negative.
    return QStringLiteral("IIf(%1 >= 0, ' ', '') & %1").arg(Number);
}

QString OldStationSql(const QString &Point, const QString &No1, const QString &No2,
                      const QString &Between, const QString &After, TNumberText No1Text)
{
    QString sql = QStringLiteral("Trim(%1 & '')").arg(Point);
    if (!Between.isEmpty()) sql += QStringLiteral(" & ") + Literal(Between);
    sql += QStringLiteral(" & '(NO.' & %1 & %2 & ')'")
               .arg(OldNumberSql(No1, No1Text), SubNumberSql(No2));
    if (!After.isEmpty()) sql += QStringLiteral(" & ") + Literal(After);
    return sql;
}

QString OldStationNumberSql(const QString &No1, const QString &No2)
{
    return OldNumberSql(No1) + QStringLiteral(" & ") + SubNumberSql(No2);
}
