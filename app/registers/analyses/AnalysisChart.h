// The chart of the levee and revetment analysis windows: one chart whose
// single series is one of seven kinds, each category one point with its
// label, value and colour. Changing the kind replaces the series and keeps
// the points.
#pragma once

#include <QString>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QChartView>

#include <vector>

#include "framework/model/core/VyTypes.h"

enum class TChartKind { Line, VerticalBar, HorizontalBar, Area, Point, Pie, FastLine };
inline constexpr int kChartKinds = 7;

struct TChartPoint {
    QString Label;
    double Value = 0;
    TColor Colour = 0;  // Windows colour value
};

class TAnalysisChart : public QChartView {
public:
    explicit TAnalysisChart(QWidget *Parent = nullptr);

    // Frees the series and makes one of the kind (combo item 0..6), not in
    // the legend, showing the held points.
    void ChangeGraph(int Kind);
    TChartKind Kind() const { return kind_; }
    // Replaces the points (and draws them in the current series).
    void SetPoints(std::vector<TChartPoint> Points);
    const std::vector<TChartPoint> &Points() const { return points_; }
    void SetSeriesTitle(const QString &Title);
    // The series shown (one, or none before the first ChangeGraph).
    QAbstractSeries *Series() const;

private:
    void Rebuild();

    TChartKind kind_ = TChartKind::Pie;
    std::vector<TChartPoint> points_;
    QString title_;
};
