// Test helper: reads a PDF file back with poppler's tools (pdftotext,
// pdffonts, pdftoppm), so report tests check what a reader of the file sees.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// One word as pdftotext -bbox finds it, in millimetres from the page's
// top-left corner.
struct TPdfWord {
    int Page = 0;  // from 0
    QString Text;
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

// The text of each page (pdftotext -layout), in order.
QStringList PdfPagesText(const QString &pdf);

// Every word with its box.
std::vector<TPdfWord> PdfWords(const QString &pdf);

// The words equal to text, in page order.
std::vector<TPdfWord> FindPdfWords(const std::vector<TPdfWord> &words, const QString &text);

// pdffonts' listing (name, type, embedded ...).
QString PdfFonts(const QString &pdf);

// One page (from 0) rendered by pdftoppm at dpi.
QImage PdfPageImage(const QString &pdf, int page, int dpi);
