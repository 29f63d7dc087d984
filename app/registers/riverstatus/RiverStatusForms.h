// The official report forms of the river-status register, declared as
// data: the river overview ("[별지 제2호 서식]"), the survey control points
// ("[별지 제3호 서식]"), the flow quantities ("[별지 제4호 서식]"), the three
// river-zone forms ("[별지 제5호 서식]") and the river improvement
// ("[별지 제8호 서식]"). Each prints the rows of its own query (one detail
// band per row; no rows: the form once with empty fields).
#pragma once

#include "framework/ui/reports/VyReportForm.h"

TVyReportForm HaCodeForm();
TVyReportForm QuantForm();
// Which: 1 river zone, 2 coastal (flood-control) zone, 3 planned river site.
TVyReportForm DistrictForm(int Which);
TVyReportForm SurveyForm();
// The levee's sheet: the levee in the detail band, one sub-detail row per
// revetment and appurtenance pair.
TVyReportForm BankForm();
