/*
 * Owner-drawn combo boxes that list style samples. Each box fills its rows through SetRows from a
 * list builder of the item painters. It paints every row by handing the row index, its display
 * flags and its own grapher to one of those painters. TVyComboBox does the shared work: a 35-pixel
 * row and a refill that emits no signals. Each subclass supplies PopulateList and DrawCell. The
 * line-type box translates between row and line-type code, and the blocks box splits its rows at
 * fileRows_ into block files and preloaded blocks.
 */
#include "framework/ui/styles/VyStyleGridBoxes.h"

#include <QFileInfo>
#include <QPainter>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/symbols/VyBlock.h"
#include "framework/model/symbols/VyBlockFiles.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/ui/styles/VyStyleItemPainters.h"

TVyComboBox::TVyComboBox(QWidget *parent)
    : TVyFlatComboBox(parent), AreaColor(clWindow), grapher_(std::make_unique<TVyGrapher>())
{
    // Rows are painted by DrawItem, each 35 pixels high.
    SetOwnerDraw(true);
    SetItemHeight(35);
}

TVyComboBox::~TVyComboBox() = default;

void TVyComboBox::SetRows(const QStringList &rows)
{
    // The blocker keeps clear, addItems and the reset to no selection from emitting change
    // signals, so listeners see no passing index while the rows are rebuilt.
    const QSignalBlocker block(this);
    clear();
    addItems(rows);
    // No row is current after a refill, so the line-type box then reports code 0.
    setCurrentIndex(-1);
}

void TVyComboBox::DrawItem(QPainter &canvas, int index, const QRect &rect, bool selected)
{
    // A negative index, as with no current row, draws nothing.
    if (index < 0) return;
    canvas.setFont(font());
    DrawCell(canvas, index, rect, selected);
}

void TVySymbolsGridBox::PopulateList()
{
    QStringList rows;
    const TVySymbols *symbols = GlobalSymbols();
    // Row i is symbol i, so with no symbol library the box ends up empty.
    for (int i = 0; symbols && i < symbols->Count(); ++i) rows.append(symbols->Items(i).Name());
    SetRows(rows);
}

void TVySymbolsGridBox::DrawCell(QPainter &canvas, int index, const QRect &rect, bool selected)
{
    DrawSymbolItem(Grapher(), canvas, index, Edged, true, ShowName, ShowHexa, ShowIndex, AreaColor,
                   selected, rect);
}

void TVyLineTypeGridBox::SetScale(double value)
{
    scale_ = value;
    update();
}

void TVyLineTypeGridBox::SetRepit(int value)
{
    repit_ = value;
    update();
}

void TVyLineTypeGridBox::PopulateList()
{
    SetRows(FillLineTypeList());
}

int TVyLineTypeGridBox::CodeOfRow(int row)
{
    // Rows past the raster line types hold the vector line types -1, -2, ...
    const int raster = RasterLineTypeCount();
    // Example with R = 3: rows 0 to 4 are codes 0 to 4 (none, continuous, raster items 0 to 2),
    // row 5 gives 4 - 5 = -1 and row 6 gives -2.
    return row <= raster + 1 ? row : raster + 1 - row;
}

int TVyLineTypeGridBox::GetLineType() const
{
    return currentIndex() < 0 ? 0 : CodeOfRow(currentIndex());
}

void TVyLineTypeGridBox::SetLineType(int code)
{
    const int raster = RasterLineTypeCount();
    // This is the inverse of CodeOfRow: with R = 3, code -1 selects row 3 + 1 + 1 = 5 and code 4
    // selects row 4.
    setCurrentIndex(code >= 0 ? code : raster - code + 1);
}

void TVyLineTypeGridBox::DrawCell(QPainter &canvas, int index, const QRect &rect, bool selected)
{
    DrawLineTypeItem(Grapher(), canvas, CodeOfRow(index), Edged, true, ShowName, ShowHexa,
                     ShowIndex, repit_, scale_, AreaColor, 0, selected, rect);
}

void TVyBrushPatternGridBox::SetForeColor(TColor value)
{
    foreColor_ = value;
    update();
}

void TVyBrushPatternGridBox::SetBackColor(TColor value)
{
    backColor_ = value;
    update();
}

void TVyBrushPatternGridBox::PopulateList()
{
    SetRows(FillBrushPatternList());
}

void TVyBrushPatternGridBox::DrawCell(QPainter &canvas, int index, const QRect &rect, bool selected)
{
    DrawBrushPatternItem(canvas, index, 0, Edged, true, ShowHexa, selected, ShowIndex, rect,
                         AreaColor, 0xFFFFFF);
}

void TVyBlocksGridBox::PopulateList()
{
    SetRows(FillBlockList(&fileRows_));
}

void TVyBlocksGridBox::DrawCell(QPainter &canvas, int index, const QRect &rect, bool selected)
{
    std::shared_ptr<TVyBlock> block;
    // Rows at or past fileRows_ are preloaded blocks by position, and a position past that list
    // draws nothing.
    if (index >= fileRows_) {
        const auto &preloaded = GlobalPreferences().PreloadedBlocks;
        const size_t i = size_t(index - fileRows_);
        if (i < preloaded.size()) block = preloaded[i];
    } else {
        // File rows hold full paths, so the row text is the file to read.
        const QString file = itemText(index);
        if (!QFileInfo::exists(file)) return;  // vanished since the listing
        // Read once and kept while the file is unchanged, as inserts do.
        block = CachedBlockFile(file);
    }
    if (block) DrawBlockItem(Grapher(), canvas, rect, Edged, true, *block, AreaColor, selected);
}
