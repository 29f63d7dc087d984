/*
 * Implements the scale bar widget. Measure works out the bar's size, its interval length in pixels
 * and the world distance each interval covers, from the font, the screen dpi and the view's
 * grapher. AdjustToView resizes the widget to that size, and Render draws the intervals and
 * labels. Factor converts world distances in the map's coordinate units into the bar's label
 * units. Pressing and dragging moves the widget over its parent, and OnMove fires on release.
 */
#include "framework/view/views/VyScaleBar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <exception>

#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/view/views/VyDrawBox.h"

TVyScaleBar::TVyScaleBar(QWidget *parent) : QWidget(parent)
{
    Font = QApplication::font();
    Font.setPointSize(6);
    resize(217, 33);
    setCursor(Qt::PointingHandCursor);
}

QString TVyScaleBar::LabelText(double value) const
{
    // Fixed decimals when trailing zeros are wanted or the value has a fraction (2.5 with
    // NumDecimals 1 gives "2.5"); otherwise a whole value prints without decimals, e.g. 200 as
    // "200".
    if (ShowTrailingZeros || value != std::trunc(value))
        return QString::number(value, 'f', std::max(0, NumDecimals));
    return QString::number(value, 'g', 15);
}

TVyScaleBar::TMeasure TVyScaleBar::Measure(TVyBaseGIS *gis, const TVyGrapher *grapher,
                                           double factor) const
{
    TMeasure m;
    const QFontMetrics fm(Font, const_cast<TVyScaleBar *>(this));
    // Room for half of a "0" label to the left of the bar's start, plus one pixel.
    m.Width = fm.horizontalAdvance(QString::number(0.0, 'f', std::max(0, NumDecimals))) / 2 + 1;
    // Falls back to 96 dpi when the widget reports none.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    double perUnit = dpi;
    if (IntervalLengthUnits == suMms) perUnit = dpi / 25.4;
    if (IntervalLengthUnits == suCms) perUnit = dpi / 2.54;
    // E.g. 1 cm at 96 dpi: 96 / 2.54 = 37.8, rounded to 38 pixels per interval.
    m.IntervalPixels = int(std::lround(perUnit * IntervalLength));
    m.Width += m.IntervalPixels * IntervalNumber;
    // Without a grapher (the demonstration bar) each interval covers 10 world units.
    m.IntervalWorld = grapher ? grapher->ScreenDistToWorldY(m.IntervalPixels) : 10.0;
    const double total = IntervalNumber * m.IntervalWorld * factor;
    // Half of the last label sticks out past the bar's end.
    m.Width += fm.horizontalAdvance(LabelText(total)) / 2;
    m.UnitText =
        QString::fromLatin1(CoordsUnitsTable[IsValidCoordsUnits(Units) ? Units : 0].ShortName);
    // A map in degrees is labelled "deg", whatever Units says.
    if (gis && gis->MapInfo() && gis->MapInfo()->GetCoordsUnits() == cudeg)
        m.UnitText = QStringLiteral("deg");
    m.Width += fm.horizontalAdvance(QStringLiteral(" ") + m.UnitText) + 1;
    m.TextHeight = std::max(fm.height(), fm.boundingRect(m.UnitText).height());
    // The text row is as tall as the tallest of the unit text and every label.
    for (int k = 1; k <= IntervalNumber; ++k)
        m.TextHeight = std::max(m.TextHeight,
                                fm.boundingRect(LabelText(factor * k * m.IntervalWorld)).height());
    const int penWidth = std::max(1, LinesPen.width());
    // Pen width above and below the bar, the text row, the bar and three spare pixels.
    m.Height = penWidth + m.TextHeight + BarHeight + penWidth + 3;
    return m;
}

double TVyScaleBar::Factor() const
{
    auto *box = dynamic_cast<TVyDrawBox *>(parentWidget());
    // If any part is missing (no map view, no map, map inactive, no map info), labels stay in
    // world units.
    if (!box || !box->GIS() || !box->GIS()->Active() || !box->GIS()->MapInfo()) return 1.0;
    const TVyCoordsUnits mapUnits = box->GIS()->MapInfo()->GetCoordsUnits();
    // Degrees have no length factor, so they are shown unconverted.
    if (mapUnits == cudeg || !IsValidCoordsUnits(mapUnits) || !IsValidCoordsUnits(Units))
        return 1.0;
    // Ratio of the map unit's factor to the label unit's: with factors 1 and 1000, a distance of
    // 500 map units is labelled 0.5.
    return CoordsUnitsTable[mapUnits].Factor / CoordsUnitsTable[Units].Factor;
}

namespace {

// The rectangle a Windows Rectangle(l, t, r, b) call outlines: the pen
// covers columns l..r-1 and rows t..b-1.
QRect WinRect(int l, int t, int r, int b)
{
    // E.g. WinRect(0, 0, 10, 5) is a 9 by 4 QRect, which a one-pixel pen outlines over ten columns
    // and five rows.
    return QRect(l, t, r - l - 1, b - t - 1);
}

}  // namespace

