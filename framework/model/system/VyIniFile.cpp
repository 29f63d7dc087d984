/*
 * Keeps an INI file in memory as an ordered list of sections, each holding key entries and
 * verbatim comment lines, so a rewrite reproduces every line it did not change. LoadFromBytes
 * detects the BOM, encoding and line ends and parses the lines. The Find helpers return the first
 * case-insensitive match, and every mutator calls Changed, which rewrites the whole file through
 * ToBytes and UpdateFile unless a TVyIniBatch is open or the file has no name. The free functions
 * build locale-free number handling and window placement storage on ReadString and WriteString.
 */
#include "framework/model/system/VyIniFile.h"

#include <QStringDecoder>
#include <QFile>
#include <QSaveFile>

#include <charconv>
#include <cmath>
#include <string>

#include "framework/model/core/VyCodec.h"
#include "framework/model/system/VySaveFile.h"

// One line of a section: either a key entry, or any other line kept verbatim (comments, blanks,
// lines without a usable '='), so that ToBytes can write it back unchanged.
struct TVyIniFile::Entry {
    QString key;    // empty for a comment or blank line
    QString value;  // for a comment: the line as it stands
    bool comment = false;
};

// A section and its lines in file order. header is false only for the unnamed leading section,
// which no lookup by name can reach, so keys above the first header are kept but never read.
struct TVyIniFile::TSection {
    QString name;
    bool header = true;
    std::vector<Entry> entries;
};

namespace {

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Drops one matching pair of outer quotes, single or double: 'a b' reads as a b, while 'a or a
// lone quote stays as it is. WriteString adds no quotes, so a written value that begins and ends
// with the same quote reads back without them.
QString Unquote(const QString &v)
{
    if (v.size() >= 2) {
        const QChar f = v.front(), l = v.back();
        if ((f == QLatin1Char('"') || f == QLatin1Char('\'')) && f == l)
            return v.mid(1, v.size() - 2);
    }
    return v;
}

// Turns CR and LF into spaces, so a written name or value stays on one line and cannot add keys or
// headers on the next load.
QString OneLine(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

}  // namespace

TVyIniFile::TVyIniFile(const QString &FileName) : fileName_(FileName)
{
    Load();
}

TVyIniFile::~TVyIniFile() = default;

// A missing, unreadable or unnamed file loads as empty, which gives an empty UTF-8 document that
// the first write creates.
void TVyIniFile::Load()
{
    QFile file(fileName_);
    LoadFromBytes(!fileName_.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                         : QByteArray());
}

void TVyIniFile::LoadFromBytes(const QByteArray &Bytes)
{
    // Starts over with only the leading headerless section, so every later line has a current
    // section to land in.
    sections_.clear();
    auto pre = std::make_unique<TSection>();
    pre->header = false;
    sections_.push_back(std::move(pre));
    encoding_ = TVyIniEncoding::Utf8;  // also for a new file
    bom_ = false;
    crlf_ = false;
    if (Bytes.isEmpty()) return;

    QByteArray bytes = Bytes;
    // The BOM bytes are also a CP949 character pair: they mark UTF-8 only
    // when what follows is valid UTF-8.
    if (bytes.startsWith("\xEF\xBB\xBF") &&
        TVyCodec::IsValidUtf8(bytes.constData() + 3, bytes.size() - 3)) {
        bom_ = true;
        bytes.remove(0, 3);
    }
    QString text;
    // Bytes that are valid UTF-8 (pure ASCII included) are read as UTF-8; anything else is taken
    // as CP949 and is written back in CP949.
    if (bom_ || TVyCodec::IsValidUtf8(bytes.constData(), bytes.size())) {
        encoding_ = TVyIniEncoding::Utf8;
        // A second BOM is text (U+FEFF) and must survive a rewrite.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        text = utf8(bytes);
    } else {
        encoding_ = TVyIniEncoding::Cp949;
        text = TVyCodec::ToUnicode(bytes);
    }
    // One CRLF anywhere makes every line end CRLF on the next write; otherwise every line ends
    // with LF.
    crlf_ = bytes.contains("\r\n");

    // Text after the last line end also becomes a line, so a file without a final line end gains
    // one when rewritten.
    const QStringList lines = text.split(QLatin1Char('\n'));
    TSection *current = sections_.front().get();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Line ends are written back as read; stray carriage returns at the
        // end of a line go, so that a rewrite cannot form new line ends.
        while (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (i == lines.size() - 1 && line.isEmpty()) break;  // after the last line end
        const QString t = line.trimmed();
        // A trimmed line that starts with '[' and holds a ']' opens a section. Its name is the
        // trimmed text between the '[' and the first ']', so "[ Main ] ; x" names Main, and the
        // rest of the line is dropped on rewrite. A repeated name makes a second section that the
        // Find helpers never reach.
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            auto s = std::make_unique<TSection>();
            s->name = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
            current = s.get();
            sections_.push_back(std::move(s));
            continue;
        }
        // Only an '=' after the first character makes a key. "=x", lines starting with ';' or '#',
        // and lines whose key trims to nothing fall through and are kept as comment lines. The
        // value is everything after the first '=', trimmed.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#'))) {
            const QString key = line.left(eq).trimmed();
            if (!key.isEmpty()) {
                current->entries.push_back({key, line.mid(eq + 1).trimmed(), false});
                continue;
            }
        }
        current->entries.push_back({QString(), line, true});
    }
}

