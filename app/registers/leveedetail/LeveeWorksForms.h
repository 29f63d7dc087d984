// The report forms of the levee detail register: the official levee works
// record "제 방 공 사 기 록 대 장" (frmQR_BK7, one A3 sheet per work) and
// its query, and the levee location sketch's row query (frmQR_BK7_1, the
// levee location form of the location-map prints).
#pragma once

#include <QString>

#include "framework/ui/reports/VyReportForm.h"

// Parameters VR_STREAM (the river), VF_CODE, VS_CODE (kind and
// serial patterns, "%" for every work of the river).
QString LeveeWorksSql();
// The labels "lblStream" and "lblRiver" are filled by the caller.
TVyReportForm LeveeWorksForm();
// Parameters VR_STREAM and VS_CODE: the levee with its start ("기점") and
// end ("종점") written out.
QString LeveeSketchSql();
