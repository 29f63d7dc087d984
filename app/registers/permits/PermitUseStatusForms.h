// The report forms of the permit use status register: the permit location
// sketch "인허가 위치도" (frmQR_CA2: the permit's labels and the main
// view's picture on A4) and the permit register "인 허 가  사 용 현 황"
// (frmQR_CA2_1: one A3 sheet per permit) with its query.
#pragma once

#include <QString>
#include <QStringList>

#include "framework/ui/reports/VyReportForm.h"

// Labels lblLicenseNum, lblStreamName, lblRiverName, lblObject,
// lblContent, lblStart, lblLast, lblName; the picture imgApp.
TVyReportForm PermitSketchForm();
// Parameters VR_STREAM (exact), VF_CODE, VS_CODE (patterns).
QString PermitRegisterSql();
// Labels lblStream and lblRiver.
TVyReportForm PermitRegisterForm();