// Skips the leading headerless section; with duplicate names the first section wins.
TVyIniFile::TSection *TVyIniFile::FindSection(const QString &name) const
{
    for (const auto &s : sections_)
        if (s->header && SameName(s->name, name)) return s.get();
    return nullptr;
}

// Returns the first key entry of the first matching section; comment lines never match, even when
// their text looks like the key.
TVyIniFile::Entry *TVyIniFile::FindEntry(const QString &section, const QString &key) const
{
    TSection *s = FindSection(section);
    if (!s) return nullptr;
    for (Entry &e : s->entries)
        if (!e.comment && SameName(e.key, key)) return &e;
    return nullptr;
}

QString TVyIniFile::ReadString(const QString &Section, const QString &Key,
                               const QString &Default) const
{
    const Entry *e = FindEntry(Section, Key);
    return e ? Unquote(e->value) : Default;
}

// An unchanged value writes nothing. A new key in a missing section appends that section at the
// end of the file.
void TVyIniFile::WriteString(const QString &Section, const QString &Key, const QString &Value)
{
    const QString value = OneLine(Value);
    if (Entry *e = FindEntry(Section, Key)) {
        if (e->value == value) return;
        e->value = value;
        Changed();
        return;
    }
    TVyIniFile::TSection *s = FindSection(Section);
    if (!s) {
        auto fresh = std::make_unique<TVyIniFile::TSection>();
        fresh->name = OneLine(Section);
        s = fresh.get();
        sections_.push_back(std::move(fresh));
    }
    // After the section's last key, before trailing blank or comment lines.
    auto pos = s->entries.end();
    while (pos != s->entries.begin() && std::prev(pos)->comment) --pos;
    // For entries a=1, ;x, b=2, blank, ;y the walk stops after b=2, so the new key lands before
    // the blank line. In a section that holds only comment lines, the new key goes first.
    s->entries.insert(pos, {OneLine(Key), value, false});
    Changed();
}

// Reads through ReadString, so outer quotes are removed before parsing; a missing key and a
// non-integer text both give Default.
int TVyIniFile::ReadInteger(const QString &Section, const QString &Key, int Default) const
{
    int v;
    return ParseIniInteger(ReadString(Section, Key, QString()), v) ? v : Default;
}

void TVyIniFile::WriteInteger(const QString &Section, const QString &Key, int Value)
{
    WriteString(Section, Key, QString::number(Value));
}

