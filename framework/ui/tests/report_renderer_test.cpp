// The report band renderer: forms declared as data, laid out over rows and
// written to PDF, then read back with poppler (text, word boxes, fonts,
// pictures) as a reader of the file would see them.
#include "framework/ui/reports/VyReportDocument.h"
#include "framework/ui/reports/VyReportFormat.h"
#include "framework/ui/reports/VyReportOutput.h"
#include "support/VyPdfProbe.h"
#include "support/VyWidgetTestApp.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A fixed print time, so the [DATE] and [TIME] placeholders print a known value.
const QDateTime kPrintedAt(QDate(2026, 3, 5), QTime(14, 7, 9));

// Text without blanks. Qt's PDF writer maps no character to the blank
// glyph, so PDF readers find blanks only from the gaps between words, and
// join words that are evenly spaced ("1 / 3"); the texts are compared
// without blanks where that happens.
QString Squeezed(const QString &text)
{
    QString out;
    // Every whitespace character is dropped, line breaks included, so text split over lines also
    // reads as one run.
    for (QChar c : text)
        if (!c.isSpace()) out += c;
    return out;
}

// Each test gets its own temporary directory, which is removed along with the fixture, so PDF
// names can repeat across tests.
class ReportRenderer : public ::testing::Test {
protected:
    QString Pdf(const TVyReportDocument &doc, const QString &name = QStringLiteral("r.pdf"))
    {
        const QString file = dir_.filePath(name);
        QString error;
        // A failed write turns the writer's error message into the failure text, and the path is
        // still returned.
        EXPECT_TRUE(VyWriteReportPdf(doc, file, &error)) << error.toStdString();
        return file;
    }
    QTemporaryDir dir_;
};

// Builds n rows of NAME, DIST and GRP. NAME is the prefix plus a four-digit zero-padded number,
// DIST is i * 1000.5, and GRP groups three consecutive rows; for example, row 4 gives the prefix
// plus 0004, 4002.0 and G1.
TVyReportTable Rows(int n, const QString &prefix = QStringLiteral("행"))
{
    TVyReportTable rows({QStringLiteral("NAME"), QStringLiteral("DIST"), QStringLiteral("GRP")});
    for (int i = 1; i <= n; ++i)
        rows.AddRow({QStringLiteral("%1%2").arg(prefix).arg(i, 4, 10, QChar(u'0')), i * 1000.5,
                     QStringLiteral("G%1").arg((i - 1) / 3)});
    return rows;
}

// A register-like form: A4 portrait, 10 mm margins, 6 mm detail rows.
TVyReportForm ListForm()
{
    TVyReportForm f;
    // The paper size stays at its default. The page-count arithmetic in the tests below uses a
    // height of 297 mm.
    f.Page.MarginsMm = {10, 10, 10, 10};
    f.AddBand(TVyBandKind::PageHeader, 15).Text(0, 0, 190, 10, QStringLiteral("머리글")).Size(14);
    auto &row = f.AddBand(TVyBandKind::Detail, 6);
    row.Field(0, 0, 60, 6, QStringLiteral("NAME"));
    row.Field(60, 0, 50, 6, QStringLiteral("DIST"), QStringLiteral("#,##0.00")).RightAligned();
    row.Line(0, 6, 190, 6);
    // The footer's placeholders print the page number and the page count, for example "2 / 3".
    f.AddBand(TVyBandKind::PageFooter, 8).Text(150, 2, 40, 6, QStringLiteral("[PAGE] / [PAGES]"));
    return f;
}

TEST(ReportFormat, MasksWriteNumbersAndDates)
{
    struct Case {
        QVariant Value;
        const char *Mask;
        const char *Expected;
    };
    // Numbers are rounded to the mask's digits (1234567.891 gives 1,234,568), a negative value
    // that rounds to zero loses its sign, and a string that reads as a number is formatted while
    // any other string passes through. In date masks, quoted text is copied as it stands and mm
    // means minutes after hh but the month elsewhere, with nn as minutes. A null value gives an
    // empty text, and an empty mask gives the shortest number form.
    const Case cases[] = {
        {1234567.891, "#,##0", "1,234,568"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234.5, "#,##0.0", "-1,234.5"},
        {0.5, "0.00", "0.50"},
        {12.3456, "#,##0.0##", "12.346"},
        {12.3, "#,##0.0##", "12.3"},
        {1520, "#,##0 M", "1,520 M"},
        {-0.001, "0.0", "0.0"},
        {QStringLiteral("12.5"), "0.00", "12.50"},
        {QStringLiteral("미상"), "#,##0", "미상"},
        {QDate(2026, 3, 5), "yyyy-mm-dd", "2026-03-05"},
        {QDate(2026, 3, 5), "yyyy. m. d.", "2026. 3. 5."},
        {QDateTime(QDate(2026, 3, 5), QTime(9, 4, 7)), "yyyy\"년\" mm\"월\" dd\"일\" hh:nn",
         "2026년 03월 05일 09:04"},
        {QDateTime(QDate(2026, 3, 5), QTime(9, 4, 7)), "hh:mm:ss", "09:04:07"},
        {QStringLiteral("2026-03-05"), "yy/mm/dd", "26/03/05"},
        {QVariant(), "#,##0", ""},
        {2.5, "", "2.5"},
        {3.0, "", "3"},
    };
    // The failure message shows the mask and the value's text, so a failing case can be found.
    for (const auto &c : cases)
        EXPECT_EQ(VyFormatReportValue(c.Value, QString::fromUtf8(c.Mask)),
                  QString::fromUtf8(c.Expected))
            << c.Mask << " on " << c.Value.toString().toStdString();
}

