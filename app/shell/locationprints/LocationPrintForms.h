// The location-map ("약도") report forms of the facility searches: one A4
// sheet with the title, a ruled table of captions and value labels, the
// main view's picture and the print date and time. Declared as data; the
// value labels and the picture are filled by name before printing.
#pragma once

#include "framework/ui/reports/VyReportForm.h"

#include <QString>

#include <vector>

enum class TLocationKind {
    Bank = 1,          // levee search TfrmOB2_1, form TfrmQR_OB2_1
    Revetment = 2,     // revetment search TfrmOB2_2, form TfrmQR_OB2_2
    Appurtenance = 3,  // appurtenance search TfrmOB2_3, form TfrmQR_OB2_3
    MarkerStone = 4,   // marker-stone search TfrmOB2_4, form TfrmQR_OB2_4
};

// Which field of the search row fills which value label.
struct TLocationBinding {
    QString Field;  // a column of the search query, or its look-up field ("수계명", "하천명")
    QString Label;  // the value label of the form
};

struct TLocationFormInfo {
    QString FormName;     // "frmQR_OB2_1"
    QString ReportName;   // "qrptBank"
    QString PictureName;  // "imgBank"
    QString Title;        // "하천제방 위치도"
    std::vector<TLocationBinding> Bindings;
};

const TLocationFormInfo &LocationFormInfo(TLocationKind kind);

// The report form of that kind, with empty value labels and no picture.
TVyReportForm LocationPrintForm(TLocationKind kind);
