/*
 * Tests TVyIniFile and its number and window-placement helpers. It checks that the encoding is
 * detected (CP949 or UTF-8, with a BOM taken only when UTF-8 text follows it), that a file is
 * written back byte for byte, that section and key lookup ignores letter case, and that each Write
 * call rewrites the file unless a TVyIniBatch is alive. The float helpers must use sixteen fixed
 * decimals and a '.' whatever the C++ or C locale is. The readers must return 0 on bad text and
 * the default only for a missing key.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <locale>
#include <string>

#include "framework/model/core/VyCodec.h"
#include "framework/model/system/VyIniFile.h"

namespace {

// Returns the raw file bytes, so that the tests compare exact file content without going through
// the ini parser.
QByteArray ReadAll(const QString &name)
{
    QFile f(name);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Puts exact bytes on disk, so that a test can seed a file in a chosen encoding before TVyIniFile
// reads it.
void WriteAll(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

}  // namespace

TEST(IniFile, Cp949FileWithKoreanSectionsRoundTrips)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("USTRAVI.INI"));
    // The seed is CP949 with CRLF line ends, a comment line, a blank line and Korean names, so the
    // round trip also has to keep comments, blank lines and line ends.
    const QByteArray original =
        StringToCp949(QStringLiteral("; "
                                     "설정\r\n[관리청]\r\n관리청번호=01\r\n\r\n[RecentFiles]"
                                     "\r\nCount=1\r\nRF1=C:\\지도\\한강.VM2\r\n"));
    WriteAll(name, original);
    {
        TVyIniFile ini(name);
        EXPECT_EQ(ini.Encoding(), TVyIniEncoding::Cp949);
        EXPECT_EQ(ini.ReadString(QStringLiteral("관리청"), QStringLiteral("관리청번호"), QString()),
                  QStringLiteral("01"));
        // The section and key are given in lower case here but stored as "RecentFiles" and "RF1",
        // so this proves that lookup ignores letter case.
        EXPECT_EQ(ini.ReadString(QStringLiteral("recentfiles"), QStringLiteral("rf1"), QString()),
                  QStringLiteral("C:\\지도\\한강.VM2"));
        EXPECT_EQ(ini.ReadSections(),
                  (QStringList{QStringLiteral("관리청"), QStringLiteral("RecentFiles")}));
        // Rewrites the file with no changes made; the compare after the scope shows that the
        // rewrite reproduces the original bytes.
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadAll(name), original);  // written back byte for byte

    TVyIniFile ini(name);
    // The file is read back right after these calls with no UpdateFile, so each write reaches the
    // disk at once. The new section is appended at the end and the existing key is replaced in
    // place. The file stays CP949 with CRLF, new lines included.
    ini.WriteString(QStringLiteral("하천자원"), QStringLiteral("제방"), QStringLiteral("255"));
    ini.WriteString(QStringLiteral("관리청"), QStringLiteral("관리청번호"), QStringLiteral("07"));
    const QByteArray after = ReadAll(name);
    EXPECT_FALSE(TVyCodec::IsValidUtf8(after.constData(), after.size()));
    EXPECT_EQ(
        Cp949ToString(after),
        QStringLiteral("; 설정\r\n[관리청]\r\n관리청번호=07\r\n\r\n[RecentFiles]\r\nCount=1\r\n"
                       "RF1=C:\\지도\\한강.VM2\r\n[하천자원]\r\n제방=255\r\n"));
}

TEST(IniFile, NewFilesAreUtf8AndUtf8FilesStayUtf8)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("new.ini"));
    {
        TVyIniFile ini(name);
        // A file that does not exist yet is created as UTF-8 with LF line ends and no spaces
        // around '='.
        ini.WriteInteger(QStringLiteral("지목"), QStringLiteral("대"), 3);
    }
    EXPECT_EQ(ReadAll(name), QStringLiteral("[지목]\n대=3\n").toUtf8());
    TVyIniFile ini(name);
    EXPECT_EQ(ini.Encoding(), TVyIniEncoding::Utf8);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("지목"), QStringLiteral("대"), 0), 3);
    // A missing key returns the default that was passed in, here -1.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("지목"), QStringLiteral("없음"), -1), -1);
    ini.DeleteKey(QStringLiteral("지목"), QStringLiteral("대"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("지목"), QStringLiteral("대")));
    ini.EraseSection(QStringLiteral("지목"));
    // After the only key is deleted and its section erased, no sections remain.
    EXPECT_TRUE(ini.ReadSections().isEmpty());
}

TEST(IniFile, Cp949TextStartingWithTheBomBytesStaysCp949)
{
    // EF BB and BF BB are CP949 characters; what follows them is not UTF-8.
    const QByteArray cp949("\xEF\xBB\xBF\xBB=1\n", 7);
    TVyIniFile a(QStringLiteral("/nonexistent/a.ini"));
    // LoadFromBytes parses in memory, so the paths under /nonexistent are never opened.
    a.LoadFromBytes(cp949);
    EXPECT_EQ(a.Encoding(), TVyIniEncoding::Cp949);
    // The bytes come back unchanged, so the leading EF BB BF was not stripped as a BOM.
    EXPECT_EQ(a.ToBytes(), cp949);
    TVyIniFile b(QStringLiteral("/nonexistent/b.ini"));
    // A real BOM followed by valid UTF-8 is detected as UTF-8, and "[s]" is still found as the
    // first section.
    b.LoadFromBytes(QByteArray("\xEF\xBB\xBF[s]\nk=1\n"));
    EXPECT_EQ(b.Encoding(), TVyIniEncoding::Utf8);
    EXPECT_EQ(b.ReadInteger(QStringLiteral("s"), QStringLiteral("k"), 0), 1);
}

TEST(IniFile, BatchWritesOnceAndQuotesAreStripped)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("b.ini"));
    // The seed has spaces around '=' and a quoted value followed by a trailing space.
    WriteAll(name, "[A]\nk = \"quoted value\" \n");
    TVyIniFile ini(name);
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("K"), QString()),
              QStringLiteral("quoted value"));
    {
        // While the batch lives, writes stay in memory and the file keeps its old bytes. The file
        // is written once, when the batch is destroyed.
        TVyIniBatch batch(ini);
        ini.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1\n2"));
        EXPECT_EQ(ReadAll(name), QByteArray("[A]\nk = \"quoted value\" \n"));
    }
    // On the rewrite the line is written as "k=" with its quotes and without the trailing space.
    // The newline inside "1\n2" becomes a space, so the value stays on one line.
    EXPECT_EQ(ReadAll(name), QByteArray("[A]\nk=\"quoted value\"\nx=1 2\n"));
}

TEST(IniNumbers, WriteIniFloatFixedSixteenDecimals)
{
    // There are always sixteen decimals, so 1e-11 prints as zero at that precision.
    EXPECT_EQ(FormatIniFloat(1.5), QStringLiteral("1.5000000000000000"));
    EXPECT_EQ(FormatIniFloat(1e-11), QStringLiteral("0.0000000000000000"));
    EXPECT_EQ(FormatIniFloat(-2.25), QStringLiteral("-2.2500000000000000"));
    QTemporaryDir dir;
    TVyIniFile ini(dir.filePath(QStringLiteral("n.ini")));
    WriteIniFloat(ini, QStringLiteral("S"), QStringLiteral("F"), 1.5);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("F"), QString()),
              QStringLiteral("1.5000000000000000"));
    // The sixteen-decimal text parses back to exactly 1.5.
    EXPECT_EQ(ReadIniFloat(ini, QStringLiteral("S"), QStringLiteral("F"), 0), 1.5);
}

// One text to store and the value ReadIniFloat should then return.
struct ReadCase {
    const char *text;
    double expected;
};

TEST(IniNumbers, ReadersNeverFail)
{
    QTemporaryDir dir;
    TVyIniFile ini(dir.filePath(QStringLiteral("r.ini")));
    // Text that cannot be read ("12,5", "abc", "") gives 0.0, not the default 9.0; only a missing
    // key gives the default, as the check after the loop shows. "1e-11" also gives 0.0.
    const ReadCase cases[] = {
        {"12.5", 12.5}, {" -3 ", -3.0}, {"1e-11", 0.0}, {"12,5", 0.0},
        {"abc", 0.0},   {"", 0.0},      {"+4", 4.0},    {"1.5000000000000000", 1.5},
    };
    for (const ReadCase &c : cases) {
        ini.WriteString(QStringLiteral("S"), QStringLiteral("F"), QString::fromLatin1(c.text));
        EXPECT_EQ(ReadIniFloat(ini, QStringLiteral("S"), QStringLiteral("F"), 9.0), c.expected)
            << c.text;
    }
    EXPECT_EQ(ReadIniFloat(ini, QStringLiteral("S"), QStringLiteral("missing"), 2.75), 2.75);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("x12"));
    // Bad integer text gives 0 rather than the default 5. "$FF" reads as hex 255, and 99999999999,
    // beyond the 32-bit range of 2147483647, gives 0.
    EXPECT_EQ(ReadIniInteger(ini, QStringLiteral("S"), QStringLiteral("I"), 5), 0);
    EXPECT_EQ(ReadIniInteger(ini, QStringLiteral("S"), QStringLiteral("missing"), 5), 5);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("$FF"));
    EXPECT_EQ(ReadIniInteger(ini, QStringLiteral("S"), QStringLiteral("I"), 5), 255);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("99999999999"));
    EXPECT_EQ(ReadIniInteger(ini, QStringLiteral("S"), QStringLiteral("I"), 5), 0);
}

namespace {
// A numpunct facet with ',' as the decimal point and '.' grouping digits by three, installed as
// the global C++ locale to show that the helpers ignore it.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};
}  // namespace

TEST(IniNumbers, IndependentOfTheGlobalCppLocale)
{
    // locale::global returns the previous locale; it is put back at the end. EXPECT failures do
    // not abort the test, so that restore still runs.
    const std::locale saved =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(FormatIniFloat(1234.5), QStringLiteral("1234.5000000000000000"));
    double v = 0;
    EXPECT_TRUE(ParseIniFloat(QStringLiteral("1234.25"), v));
    EXPECT_EQ(v, 1234.25);
    // The comma form is refused even though the global locale uses a comma.
    EXPECT_FALSE(ParseIniFloat(QStringLiteral("1234,25"), v));
    std::locale::global(saved);
}

TEST(IniNumbers, IndependentOfTheProcessLocale)
{
    // A null argument only queries the locale. The text is copied because a later setlocale call
    // may overwrite the buffer it points to.
    const char *old = setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    // A failed setlocale leaves the locale unchanged, so skipping here needs no restore.
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale here";
    EXPECT_EQ(FormatIniFloat(0.5), QStringLiteral("0.5000000000000000"));
    double v = 0;
    EXPECT_TRUE(ParseIniFloat(QStringLiteral("0.25"), v));
    EXPECT_EQ(v, 0.25);
    setlocale(LC_NUMERIC, saved.c_str());
}

TEST(WindowPlacement, SaveAndRestore)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("formspos.ini"));
    TVyWindowPlacement p;
    // With no file yet, restore reports false.
    EXPECT_FALSE(RestoreFormPlacement(name, QStringLiteral("frmMain"), 1024, 768, p));
    p.ShowCmd = 3;
    p.MinX = p.MinY = p.MaxX = p.MaxY = -1;
    p.Top = 10, p.Left = 20, p.Bottom = 500, p.Right = 700;
    const QStringList lines{QStringLiteral("첫째"), QStringLiteral("second")};
    // The extra lines are saved next to the placement under the same form name.
    SaveFormPlacement(name, QStringLiteral("frmMain"), p, &lines);
    TVyWindowPlacement q;
    // back starts with a stale entry to show that restore replaces the list rather than appending
    // to it.
    QStringList back{QStringLiteral("stale")};
    EXPECT_TRUE(RestoreFormPlacement(name, QStringLiteral("frmMain"), 1024, 768, q, &back));
    EXPECT_EQ(q.ShowCmd, 3);
    EXPECT_EQ(q.Bottom, 500);
    EXPECT_EQ(q.Right, 700);
    EXPECT_EQ(back, lines);
    // Missing position keys fall back to the screen-based defaults.
    TVyIniFile ini(name);
    ini.DeleteKey(QStringLiteral("frmMain"), QStringLiteral("Top"));
    ini.DeleteKey(QStringLiteral("frmMain"), QStringLiteral("Bottom"));
    EXPECT_TRUE(RestoreFormPlacement(name, QStringLiteral("frmMain"), 1024, 768, q));
    // With Top and Bottom deleted, 96 and 672 are one eighth and seven eighths of the 768 screen
    // height passed in.
    EXPECT_EQ(q.Top, 96);
    EXPECT_EQ(q.Bottom, 672);
}