TEST_F(ReportRenderer, TextsPrintAtTheirPositions)
{
    TVyReportForm f;
    // The margins are left, top, then the other two sides: the title's left edge at 20 + 10 mm and
    // its top at 30 + 5 mm confirm the first two.
    f.Page.MarginsMm = {20, 30, 10, 10};
    auto &title = f.AddBand(TVyBandKind::Title, 20);
    title.Text(10, 5, 50, 8, QStringLiteral("위치도"))
        .Size(18)
        .Aligned(Qt::AlignLeft | Qt::AlignTop);
    auto &row = f.AddBand(TVyBandKind::Detail, 10);
    row.Field(100, 2, 60, 6, QStringLiteral("NAME")).Aligned(Qt::AlignLeft | Qt::AlignTop);
    f.Overlay.Text(150, 280, 40, 6, QStringLiteral("OVERLAY"))
        .Aligned(Qt::AlignLeft | Qt::AlignTop);
    auto rows = Rows(2);
    // The word boxes are compared directly with form millimetres, measured from the page's
    // top-left corner.
    const auto words = PdfWords(Pdf(TVyReportDocument::Build(f, &rows, nullptr, kPrintedAt)));

    auto near = [](double a, double b) { return std::abs(a - b) < 1.5; };
    const auto t = FindPdfWords(words, QStringLiteral("위치도"));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_TRUE(near(t[0].X0, 20 + 10)) << t[0].X0;
    EXPECT_TRUE(near(t[0].Y0, 30 + 5)) << t[0].Y0;
    // Rows follow the title: the second row 10 mm below the first.
    const auto r1 = FindPdfWords(words, QStringLiteral("행0001"));
    const auto r2 = FindPdfWords(words, QStringLiteral("행0002"));
    ASSERT_EQ(r1.size(), 1u);
    ASSERT_EQ(r2.size(), 1u);
    EXPECT_TRUE(near(r1[0].X0, 120)) << r1[0].X0;
    // The first row starts below the 20 mm title band: 30 margin + 20 title + 2 field offset = 52
    // mm, and its x is 20 margin + 100 = 120 mm.
    EXPECT_TRUE(near(r1[0].Y0, 30 + 20 + 2)) << r1[0].Y0;
    EXPECT_TRUE(near(r2[0].Y0 - r1[0].Y0, 10)) << r2[0].Y0;
    const auto o = FindPdfWords(words, QStringLiteral("OVERLAY"));
    ASSERT_EQ(o.size(), 1u);
    // The overlay text lands at its own coordinates, 150 and 280 mm, with no margin added.
    EXPECT_TRUE(near(o[0].X0, 150) && near(o[0].Y0, 280)) << o[0].X0 << "," << o[0].Y0;
}

TEST_F(ReportRenderer, PageHeaderAndPageNumbersOnEveryPage)
{
    auto rows = Rows(100);
    const TVyReportDocument doc = TVyReportDocument::Build(ListForm(), &rows, nullptr, kPrintedAt);
    // 297 - 20 margins - 15 header - 8 footer = 254 mm: 42 rows of 6 mm.
    ASSERT_EQ(doc.PageCount(), 3);
    const QStringList pages = PdfPagesText(Pdf(doc));
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("머리글"))) << p;
        EXPECT_TRUE(Squeezed(pages[p]).contains(QStringLiteral("%1/3").arg(p + 1))) << p;
    }
    // 42 rows fill the 254 mm, so row 43 opens page 2 and rows 85 to 100 fall on page 3.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("행0042")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("행0043")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("행0043")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("행0100")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1,000.50")));
    // Row 100's DIST is 100 * 1000.5 = 100050, which prints as 100,050.00.
    EXPECT_TRUE(pages[2].contains(QStringLiteral("100,050.00")));
}

