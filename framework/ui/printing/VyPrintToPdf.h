// Printing where no printer is installed: the user is asked whether to
// write a PDF file instead, and names the file. The texts are the
// program's: the framework's own are English, and a program shows its own
// by installing them at start-up (SetPrintToPdfTexts). The file dialog
// offers PDF files and proposes "<document name>.pdf" in the folder of the
// last PDF file named in this session (the home folder at first).
#pragma once

#include <QString>

struct TVyPrintToPdfTexts {
    QString Question = QStringLiteral("No printer is installed.\nPrint to a PDF file instead?");
    QString Caption = QStringLiteral("Print");             // the question's box
    QString SaveCaption = QStringLiteral("Save as PDF");   // the file dialog
    QString Filter = QStringLiteral("PDF (*.pdf)|*.pdf");  // the dialogs' "text|patterns"
};

void SetPrintToPdfTexts(const TVyPrintToPdfTexts &Texts);
const TVyPrintToPdfTexts &PrintToPdfTexts();

// Asks the question; true when the user answers yes.
bool VyAskPrintToPdf();
// Asks for the PDF file, proposing DocumentName (a form's or a map's name;
// characters a file name cannot hold become "_") with ".pdf"; the chosen
// file, its folder proposed the next time, or empty when cancelled.
QString VyAskPdfFileName(const QString &DocumentName);