// Any non-zero integer is true, so "2" and "-1" read as true; text that is not an integer gives
// Default.
bool TVyIniFile::ReadBool(const QString &Section, const QString &Key, bool Default) const
{
    return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

void TVyIniFile::WriteBool(const QString &Section, const QString &Key, bool Value)
{
    WriteString(Section, Key, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TVyIniFile::SectionExists(const QString &Section) const
{
    return FindSection(Section) != nullptr;
}

bool TVyIniFile::ValueExists(const QString &Section, const QString &Key) const
{
    return FindEntry(Section, Key) != nullptr;
}

QStringList TVyIniFile::ReadSections() const
{
    QStringList out;
    for (const auto &s : sections_)
        if (s->header) out << s->name;
    return out;
}

QStringList TVyIniFile::ReadSection(const QString &Section) const
{
    QStringList out;
    if (const TVyIniFile::TSection *s = FindSection(Section))
        for (const Entry &e : s->entries)
            if (!e.comment) out << e.key;
    return out;
}

QStringList TVyIniFile::ReadSectionValues(const QString &Section) const
{
    QStringList out;
    if (const TVyIniFile::TSection *s = FindSection(Section))
        for (const Entry &e : s->entries)
            if (!e.comment) out << e.key + QLatin1Char('=') + e.value;
    return out;
}

// Removes every section with this name, not only the first, together with all the lines under
// them.
void TVyIniFile::EraseSection(const QString &Section)
{
    bool erased = false;
    for (auto it = sections_.begin(); it != sections_.end();) {
        if ((*it)->header && SameName((*it)->name, Section)) {
            it = sections_.erase(it);
            erased = true;
        } else {
            ++it;
        }
    }
    if (erased) Changed();
}

// Removes only the first matching key; a later duplicate stays and becomes the one that reads see.
void TVyIniFile::DeleteKey(const QString &Section, const QString &Key)
{
    TVyIniFile::TSection *s = FindSection(Section);
    if (!s) return;
    for (auto it = s->entries.begin(); it != s->entries.end(); ++it)
        if (!it->comment && SameName(it->key, Key)) {
            s->entries.erase(it);
            Changed();
            return;
        }
}

// Every mutator passes through here. Inside a batch only dirty_ is set, and TVyIniBatch's
// destructor writes once when the outermost batch ends.
void TVyIniFile::Changed()
{
    dirty_ = true;
    // A file without a name lives in memory only (built to be written
    // elsewhere).
    if (batch_ == 0 && !fileName_.isEmpty()) UpdateFile();
}

// Rebuilds the whole file from the model: a header line per named section, key lines as key=value
// and comment lines as stored, each followed by the line end that was read.
QByteArray TVyIniFile::ToBytes() const
{
    const QString eol = crlf_ ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const auto &s : sections_) {
        if (s->header) text += QLatin1Char('[') + s->name + QLatin1Char(']') + eol;
        for (const Entry &e : s->entries)
            text += (e.comment ? e.value : e.key + QLatin1Char('=') + e.value) + eol;
    }
    // CP949 output is chosen only for files read as CP949. bom_ is set only together with UTF-8,
    // so a BOM is never put before CP949 bytes.
    QByteArray bytes =
        encoding_ == TVyIniEncoding::Cp949 ? TVyCodec::FromUnicode(text) : text.toUtf8();
    // UTF-8 text that itself begins with U+FEFF would read back as a BOM and
    // lose that character: such text is written behind a BOM.
    const bool textStartsWithBom =
        encoding_ == TVyIniEncoding::Utf8 && text.startsWith(QChar(0xFEFF));
    if (bom_ || textStartsWithBom) bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves the old file whole; dirty_ stays set after a failure.
bool TVyIniFile::UpdateFile()
{
    const QByteArray bytes = ToBytes();
    QSaveFile out(fileName_);
    lastWriteOk_ =
        out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && CommitSaveFile(out);
    if (lastWriteOk_) dirty_ = false;
    return lastWriteOk_;
}

// --- INI numbers ---------------------------------------------------------------

bool ParseIniFloat(const QString &Text, double &Value)
{
    // from_chars refuses a leading '+', so one is dropped here. The whole text must be consumed,
    // so "1.5x" fails, and from_chars ignores the locale, so only '.' serves as the decimal mark.
    std::string s = Text.trimmed().toStdString();
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    if (s.empty()) return false;
    double v;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    Value = v;
    return true;
}

bool ParseIniInteger(const QString &Text, int &Value)
{
    // Accepts an optional sign, then decimal digits, or hex digits after '$' or '0x'.
    std::string s = Text.trimmed().toStdString();
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.erase(0, 1);
    }
    int base = 10;
    if (s.size() > 1 && s[0] == '$') {
        base = 16;
        s.erase(0, 1);
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.erase(0, 2);
    }
    // from_chars accepts its own '-' for signed types, so a second sign left after the first one
    // or after the prefix ("+-5", "$-1") is refused here.
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    long long v;
    // Parses into long long so that 32-bit hex values above INT32_MAX can be folded into the int
    // range below.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    if (negative) v = -v;
    // $80000000 becomes 2147483648 - 4294967296 = -2147483648. Decimal text is never folded, so
    // 4294967295 fails the range check.
    if (base == 16 && v > 0x7FFFFFFFLL && v <= 0xFFFFFFFFLL) v -= 0x100000000LL;  // $FFFFFFFF = -1
    if (v < INT32_MIN || v > INT32_MAX) return false;
    Value = static_cast<int>(v);
    return true;
}

QString FormatIniFloat(double Value)
{
    // Zeroing magnitudes below 1e-10 writes 5e-11 as 0.0000000000000000 instead of
    // 0.0000000000500000, and keeps a tiny negative from printing as -0.0000000000000000.
    if (std::fabs(Value) < 1e-10) Value = 0.0;
    char buf[512];
    // Fixed notation with 16 decimals; 512 bytes hold even the largest double, about 309 integer
    // digits plus the decimals.
    const auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::fixed, 16);
    if (r.ec != std::errc()) return QStringLiteral("0.0000000000000000");
    return QString::fromLatin1(buf, r.ptr - buf);
}

// Default fills in only for a missing key, after being formatted and parsed back; a present key
// that does not parse gives 0.
int ReadIniInteger(const TVyIniFile &Ini, const QString &Section, const QString &Key, int Default)
{
    int v;
    return ParseIniInteger(Ini.ReadString(Section, Key, QString::number(Default)), v) ? v : 0;
}

double ReadIniFloat(const TVyIniFile &Ini, const QString &Section, const QString &Key,
                    double Default)
{
    double v;
    // As in ReadIniInteger, Default stands in only for a missing key, after a round trip through
    // FormatIniFloat, so a Default below 1e-10 reads as 0.
    if (!ParseIniFloat(Ini.ReadString(Section, Key, FormatIniFloat(Default)), v)) return 0.0;
    return std::fabs(v) < 1e-10 ? 0.0 : v;
}

void WriteIniFloat(TVyIniFile &Ini, const QString &Section, const QString &Key, double Value)
{
    Ini.WriteString(Section, Key, FormatIniFloat(Value));
}

// --- Window placement --------------------------------------------------------

void SaveFormPlacement(const QString &IniFileName, const QString &FormName,
                       const TVyWindowPlacement &P, const QStringList *Lines)
{
    TVyIniFile ini(IniFileName);
    // The batch is declared after ini, so it is destroyed first and writes the file once while ini
    // still exists. Line keys above the new count are not deleted, but readers stop at Lines.
    TVyIniBatch batch(ini);
    ini.WriteInteger(FormName, QStringLiteral("ShowCmd"), P.ShowCmd);
    ini.WriteInteger(FormName, QStringLiteral("MinX"), P.MinX);
    ini.WriteInteger(FormName, QStringLiteral("MinY"), P.MinY);
    ini.WriteInteger(FormName, QStringLiteral("MaxX"), P.MaxX);
    ini.WriteInteger(FormName, QStringLiteral("MaxY"), P.MaxY);
    ini.WriteInteger(FormName, QStringLiteral("Top"), P.Top);
    ini.WriteInteger(FormName, QStringLiteral("Left"), P.Left);
    ini.WriteInteger(FormName, QStringLiteral("Bottom"), P.Bottom);
    ini.WriteInteger(FormName, QStringLiteral("Right"), P.Right);
    if (Lines) {
        const QString section = FormName + QStringLiteral("AddInfo");
        ini.WriteInteger(section, QStringLiteral("Lines"), static_cast<int>(Lines->size()));
        for (qsizetype i = 0; i < Lines->size(); ++i)
            ini.WriteString(section, QStringLiteral("Line") + QString::number(i), (*Lines)[i]);
    }
}

bool RestoreFormPlacement(const QString &IniFileName, const QString &FormName, int ScreenWidth,
                          int ScreenHeight, TVyWindowPlacement &P, QStringList *Lines)
{
    TVyIniFile ini(IniFileName);
    // MinX is the presence test: a missing key yields the sentinel -65535 and nothing is read. A
    // present but non-integer MinX gives 0, and reading goes on.
    if (ReadIniInteger(ini, FormName, QStringLiteral("MinX"), -65535) == -65535) return false;
    P.ShowCmd = ReadIniInteger(ini, FormName, QStringLiteral("ShowCmd"), 1);
    P.MinX = ReadIniInteger(ini, FormName, QStringLiteral("MinX"), -1);
    P.MinY = ReadIniInteger(ini, FormName, QStringLiteral("MinY"), -1);
    P.MaxX = ReadIniInteger(ini, FormName, QStringLiteral("MaxX"), -1);
    P.MaxY = ReadIniInteger(ini, FormName, QStringLiteral("MaxY"), -1);
    P.Top = ReadIniInteger(ini, FormName, QStringLiteral("Top"), ScreenHeight / 8);
    P.Left = ReadIniInteger(ini, FormName, QStringLiteral("Left"), ScreenWidth / 8);
    // Bottom and Right default from the Top and Left just read, which may be stored values: with
    // Top 100 stored and no Bottom, Bottom is 700. On a 1920x1080 screen with nothing stored, Top
    // is 135 and Bottom 945.
    P.Bottom = ReadIniInteger(ini, FormName, QStringLiteral("Bottom"), 7 * P.Top);
    P.Right = ReadIniInteger(ini, FormName, QStringLiteral("Right"), 7 * P.Left);
    if (Lines) {
        Lines->clear();
        const QString section = FormName + QStringLiteral("AddInfo");
        const int n = ReadIniInteger(ini, section, QStringLiteral("Lines"), 0);
        // The stored count is capped at 100000 lines; a zero, negative or unparsable count reads
        // no lines.
        for (int i = 0; i < n && i < 100000; ++i)
            *Lines << ini.ReadString(section, QStringLiteral("Line") + QString::number(i),
                                     QString());
    }
    return true;
}