// Both an empty table and a null row source must give one page, with the detail band printed once
// and the summary once.
TEST_F(ReportRenderer, EmptyQueryPrintsTheBandsOnce)
{
    TVyReportForm f = ListForm();
    // Bands[1] is ListForm's detail band. The fixed text shows whether that band printed even
    // though there is no row.
    f.Bands[1].Text(120, 0, 40, 6, QStringLiteral("빈칸행"));
    f.AddBand(TVyBandKind::Summary, 6).Text(0, 0, 40, 6, QStringLiteral("합계"));
    TVyReportTable none({QStringLiteral("NAME"), QStringLiteral("DIST")});
    // The two casts give the braced list a single element type, TVyReportRows *, so the loop runs
    // first over an empty table and then over null.
    for (TVyReportRows *rows :
         {static_cast<TVyReportRows *>(&none), static_cast<TVyReportRows *>(nullptr)}) {
        const TVyReportDocument doc = TVyReportDocument::Build(f, rows, nullptr, kPrintedAt);
        EXPECT_EQ(doc.PageCount(), 1);
        const QStringList pages = PdfPagesText(Pdf(doc));
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].count(QStringLiteral("빈칸행")), 1);
        EXPECT_EQ(pages[0].count(QStringLiteral("합계")), 1);
        EXPECT_TRUE(pages[0].contains(QStringLiteral("머리글")));
    }
}

TEST_F(ReportRenderer, MultiColumnPagesRepeatTheColumnHeader)
{
    TVyReportForm f;
    f.Page.Size = QPageSize::A3;
    f.Page.Orientation = QPageLayout::Landscape;
    // A3 landscape is 420 x 297 mm. The margins (left 30, top 20, right 20, bottom 34) leave 370
    // mm, two 185 mm columns, and a height of 243 mm. The 42 mm header plus one 189.5 mm row takes
    // 231.5 mm, so each column holds one row and three rows need two sheets.
    f.Page.MarginsMm = {30, 20, 20, 34};
    f.Page.Columns = 2;
    auto &head = f.AddBand(TVyBandKind::ColumnHeader, 42);
    head.Text(0, 0, 60, 8, QStringLiteral("하천명"));
    head.Frame(0, 0, 185, 42);
    auto &row = f.AddBand(TVyBandKind::Detail, 189.5);
    row.Field(5, 5, 100, 8, QStringLiteral("NAME")).Aligned(Qt::AlignLeft | Qt::AlignTop);
    auto rows = Rows(3);
    const TVyReportDocument doc = TVyReportDocument::Build(f, &rows, nullptr, kPrintedAt);
    ASSERT_EQ(doc.PageCount(), 2);  // two statements a sheet
    const QString pdf = Pdf(doc);
    const auto words = PdfWords(pdf);
    const auto heads = FindPdfWords(words, QStringLiteral("하천명"));
    ASSERT_EQ(heads.size(),
              3u);  // each column that starts: two on the first sheet, one on the second
    EXPECT_NEAR(heads[0].X0, 30, 1.5);
    // The second column starts at 30 + 370 / 2 = 215 mm.
    EXPECT_NEAR(heads[1].X0, 30 + (420 - 50) / 2.0, 1.5);
    EXPECT_EQ(heads[1].Page, 0);
    EXPECT_EQ(heads[2].Page, 1);
    const auto second = FindPdfWords(words, QStringLiteral("행0002"));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].Page, 0);
    // Row 2 fills the second column of the first sheet: x = 30 + 185 + 5 = 220 mm, y = 20 + 42 + 5
    // = 67 mm.
    EXPECT_NEAR(second[0].X0, 30 + 185 + 5, 1.5);
    EXPECT_NEAR(second[0].Y0, 20 + 42 + 5, 1.5);
    EXPECT_EQ(FindPdfWords(words, QStringLiteral("행0003"))[0].Page, 1);
}

