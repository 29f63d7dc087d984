// What the official forms "<별지 제5호 서식(n)>" of the old river-status
// register share: A3 landscape with margins top 20 mm, bottom 11 mm, left
// 30 mm, right 20 mm; a first-page header with the form's number, its
// title and the river-system label "lblStreamName" (with "수계명"), and a
// last-page footer with "작성년월일" and the date of the last row printed.
#pragma once

#include <QHash>
#include <QString>

#include "framework/ui/reports/VyReportForm.h"

inline constexpr double kOldSheetWidth = 370;  // between the margins
inline constexpr double kOldSheetHeight = 266;

// The form with its first-page header (HeadMm high; the texts above in its
// top 28 mm, or 35 mm with a subtitle under the title) and last-page
// footer; returns the form. Number: 1 to 11.
TVyReportForm OldSheet(const QString &Name, int Number, const QString &Title, double HeadMm,
                       const QString &DateColumn, const QString &DateMask = {},
                       const QString &DateCaption = QStringLiteral("작성년월일"),
                       const QString &Subtitle = {});

// The first-page header band of an old sheet.
TVyReportBand &OldSheetHead(TVyReportForm &Form);

// The label "lblRiverName" (the map's name) after "하천명" at (X, Y).
void OldRiverNameLabel(TVyReportBand &Band, double X, double Y);

// A caption and a field side by side in ruled cells.
void CaptionAndField(TVyReportBand &Band, double X, double Y, double CaptionMm, double FieldMm,
                     double HeightMm, const QString &Caption, const QString &Column,
                     const QString &Mask = {});

// A value of the first row in a header (a header prints before any row):
// a label the print fills from that column.
TVyReportItem &FirstRowValue(TVyReportBand &Band, double X, double Y, double W, double H,
                             const QString &Column);
// The form's first-row labels: label name -> column.
QHash<QString, QString> FirstRowValues(const TVyReportForm &Form);
