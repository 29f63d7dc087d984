// Report forms: a 1,000-row register form to PDF through the band renderer
// (layout over the rows, format masks, page overlays, "page N of M")
// against a throwaway program that draws the same texts and lines straight
// onto a QPdfWriter at the same places (the limit). Both embed the same
// Nanum font. Three runs; prints each side's time and ours / limit.
#include "framework/ui/reports/VyReportDocument.h"
#include "framework/ui/reports/VyReportFonts.h"
#include "framework/ui/reports/VyReportFormat.h"
#include "framework/ui/reports/VyReportOutput.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 1000;
constexpr double kRowMm = 7;
// The header band holds the title at 0 to 12 mm and the column heads at 20 to 30 mm.
constexpr double kHeaderMm = 30;
constexpr double kFooterMm = 10;
// The same margin is used on all four sides, for ours and for the limit.
constexpr double kMargin = 10;
// Column offsets and widths of the register's seven fields.
const double kX[] = {0, 20, 80, 130, 170, 210, 250};
// Each column ends where the next begins. The last one ends at 250 + 27 = 277 mm, which is the 297
// mm landscape A4 width minus two margins.
const double kW[] = {20, 60, 50, 40, 40, 40, 27};
// These names serve both as the table's columns and as the detail band's field bindings, so both
// sides read values by the same index.
const char *const kColumns[] = {"S_CODE",   "NAME",     "START", "BANK_DIST",
                                "BANK_H_S", "APP_DATE", "REMARK"};
const char *const kHeads[] = {"번호",       "제방 명칭", "시점", "연장(m)",
                              "둑마루표고", "지정일",    "비고"};
// The masks are indexed like kColumns, and only the distance, height and date columns have one.
const char *const kMasks[] = {"", "", "", "#,##0.00", "0.00", "yyyy-mm-dd", ""};

// Values are added in column order, starting at i = 1. Row 3, for example, gets a distance of
// 3703.5, a height of 10 + 3 * 0.25 = 10.75 and the date 2000-01-04.
TVyReportTable Rows()
{
    QStringList columns;
    for (const char *c : kColumns) columns << QString::fromLatin1(c);
    TVyReportTable rows(columns);
    for (int i = 1; i <= kRows; ++i)
        rows.AddRow({QString::number(i), QStringLiteral("금강 제방 %1호").arg(i),
                     QStringLiteral("충청남도 공주시 %1번지").arg(100 + i), 1234.5 * i,
                     10.0 + i % 17 * 0.25, QDate(2000, 1, 1).addDays(i),
                     QStringLiteral("개수완료")});
    return rows;
}

// The form has one page header, one detail band repeated per row, and one page footer. Their
// heights must match the constants that the limit uses to break pages.
TVyReportForm Form()
{
    TVyReportForm f;
    f.Page.Size = QPageSize::A4;
    f.Page.Orientation = QPageLayout::Landscape;
    f.Page.MarginsMm = {kMargin, kMargin, kMargin, kMargin};
    auto &head = f.AddBand(TVyBandKind::PageHeader, kHeaderMm);
    head.Text(0, 0, 277, 12, QStringLiteral("하 천 현 황 대 장 조 서 (하 천 개 수 현 황)"))
        .Size(16)
        .Bold()
        .Centred();
    for (int c = 0; c < 7; ++c) {
        head.Frame(kX[c], 20, kW[c], 10);
        head.Text(kX[c], 20, kW[c], 10, QString::fromUtf8(kHeads[c])).Centred();
    }
    auto &row = f.AddBand(TVyBandKind::Detail, kRowMm);
    for (int c = 0; c < 7; ++c) {
        // Each field is inset by 1 mm on each side, so its text stays clear of the column rules.
        row.Field(kX[c] + 1, 0, kW[c] - 2, kRowMm, QString::fromLatin1(kColumns[c]),
                  QString::fromLatin1(kMasks[c]));
        row.Line(kX[c], 0, kX[c], kRowMm);
    }
    // The right edge and the bottom rule close each row's cell grid.
    row.Line(277, 0, 277, kRowMm);
    row.Line(0, kRowMm, 277, kRowMm);
    // The placeholders are filled by the renderer. The limit prints the same "N / M" text itself.
    f.AddBand(TVyBandKind::PageFooter, kFooterMm)
        .Text(0, 2, 277, 8, QStringLiteral("[PAGE] / [PAGES]"))
        .Centred();
    return f;
}

// The timing covers building the rows, the form and the document, and writing the PDF.
double Ours(const QString &file)
{
    QElapsedTimer t;
    t.start();
    TVyReportTable rows = Rows();
    const TVyReportDocument doc = TVyReportDocument::Build(Form(), &rows);
    if (!VyWriteReportPdf(doc, file)) std::fprintf(stderr, "ours: cannot write\n");
    return t.nsecsElapsed() / 1e6;
}

