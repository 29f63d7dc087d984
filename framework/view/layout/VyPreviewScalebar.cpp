/*
 * Draws a scale bar as a picture on a page layout. VyMeasureScalebar derives from the page's first
 * map frame the screen length of one interval, its length in map units, the unit factor and label,
 * and the bar and label heights. VyPaintScalebarPicture sizes the picture to the entity's screen
 * box and has TVyPreviewScalebar::Draw paint the segments and labels. It then turns the background
 * colour transparent and hands the picture to the entity. CopyFrom takes the style settings of a
 * view's scale bar. A layout that fails any check stays invalid, and nothing is drawn.
 */
#include "framework/view/layout/VyPreviewScalebar.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "framework/model/drawing/VyFontFaces.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/pictures/VyCustomPicture.h"
#include "framework/view/layout/VyFirstMapFrame.h"
#include "framework/view/layout/VyPreviewBox.h"
#include "framework/view/views/VyScaleBar.h"

TVyPreviewScalebar::TVyPreviewScalebar() : Font(VyMakeFont(QStringLiteral("Arial"), 0, 12)) {}

void TVyPreviewScalebar::CopyFrom(const TVyScaleBar &bar)
{
    Color = bar.Color;
    Appearance = uint8_t(bar.Appearance);
    LinesPen = bar.LinesPen;
    MinorBrush = bar.MinorBrush;
    MajorBrush = bar.MajorBrush;
    IntervalLength = bar.IntervalLength;
    IntervalLengthUnits = uint8_t(bar.IntervalLengthUnits);
    IntervalNumber = bar.IntervalNumber;
    NumDecimals = bar.NumDecimals;
    Units = uint8_t(bar.Units);
    ShowTrailingZeros = bar.ShowTrailingZeros;
}

QString TVyPreviewScalebar::LabelText(double value) const
{
    // Fixed notation with NumDecimals digits (clamped to 0..15) applies when trailing zeros are
    // wanted or the value has a fraction; 2.5 with 2 decimals gives "2.50", while 500 otherwise
    // gives "500".
    if (ShowTrailingZeros || value != std::trunc(value))
        return QString::number(value, 'f', std::clamp(NumDecimals, 0, 15));
    return QString::number(value, 'g', 15);
}

namespace {
// 200 MB of picture: far more than a bar across a large printed sheet.
constexpr qint64 MaxScalebarPixels = 50'000'000;

// The rectangle a Windows Rectangle(l, t, r, b) call covers: the outline
// takes columns l..r-1 and rows t..b-1.
QRect WinRect(int l, int t, int r, int b)
{
    // Example: WinRect(10, 0, 20, 5) has width 9 and height 4, and QPainter's outline of it covers
    // columns 10..19 and rows 0..4.
    return QRect(l, t, std::max(0, r - l - 1), std::max(0, b - t - 1));
}
}  // namespace

void TVyPreviewScalebar::Draw(int labelHeight, int barHeight, const QString &unitsText, int segment,
                              double segmentLength, double factor)
{
    // The caller must already have sized the picture.
    if (Picture.isNull()) return;
    QFont font = Font;
    // The label pixel size is at least 1.
    font.setPixelSize(std::max(1, std::abs(labelHeight)));
    QPainter p(&Picture);
    p.setFont(font);
    const QFontMetrics fm(font, &Picture);
    const int t = fm.height();
    p.fillRect(Picture.rect(), Color);
    QPen pen = LinesPen;
    const int penWidth = std::max(1, pen.width());
    p.setPen(pen);
    const QString first = ShowTrailingZeros ? LabelText(0.0) : QStringLiteral("0");
    // The bar starts half the first label's width in, so that label is not cut at the left edge.
    const int indent = fm.horizontalAdvance(first) / 2 + 1;
    int left = indent;
    // The bar sits below one text line, and its height is the bar height plus a pen width above
    // and below.
    const int top = t + 1;
    const int bottom = top + 2 * penWidth + barHeight;
    auto label = [&](const QString &text, int centreX, int y) {
        p.setPen(pen);
        p.drawText(centreX - fm.horizontalAdvance(text) / 2, y + fm.ascent(), text);
    };
    // A negative interval count draws no segments.
    const int n = std::max(0, IntervalNumber);
    for (int k = 0; k < n; ++k) {
        const int right = left + segment;
        const QBrush &even = MajorBrush, &odd = MinorBrush;
        // Even segments use the major brush and odd ones the minor. Appearance 0 stacks two
        // half-height rows with the brushes swapped, 1 draws one filled box, and any other value
        // draws an open outline.
        const QBrush &own = k % 2 == 0 ? even : odd, &other = k % 2 == 0 ? odd : even;
        if (Appearance == 0) {
            const int half = (bottom - top) / 2;
            p.setBrush(own);
            p.drawRect(WinRect(left, top, right, top + half));
            // The lower row starts one pixel up, so the two rows share a boundary line.
            const int middle = top + half - 1;
            p.setBrush(other);
            p.drawRect(WinRect(left, middle, right, middle + half));
        } else if (Appearance == 1) {
            p.setBrush(own);
            p.drawRect(WinRect(left, top, right, bottom));
        } else {
            p.drawLine(left, top, left, bottom - 1);
            p.drawLine(left, bottom - 1, right - 1, bottom - 1);
            p.drawLine(right - 1, bottom - 1, right - 1, top);
        }
        // Each label is the segment's start value: factor times k times segmentLength.
        label(LabelText(factor * k * segmentLength), left, 0);
        // Adjacent segments share one pixel column, so each step is segment - 1.
        left += segment - 1;
    }
    // The end value, then a blank and the units; the number alone is
    // centred on the bar's right end.
    const QString end = LabelText(factor * n * segmentLength);
    const int x = left - fm.horizontalAdvance(end) / 2;
    p.setPen(pen);
    p.drawText(x, 1 + fm.ascent(), end + QLatin1Char(' ') + unitsText);
}

