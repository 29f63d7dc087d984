// TVyPreviewScalebar: the scale bar of a page layout. It is not an entity
// kind of its own: a custom picture entity on the sheet is its frame, and
// before such an entity is drawn the layout renders the bar of the sheet's
// first map frame into Picture and hands that picture to the entity
// (VyPaintScalebarPicture). The settings start from the main map view's
// scale bar (CopyFrom) and are edited in the "Configure Scalebar" dialog.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRect>
#include <QString>

#include <cstdint>

#include "framework/model/core/VyTypes.h"

class TVyScaleBar;
class TVyEntity;
class TVyGrapher;
class TVyPreviewBox;

class TVyPreviewScalebar {
public:
    TVyPreviewScalebar();

    // The rendered bar; its size is set by the caller before Draw.
    QImage Picture;
    // Background of the picture and its transparent colour.
    QColor Color = QColor(255, 255, 255);
    // 0 block alternate, 1 block, 2 ruler.
    uint8_t Appearance = 1;
    QPen LinesPen = QPen(QColor(0, 0, 0), 1);
    QBrush MinorBrush = QBrush(QColor(255, 255, 255));
    QBrush MajorBrush = QBrush(QColor(255, 255, 255));
    int32_t IntervalNumber = 2;
    // Length of one segment on the paper, in IntervalLengthUnits
    // (0 inches, 1 millimetres, 2 centimetres).
    double IntervalLength = 1.0;
    uint8_t IntervalLengthUnits = 0;
    double BarHeight = 0.125;  // inches
    int32_t NumDecimals = 0;
    // Row of CoordsUnitsTable the labels are given in.
    uint8_t Units = 0;
    bool ShowTrailingZeros = false;
    QFont Font;
    double FontHeight = 0.125;  // inches

    // Takes the settings of the main view's scale bar (bar height, font
    // and font height keep their values).
    void CopyFrom(const TVyScaleBar &bar);
    // The text of a label value: "%.*f" with NumDecimals when trailing
    // zeros are shown or the value has a fraction, else the plain number.
    QString LabelText(double value) const;
    // Renders the bar into Picture (already sized): labelHeight and
    // barHeight in pixels, unitsText after the last label, segment the
    // width of one segment in pixels, segmentLength the map length it
    // covers, factor from map units to label units.
    void Draw(int labelHeight, int barHeight, const QString &unitsText, int segment,
              double segmentLength, double factor);
};

// What the bar of a custom picture entity is drawn with: the entity's
// device rectangle, the segment's width in pixels and the map length it
// covers, the factor from map units to label units, the units text and
// the bar and label heights in pixels. Valid is false for another entity,
// without listed maps or without a map frame.
struct TVyScalebarLayout {
    bool Valid = false;
    QRect Rect;
    int Segment = 0;
    double SegmentLength = 0;
    double Factor = 1;
    QString UnitsText;
    int BarHeight = 0;
    int LabelHeight = 0;
};
TVyScalebarLayout VyMeasureScalebar(TVyPreviewBox &box, const TVyPreviewScalebar &bar,
                                    TVyEntity *entity, TVyGrapher &grapher);

// The page map's hook before an entity is drawn: for a custom picture
// entity, renders the bar of the sheet's first map frame at the size the
// entity takes through grapher and gives the entity that picture. Nothing
// for other entities, without listed maps or without a map frame.
void VyPaintScalebarPicture(TVyPreviewBox &box, TVyPreviewScalebar &bar, TVyEntity *entity,
                            TVyGrapher &grapher);
