// TVyScaleBar: a small control showing a graduated bar whose intervals
// have a fixed length on the screen (1 cm each by default), labelled with
// the world distance they cover at the view's zoom in a chosen length
// unit. On a map view it follows the view's zoom; elsewhere it shows a
// demonstration bar of 10 world units per interval. The user drags it
// over the view.
#pragma once

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QWidget>

#include "framework/model/core/VyTypes.h"
#include "framework/model/layers/VyMapEvents.h"
#include "framework/view/views/VyScaleUnits.h"

class TVyBaseGIS;
class TVyGrapher;
class QPainter;

enum TVyBarAppearance : uint8_t { apBlockAlternate, apBlock, apRuler };
// A corner of the bar; kept with the bar's settings, read by nothing.
enum TVyResizePosition : uint8_t { rpNone, rpUpperLeft, rpUpperRight, rpLowerLeft, rpLowerRight };

class TVyScaleBar : public QWidget {
public:
    explicit TVyScaleBar(QWidget *parent = nullptr);

    // What Measure finds for a grapher (none: the demonstration bar).
    struct TMeasure {
        int TextHeight = 0;
        int IntervalPixels = 0;
        double IntervalWorld = 10.0;
        int Height = 0;
        int Width = 0;
        QString UnitText;
    };
    TMeasure Measure(TVyBaseGIS *gis, const TVyGrapher *grapher, double factor) const;
    // The text of a label value.
    QString LabelText(double value) const;
    // World-to-label factor on the parent view (1 without one).
    double Factor() const;
    // On a map view: measures the bar and takes that size (at most the
    // view's); false when there is nothing to draw.
    bool AdjustToView();
    // Draws the bar as painted into painter (the widget's own paint).
    void Render(QPainter &painter);

    TVyBarAppearance Appearance = apBlock;
    int BarHeight = 8;
    QColor Color = QColor(255, 255, 255);
    QFont Font;
    double IntervalLength = 1.0;
    TVyScaleUnits IntervalLengthUnits = suCms;
    int IntervalNumber = 2;
    QPen LinesPen = QPen(QColor(255, 0, 0), 0);
    QBrush MajorBrush = QBrush(QColor(0, 0, 128));
    QBrush MinorBrush = QBrush(QColor(135, 206, 235));
    int NumDecimals = 0;
    TVyResizePosition ResizePosition = rpLowerRight;
    bool ShowTrailingZeros = false;
    bool Transparent = false;
    TVyCoordsUnits Units = cum;
    TVyNotifyEvent OnMove;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool moving_ = false;
    bool resizing_ = false;
    QPoint grab_;
};
