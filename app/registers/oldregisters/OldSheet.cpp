/*
 * Builds the parts that the official forms of the old river-status register share, plus helpers
 * that place items on them. OldSheet makes the form with its first-page header and last-page
 * footer, and OldSheetHead finds that header again, adding a 28 mm one if it is missing.
 * FirstRowValue names a header label "first:" plus a column. FirstRowValues later collects those
 * names as label -> column pairs for the print job.
 */
#include "app/registers/oldregisters/OldSheet.h"

#include <QMarginsF>

#include "app/registers/common/FormTable.h"
#include "app/registers/common/OfficialSheet.h"

TVyReportForm OldSheet(const QString &Name, int Number, const QString &Title, double HeadMm,
                       const QString &DateColumn, const QString &DateMask,
                       const QString &DateCaption, const QString &Subtitle)
{
    TVyReportForm f = RegisterForm(Name, Title, true, QMarginsF(30, 20, 20, 11));
    TVyReportBand &head = f.AddBand(TVyBandKind::FirstPageHeader, HeadMm);
    head.Text(0, 0, 80, 6, QStringLiteral("<별지 제5호 서식(%1)>").arg(Number)).Size(10);
    head.Text(0, 6, kOldSheetWidth, 12, Title).Size(18).Bold().Centred();
    // The "수계명" line goes at 20 mm, or at 27 mm when a subtitle takes 18 to 25 mm, so it ends at
    // 27 or 34 mm.
    double info = 20;
    if (!Subtitle.isEmpty()) {
        head.Text(0, 18, kOldSheetWidth, 7, Subtitle).Size(12).Centred();
        info = 27;
    }
    head.Text(0, info, 18, 7, QStringLiteral("수계명 :")).Size(10);
    head.Text(18, info, 70, 7, QString()).Size(10).Named(QStringLiteral("lblStreamName"));
    TVyReportBand &foot = f.AddBand(TVyBandKind::LastPageFooter, 10);
    // The footer ends at the right margin: the caption spans 270 to 298 mm and the date field 298
    // to 370 mm.
    foot.Text(kOldSheetWidth - 100, 2, 28, 7, DateCaption + QStringLiteral(" :")).Size(10);
    foot.Field(kOldSheetWidth - 72, 2, 72, 7, DateColumn, DateMask).Size(10);
    return f;
}

namespace {

const QString kFirstRow = QStringLiteral("first:");

}  // namespace

TVyReportItem &FirstRowValue(TVyReportBand &Band, double X, double Y, double W, double H,
                             const QString &Column)
{
    return Band.Text(X, Y, W, H, QString()).Named(kFirstRow + Column);
}

QHash<QString, QString> FirstRowValues(const TVyReportForm &Form)
{
    QHash<QString, QString> values;
    for (const TVyReportBand &b : Form.Bands)
        for (const TVyReportItem &i : b.Items)
            if (i.Name.startsWith(kFirstRow)) values.insert(i.Name, i.Name.mid(kFirstRow.size()));
    return values;
}

TVyReportBand &OldSheetHead(TVyReportForm &Form)
{
    for (TVyReportBand &b : Form.Bands)
        if (b.Kind == TVyBandKind::FirstPageHeader) return b;
    // Only the first header band found is returned. A header is created only when the form has
    // none.
    return Form.AddBand(TVyBandKind::FirstPageHeader, 28);
}

void OldRiverNameLabel(TVyReportBand &Band, double X, double Y)
{
    Band.Text(X, Y, 18, 7, QStringLiteral("하천명 :")).Size(10);
    Band.Text(X + 18, Y, 70, 7, QString()).Size(10).Named(QStringLiteral("lblRiverName"));
}

void CaptionAndField(TVyReportBand &Band, double X, double Y, double CaptionMm, double FieldMm,
                     double HeightMm, const QString &Caption, const QString &Column,
                     const QString &Mask)
{
    CellRow(Band, X, Y, HeightMm, {HeadCell(CaptionMm, Caption), FieldCell(FieldMm, Column, Mask)});
}
