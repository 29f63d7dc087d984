// Texts of DXF files: decoding by the drawing's code page (UTF-8 from
// AutoCAD 2007 files on), the "\U+XXXX" and "\M+NXXXX" escapes, and the
// formatting codes of multi-line texts.
#pragma once

#include <QString>

#include <string>

enum class TVyCadEncoding { Cp949, Latin1, Utf8 };

// The encoding of a drawing from its $ACADVER and $DWGCODEPAGE.
TVyCadEncoding CadEncodingOf(const std::string &version, const std::string &codePage);

// Decodes raw bytes and the unicode escapes in them.
QString DecodeCadText(const std::string &bytes, TVyCadEncoding encoding);

// The plain text of a multi-line text: "\P" becomes a line break, "\~" a
// space, "%%c/%%d/%%p" their signs, font, height, colour and other codes
// and grouping braces are dropped, "\\", "\{" and "\}" are kept as signs.
QString PlainMText(const QString &text);
// The same for single-line text: only the "%%" codes.
QString PlainText(const QString &text);
