#include "framework/model/richtext/VyRtfWriter.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include "framework/model/core/VyCodec.h"

namespace {

bool IsAscii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// Text with the RTF specials escaped.
QByteArray Escaped(const QString &text)
{
    QByteArray out;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator || u == '\n') {
            out += "\\line ";
        } else if (u == 0x00A0) {
            out += "\\~";
        } else if (u < 0x20) {
            // Other control characters are dropped.
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(int(int16_t(u))) + '?';
        }
    }
    return out;
}

QByteArray HexBytes(const QByteArray &bytes)
{
    QByteArray out;
    for (char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        // ';' is escaped too, since the reader ends a font name at a bare ';' but keeps an escaped
        // one; other bytes go out as two hex digits, e.g. 0xB0 as \'b0.
        if (u < 0x80 && u != '\\' && u != '{' && u != '}' && u != ';') {
            out += char(u);
        } else {
            out += "\\'";
            out += QByteArray::number(u, 16).rightJustified(2, '0');
        }
    }
    return out;
}

QString FamilyOf(const QTextCharFormat &f, const QTextDocument &doc)
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty()) return families.first();
    return doc.defaultFont().family();
}

// With no point size in the format or the default font (pointSizeF is -1 for a pixel-sized font),
// 12 pt is used.
double PointsOf(const QTextCharFormat &f, const QTextDocument &doc)
{
    if (f.fontPointSize() > 0) return f.fontPointSize();
    const double d = doc.defaultFont().pointSizeF();
    return d > 0 ? d : 12;
}

class TTables {
public:
    int Font(const QString &family)
    {
        // Font names are written in the Korean code page: a name is kept
        // as that code page holds it.
        const QString name = IsAscii(family) ? family : Cp949ToString(StringToCp949(family));
        // The index in the list is the N written as \fN.
        const int i = fonts_.indexOf(name);
        if (i >= 0) return i;
        fonts_ << name;
        return int(fonts_.size()) - 1;
    }
    // 0 is the automatic colour.
    int Colour(const QColor &c)
    {
        // Alpha is dropped, so colours differing only in alpha share one entry.
        const QRgb rgb = c.rgb() & 0xFFFFFF;
        const int i = colours_.indexOf(rgb);
        // Indices start at 1 because ColourTable writes an empty entry 0 first.
        if (i >= 0) return i + 1;
        colours_ << rgb;
        return int(colours_.size());
    }
    QByteArray FontTable() const
    {
        QByteArray out = "{\\fonttbl";
        for (int i = 0; i < fonts_.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil";
            if (IsAscii(fonts_[i]))
                out += ' ' + HexBytes(fonts_[i].toLatin1());
            else
                out += "\\fcharset129 " + HexBytes(StringToCp949(fonts_[i]));
            out += ";}";
        }
        return out + '}';
    }
    QByteArray ColourTable() const
    {
        // The leading ';' is the empty automatic entry, which the reader keeps as an invalid
        // colour.
        QByteArray out = "{\\colortbl;";
        for (QRgb c : colours_)
            out += "\\red" + QByteArray::number(qRed(c)) + "\\green" +
                   QByteArray::number(qGreen(c)) + "\\blue" + QByteArray::number(qBlue(c)) + ';';
        return out + '}';
    }

private:
    QStringList fonts_;
    QList<QRgb> colours_;
};

bool HasDoubleByte(const QString &text)
{
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if ((u >= 0x1100 && u <= 0x11FF) || (u >= 0x2E80 && u <= 0x9FFF) ||
            (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0xF900 && u <= 0xFAFF) ||
            (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// The character controls of a run; a run with double-byte text gives them
// for that text as well (\dbch\af\afs), as word processors read them.
QByteArray CharControls(const QTextCharFormat &f, const QTextDocument &doc, TTables &tables,
                        bool doubleByte)
{
    const QByteArray font = QByteArray::number(tables.Font(FamilyOf(f, doc)));
    const QByteArray size = QByteArray::number(qRound(PointsOf(f, doc) * 2));
    QByteArray out;
    // The double-byte font and size equal the run's own, and \loch switches back before \f and
    // \fs.
    if (doubleByte) out += "\\dbch\\af" + font + "\\afs" + size + "\\loch";
    out += "\\f" + font + "\\fs" + size;
    // Weights above Medium are written as bold.
    if (f.fontWeight() > QFont::Medium) out += "\\b";
    if (f.fontItalic()) out += "\\i";
    if (f.fontUnderline()) out += "\\ul";
    if (f.fontStrikeOut()) out += "\\strike";
    // A foreground with no brush gets no \cf, so the reader leaves it automatic.
    if (f.foreground().style() != Qt::NoBrush)
        out += "\\cf" + QByteArray::number(tables.Colour(f.foreground().color()));
    return out;
}

QByteArray Paragraph(const QTextBlock &block, const QTextDocument &doc, TTables &tables)
{
    QByteArray out = "\\pard";
    const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    // Only the horizontal flags count; anything not centred, right or justified is written as \ql.
    if (a & Qt::AlignHCenter)
        out += "\\qc";
    else if (a & Qt::AlignRight)
        out += "\\qr";
    else if (a & Qt::AlignJustify)
        out += "\\qj";
    else
        out += "\\ql";
    if (block.textList())
        out += "{\\*\\pn\\pnlvlblt\\pnf0\\pnindent360{\\pntxtb\\'b7}}\\fi-360\\li360"
               "{\\pntext\\f0\\'b7\\tab}";
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!frag.isValid()) continue;
        // Each fragment has its own group so its controls end with it; the space delimits the last
        // control word.
        out += '{' + CharControls(frag.charFormat(), doc, tables, HasDoubleByte(frag.text())) +
               ' ' + Escaped(frag.text()) + '}';
    }
    // Every block, the last included, ends with \par; the reader's FinishDocument drops the
    // resulting empty trailing block.
    return out + "\\par";
}

}  // namespace

QByteArrayList WriteRtf(const QTextDocument &doc)
{
    TTables tables;
    QByteArrayList body;
    // The body is built before the tables, since writing fragments fills them.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) body << Paragraph(b, doc, tables);
    QByteArrayList lines;
    lines << "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1" << tables.FontTable() << tables.ColourTable();
    lines += body;
    lines << "}";
    return lines;
}
