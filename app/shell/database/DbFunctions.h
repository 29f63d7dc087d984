// The database functions of the common-functions module: the query openers
// of the info tool, the code-table and layer-table look-ups and the river
// list filler. Failures are told in an information box ("테이블 조회
// Error", "코드값 획득 오류!", "조회실패") and answered with the failure
// value; the look-ups run on the data module's scratch query.
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class TVyQuery;

inline constexpr const char *STableQueryError = "테이블 조회 Error";
inline constexpr const char *SCodeValueError = "코드값 획득 오류!";
inline constexpr const char *SLookupFailed = "조회실패";

// Closes the query, sets its parameters 0, 1 (and 2) to the texts, opens
// it; true when it holds a row.
bool OpenDataSet2(TVyQuery &DataSet, const QString &V1, const QString &V2);
bool OpenDataSet3(TVyQuery &DataSet, const QString &V1, const QString &V2, const QString &V3);

QString GetCodeName(const QString &Gubun, const QString &Code);
QString GetCodeByName(const QString &Gubun, const QString &Name);
QString LayerCodeByName(const QString &Name);
QString LayerNameByCode(const QString &Code);

// Fills a window's river list: "전체" first except for the windows that
// list rivers only, then RiverNames; selects the first river for the
// windows that start on one.
void FillRiverNameCombo(const QString &FormName, QComboBox &Combo, const QStringList &RiverNames);
