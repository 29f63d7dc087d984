// Reads the rich-text (RTF) subset that a rich-text block keeps into a
// QTextDocument: paragraphs with their alignment and bullets, line breaks
// and tabs, and characters with their font name, size, colour, bold,
// italic, underline and strike-out. Text comes from plain characters, the
// code-page escapes (\'hh in the document's ANSI code page) and Unicode
// escapes (\uN with \ucN fall-back characters).
//
// Everything else is skipped: style sheets, document information, headers
// and footers, pictures, embedded objects and every "\*" destination. A
// field shows its result text; its instruction (a link, an include) is never
// followed. The input is checked as it is read: its size, the nesting depth
// of groups, the lengths of control words and their numbers, and the number
// of fonts and colours; a text that breaks a limit or is not RTF raises
// EVyError with SRtfCorrupted ("Rich text is corrupted: ...").
#pragma once

#include <QByteArray>

class QTextDocument;

inline constexpr const char *SRtfCorrupted = "Rich text is corrupted";

// Limits of the reader.
inline constexpr int RtfMaxBytes = 16 * 1024 * 1024;
inline constexpr int RtfMaxDepth = 100;
inline constexpr int RtfMaxWordLength = 32;
inline constexpr int RtfMaxNumberDigits = 10;
inline constexpr int RtfMaxTableEntries = 1000;

// Replaces doc's content with the document of rtf.
void ReadRtf(const QByteArray &rtf, QTextDocument &doc);
