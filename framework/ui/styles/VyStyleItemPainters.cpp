/*
 * Paints one style sample into a device rectangle for the style boxes. Each painter can fill the
 * area and draw a bump edge, and writes an index label in the corner. It then fits the caller's
 * grapher window to the item's extent and lets the model's own drawing code render into the
 * clipped rectangle. The painting sits between canvas.save and canvas.restore, so pen, brush and
 * clip changes do not reach the caller. The Fill* builders produce the row lists whose positions
 * the boxes map back to symbols, line-type codes, pattern numbers and blocks.
 */
#include "framework/ui/styles/VyStyleItemPainters.h"

#include <QDir>
#include <QPainter>
#include <QRegion>

#include <cmath>

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyHatches.h"
#include "framework/model/drawing/VyPolygonFills.h"
#include "framework/model/drawing/VyRasterLineTypes.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/drawing/VyVectorDraw.h"
#include "framework/model/symbols/VyBlock.h"
#include "framework/model/symbols/VyLineType.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/model/symbols/VySymbolsCategories.h"
#include "framework/model/system/VyPreferences.h"

namespace {

bool IsEmptyBox(const TVyRect &r)
{
    // A box counts as empty only when it is inverted on an axis; a box with X1 == X2 is not empty.
    return !(r.X1 <= r.X2 && r.Y1 <= r.Y2);
}

QColor Q(TColor c)
{
    return VyToQColor(c);
}

// Fill and edge shared by the symbol, line-type and block painters.
void CommonFrame(QPainter &canvas, QRect &rect, bool edge, bool fill, TColor areaColor,
                 bool selected)
{
    // Selected rows are not filled, so whatever the caller painted under the selection stays
    // visible.
    if (fill && !selected) canvas.fillRect(rect, Q(areaColor));
    if (edge) {
        // With an edge the rectangle loses 1 pixel, then 2 for the bump, then 2 of padding, 5 per
        // side in all: a 100x35 rectangle becomes 90x25.
        rect.adjust(1, 1, -1, -1);
        DrawBumpEdge(canvas, rect);
        rect.adjust(2, 2, -2, -2);
    }
}

// Index text at the rectangle's top-left corner; answers its height.
int DrawIndexText(QPainter &canvas, const QRect &rect, const QString &text, bool selected)
{
    // The label pen stays set on the canvas until the painter's restore.
    canvas.setPen(Q(selected ? clHighlightText : clBtnShadow));
    const QFontMetrics fm(canvas.font());
    // drawText takes a baseline, so the ascent is added to put the top of the text 1 pixel inside
    // the rectangle.
    canvas.drawText(QPoint(rect.left() + 1, rect.top() + 1 + fm.ascent()), text);
    return fm.height();
}

// Viewport on the rectangle (right and bottom exclusive) and window on Box
// grown by a twentieth on each side.
void FitGrapher(TVyGrapher &grapher, const QRect &rect, const TVyRect &box)
{
    grapher.SetViewport(rect.left(), rect.top(), rect.right(), rect.bottom());
    // Example: a box of 0..125 by 0..100 gives gx 6.25 and gy 5, so the window is -6.25..131.25 by
    // -5..105 and the sample keeps a margin.
    const double gx = (box.X2 - box.X1) / 20;
    const double gy = (box.Y2 - box.Y1) / 20;
    grapher.SetWindow(box.X1 - gx, box.X2 + gx, box.Y1 - gy, box.Y2 + gy);
}

TVyRect WorldClip(const TVyGrapher &grapher, const QRect &rect)
{
    // The corners one past the right and bottom pixel are mapped so the clip covers the last
    // pixel, and min and max order them whatever the axis directions.
    const TVyPoint a = grapher.ScreenToWorld({rect.left(), rect.bottom() + 1});
    const TVyPoint b = grapher.ScreenToWorld({rect.right() + 1, rect.top()});
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

}  // namespace

void DrawBumpEdge(QPainter &canvas, QRect &rect)
{
    const QRect r = rect;
    auto frame = [&](const QRect &f, TColor topLeft, TColor bottomRight) {
        canvas.setPen(Q(topLeft));
        canvas.drawLine(f.left(), f.bottom(), f.left(), f.top());
        canvas.drawLine(f.left(), f.top(), f.right(), f.top());
        canvas.setPen(Q(bottomRight));
        canvas.drawLine(f.right(), f.top(), f.right(), f.bottom());
        canvas.drawLine(f.right(), f.bottom(), f.left(), f.bottom());
    };
    // Each pass uses two pens, one for top and left and one for right and bottom; the inner pass
    // reverses which side is light, which gives the bump.
    frame(r, clBtnHighlight, cl3DDkShadow);                        // raised outer
    frame(r.adjusted(1, 1, -1, -1), clBtnShadow, clBtnHighlight);  // sunken inner
    // Callers rely on rect moving in by 2 per side so they paint inside the edge.
    rect = r.adjusted(2, 2, -2, -2);
}

void DrawSymbolItem(TVyGrapher &grapher, QPainter &canvas, int index, bool edge, bool fill,
                    bool showName, bool hexa, bool showIndex, TColor areaColor, bool selected,
                    QRect rect)
{
    TVySymbols *symbols = GlobalSymbols();
    // A missing library or an out-of-range index paints nothing, not even the frame.
    if (!symbols || index < 0 || index >= symbols->Count()) return;
    grapher.History.Clear();
    canvas.save();
    CommonFrame(canvas, rect, edge, fill, areaColor, selected);
    TVySymbol &symbol = symbols->Items(index);
    if (showIndex) {
        // Hex labels pad to two digits, or to three once the library holds 256 or more symbols:
        // index 10 gives 0A or 00A.
        QString text = hexa ? QString::number(index, 16).toUpper().rightJustified(
                                  symbols->Count() >= 256 ? 3 : 2, QLatin1Char('0'))
                            : QString::number(index);
        if (showName && !symbol.Name().isEmpty()) text += QStringLiteral(" - ") + symbol.Name();
        // The sample is indented by half the label height on the left, top and right: a 14-pixel
        // text height gives 7 pixels.
        const int half = DrawIndexText(canvas, rect, text, selected) / 2;
        rect.adjust(half, half, -half, 0);
    }
    // Empty symbols are skipped, as are rectangles under two pixels in either direction.
    if (symbol.Count() > 0 && !IsEmptyBox(symbol.Extent()) && rect.width() > 1 &&
        rect.height() > 1) {
        FitGrapher(grapher, rect, symbol.Extent());
        // Both the painter clip and the region passed to Draw limit drawing to the sample area.
        canvas.setClipRect(rect, Qt::IntersectClip);
        const QRegion region(rect);
        symbol.Draw(grapher, canvas, &region, IdentityMatrix, dmNormal, WorldClip(grapher, rect));
    }
    canvas.restore();
}

void DrawLineTypeItem(TVyGrapher &grapher, QPainter &canvas, int code, bool edge, bool fill,
                      bool showName, bool hexa, bool showIndex, int repit, double scale,
                      TColor areaColor, TColor penColor, bool selected, QRect rect)
{
    TVyLineType *vector = nullptr;
    QString name;
    // Negative codes index the vector library from -1, so code -3 is line type 2; an unknown index
    // or an empty extent paints nothing.
    if (code < 0) {
        TVyLineTypes *types = GlobalLineTypes();
        const int index = -code - 1;
        if (!types || index >= types->Count()) return;
        vector = &types->LineType(index);
        if (IsEmptyBox(vector->Extent())) return;
        name = vector->Name();
    } else if (code >= 2) {
        TVyRasterLineTypes *raster = GlobalRasterLineTypes();
        // Raster codes start at 2, so code 2 names raster item 0; a missing item leaves the name
        // empty but the sample is still painted.
        if (raster && raster->Items(code - 2)) name = raster->Items(code - 2)->Name;
    }
    grapher.History.Clear();
    canvas.save();
    CommonFrame(canvas, rect, edge, fill, areaColor, selected);
    if (showIndex) {
        // Masking with 0xFF prints negative codes as two hex digits: -1 shows FF and -2 shows FE.
        QString text =
            hexa ? QString::number(code & 0xFF, 16).toUpper().rightJustified(2, QLatin1Char('0'))
                 : QString::number(code);
        if (showName && !name.isEmpty()) text += QStringLiteral(" - ") + name;
        DrawIndexText(canvas, rect, text, selected);
    }
    // Code 0 paints the word None centred, and this early return must restore the canvas too.
    if (code == 0) {
        canvas.setPen(Q(selected ? clHighlightText : clBtnText));
        canvas.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("None"));
        canvas.restore();
        return;
    }
    const TColor color = selected ? ColorToRGB(clHighlightText) : penColor;
    // The sample is a zigzag inside 125 by 100 world units. d is a third of the diagonal, about
    // 53.36, so the points are (0,0), about (37.73,62.27), about (75.46,24.54) and (125,100).
    const double d = std::hypot(125.0, 100.0) / 3;
    const double c45 = std::cos(M_PI / 4);
    const double s45 = std::sin(M_PI / 4);
    TVyVector sample(4);
    sample.AddPoint2D(0, 0);
    sample.AddPoint2D(d * c45, 100 - d * s45);
    sample.AddPoint2D(2 * d * c45, 100 - 2 * d * s45);
    sample.AddPoint2D(125, 100);
    const TVyRect box{0, 0, 125, 100};
    FitGrapher(grapher, rect, box);
    canvas.setClipRect(rect, Qt::IntersectClip);
    const TVyRect clip = WorldClip(grapher, rect);
    TVyPenTool pen;
    pen.Style = 1;
    pen.Color = color;
    if (vector) {
        // first is the length of the first segment, about 72.8. The pen width is that length over
        // repit times the pattern width: 72.8 / (2 × 10) ≈ 3.64, and 0 when the product is 0.
        const double first = std::hypot(d * c45, 100 - d * s45);
        const double product = repit * (vector->Extent().X2 - vector->Extent().X1);
        pen.Width = product == 0 ? 0 : first / product;
        const QRegion region(rect);
        vector->DrawAlong(sample, pen, grapher, canvas, clip, IdentityMatrix, dmNormal, &region);
    } else if (code == 1) {
        // Continuous lines take scale in points, rounded to the nearest whole point and converted
        // to world units for this grapher.
        pen.Width = grapher.PointsToWorld(std::nearbyint(scale));
        DrawOpened(sample, canvas, clip, box, grapher, pen, IdentityMatrix, dmNormal);
    } else if (TVyRasterLineTypes *raster = GlobalRasterLineTypes()) {
        // Raster types draw in device coordinates, so the four world points are converted first
        // and passed as a single part of four points.
        std::vector<TPoint> points;
        for (int i = 0; i < sample.Count(); ++i)
            points.push_back(grapher.WorldToScreen(sample.GetPoint(i)));
        const int32_t parts[1] = {int32_t(points.size())};
        raster->DrawPolyline(code - 2, points, parts, canvas, &grapher, color, 1, false);
    }
    canvas.restore();
}

