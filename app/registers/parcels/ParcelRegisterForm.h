// The parcel list form "frmQR_BK4" ("구역의 지번외 조서"): A4 portrait, the
// title, print date and column heads on the first page, one line per
// parcel as the register's grid holds it.
#pragma once

#include <QStringList>

#include "framework/ui/reports/VyReportForm.h"

TVyReportForm ParcelRegisterForm();
// The grid's fields the form prints.
QStringList ParcelRegisterFields();
