// The old river-status register: its station texts through the real
// database functions.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/registers/oldregisters/OldStationText.h"
#include "framework/storage/database/VyDatabase.h"

namespace {

std::string S(const QString &t)
{
    return t.toStdString();
}

// One station row (P, N1, N2) evaluated by the expression.
class StationText : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.Open(dir.filePath(QStringLiteral("s.db")), true);
        db.ExecScript(QStringLiteral("CREATE TABLE T (P TEXT, N1 REAL, N2 REAL, K INTEGER)"));
    }

    QString Eval(const QString &expr, const QVariant &p, const QVariant &n1, const QVariant &n2)
    {
        TVyQuery del(&db);
        del.SetSQL(QStringLiteral("DELETE FROM T"));
        del.ExecSQL();
        TVyQuery ins(&db);
        ins.SetSQL(QStringLiteral("INSERT INTO T (P, N1, N2) VALUES (:P, :N1, :N2)"));
        ins.SetParam(QStringLiteral("P"), p);
        ins.SetParam(QStringLiteral("N1"), n1);
        ins.SetParam(QStringLiteral("N2"), n2);
        ins.ExecSQL();
        TVyQuery q(&db);
        q.SetSQL(QStringLiteral("SELECT %1 AS X FROM T").arg(expr));
        q.Open();
        return q.FieldByName(QStringLiteral("X")).toString();
    }

    QTemporaryDir dir;
    TVyDatabase db;
};

TEST_F(StationText, BuildsEachFormOfTheText)
{
    const QVariant none;
    const QString p = QStringLiteral("T.P"), n1 = QStringLiteral("T.N1"), n2 = QStringLiteral("T.N2");
    struct Case {
        QString Expr;
        QVariant P, N1, N2;
        QString Expected;
    };
    const Case cases[] = {
        {OldStationSql(p, n1, n2), QStringLiteral("대교"), 12, 40, QStringLiteral("대교(NO.12+40)")},
        {OldStationSql(p, n1, n2), QStringLiteral("대교"), 12, none, QStringLiteral("대교(NO.12)")},
        {OldStationSql(p, n1, n2), QStringLiteral("  대교 "), 12.5, 0, QStringLiteral("대교(NO.12.5+0)")},
        {OldStationSql(p, n1, n2), none, none, none, QStringLiteral("(NO.)")},
        {OldStationSql(p, n1, n2, QStringLiteral("번지선")), QStringLiteral("가람리 12"), 3, 20,
         QStringLiteral("가람리 12번지선(NO.3+20)")},
        {OldStationSql(p, n1, n2, {}, QStringLiteral("번지내")), QStringLiteral("가람리 7"), 3, none,
         QStringLiteral("가람리 7(NO.3)번지내")},
        {OldStationSql(p, n1, n2, {}, {}, TNumberText::AsConverted), QStringLiteral("대교"), 12, 40,
         QStringLiteral("대교(NO. 12+40)")},
        {OldStationSql(p, n1, n2, {}, {}, TNumberText::AsConverted), QStringLiteral("대교"), -2, none,
         QStringLiteral("대교(NO.-2)")},
        {OldStationSql(p, n1, n2, {}, {}, TNumberText::AsConverted), QStringLiteral("대교"), 0, 5,
         QStringLiteral("대교(NO. 0+5)")},
        {OldStationNumberSql(n1, n2), none, 7, 15, QStringLiteral("7+15")},
        {OldStationNumberSql(n1, n2), none, 7, none, QStringLiteral("7")},
        {OldStationSql(p, n1, n2, QStringLiteral("it's")), QStringLiteral("A"), 1, none,
         QStringLiteral("Ait's(NO.1)")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(S(Eval(c.Expr, c.P, c.N1, c.N2)), S(c.Expected)) << S(c.Expr);
}

}  // namespace