bool TVyScaleBar::AdjustToView()
{
    auto *box = dynamic_cast<TVyDrawBox *>(parentWidget());
    // resizing_ is set while this call resizes the widget, so any AdjustToView reached during that
    // resize returns false.
    if (!box || !box->GIS() || resizing_) return false;
    const TMeasure m = Measure(box->GIS(), &box->Grapher(), Factor());
    if (m.Width <= 0 || m.Height <= 0) return false;
    // The bar never grows beyond its parent view.
    const QSize want(std::min(box->width(), m.Width), std::min(box->height(), m.Height));
    if (size() != want) {
        resizing_ = true;
        resize(want);
        resizing_ = false;
    }
    return true;
}

void TVyScaleBar::Render(QPainter &p)
{
    auto *box = dynamic_cast<TVyDrawBox *>(parentWidget());
    // During a resize, or when not on a map view, the bar is drawn as the demonstration bar.
    const bool onMap = box && box->GIS() && !resizing_;
    if (onMap && !AdjustToView()) return;
    const double factor = onMap ? Factor() : 1.0;
    const TMeasure m =
        onMap ? Measure(box->GIS(), &box->Grapher(), factor) : Measure(nullptr, nullptr, 1.0);
    const QRect r = rect();
    if (box && Transparent)
        p.drawImage(r, box->Bitmap(), QRect(pos() - box->ClientRect().topLeft(), r.size()));
    else
        p.fillRect(r, Color);
    p.setFont(Font);
    p.setPen(LinesPen);
    const QFontMetrics fm(Font, this);
    const int penWidth = std::max(1, LinesPen.width());
    // The first interval starts far enough in to leave room for half the first label, plus a
    // pixel.
    int left = fm.horizontalAdvance(LabelText(0)) / 2 + 1;
    // The bar sits below the row of labels.
    const int top = m.TextHeight + 1;
    const int bottom = top + 2 * penWidth + BarHeight;
    bool major = true;
    auto centredText = [&](int x, int y, const QString &text) {
        const int w = fm.horizontalAdvance(text);
        // Labels are always drawn in black, then the line pen is restored for the next interval.
        p.setPen(QPen(QColor(0, 0, 0)));
        p.drawText(QPoint(x - w / 2, y + fm.ascent()), text);
        p.setPen(LinesPen);
    };
    for (int i = 0; i < IntervalNumber; ++i) {
        const int right = left + m.IntervalPixels;
        const QRect cell = WinRect(left, top, right, bottom);
        switch (Appearance) {
        case apBlock:
            p.setBrush(major ? MajorBrush : MinorBrush);
            p.drawRect(cell);
            break;
        case apBlockAlternate: {
            // Two half-height cells with swapped brushes; the lower one starts at mid - 1 so that
            // both outlines share a row.
            const int mid = top + (bottom - top) / 2;
            p.setBrush(major ? MajorBrush : MinorBrush);
            p.drawRect(WinRect(left, top, right, mid));
            p.setBrush(major ? MinorBrush : MajorBrush);
            p.drawRect(WinRect(left, mid - 1, right, bottom));
            break;
        }
        // The ruler draws only the left, bottom and right sides of each interval.
        case apRuler:
            p.drawLine(left, top, left, bottom - 1);
            p.drawLine(left, bottom - 1, right - 1, bottom - 1);
            p.drawLine(right - 1, bottom - 1, right - 1, top);
            break;
        }
        // Each interval's left edge is labelled i times its world length, converted by factor.
        centredText(left, 0, LabelText(factor * i * m.IntervalWorld));
        // Advances one pixel less than the interval so that neighbouring cells share their border
        // column.
        left += m.IntervalPixels - 1;
        major = !major;
    }
    // The last label, at the bar's end, carries the unit text and sits one pixel lower than the
    // others.
    centredText(left, 1, LabelText(factor * IntervalNumber * m.IntervalWorld) + " " + m.UnitText);
}

void TVyScaleBar::paintEvent(QPaintEvent *)
{
    // A failure while painting shows an error box instead of leaving the paint event as an
    // exception.
    try {
        QPainter p(this);
        Render(p);
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
}

void TVyScaleBar::mousePressEvent(QMouseEvent *event)
{
    moving_ = true;
    // grab_ is the press point inside the widget; each move shifts the widget by the cursor's
    // offset from it, keeping that point under the cursor.
    grab_ = event->position().toPoint();
}

void TVyScaleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!moving_) return;
    move(pos() + event->position().toPoint() - grab_);
}

void TVyScaleBar::mouseReleaseEvent(QMouseEvent *)
{
    // OnMove fires only after a drag that began with a press on the bar.
    if (!moving_) return;
    moving_ = false;
    try {
        if (OnMove) OnMove(this);
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
    update();
}