TEST_F(ReportRenderer, HeadersShowTheRowThatOpensTheirPageOrColumn)
{
    // Page headers: 42 rows a page, so pages open with rows 1, 43 and 85.
    TVyReportForm list = ListForm();
    // Bands[0] is ListForm's page header; a data field placed there shows the row that opens each
    // page.
    list.Bands[0].Field(100, 0, 60, 10, QStringLiteral("NAME")).Named(QStringLiteral("lblHead"));
    auto rows = Rows(100);
    auto words = PdfWords(Pdf(TVyReportDocument::Build(list, &rows, nullptr, kPrintedAt)));
    const QStringList pageHeads = {QStringLiteral("행0001"), QStringLiteral("행0043"),
                                   QStringLiteral("행0085")};
    for (int p = 0; p < 3; ++p) {
        QStringList inHeader;
        for (const auto &w : words)
            if (w.Page == p && w.Y1 < 10 + 15 && w.Text.startsWith(u'행')) inHeader << w.Text;
        EXPECT_EQ(inHeader, QStringList{pageHeads[p]}) << p;
    }

    // Column headers: one statement a column, so each header names its own row.
    TVyReportForm f;
    f.Page.Size = QPageSize::A3;
    f.Page.Orientation = QPageLayout::Landscape;
    f.Page.MarginsMm = {30, 20, 20, 34};
    f.Page.Columns = 2;
    auto &head = f.AddBand(TVyBandKind::ColumnHeader, 42);
    head.Field(0, 0, 60, 8, QStringLiteral("NAME"));
    // The detail band prints only fixed text, so every row name found must come from a column
    // header field.
    f.AddBand(TVyBandKind::Detail, 189.5).Text(5, 5, 100, 8, QStringLiteral("본문"));
    auto three = Rows(3);
    words = PdfWords(
        Pdf(TVyReportDocument::Build(f, &three, nullptr, kPrintedAt), QStringLiteral("c.pdf")));
    QStringList heads;
    for (const auto &w : words)
        if (w.Text.startsWith(u'행')) heads << QStringLiteral("%1:%2").arg(w.Page).arg(w.Text);
    EXPECT_EQ(heads, (QStringList{QStringLiteral("0:행0001"), QStringLiteral("0:행0002"),
                                  QStringLiteral("1:행0003")}));
}

// One row whose memo holds 120 lines. The memo is 6 mm high on the form, so its band has to grow,
// push down the text placed at 13 mm, and run over several pages.
TEST_F(ReportRenderer, LongMemoGrowsItsBandAcrossPageBreaks)
{
    TVyReportForm f;
    f.AddBand(TVyBandKind::PageHeader, 10).Text(0, 0, 100, 8, QStringLiteral("결정조서"));
    auto &row = f.AddBand(TVyBandKind::Detail, 20);
    row.Text(0, 0, 40, 6, QStringLiteral("1. 현황"));
    row.Memo(0, 6, 150, 6, QStringLiteral("MEMO"));
    row.Text(0, 13, 40, 6, QStringLiteral("2. 결론"));
    QStringList lines;
    // The three-digit zero-padded numbers keep every line's first word from being a prefix of
    // another's, so a startsWith match finds one word per line.
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("줄%1 토지이용 현황").arg(i, 3, 10, QChar(u'0'));
    TVyReportTable rows({QStringLiteral("MEMO")});
    rows.AddRow({lines.join(u'\n')});
    const TVyReportDocument doc = TVyReportDocument::Build(f, &rows, nullptr, kPrintedAt);
    EXPECT_GE(doc.PageCount(), 2);
    const QString pdf = Pdf(doc);
    const QStringList pages = PdfPagesText(pdf);
    ASSERT_EQ(pages.size(), doc.PageCount());
    const auto words = PdfWords(pdf);
    // Every line prints exactly once, in order, none cut at the break.
    int lastPage = 0;
    double lastY = 0;
    for (int i = 1; i <= 120; ++i) {
        std::vector<TPdfWord> w;
        for (const auto &word : words)
            if (word.Text.startsWith(QStringLiteral("줄%1").arg(i, 3, 10, QChar(u'0'))))
                w.push_back(word);
        ASSERT_EQ(w.size(), 1u) << i;
        // Each line must sit lower than the one before it, or on a later page.
        EXPECT_TRUE(w[0].Page > lastPage || (w[0].Page == lastPage && w[0].Y0 > lastY)) << i;
        // 297 - 10 mm, with 0.5 mm of slack, is the lowest point a line may reach on the page.
        EXPECT_LT(w[0].Y1, 297 - 10 + 0.5) << i;
        lastPage = w[0].Page;
        lastY = w[0].Y0;
    }
    EXPECT_GE(lastPage, 1);
    for (const QString &p : pages) EXPECT_TRUE(p.contains(QStringLiteral("결정조서")));
    // The text below the memo moved down with it, to the last page.
    const auto after = FindPdfWords(words, QStringLiteral("결론"));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].Page, doc.PageCount() - 1);
    EXPECT_GT(after[0].Y0, lastY);
}