void DrawBrushPatternItem(QPainter &canvas, int pattern, TColor foreColor, bool edge, bool fill,
                          bool hexa, bool selected, bool showIndex, QRect rect, TColor areaColor,
                          TColor backColor)
{
    canvas.save();
    if (fill && !selected) canvas.fillRect(rect, Q(areaColor));
    // This painter insets 2 pixels before the edge, and DrawBumpEdge moves in 2 more.
    rect.adjust(2, 2, -2, -2);
    if (edge) DrawBumpEdge(canvas, rect);
    if (showIndex) {
        const QString text =
            hexa ? QString::number(pattern & 0xFF, 16).toUpper().rightJustified(2, QLatin1Char('0'))
                 : QString::number(pattern);
        DrawIndexText(canvas, rect, text, selected);
        // Room for two digits plus 2 pixels is reserved left of the swatch, whatever the label's
        // actual length.
        rect.setLeft(rect.left() +
                     QFontMetrics(canvas.font()).horizontalAdvance(QStringLiteral("99")) + 2);
    }
    const TPoint corners[4] = {{rect.left(), rect.top()},
                               {rect.right(), rect.top()},
                               {rect.right(), rect.bottom()},
                               {rect.left(), rect.bottom()}};
    const int32_t parts[1] = {4};
    // Pattern 0 draws only the outline and 1 a solid fill in foreColor. Patterns 2 to 89 are
    // filled from a hatch bitmap with foreColor and backColor. A null bitmap, or any other number,
    // leaves the swatch unfilled.
    if (pattern == 1) {
        canvas.fillRect(rect, Q(foreColor));
    } else if (pattern >= 2 && pattern <= 89) {
        const QImage bitmap = VyHatchBitmap(pattern + 98);
        if (!bitmap.isNull())
            PatternFillPolygon(canvas, nullptr, corners, parts, bitmap, foreColor, backColor);
    }
    canvas.setPen(Q(clBtnShadow));
    canvas.setBrush(Qt::NoBrush);
    // The outline is shrunk by one so that its right and bottom lines fall inside rect.
    canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    canvas.restore();
}