// The limit: the same page breaks, texts (formatted alike) and lines, drawn
// directly.
double Limit(const QString &file)
{
    QElapsedTimer t;
    t.start();
    TVyReportTable rows = Rows();
    // There are no page margins here, so every coordinate below adds kMargin itself.
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    QPainter p(&writer);
    // At 600 dpi, 1 mm is about 23.62 device units.
    const double u = 600 / 25.4;  // device units per mm
    auto font = [&](double pt, bool bold) {
        TVyReportFont f;
        f.Points = pt;
        f.Bold = bold;
        // Uses the same font conversion as the report, so both PDFs embed the same font.
        return VyReportQFont(f, u);
    };
    const QFont title = font(16, true), body = font(9, false);
    // A 0.2 mm line width, given in device units.
    QPen pen(Qt::black, 0.2 * u, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    const double bodyTop = kMargin + kHeaderMm;
    // The body is 210 - 20 - 30 - 10 = 150 mm, and 150 / 7 gives 21 rows per page. The 0.01 keeps
    // an exact multiple from rounding down. That gives (1000 + 20) / 21 = 48 pages.
    const int perPage = int((210 - 2 * kMargin - kHeaderMm - kFooterMm + 0.01) / kRowMm);
    const int pages = (kRows + perPage - 1) / perPage;
    // Turns a rectangle in millimetres into device units.
    auto R = [&](double x, double y, double w, double h) {
        return QRectF(x * u, y * u, w * u, h * u);
    };
    for (int page = 0; page < pages; ++page) {
        if (page > 0) writer.newPage();
        p.setFont(title);
        p.setPen(Qt::black);
        p.drawText(R(kMargin, kMargin, 277, 12), Qt::AlignCenter,
                   QStringLiteral("하 천 현 황 대 장 조 서 (하 천 개 수 현 황)"));
        p.setFont(body);
        for (int c = 0; c < 7; ++c) {
            p.setPen(pen);
            p.drawRect(R(kMargin + kX[c], kMargin + 20, kW[c], 10));
            p.setPen(Qt::black);
            p.drawText(R(kMargin + kX[c], kMargin + 20, kW[c], 10), Qt::AlignCenter,
                       QString::fromUtf8(kHeads[c]));
        }
        // Every page takes 21 rows except the last, which takes rows 987 to 999, 13 in all.
        for (int r = page * perPage; r < std::min(kRows, (page + 1) * perPage); ++r) {
            const double y = bodyTop + (r - page * perPage) * kRowMm;
            for (int c = 0; c < 7; ++c) {
                p.setPen(Qt::black);
                p.drawText(R(kMargin + kX[c] + 1, y, kW[c] - 2, kRowMm),
                           Qt::AlignLeft | Qt::AlignVCenter,
                           VyFormatReportValue(rows.Value(r, c), QString::fromLatin1(kMasks[c])));
                p.setPen(pen);
                p.drawLine(QPointF((kMargin + kX[c]) * u, y * u),
                           QPointF((kMargin + kX[c]) * u, (y + kRowMm) * u));
            }
            p.drawLine(QPointF((kMargin + 277) * u, y * u),
                       QPointF((kMargin + 277) * u, (y + kRowMm) * u));
            p.drawLine(QPointF(kMargin * u, (y + kRowMm) * u),
                       QPointF((kMargin + 277) * u, (y + kRowMm) * u));
        }
        p.setPen(Qt::black);
        // The footer text starts at 210 - 10 - 10 + 2 = 192 mm, matching the footer band's 2 mm
        // offset.
        p.drawText(R(kMargin, 210 - kMargin - kFooterMm + 2, 277, 8), Qt::AlignCenter,
                   QStringLiteral("%1 / %2").arg(page + 1).arg(pages));
    }
    // Ending the painter finishes the PDF inside the timed span.
    p.end();
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char **argv)
{
    // Uses the offscreen platform unless one is already set, so the bench runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The fonts must be loaded before either side builds a QFont.
    VyLoadReportFonts();
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
    const QString limit = dir.filePath(QStringLiteral("limit.pdf"));
    // The warm-up times are thrown away.
    Ours(ours);  // warm: fonts and glyph caches on both sides
    Limit(limit);
    std::vector<double> o, l, ratio;
    for (int run = 0; run < 3; ++run) {
        o.push_back(Ours(ours));
        l.push_back(Limit(limit));
        ratio.push_back(o.back() / l.back());
        std::printf("run %d: ours %.1f ms, limit %.1f ms, ours/limit %.2f\n", run + 1, o.back(),
                    l.back(), ratio.back());
    }
    // Each vector is sorted on its own, so the median ratio need not come from the run with the
    // median times.
    std::sort(o.begin(), o.end());
    std::sort(l.begin(), l.end());
    std::sort(ratio.begin(), ratio.end());
    // These are the sizes of the files from the last timed run.
    std::printf("1,000-row register form to PDF (%lld / %lld bytes)\n", QFileInfo(ours).size(),
                QFileInfo(limit).size());
    std::printf("ours  ms min/median/max: %.1f / %.1f / %.1f\n", o[0], o[1], o[2]);
    std::printf("limit ms min/median/max: %.1f / %.1f / %.1f\n", l[0], l[1], l[2]);
    std::printf("ours/limit min/median/max: %.2f / %.2f / %.2f\n", ratio[0], ratio[1], ratio[2]);
    return 0;
}
