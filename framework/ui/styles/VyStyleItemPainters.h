// Painters of one style sample into a device rectangle: a symbol of the
// symbol library, a line type (none, continuous, raster, vector), a brush
// pattern and a block. The style list and grid boxes, the style dialogs and
// the inspector call them; they draw with the model's own drawing code, so
// a sample looks as the map draws it.
//
// Line-type codes: 0 none, 1 continuous, 2 .. R + 1 raster line type
// (code - 2), -1 .. -N line type -code - 1 of the line-type library.
#pragma once

#include <QRect>
#include <QStringList>

#include "framework/model/core/VyTypes.h"

class QPainter;
class TVyBlock;
class TVyGrapher;

void DrawSymbolItem(TVyGrapher &grapher, QPainter &canvas, int index, bool edge, bool fill,
                    bool showName, bool hexa, bool showIndex, TColor areaColor, bool selected,
                    QRect rect);

void DrawLineTypeItem(TVyGrapher &grapher, QPainter &canvas, int code, bool edge, bool fill,
                      bool showName, bool hexa, bool showIndex, int repit, double scale,
                      TColor areaColor, TColor penColor, bool selected, QRect rect);

void DrawBrushPatternItem(QPainter &canvas, int pattern, TColor foreColor, bool edge, bool fill,
                          bool hexa, bool selected, bool showIndex, QRect rect, TColor areaColor,
                          TColor backColor);

void DrawBlockItem(TVyGrapher &grapher, QPainter &canvas, QRect rect, bool edge, bool fill,
                   TVyBlock &block, TColor areaColor, bool selected);

// The Windows "bump" edge (raised outer, sunken inner) on Rect; Rect moves
// inward past it.
void DrawBumpEdge(QPainter &canvas, QRect &rect);

// Item lists of the boxes (text of each row; the object of each row is
// its position, see the boxes).
// Raises EVyError "Category does not exists" for an unknown category; with
// an empty category every symbol, else the category's symbol indexes.
std::vector<int> FillSymbolList(const QString &category);
QStringList FillLineTypeList();
QStringList FillBrushPatternList();
// Full paths of the "*.vdb" files of the common folder, sorted.
QStringList FillBlockList(int *fileRows = nullptr);

// Number of raster line types (R) and of vector line types.
int RasterLineTypeCount();
int VectorLineTypeCount();