TVyScalebarLayout VyMeasureScalebar(TVyPreviewBox &box, const TVyPreviewScalebar &bar,
                                    TVyEntity *entity, TVyGrapher &grapher)
{
    TVyScalebarLayout m;
    // A layout comes only from a custom picture entity with at least one listed map and a first
    // map frame whose map exists and whose scale units are both positive.
    if (!entity || entity->EntityID() != idCustomPicture) return m;
    if (box.GISList().Count() == 0) return m;
    std::unique_ptr<TVyPreviewEntity> frame = VyFirstMapFrame(box);
    if (!frame) return m;
    TVyGISItem *item = box.GISList().GetItem(frame->GISIndex());
    TVyBaseGIS *gis = item ? item->GIS : nullptr;
    if (!gis) return m;
    if (!(frame->PlottedUnits() > 0) || !(frame->DrawingUnits() > 0)) return m;
    const TVyCoordsUnits mapUnits =
        gis->MapInfo() ? gis->MapInfo()->GetCoordsUnits() : TVyCoordsUnits(cum);
    const bool degrees = mapUnits == cudeg;
    // Factor is the ratio of the map unit's table factor to the bar unit's. Degrees or invalid
    // units keep the default factor.
    if (!degrees && IsValidCoordsUnits(mapUnits) && IsValidCoordsUnits(bar.Units))
        m.Factor = CoordsUnitsTable[mapUnits].Factor / CoordsUnitsTable[bar.Units].Factor;
    const TRect d = grapher.WorldRectToScreen(entity->Extent());
    m.Rect = QRect(QPoint(std::min(d.Left, d.Right), std::min(d.Top, d.Bottom)),
                   QPoint(std::max(d.Left, d.Right), std::max(d.Top, d.Bottom)));
    const std::unique_ptr<TVyGrapher> fg = frame->CreateFrameGrapher(grapher);
    // Device pixels of one inch of the page, then of one interval unit.
    const double perInch = grapher.CurrentParams.Scale;
    double perUnit = perInch;
    if (bar.IntervalLengthUnits == 1) perUnit = perInch / 25.4;
    if (bar.IntervalLengthUnits == 2) perUnit = perInch / 2.54;
    m.Segment = int(std::lround(perUnit * bar.IntervalLength));
    if (!(fg->CurrentParams.Scale > 0)) return m;
    // SegmentLength is the segment's pixels converted to map units through the frame's own scale.
    m.SegmentLength = m.Segment / fg->CurrentParams.Scale;
    m.UnitsText =
        degrees ? QStringLiteral("deg")
                : QString::fromLatin1(
                      CoordsUnitsTable[IsValidCoordsUnits(bar.Units) ? bar.Units : 0].ShortName);
    // Bar and font heights are in page inches and are scaled to pixels.
    m.BarHeight = int(std::lround(bar.BarHeight * perInch));
    m.LabelHeight = int(std::lround(bar.FontHeight * perInch));
    // A bar larger than a printed page is a damaged frame, not a picture.
    const qint64 pixels = qint64(m.Rect.width() + 1) * qint64(m.Rect.height() + 1);
    m.Valid = m.Segment > 0 && pixels <= MaxScalebarPixels;
    return m;
}

void VyPaintScalebarPicture(TVyPreviewBox &box, TVyPreviewScalebar &bar, TVyEntity *entity,
                            TVyGrapher &grapher)
{
    const TVyScalebarLayout m = VyMeasureScalebar(box, bar, entity, grapher);
    if (!m.Valid) return;
    bar.Picture = QImage(m.Rect.width() + 1, m.Rect.height() + 1, QImage::Format_ARGB32);
    bar.Draw(m.LabelHeight, m.BarHeight, m.UnitsText, m.Segment, m.SegmentLength, m.Factor);
    // The background colour is the transparent colour.
    const QRgb background = bar.Color.rgb() | 0xFF000000u;
    for (int y = 0; y < bar.Picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(bar.Picture.scanLine(y));
        for (int x = 0; x < bar.Picture.width(); ++x)
            if ((line[x] | 0xFF000000u) == background) line[x] = 0;
    }
    static_cast<TVyCustomPicture *>(entity)->SetPicture(&bar.Picture);
}
