// The content of an opened CAD drawing, as the DXF reader builds it and the
// CAD painter draws it. Curves are flattened into polylines while reading;
// coordinates are drawing units of the block (or model space) that holds
// the entity.
#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QString>

#include <map>
#include <vector>

// One line family of a hatch pattern, as the HATCH entity stores it (its
// scale and angle already applied): lines at Angle (degrees) through Base,
// repeated by Offset, each dashed by Dashes (> 0 dash, < 0 gap, 0 dot;
// none: continuous).
struct TVyCadPatternLine {
    double Angle = 0;
    QPointF Base;
    QPointF Offset;
    std::vector<double> Dashes;
};

struct TVyCadEntity {
    enum TKind { ekPolyline, ekText, ekInsert, ekHatch };
    TKind Kind = ekPolyline;
    QString Layer;
    int Color = 256;     // AutoCAD colour index: 256 by layer, 0 by block
    int TrueColor = -1;  // 0xRRGGBB when the entity has one
    QString LineType;    // empty or "BYLAYER": the layer's
    double LineTypeScale = 1;

    // ekPolyline: one or more polylines; ekHatch: its boundary loops.
    std::vector<QPolygonF> Lines;
    bool Closed = false;  // polylines: draw closed
    bool Solid = false;   // hatches: solid fill, else a line pattern
    // Hatches: the pattern's lines (none: a plain diagonal pattern).
    std::vector<TVyCadPatternLine> Pattern;

    // ekText: Text is the decoded text, lines separated by '\n'.
    QString Text;
    QPointF Position;
    double Height = 1;
    double Angle = 0;        // radians
    double WidthFactor = 1;  // text; mtext: the reference width
    int Attachment = 7;      // 1..9: top/middle/bottom x left/centre/right
    bool MText = false;

    // ekInsert.
    QString Block;
    double ScaleX = 1, ScaleY = 1;
    int Columns = 1, Rows = 1;
    double ColumnSpacing = 0, RowSpacing = 0;
};

struct TVyCadLayer {
    QString Name;
    int Color = 7;  // negative: the layer is off
    int TrueColor = -1;
    bool Frozen = false;
    QString LineType;
    bool Visible = true;  // what the user chose; starts as "not off and not frozen"
};

struct TVyCadBlock {
    QPointF Base;
    std::vector<TVyCadEntity> Entities;
};

struct TVyCadLineType {
    std::vector<double> Dashes;  // drawing units: > 0 dash, < 0 gap, 0 dot
};

struct TVyCadDrawing {
    std::vector<TVyCadLayer> Layers;
    std::map<QString, TVyCadBlock> Blocks;        // by upper-case name
    std::map<QString, TVyCadLineType> LineTypes;  // by upper-case name
    std::vector<TVyCadEntity> ModelSpace;
    double LineTypeScale = 1;  // $LTSCALE
    // Model space extents from the entities (Left < Right, Bottom < Top);
    // all zero for an empty drawing.
    double Left = 0, Bottom = 0, Right = 0, Top = 0;

    const TVyCadLayer *FindLayer(const QString &name) const;
};