void DrawBlockItem(TVyGrapher &grapher, QPainter &canvas, QRect rect, bool edge, bool fill,
                   TVyBlock &block, TColor areaColor, bool selected)
{
    // An empty block paints nothing at all, frame included.
    if (block.Count() == 0 || IsEmptyBox(block.Extent())) return;
    grapher.History.Clear();
    canvas.save();
    CommonFrame(canvas, rect, edge, fill, areaColor, selected);
    if (rect.width() > 1 && rect.height() > 1) {
        FitGrapher(grapher, rect, block.Extent());
        canvas.setClipRect(rect, Qt::IntersectClip);
        const QRegion region(rect);
        block.Draw(grapher, canvas, &region, IdentityMatrix, dmNormal, WorldClip(grapher, rect));
    }
    canvas.restore();
}

std::vector<int> FillSymbolList(const QString &category)
{
    std::vector<int> rows;
    TVySymbols *symbols = GlobalSymbols();
    if (!symbols) return rows;
    // An empty category lists every symbol index in order.
    if (category.isEmpty()) {
        for (int i = 0; i < symbols->Count(); ++i) rows.push_back(i);
        return rows;
    }
    const int at = symbols->Categories().IndexOf(category);
    if (at < 0) throw EVyError("Category does not exists");
    // The named category becomes the library's current category, and its index list is what is
    // returned.
    symbols->Categories().SetCurrentIndex(at);
    const TVyIntegerList &indexes = symbols->Categories().Current().Indexes();
    for (int i = 0; i < indexes.Count(); ++i) rows.push_back(indexes.Items(i));
    return rows;
}