// The overlay's NAME field takes the value of the last row placed on the page. Row 42 therefore
// shows twice on page 1 (its detail line and the overlay), and row 50 twice on page 2.
TEST_F(ReportRenderer, OverlaysShowTheRowOfPageCompletion)
{
    TVyReportForm f = ListForm();
    f.Overlay.Text(10, 285, 20, 5, QStringLiteral("작성연월일"));
    f.Overlay.Field(40, 285, 40, 5, QStringLiteral("NAME")).Named(QStringLiteral("lblLast"));
    f.Overlay.Text(100, 285, 40, 5, QStringLiteral("[DATE] [TIME]"));
    auto rows = Rows(50);
    const QStringList pages =
        PdfPagesText(Pdf(TVyReportDocument::Build(f, &rows, nullptr, kPrintedAt)));
    ASSERT_EQ(pages.size(), 2);
    // Page 1 completed after row 42, page 2 after the last row.
    const QString foot0 = pages[0].section(u'\n', -4);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("작성연월일")));
    EXPECT_EQ(pages[0].count(QStringLiteral("행0042")), 2) << pages[0].toStdString();
    EXPECT_EQ(pages[1].count(QStringLiteral("행0050")), 2);
    // The [DATE] and [TIME] placeholders print the document's print time; Squeezed removes the
    // blank between them.
    EXPECT_TRUE(Squeezed(pages[1]).contains(QStringLiteral("2026-03-0514:07:09")));
    (void)foot0;
}

TEST_F(ReportRenderer, OverlayMemosPrintTheRowOfPageCompletionWrapped)
{
    // A memo fixed on the page: each page shows the memo of its last row,
    // wrapped in the memo's width; the text below it moves down with it.
    TVyReportForm f = ListForm();
    // (Right of the rows' fields.)
    f.Overlay.Memo(130, 262, 60, 5, QStringLiteral("MEMO"));
    // This text sits 6 mm below the memo's top and must move down past the wrapped memo lines.
    f.Overlay.Text(130, 268, 60, 5, QStringLiteral("끝말"));
    TVyReportTable rows({QStringLiteral("NAME"), QStringLiteral("DIST"), QStringLiteral("MEMO")});
    // Each memo is too long for one 60 mm line, and its first word carries the row number, so the
    // memos of different pages can be told apart.
    for (int i = 1; i <= 50; ++i)
        rows.AddRow({QStringLiteral("행%1").arg(i, 4, 10, QChar(u'0')), i,
                     QStringLiteral("점검%1 제방 정기점검 호안 보수 배수문 정비").arg(i)});
    const TVyReportDocument doc = TVyReportDocument::Build(f, &rows, nullptr, kPrintedAt);
    ASSERT_EQ(doc.PageCount(), 2);
    const auto words = PdfWords(Pdf(doc));
    struct Case {
        int Page;
        const char *Memo;  // the page's completion row
        const char *Other;
    };
    // Page 1 is completed by row 42 and page 2 by row 50, so each page must show its own memo and
    // not the other page's.
    const Case cases[] = {{0, "점검42", "점검50"}, {1, "점검50", "점검42"}};
    const QStringList memoWords = {QStringLiteral("점검"), QStringLiteral("제방"),
                                   QStringLiteral("정기"), QStringLiteral("호안"),
                                   QStringLiteral("보수"), QStringLiteral("배수"),
                                   QStringLiteral("정비")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Page);
        std::vector<TPdfWord> memo, other, below;
        for (const auto &w : words) {
            if (w.Page != c.Page) continue;
            if (w.Text == QString::fromUtf8(c.Memo)) memo.push_back(w);
            if (w.Text == QString::fromUtf8(c.Other)) other.push_back(w);
            if (w.Text == QStringLiteral("끝말")) below.push_back(w);
        }
        ASSERT_EQ(memo.size(), 1u);
        EXPECT_TRUE(other.empty());
        double bottom = 0;
        int lines = 0;
        double lastY = -1;
        // A word counts as a memo word by its first two characters. Each memo word must stay
        // within the memo's 130 to 190 mm width, with half a millimetre of slack, and a new line
        // is counted whenever y jumps by more than 1 mm.
        for (const auto &w : words)
            if (w.Page == c.Page && memoWords.contains(w.Text.left(2))) {
                EXPECT_GE(w.X0, 129.5) << w.Text.toStdString();
                EXPECT_LE(w.X1, 190.5) << w.Text.toStdString();
                bottom = std::max(bottom, w.Y1);
                if (w.Y0 > lastY + 1) {
                    ++lines;
                    lastY = w.Y0;
                }
            }
        EXPECT_GE(lines, 2);
        ASSERT_EQ(below.size(), 1u);
        // The following text must start no higher than the bottom of the lowest memo word.
        EXPECT_GE(below[0].Y0, bottom - 0.5);
    }
}

