// The river-status register declared as data: its seven pages (river
// overview, flow quantities, river improvement with its revetments and
// appurtenances, the three kinds of river zone, survey control points), the
// query of each page with its parameters, the grid columns (the locate and
// print read a row's keys by field), the edits, the "조  회" filters, the
// map layer and the report form of each page.
#pragma once

#include <QString>

#include "app/shell/kit/PageDecl.h"

// Page names (the search windows name the page they open).
inline const QString kOverviewPage = QStringLiteral("tabshtHaCode");
inline const QString kFlowPage = QStringLiteral("tabshtQuant");
inline const QString kLeveePage = QStringLiteral("tabshtReman");
inline const QString kZonePages[3] = {QStringLiteral("tabshtDistrict1"),
                                      QStringLiteral("tabshtDistrict2"),
                                      QStringLiteral("tabshtDistrict3")};
inline const QString kSurveyPage = QStringLiteral("tabshtSurvey");
// The levee page's sub-page of appurtenances and its detail index.
inline const QString kAppurtenanceSubPage = QStringLiteral("주요부속물/유지보수사항");
inline constexpr int kRevetmentDetail = 0;
inline constexpr int kStructureDetail = 1;

TRegisterDecl RiverStatusRegister();

// The appurtenance query as designed (the river of the current levee; the
// window adds its clause for the levee or for one structure).
QString StructureSql();
// The overview, levee and zone queries' selections, shared with the report
// forms' queries.
QString OverviewSelectSql();
QString LeveeSelectSql(bool JoinedNames = false);
QString ZoneSelectSql(bool JoinedNames);
