/*
 * Turns raw DXF text bytes into QStrings and strips their formatting. CadEncodingOf picks an
 * encoding from the header's version and code page, and DecodeCadText decodes with it and then
 * resolves the \U+ and \M+ escapes. PlainText or PlainMText then runs on the decoded result,
 * because the formatting codes are only recognised as characters. All functions are stateless.
 */
#include "framework/storage/cad/VyCadText.h"

#include "framework/model/core/VyCodec.h"

namespace {

// Gives the value 0..15 of one hex digit in either case, and -1 for any other character.
int HexValue(QChar c)
{
    if (c >= u'0' && c <= u'9') return c.unicode() - '0';
    if (c >= u'a' && c <= u'f') return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - 'A' + 10;
    return -1;
}

// The value of count hex digits at text[pos], or -1.
int HexAt(const QString &text, qsizetype pos, int count)
{
    // Too few characters left counts as not hex, so an escape cut off at the end of the text is
    // copied as written.
    if (pos + count > text.size()) return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = HexValue(text[pos + i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

QString ReplacePercentCodes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Each "%%x" code is read case-insensitively and replaced as a whole. "%%%" gives one "%", and
    // "%%u" and "%%o" vanish. Any other letter is no code, so "%%x" is copied one character at a
    // time; a trailing "%%" is copied too.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 2 < text.size() && text[i + 1] == u'%') {
            const QChar code = text[i + 2].toLower();
            if (code == u'c') {
                out += QChar(0x2300);
                i += 2;
                continue;
            }
            if (code == u'd') {
                out += QChar(0x00B0);
                i += 2;
                continue;
            }
            if (code == u'p') {
                out += QChar(0x00B1);
                i += 2;
                continue;
            }
            if (code == u'%') {
                out += u'%';
                i += 2;
                continue;
            }
            if (code == u'u' || code == u'o') {  // underline and overline switches
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

// Versions compare as strings, which orders equal-length names correctly, as in "AC1018" <
// "AC1021".
TVyCadEncoding CadEncodingOf(const std::string &version, const std::string &codePage)
{
    // AC1021 (AutoCAD 2007) and later keep text in UTF-8.
    if (version.size() >= 6 && version.compare(0, 2, "AC") == 0 && version >= "AC1021")
        return TVyCadEncoding::Utf8;
    // The code page is matched after trimming and upper-casing, so "ansi_949 " counts as Korean;
    // any other named page gives Latin1.
    QString page = QString::fromLatin1(codePage.c_str()).trimmed().toUpper();
    if (page == QLatin1String("ANSI_949") || page == QLatin1String("DOS949") ||
        page == QLatin1String("ANSI_1361"))
        return TVyCadEncoding::Cp949;
    if (page.isEmpty()) return TVyCadEncoding::Cp949;  // drawings of this office carry Korean text
    return TVyCadEncoding::Latin1;
}

QString DecodeCadText(const std::string &bytes, TVyCadEncoding encoding)
{
    const QByteArray raw(bytes.data(), qsizetype(bytes.size()));
    QString text;
    switch (encoding) {
    case TVyCadEncoding::Utf8: text = QString::fromUtf8(raw); break;
    case TVyCadEncoding::Cp949: text = Cp949ToString(raw); break;
    case TVyCadEncoding::Latin1: text = QString::fromLatin1(raw); break;
    }
    // Text with neither escape (checked case-insensitively) is returned as decoded, without the
    // copy below.
    if (!text.contains(QLatin1String("\\U+"), Qt::CaseInsensitive) &&
        !text.contains(QLatin1String("\\M+"), Qt::CaseInsensitive))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape needs a backslash, a kind letter and "+". When its hex digits are missing or
        // invalid, the backslash is copied as an ordinary character and scanning goes on with the
        // next one.
        if (text[i] == u'\\' && i + 2 < text.size() && text[i + 2] == u'+') {
            const QChar kind = text[i + 1].toUpper();
            if (kind == u'U') {
                const int code = HexAt(text, i + 3, 4);
                if (code >= 0) {
                    out += QChar(char16_t(code));
                    i += 6;
                    continue;
                }
            } else if (kind == u'M') {
                // \M+N XXXX: a double-byte character of code page N (5: Korean).
                const int page = HexAt(text, i + 3, 1);
                const int code = HexAt(text, i + 4, 4);
                if (page >= 0 && code >= 0) {
                    if (page == 5) {
                        // The four hex digits hold the lead byte, then the trail byte, and are
                        // decoded as one code page 949 pair. Other pages give U+FFFD. Skipping 7
                        // plus the loop step passes all eight characters.
                        const char pair[2] = {char(code >> 8), char(code & 0xFF)};
                        out += Cp949ToString(QByteArray(pair, 2));
                    } else {
                        out += QChar(0xFFFD);
                    }
                    i += 7;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

QString PlainText(const QString &text)
{
    return ReplacePercentCodes(text);
}

// Scans once. Braces are dropped outright, and a backslash takes the next character as its code; a
// lone backslash at the very end is kept. The result then has its "%%" codes replaced as in
// single-line text.
QString PlainMText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'{' || c == u'}') continue;
        if (c != u'\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar code = text[++i];
        switch (code.unicode()) {
        case 'P':
        // "\X" also gives a line break.
        case 'X': out += u'\n'; break;
        case '~': out += u' '; break;
        case '\\':
        case '{':
        case '}': out += code; break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
        case 'N': break;  // switches without a value
        case 'S': {       // stacked fraction "\Sa^b;": shown as a/b
            // Example: "\S1^2;" gives "1/2". Without a closing ';', the rest of the text becomes
            // the fraction and scanning ends.
            const qsizetype end = text.indexOf(u';', i + 1);
            const QString stack = text.mid(i + 1, (end < 0 ? text.size() : end) - i - 1);
            QString shown = stack;
            shown.replace(u'^', u'/').replace(u'#', u'/');
            out += shown;
            i = end < 0 ? text.size() : end;
            break;
        }
        default: {
            // Codes with a value ending in ';': \f \F \H \W \Q \T \A \C \c \p
            const qsizetype end = text.indexOf(u';', i + 1);
            // A value code without a closing ';' is not skipped: its letter is kept and its value
            // follows as text. An unknown code keeps its letter but loses the backslash.
            if (QStringLiteral("fFHWQTACcp").contains(code) && end >= 0)
                i = end;
            else
                out += code;
        }
        }
    }
    return ReplacePercentCodes(out);
}