TEST_F(ReportRenderer, MasterRowsReopenTheirDetailRows)
{
    TVyReportForm f;
    f.AddBand(TVyBandKind::Detail, 8).Field(0, 0, 60, 8, QStringLiteral("NAME"));
    auto &sub = f.AddBand(TVyBandKind::SubDetail, 6);
    sub.Field(10, 0, 60, 6, QStringLiteral("REVET_NAME"));
    sub.Field(80, 0, 60, 6, QStringLiteral("NAME"));  // the master's column
    TVyReportTable master({QStringLiteral("S_CODE"), QStringLiteral("NAME")});
    master.AddRow({QStringLiteral("1"), QStringLiteral("제방가")});
    master.AddRow({QStringLiteral("2"), QStringLiteral("제방나")});
    master.AddRow({QStringLiteral("3"), QStringLiteral("제방다")});
    TVyReportTable detail({QStringLiteral("BANK_CODE"), QStringLiteral("REVET_NAME")});
    detail.AddRow({QStringLiteral("2"), QStringLiteral("호안A")});
    detail.AddRow({QStringLiteral("1"), QStringLiteral("호안B")});
    detail.AddRow({QStringLiteral("2"), QStringLiteral("호안C")});
    // The link matches BANK_CODE to the master's S_CODE. Each master row is followed by its detail
    // rows in the detail table's order, master 3 has none and prints alone, and the sub-detail
    // band still reads the master's NAME.
    detail.LinkTo(QStringLiteral("BANK_CODE"), QStringLiteral("S_CODE"));
    const QStringList pages =
        PdfPagesText(Pdf(TVyReportDocument::Build(f, &master, &detail, kPrintedAt)));
    ASSERT_EQ(pages.size(), 1);
    QStringList order;
    // Blank lines are dropped and runs of spaces collapsed, so each printed band reads as one
    // line.
    for (const QString &line : pages[0].split(u'\n'))
        if (!line.trimmed().isEmpty()) order << line.simplified();
    EXPECT_EQ(order, (QStringList{"제방가", "호안B 제방가", "제방나", "호안A 제방나",
                                  "호안C 제방나", "제방다"}));
}

// GRP changes every three rows, so five rows make G0 (rows 1 to 3) and G1 (rows 4 and 5), each
// opened by its header and closed by its footer.
TEST_F(ReportRenderer, GroupBandsOpenAndCloseEachGroup)
{
    TVyReportForm f;
    f.AddBand(TVyBandKind::GroupHeader, 6).GroupColumn = QStringLiteral("GRP");
    // An empty mask prints GRP as it stands.
    f.Bands.back().Field(0, 0, 40, 6, QStringLiteral("GRP"), {}).Named(QStringLiteral("h"));
    f.Bands.back().Text(40, 0, 20, 6, QStringLiteral("시작"));
    f.AddBand(TVyBandKind::Detail, 6).Field(10, 0, 40, 6, QStringLiteral("NAME"));
    f.AddBand(TVyBandKind::GroupFooter, 6).Text(40, 0, 20, 6, QStringLiteral("끝"));
    f.Bands.back().GroupColumn = QStringLiteral("GRP");
    auto rows = Rows(5);
    const QStringList pages =
        PdfPagesText(Pdf(TVyReportDocument::Build(f, &rows, nullptr, kPrintedAt)));
    ASSERT_EQ(pages.size(), 1);
    QStringList order;
    for (const QString &line : pages[0].split(u'\n'))
        if (!line.trimmed().isEmpty()) order << line.simplified();
    EXPECT_EQ(order, (QStringList{"G0 시작", "행0001", "행0002", "행0003", "끝", "G1 시작",
                                  "행0004", "행0005", "끝"}));
}

