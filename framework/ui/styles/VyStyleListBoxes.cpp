/*
 * Owner-drawn list boxes of style samples. Each row keeps an integer object in objects_, and
 * DrawItem frames a selected row, then hands the row's object to the matching item painter. The
 * symbols box stores symbol indexes from FillSymbolList for its Category. The line-type box stores
 * 0, 1, the raster codes and a shifted vector code, which CodeOfRow turns back into a line-type
 * code. Before PopulateList every row maps to 0.
 */
#include "framework/ui/styles/VyStyleListBoxes.h"

#include <QPainter>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/ui/styles/VyStyleItemPainters.h"

TVyCustomListBox::TVyCustomListBox(QWidget *parent)
    : TVyFlatListBox(parent), AreaColor(clWindow), grapher_(std::make_unique<TVyGrapher>())
{
    SetItemHeight(35);
}

TVyCustomListBox::~TVyCustomListBox() = default;

void TVyCustomListBox::DrawItem(QPainter &canvas, int index, bool selected, const QRect &rect)
{
    // A selected row gets a border and fill in the list's selection colours before its sample.
    if (selected) {
        canvas.setPen(VyToQColor(ColorBorder));
        canvas.setBrush(VyToQColor(ColorItemsSelect));
        canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    // The brush is cleared so the painters do not inherit the selection fill.
    canvas.setBrush(Qt::NoBrush);
    // Samples are inset 3 pixels on each side horizontally.
    DrawSample(canvas, index, selected, rect.adjusted(3, 0, -3, 0));
}

void TVySymbolsListBox::PopulateList()
{
    objects_ = FillSymbolList(Category);
    QStringList rows;
    // Row names come from the library; an index past its end gets an empty name.
    for (int index : objects_) {
        TVySymbols *symbols = GlobalSymbols();
        rows.append(symbols && index < symbols->Count() ? symbols->Items(index).Name() : QString());
    }
    TVyCustomListBox::SetItems(rows);
}

int TVySymbolsListBox::SymbolOfRow(int row) const
{
    const TVySymbols *symbols = GlobalSymbols();
    // Out-of-range rows and indexes fall back to symbol 0, whose sample is then painted.
    if (row < 0 || row >= int(objects_.size()) || !symbols) return 0;
    const int index = objects_[row];
    return index >= 0 && index < symbols->Count() ? index : 0;
}

void TVySymbolsListBox::DrawSample(QPainter &canvas, int index, bool selected, const QRect &rect)
{
    DrawSymbolItem(Grapher(), canvas, SymbolOfRow(index), false, Edged, true, ShowHexa, ShowIndex,
                   AreaColor, selected, rect);
}

void TVyLinetypeListBox::PopulateList()
{
    const int raster = RasterLineTypeCount();
    const int vector = VectorLineTypeCount();
    objects_.clear();
    objects_.push_back(0);
    objects_.push_back(1);
    for (int i = 0; i < raster; ++i) objects_.push_back(2 + i);
    // Vector types are stored one below their code: type 0 is stored as -2, and CodeOfRow turns it
    // back into -1.
    for (int i = 0; i < vector; ++i) objects_.push_back(-(i + 2));
    TVyCustomListBox::SetItems(FillLineTypeList());
}

int TVyLinetypeListBox::CodeOfRow(int row) const
{
    if (row < 0 || row >= int(objects_.size())) return 0;
    const int object = objects_[row];
    return object < 0 ? object + 1 : object;
}

int TVyLinetypeListBox::GetLineType() const
{
    return ItemIndex() < 0 ? 0 : CodeOfRow(ItemIndex());
}

void TVyLinetypeListBox::SetLineType(int code)
{
    const int raster = RasterLineTypeCount();
    // With R = 3, code -1 selects row 5, the first vector row, which holds the stored -2.
    SetItemIndex(code < 0 ? raster + (-code) + 1 : code);
}

void TVyLinetypeListBox::DrawSample(QPainter &canvas, int index, bool selected, const QRect &rect)
{
    DrawLineTypeItem(Grapher(), canvas, CodeOfRow(index), Edged, true, ShowName, ShowHexa,
                     ShowIndex, Repit, Scale, AreaColor, 0, selected, rect);
}