int RasterLineTypeCount()
{
    const TVyRasterLineTypes *raster = GlobalRasterLineTypes();
    return raster ? raster->Count() : 0;
}

int VectorLineTypeCount()
{
    const TVyLineTypes *types = GlobalLineTypes();
    return types ? types->Count() : 0;
}

QStringList FillLineTypeList()
{
    // Two named rows plus one blank row per raster and vector type give 2 + R + N rows, whose
    // positions match the line-type row mapping.
    QStringList rows{QStringLiteral("None"), QStringLiteral("Continuous")};
    const int n = RasterLineTypeCount() + VectorLineTypeCount();
    for (int i = 0; i < n; ++i) rows.append(QString());
    return rows;
}

QStringList FillBrushPatternList()
{
    QStringList rows{QStringLiteral("None"), QStringLiteral("Solid")};
    // 90 rows in all, None, Solid and 88 blanks, one per pattern number 0 to 89.
    for (int i = 0; i < 88; ++i) rows.append(QString());
    return rows;
}

QStringList FillBlockList(int *fileRows)
{
    QStringList rows;
    const QString folder = GlobalPreferences().CommonFolder;
    if (!folder.isEmpty()) {
        const QDir dir(folder);
        // Both spellings of the extension are asked for, and the list is sorted by name ignoring
        // case; removeDuplicates then keeps each path once.
        for (const QString &name : dir.entryList({QStringLiteral("*.vdb"), QStringLiteral("*.VDB")},
                                                 QDir::Files | QDir::Hidden | QDir::System,
                                                 QDir::Name | QDir::IgnoreCase))
            rows.append(dir.filePath(name));
        rows.removeDuplicates();
    }
    // The file count is taken before the preloaded names are appended; the blocks box uses it to
    // split its rows.
    if (fileRows) *fileRows = int(rows.size());
    for (const auto &block : GlobalPreferences().PreloadedBlocks)
        rows.append(block ? block->Name() : QString());
    return rows;
}