// A group header marked NewPage gives every group its own pages: the page
// header shows the group's first row, the overlay the page's last row, and
// no page mixes two groups (nor is a page left empty before the first).
TEST_F(ReportRenderer, GroupOnNewPageGivesEachGroupItsOwnHeading)
{
    TVyReportForm f;
    f.Page.Size = QPageSize::A6;
    // A6 is 148 mm high. Taking away the 10 mm top margin, 20 mm bottom margin and 10 mm header
    // leaves 108 mm, which is 18 rows of 6 mm.
    f.Page.MarginsMm = {10, 10, 10, 20};
    auto &head = f.AddBand(TVyBandKind::PageHeader, 10);
    head.Text(0, 0, 20, 8, QStringLiteral("머리"));
    head.Field(20, 0, 30, 8, QStringLiteral("GRP"));
    // A zero-height group header prints nothing of its own; with NewPage it only starts a new page
    // when GRP changes.
    auto &group = f.AddBand(TVyBandKind::GroupHeader, 0);
    group.GroupColumn = QStringLiteral("GRP");
    group.NewPage = true;
    f.AddBand(TVyBandKind::Detail, 6).Field(10, 0, 40, 6, QStringLiteral("NAME"));
    // The overlay sits at 130 mm, below the printable area's end at 148 - 20 = 128 mm, so it never
    // overlaps the rows.
    f.Overlay.Text(10, 130, 15, 6, QStringLiteral("마지막"));
    f.Overlay.Field(25, 130, 40, 6, QStringLiteral("NAME"));
    // G0: rows 1-3, G1: rows 4-6, G2: rows 7-9, G3: rows 10-12 (on A6, 18
    // rows fill a page: G3 overflows onto a second page of its own below).
    TVyReportTable rows({QStringLiteral("NAME"), QStringLiteral("GRP")});
    for (int i = 1; i <= 9; ++i)
        rows.AddRow({QStringLiteral("행%1").arg(i, 2, 10, QChar(u'0')),
                     QStringLiteral("G%1").arg((i - 1) / 3)});
    // Rows 10 to 30 are 21 rows, all in G3: 18 fill its first page and 3 go to a fifth page.
    for (int i = 10; i <= 30; ++i)
        rows.AddRow({QStringLiteral("행%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("G3")});
    const QStringList pages =
        PdfPagesText(Pdf(TVyReportDocument::Build(f, &rows, nullptr, kPrintedAt)));
    ASSERT_EQ(pages.size(), 5);
    struct Want {
        const char *Heading, *First, *Last;
    };
    // Pages 4 and 5 both belong to G3. A null entry skips that check, so page 4 checks only its
    // first row and page 5 only its last.
    const Want want[] = {{"머리G0", "행01", "마지막행03"},
                         {"머리G1", "행04", "마지막행06"},
                         {"머리G2", "행07", "마지막행09"},
                         {"머리G3", "행10", nullptr},
                         {"머리G3", nullptr, "마지막행30"}};
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        const QString text = Squeezed(pages[p]);
        // The header prints first and the overlay last, so the squeezed text starts with the
        // heading and ends with the overlay's text.
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(want[p].Heading))) << text.toStdString();
        if (want[p].First) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(want[p].First)));
        }
        if (want[p].Last) {
            EXPECT_TRUE(text.endsWith(QString::fromUtf8(want[p].Last))) << text.toStdString();
        }
        // Only the page's group: every row on it is of that group.
        for (int i = 1; i <= 30; ++i) {
            // Group of row i: rows 1 to 9 in threes, all the rest in G3.
            const int g = i <= 9 ? (i - 1) / 3 : 3;
            // A row may appear on the page only if its group number ends the page's heading.
            const bool here = QString::fromUtf8(want[p].Heading).endsWith(QString::number(g));
            if (!here) {
                EXPECT_FALSE(text.contains(QStringLiteral("행%1").arg(i, 2, 10, QChar(u'0')))) << i;
            }
        }
    }
}

