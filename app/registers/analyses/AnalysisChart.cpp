/*
 * Draws a list of labelled, coloured values as one series of a chosen kind. SetPoints and
 * ChangeGraph only store their argument and call Rebuild, which discards the whole chart and
 * builds a fresh one from kind_, points_ and title_, so those three members are all the state that
 * survives. Every kind but the pie gets a label axis and a value axis, swapped for horizontal
 * bars.
 */
#include "app/registers/analyses/AnalysisChart.h"

#include <QLinearGradient>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QHorizontalStackedBarSeries>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>

#include "framework/model/drawing/VyColor.h"

namespace {

QColor Colour(const TChartPoint &p)
{
    return VyToQColor(p.Colour);
}

// Bars of one series, each in its own colour: a stacked series with one set
// per category holding its value at its own place only.
template <class TBars> TBars *Bars(const std::vector<TChartPoint> &points)
{
    auto *series = new TBars;
    for (size_t i = 0; i < points.size(); ++i) {
        auto *set = new QBarSet(points[i].Label);
        // Set i carries points[i].Value at category i and 0 elsewhere, so stacking shows one bar
        // per category in that point's colour; with three points set 1 is {0, v1, 0}.
        for (size_t j = 0; j < points.size(); ++j) *set << (i == j ? points[i].Value : 0.0);
        set->setColor(Colour(points[i]));
        set->setBorderColor(Colour(points[i]));
        series->append(set);
    }
    series->setBarWidth(0.6);
    return series;
}

// Points in their own colours on a line.
void ColourPoints(QXYSeries &series, const std::vector<TChartPoint> &points, qreal size)
{
    for (size_t i = 0; i < points.size(); ++i) {
        // The x value is the point's index, so point i sits at category i of the label axis.
        series.append(qreal(i), points[i].Value);
        QHash<QXYSeries::PointConfiguration, QVariant> conf;
        conf[QXYSeries::PointConfiguration::Color] = Colour(points[i]);
        conf[QXYSeries::PointConfiguration::Size] = size;
        // Each marker takes its own point's colour and size, while the line keeps the series pen.
        series.setPointConfiguration(int(i), conf);
    }
}

}  // namespace

TAnalysisChart::TAnalysisChart(QWidget *Parent) : QChartView(Parent)
{
    setRenderHint(QPainter::Antialiasing, false);
    chart()->setAnimationOptions(QChart::NoAnimation);
    chart()->legend()->hide();
    chart()->setBackgroundRoundness(0);
    chart()->setMargins(QMargins(4, 4, 4, 4));
}

QAbstractSeries *TAnalysisChart::Series() const
{
    const auto list = chart()->series();
    return list.isEmpty() ? nullptr : list.first();
}

void TAnalysisChart::ChangeGraph(int Kind)
{
    // Out-of-range combo indexes are pinned to the ends: -1 gives Line, 9 gives FastLine.
    kind_ = TChartKind(std::clamp(Kind, 0, kChartKinds - 1));
    Rebuild();
}

void TAnalysisChart::SetPoints(std::vector<TChartPoint> Points)
{
    points_ = std::move(Points);
    Rebuild();
}

void TAnalysisChart::SetSeriesTitle(const QString &Title)
{
    title_ = Title;
    // The title is kept for later rebuilds and given to the current series directly, without a
    // rebuild.
    if (QAbstractSeries *s = Series()) s->setName(Title);
}

