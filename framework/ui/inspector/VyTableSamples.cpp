/*
 * Fills a table sample painters record with three lambdas that forward to the style box item
 * painters, then registers it through SetTableSamplePainters. The table code can then draw line
 * type, brush pattern and symbol samples without calling the style box painters itself. The flag
 * arguments are fixed. Only the grapher, canvas, value, area colour and rect vary from call to
 * call, and the samples are always drawn unselected.
 */
#include "framework/ui/inspector/VyTableSamples.h"

#include <QPainter>

#include "framework/model/entities/VyTableEntity.h"
#include "framework/ui/styles/VyStyleItemPainters.h"

void InstallTableSamplePainters()
{
    TVyTableSamplePainters p;
    p.LineType = [](TVyGrapher &grapher, QPainter &canvas, int code, TColor areaColor, QRect rect) {
        DrawLineTypeItem(grapher, canvas, code, false, true, false, false, false, 2, 0, areaColor,
                         0, false, rect);
    };
    p.BrushPattern = [](QPainter &canvas, int pattern, TColor areaColor, QRect rect) {
        DrawBrushPatternItem(canvas, pattern, 0, false, true, false, false, false, rect, areaColor,
                             0xFFFFFF);
    };
    p.Symbol = [](TVyGrapher &grapher, QPainter &canvas, int index, TColor areaColor, QRect rect) {
        DrawSymbolItem(grapher, canvas, index, false, true, false, false, false, areaColor, false,
                       rect);
    };
    // The record is passed once all three painters are set.
    SetTableSamplePainters(p);
}
