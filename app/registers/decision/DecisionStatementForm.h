// The river-district decision statement form "frmQR_BK3": A3 landscape in
// two columns without a gap, each column one district (its heading with
// the river, the start and end, the bank side, the district number, the
// drawing and photograph numbers, and under it the statement), so each
// sheet holds two districts side by side.
#pragma once

#include <QString>

#include "framework/ui/reports/VyReportForm.h"

// The statement's query (parameter VR_STREAM, exact match): the districts
// of one river with "시점" and "종점" written out with parcel number and
// station.
QString DecisionStatementSql();

// The form; the river name goes to "lblRiverName".
TVyReportForm DecisionStatementForm();
