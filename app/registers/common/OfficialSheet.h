// What the official register sheets share: A3 landscape paper, the ruled
// frame, the paper note "364mm x 257mm" / "(보존용지(1종) 70g/m²)" at the
// bottom right, the approval mark "30300-28111비" / "99. 6. 14. 개정승인" at
// the bottom left, "작성연월일" with the date, and ruled rows of cells
// holding heads, texts or fields.
#pragma once

#include <QString>

#include <vector>

#include "framework/ui/reports/VyReportForm.h"

inline constexpr double kSheetLeft = 10;
inline constexpr double kSheetTop = 10;
inline constexpr double kSheetWidth = 400;
inline constexpr double kSheetBottom = 287;  // the frame's foot on the paper

// A3 landscape with the frame; bands print from the top margin down to
// BodyBottomMm on the paper (the page-level texts below stay free).
TVyReportForm OfficialSheet(const QString &Name, const QString &Caption, double BodyBottomMm = 276);

// How the sheet's date prints.
enum class TSheetDate {
    Label,   // the label "lblDate" the register fills
    Column,  // a column of the current row (e.g. M_DATE)
    None,    // the label is there but disabled
};

// The paper note, the approval mark (disabled when not Approval), and
// "작성연월일" with the date, in the overlay.
void AddSheetFoot(TVyReportForm &Form, bool Approval, TSheetDate Date,
                  const QString &DateColumn = {});

// The page header's form number ("[별지 제2호 서식]") and title (bold,
// underlined), both on the paper; returns the header band.
TVyReportBand &AddSheetHead(TVyReportForm &Form, const QString &Number, const QString &Title,
                            double HeightMm);

// A cell of a ruled row: a head (grey), a fixed text, or a field.
struct TSheetCell {
    double Width = 0;
    QString Text;    // head or fixed text
    QString Column;  // a field of the row (empty: Text)
    QString Mask = {};
    bool Head = false;
    double Points = 9;
};
TSheetCell HeadCell(double Width, const QString &Text, double Points = 9);
TSheetCell TextCell(double Width, const QString &Text, double Points = 9);
TSheetCell FieldCell(double Width, const QString &Column, const QString &Mask = {},
                     double Points = 9);

// Ruled cells side by side from X at Y, each Height high (a memo field
// wraps inside its cell).
void CellRow(TVyReportBand &Band, double X, double Y, double Height,
             const std::vector<TSheetCell> &Cells);
// A superscript "3" or "2" at the given spot.
void Superscript(TVyReportBand &Band, double X, double Y, const QString &Digit);
