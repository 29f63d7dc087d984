// Writes a QTextDocument as rich text (RTF) in the subset that the reader
// takes back: one line per paragraph after the header, font and colour
// tables; text outside 7-bit ASCII as Unicode escapes with a "?" fall-back.
#pragma once

#include <QByteArrayList>

class QTextDocument;

// The lines of the document's RTF text (no line ends).
QByteArrayList WriteRtf(const QTextDocument &doc);
