// The ruled caption-and-value tables of the official register forms: a
// block is a title cell at the left and rows beside it, each row split
// into cells of a caption and a value (a field of the row, or a label the
// window fills by name), with an optional word after the value ("원",
// "%", "까지").
#pragma once

#include <QMarginsF>
#include <QString>

#include <vector>

struct TVyReportBand;
struct TVyReportForm;

struct TFormCell {
    QString Caption;
    QString Value;     // a column, or a label's name when it starts with "lbl"
    QString After;     // a word printed after the value
    QString Mask;      // the value's number or date mask
    double Share = 1;  // the cell's part of the row's width
};

using TFormRow = std::vector<TFormCell>;

// Draws the block at (X, Y), Width wide, each row RowMm high; the title
// cell is TitleMm wide (none when 0), each caption CaptionMm. Returns the
// block's bottom.
double FormBlock(TVyReportBand &Band, double X, double Y, double Width, const QString &Title,
                 const std::vector<TFormRow> &Rows, double RowMm = 7, double TitleMm = 16,
                 double CaptionMm = 26, double Points = 8);

// An empty register form on A3 landscape (the official registers) or A4
// portrait, with its margins in millimetres (left, top, right, bottom).
TVyReportForm RegisterForm(const QString &Name, const QString &Caption, bool A3Landscape,
                           const QMarginsF &MarginsMm);