void TAnalysisChart::Rebuild()
{
    // A new chart each time: no series or axis of the earlier kind stays.
    auto *c = new QChart;
    c->setAnimationOptions(QChart::NoAnimation);
    c->setBackgroundRoundness(0);
    c->setMargins(QMargins(4, 4, 4, 4));
    QChart *old = chart();
    setChart(c);
    // setChart releases the view's ownership of the previous chart, so it is deleted here after
    // the swap, with its series and axes.
    delete old;
    QStringList labels;
    // Both bounds start at 0, so the value axis always includes zero.
    double top = 0, bottom = 0;
    for (const TChartPoint &p : points_) {
        labels << p.Label;
        top = std::max(top, p.Value);
        bottom = std::min(bottom, p.Value);
    }
    // Empty or all-zero points give 0 and 0, so top becomes 1 and, after the 10% headroom, 1.1;
    // values 3 and 7 give 0 to 7.7.
    if (top <= bottom) top = bottom + 1;
    top += (top - bottom) * 0.1;

    QAbstractSeries *series = nullptr;
    bool horizontal = false, categories = true;
    switch (kind_) {
    case TChartKind::Line: {
        auto *s = new QLineSeries;
        s->setPen(QPen(Qt::darkGray, 2));
        s->setPointsVisible(true);
        ColourPoints(*s, points_, 12);
        series = s;
        break;
    }
    case TChartKind::FastLine: {
        auto *s = new QLineSeries;
        // The whole line takes the first point's colour, or red when there are no points.
        s->setPen(QPen(points_.empty() ? QColor(Qt::red) : Colour(points_.front()), 1));
        for (size_t i = 0; i < points_.size(); ++i) s->append(qreal(i), points_[i].Value);
        series = s;
        break;
    }
    case TChartKind::VerticalBar: series = Bars<QStackedBarSeries>(points_); break;
    case TChartKind::HorizontalBar:
        series = Bars<QHorizontalStackedBarSeries>(points_);
        horizontal = true;
        break;
    case TChartKind::Area: {
        auto *upper = new QLineSeries;
        upper->setPointsVisible(true);
        ColourPoints(*upper, points_, 12);
        auto *s = new QAreaSeries(upper);
        // Each point's colour under it, blending towards the next.
        QLinearGradient fill(QPointF(0, 0), QPointF(1, 0));
        // In bounding-box mode 0..1 spans the area's width; three points give stops at 0, 0.5 and
        // 1, a single point one stop at 0.
        fill.setCoordinateMode(QGradient::ObjectBoundingMode);
        const size_t n = points_.size();
        for (size_t i = 0; i < n; ++i)
            fill.setColorAt(n > 1 ? qreal(i) / qreal(n - 1) : 0.0, Colour(points_[i]));
        s->setBrush(fill);
        s->setBorderColor(Qt::darkGray);
        series = s;
        break;
    }
    case TChartKind::Point: {
        // Points alone: a line series that draws its coloured points only.
        auto *s = new QLineSeries;
        s->setPen(QPen(Qt::transparent, 0));
        s->setPointsVisible(true);
        ColourPoints(*s, points_, 14);
        series = s;
        break;
    }
    case TChartKind::Pie: {
        auto *s = new QPieSeries;
        for (const TChartPoint &p : points_) {
            // Negative values enter as 0, and slices without a positive value show no label.
            QPieSlice *slice = s->append(p.Label, std::max(0.0, p.Value));
            slice->setColor(Colour(p));
            slice->setBorderColor(Qt::black);
            slice->setLabelVisible(p.Value > 0);
        }
        s->setPieSize(0.7);
        series = s;
        categories = false;
        break;
    }
    }
    series->setName(title_);
    c->addSeries(series);
    c->legend()->hide();
    // The pie ends here without axes.
    if (!categories) return;
    auto *labelAxis = new QBarCategoryAxis;
    labelAxis->append(labels);
    auto *valueAxis = new QValueAxis;
    valueAxis->setRange(bottom, top);
    valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    const bool bars = kind_ == TChartKind::VerticalBar || kind_ == TChartKind::HorizontalBar;
    // Line, area and point kinds narrow the label axis to first..last label; bar kinds keep all
    // categories.
    if (!bars && !labels.isEmpty()) labelAxis->setRange(labels.front(), labels.back());
    // Horizontal bars put values at the bottom and labels on the left; the series attaches to both
    // axes only after all are added to the chart.
    c->addAxis(horizontal ? static_cast<QAbstractAxis *>(valueAxis) : labelAxis, Qt::AlignBottom);
    c->addAxis(horizontal ? static_cast<QAbstractAxis *>(labelAxis) : valueAxis, Qt::AlignLeft);
    series->attachAxis(labelAxis);
    series->attachAxis(valueAxis);
}