TEST_F(ReportRenderer, KoreanTextIsEmbeddedAndExtractable)
{
    TVyReportForm f;
    auto &t = f.AddBand(TVyBandKind::Title, 30);
    t.Text(0, 0, 190, 10, QStringLiteral("하 천 현 황 대 장 조 서")).Size(16).Bold();
    // Both the bold title and the text set in a named face must read back; the letter-spaced title
    // is compared without blanks.
    t.Text(0, 12, 190, 10, QStringLiteral("바탕체 명조 본문")).Face(QStringLiteral("바탕"));
    const QString pdf = Pdf(TVyReportDocument::Build(f, nullptr, nullptr, kPrintedAt));
    const QStringList pages = PdfPagesText(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(Squeezed(pages[0]).contains(QStringLiteral("하천현황대장조서")));
    EXPECT_TRUE(Squeezed(pages[0]).contains(QStringLiteral("바탕체명조본문")));
    const QString fonts = PdfFonts(pdf);
    EXPECT_TRUE(fonts.contains(QStringLiteral("NanumGothic"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("NanumMyeongjo"))) << fonts.toStdString();
    // Every font listed is embedded ("emb" column "yes").
    const QStringList lines = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty());
    // mid(2) above skips the listing's two heading lines, so each remaining line is one font.
    for (const QString &line : lines)
        EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << line.toStdString();
}

TEST_F(ReportRenderer, PdfKeepsTheFormsPaperAndScale)
{
    TVyReportForm f;
    f.Page.Size = QPageSize::A3;
    f.Page.Orientation = QPageLayout::Landscape;
    f.Page.MarginsMm = {0, 0, 0, 0};
    f.AddBand(TVyBandKind::Title, 100).Box(100, 50, 100, 20, Qt::black);
    const QString pdf = Pdf(TVyReportDocument::Build(f, nullptr, nullptr, kPrintedAt));
    // 127 dpi is 5 pixels per mm (127 / 25.4), so A3 landscape, 420 x 297 mm, renders as 2100 x
    // 1485 pixels.
    const QImage page = PdfPageImage(pdf, 0, 127);  // five pixels a millimetre
    EXPECT_NEAR(page.width(), 2100, 1);
    EXPECT_NEAR(page.height(), 1485, 1);
    EXPECT_EQ(qGray(page.pixel(750, 300)), 0);
    EXPECT_EQ(qGray(page.pixel(502, 300)), 0);  // the box's edges at 100 and 200 mm
    EXPECT_EQ(qGray(page.pixel(997, 300)), 0);
    // Pixel 497 is 99.4 mm, left of the box, and 1003 is 200.6 mm, right of it. Row 300 is 60 mm,
    // inside the box's 50 to 70 mm span, while 353 is 70.6 mm, just below it.
    EXPECT_EQ(qGray(page.pixel(497, 300)), 255);
    EXPECT_EQ(qGray(page.pixel(1003, 300)), 255);
    EXPECT_EQ(qGray(page.pixel(750, 353)), 255);
}

TEST_F(ReportRenderer, UnderlinedTextWithBlanksMarksOnlyItsOwnLine)
{
    // Blanks are left out of the drawn glyph runs; the underline must still
    // be drawn under the text and nowhere else on the sheet.
    TVyReportForm f;
    f.Page.MarginsMm = {20, 20, 20, 20};
    auto &title = f.AddBand(TVyBandKind::Title, 60);
    // Both the fixed text and the memo are underlined, and both contain blanks.
    title.Text(60, 20, 100, 10, QStringLiteral("하천 관리 대장")).Size(14).Underlined();
    title.Memo(60, 40, 60, 10, QStringLiteral("NAME")).Underlined();
    TVyReportTable rows({QStringLiteral("NAME")});
    rows.AddRow({QStringLiteral("금강 본류 구간 첫째 줄 그리고 둘째 줄까지 이어지는 글")});
    const QImage page =
        PdfPageImage(Pdf(TVyReportDocument::Build(f, &rows, nullptr, kPrintedAt)), 0, 127);
    ASSERT_FALSE(page.isNull());
    // Ink only inside the band's frame on the sheet (x 80..200 mm, y 40..100 mm).
    int outside = 0, inside = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            // Pixels lighter than mid grey are paper and are skipped; anything darker counts as
            // ink.
            if (qGray(page.pixel(x, y)) > 128) continue;
            const bool in = x >= 5 * 80 && x < 5 * 200 && y >= 5 * 40 && y < 5 * 100;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

TEST_F(ReportRenderer, PicturesFromAColumnAreCheckedBeforeTheyAreDecoded)
{
    // One black JPEG whole, the same cut in half (a damaged database
    // picture): the damaged one leaves its frame empty instead of printing a
    // part picture over grey.
    QImage black(80, 80, QImage::Format_RGB32);
    black.fill(Qt::black);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(black.save(&buffer, "JPEG", 90));
    TVyReportTable rows({QStringLiteral("PIC")});
    rows.AddRow({jpeg});
    // The second row holds only the first half of the JPEG's bytes, a cut-off file.
    rows.AddRow({jpeg.left(jpeg.size() / 2)});
    TVyReportForm f;
    f.Page.MarginsMm = {0, 0, 0, 0};
    f.AddBand(TVyBandKind::Detail, 50).ImageColumn(10, 10, 40, 40, QStringLiteral("PIC"));
    const QImage page =
        PdfPageImage(Pdf(TVyReportDocument::Build(f, &rows, nullptr, kPrintedAt)), 0, 127);
    ASSERT_FALSE(page.isNull());
    // Each row is a 50 mm band from the top edge, so the first picture covers 10 to 50 mm and the
    // second frame 60 to 100 mm. At 5 pixels per mm, x = 30 mm and y = 45 mm fall inside the
    // first, and y = 70 and 95 mm inside the second.
    EXPECT_LT(qGray(page.pixel(5 * 30, 5 * 45)), 64);          // whole picture, lower half
    EXPECT_EQ(qGray(page.pixel(5 * 30, 5 * (50 + 20))), 255);  // damaged: empty frame
    EXPECT_EQ(qGray(page.pixel(5 * 30, 5 * (50 + 45))), 255);
}

// Writing into a folder that does not exist must return false and fill in an error message.
TEST_F(ReportRenderer, UnwritablePdfIsAnError)
{
    QString error;
    EXPECT_FALSE(VyWriteReportPdf(TVyReportDocument::Build(ListForm(), nullptr),
                                  dir_.filePath(QStringLiteral("missing/x.pdf")), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
