/*
 * Implements the common database helpers. OpenWith binds positional parameters on a caller's query
 * and opens it; LookUp runs a one-row query on the data module's scratch query qryTemp and returns
 * one column. Each public function catches std::exception, shows an information box with one of
 * the header's messages and returns its failure value: false, an empty text, or the name or code
 * it was given. Every look-up replaces qryTemp's SQL, so a caller still walking rows of qryTemp
 * loses them.
 */
#include "app/shell/database/DbFunctions.h"

#include <QComboBox>

#include <exception>
#include <initializer_list>

#include "app/shell/database/DM.h"
#include "framework/model/system/VyDialogs.h"

namespace {

const QString kTitle = QStringLiteral("하천관리시스템");

void Inform(const char *text)
{
    ShowMessageBox(QString::fromUtf8(text), kTitle, MB_OK | MB_ICONINFORMATION);
}

// Returns false both when the query opens with no rows and when it throws, so callers cannot tell
// the two apart; the message box appears only for the throw.
bool OpenWith(TVyQuery &DataSet, std::initializer_list<QString> values)
{
    try {
        DataSet.Close();
        int i = 0;
        // Parameters are bound by position, in the order of the list.
        for (const QString &v : values) DataSet.SetParam(i++, v);
        DataSet.Open();
        return !DataSet.IsEmpty();
    } catch (const std::exception &) {
        Inform(STableQueryError);
        return false;
    }
}

TVyQuery &Scratch()
{
    // logic_error derives from std::exception, so the public callers turn a missing data module
    // into their usual failure message.
    if (!DM) throw std::logic_error("The data module does not exist.");
    return DM->qryTemp;
}

// The first row's column of a one-statement look-up on the scratch query;
// empty when no row matches.
QString LookUp(const QString &sql, std::initializer_list<QString> values, const QString &column)
{
    TVyQuery &q = Scratch();
    q.Close();
    q.SetSQL(sql);
    int i = 0;
    for (const QString &v : values) q.SetParam(i++, v);
    q.Open();
    // No matching row gives a null QString, which the layer look-ups below treat as "not found".
    return q.IsEmpty() ? QString() : q.AsString(column);
}

}  // namespace

bool OpenDataSet2(TVyQuery &DataSet, const QString &V1, const QString &V2)
{
    return OpenWith(DataSet, {V1, V2});
}

bool OpenDataSet3(TVyQuery &DataSet, const QString &V1, const QString &V2, const QString &V3)
{
    return OpenWith(DataSet, {V1, V2, V3});
}

QString GetCodeName(const QString &Gubun, const QString &Code)
{
    try {
        return LookUp(QStringLiteral("SELECT CODE_NAME FROM CODETABLE WHERE GUBUN = :GUBUN AND "
                                     "CODE = :CODE"),
                      {Gubun, Code}, QStringLiteral("CODE_NAME"));
    } catch (const std::exception &) {
        Inform(SCodeValueError);
        return QString();
    }
}

QString GetCodeByName(const QString &Gubun, const QString &Name)
{
    try {
        return LookUp(QStringLiteral("SELECT CODE FROM CODETABLE WHERE GUBUN = :GUBUN AND "
                                     "CODE_NAME = :CODE_NAME"),
                      {Gubun, Name}, QStringLiteral("CODE"));
    } catch (const std::exception &) {
        Inform(SCodeValueError);
        return QString();
    }
}

QString LayerCodeByName(const QString &Name)
{
    try {
        // The name is trimmed before the look-up and the code found is trimmed after it. With no
        // match or a blank code, the trimmed name comes back: " X " gives "X". After an exception
        // the untrimmed input is returned.
        const QString name = Name.trimmed();
        const QString code =
            LookUp(QStringLiteral("SELECT LY_CODE FROM LAYER WHERE LY_NAME = :LY_NAME"), {name},
                   QStringLiteral("LY_CODE"))
                .trimmed();
        return code.isEmpty() ? name : code;
    } catch (const std::exception &) {
        Inform(SLookupFailed);
        return Name;
    }
}

QString LayerNameByCode(const QString &Code)
{
    try {
        const QString code = Code.trimmed();
        const QString name =
            LookUp(QStringLiteral("SELECT LY_NAME FROM LAYER WHERE LY_CODE = :LY_CODE"), {code},
                   QStringLiteral("LY_NAME"))
                .trimmed();
        // Mirrors LayerCodeByName: with no match or a blank name, the trimmed code itself is
        // returned.
        return name.isEmpty() ? code : name;
    } catch (const std::exception &) {
        Inform(SLookupFailed);
        return Code;
    }
}

void FillRiverNameCombo(const QString &FormName, QComboBox &Combo, const QStringList &RiverNames)
{
    // These windows get no all-rivers entry, so index 0 is already their first river.
    static const QStringList withoutAll = {
        QStringLiteral("frmOB1"), QStringLiteral("frmAL1"), QStringLiteral("frmAL2"),
        QStringLiteral("frmAL3"), QStringLiteral("frmAL4"), QStringLiteral("frmAL5"),
        QStringLiteral("frmAL7"), QStringLiteral("frmAL8"), QStringLiteral("frmCA2")};
    static const QStringList startOnFirstRiver = {
        QStringLiteral("frmOB2_5"), QStringLiteral("frmOB2_6"), QStringLiteral("frmBK4"),
        QStringLiteral("frmBK7")};
    Combo.clear();
    if (!withoutAll.contains(FormName, Qt::CaseSensitive)) Combo.addItem(QStringLiteral("전체"));
    Combo.addItems(RiverNames);
    // Index 1 is the first river only because no window in startOnFirstRiver is also in
    // withoutAll, so all of them have the all-rivers entry at 0.
    Combo.setCurrentIndex(startOnFirstRiver.contains(FormName, Qt::CaseSensitive) ? 1 : 0);
}
