/*
 * Paints and edits the style rows. Each DrawValue draws the value as a sample through the shared
 * style item painters, inside a saved and restored painter state so the inspector's pen and brush
 * survive. Each ShowEditor hands the inspector's shared style box to ShowRowEditor, with a load
 * step that puts the row's current value into it. The colour, symbol, brush and line type rows
 * hold an integer. The block row holds a file name, which is resolved against the common folder
 * and read through the block cache.
 */
#include "framework/ui/inspector/VyStyleProperties.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/symbols/VyBlock.h"
#include "framework/model/symbols/VyBlockFiles.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/ui/inspector/VyInplaceEditors.h"
#include "framework/ui/inspector/VyInspector.h"
#include "framework/ui/inspector/VyValueProperties.h"
#include "framework/ui/styles/VyStyleItemPainters.h"

// ---------------------------------------------------------------- colour

TVyColorProperty::TVyColorProperty(const QString &name) : TVyBaseProperty(name)
{
    ValueType = pvtInteger;
}

void TVyColorProperty::DrawValue(TVyInspector &, QPainter &canvas, const QRect &rect, TColor, bool)
{
    // The sample keeps a 2-pixel margin on each side of the cell; the extra -1 keeps the outline
    // inside that box.
    const QRect box = rect.adjusted(2, 2, -2, -2);
    canvas.save();
    canvas.setPen(QPen(VyToQColor(clBtnShadow), 1));
    // clNone gets a hollow outline with a caption instead of a filled swatch.
    if (ValueInteger == clNone) {
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(box.adjusted(0, 0, -1, -1));
        canvas.setPen(VyToQColor(clWindowText));
        canvas.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Transparent"));
    } else {
        canvas.setBrush(VyToQColor(ValueInteger));
        canvas.drawRect(box.adjusted(0, 0, -1, -1));
    }
    canvas.restore();
}

void TVyColorProperty::ShowEditor(TVyInspector &inspector, const QRect &rect)
{
    TInplaceColorBox &ed = inspector.ColorEditor();
    // Not a drop-down, so the colour box takes the cell rect as it is. Every setting is loaded on
    // each show because the one colour box is shared by all colour rows.
    ShowRowEditor(inspector, *this, ed, rect, false, [&] {
        ed.SetShowSystemColors(ShowSystemColors);
        ed.SetCustomText(CustomText);
        ed.Caption = CaptionText;
        ed.SetNoneColorText(NoneColorText);
        ed.SetSelectionColor(ValueInteger);
    });
}

// ---------------------------------------------------------------- symbol

TVySymbolProperty::TVySymbolProperty(const QString &name) : TVyBaseProperty(name)
{
    ValueType = pvtInteger;
}

void TVySymbolProperty::DrawValue(TVyInspector &inspector, QPainter &canvas, const QRect &rect,
                                  TColor, bool selected)
{
    canvas.save();
    DrawSymbolItem(inspector.SampleGrapher(), canvas, ValueInteger, false, false, true, false,
                   false, inspector.Color(), selected, rect);
    canvas.restore();
}

void TVySymbolProperty::ShowEditor(TVyInspector &inspector, const QRect &rect)
{
    TInplaceSymbolsBox &ed = inspector.SymbolsEditor();
    ShowRowEditor(inspector, *this, ed, rect, true, [&] {
        // The stored index is kept only when it lies inside both the symbol library and the box's
        // item list. Otherwise the first item is selected, or none for an empty box. For example,
        // index 7 with 5 symbols selects item 0.
        const int count = GlobalSymbols() ? GlobalSymbols()->Count() : 0;
        if (ValueInteger >= 0 && ValueInteger < count && ValueInteger < ed.count())
            ed.setCurrentIndex(ValueInteger);
        else
            ed.setCurrentIndex(ed.count() > 0 ? 0 : -1);
    });
}

// ---------------------------------------------------------------- block

TVyBlocksProperty::TVyBlocksProperty(const QString &name) : TVyBaseProperty(name) {}

QString TVyBlocksProperty::BlockFileName() const
{
    // An empty value gives an empty name, so DrawValue draws no block and the editor finds no
    // match.
    if (ValueString.isEmpty()) return {};
    const QString name = QDir::fromNativeSeparators(ValueString);
    // A name that has a folder part after separator conversion is used as written. A bare name
    // such as "tree.blk" becomes the common folder joined with that name.
    if (name.contains(QLatin1Char('/'))) return name;
    return QDir(GlobalPreferences().CommonFolder).filePath(name);
}

void TVyBlocksProperty::DrawValue(TVyInspector &inspector, QPainter &canvas, const QRect &rect,
                                  TColor, bool selected)
{
    const QString file = BlockFileName();
    std::shared_ptr<TVyBlock> block;
    try {
        // A file that can't be found or read leaves block null, so both failure cases fall through
        // to drawing the name.
        if (!file.isEmpty()) block = CachedBlockFile(file);
    } catch (const EVyError &) {
        block.reset();  // a damaged file shows as a missing one
    }
    if (!block) {
        // No block to show: its name, as a text row would.
        DrawText(canvas, rect, QFileInfo(ValueString).fileName(), selected);
        return;
    }
    canvas.save();
    DrawBlockItem(inspector.SampleGrapher(), canvas, rect, false, false, *block, inspector.Color(),
                  selected);
    canvas.restore();
}

void TVyBlocksProperty::ShowEditor(TVyInspector &inspector, const QRect &rect)
{
    TInplaceBlocksBox &ed = inspector.BlocksEditor();
    ShowRowEditor(inspector, *this, ed, rect, true, [&] {
        // Matching is exact but case-insensitive. The stored text is tried first, then the
        // resolved path. When neither matches, index -1 clears the selection.
        int index = ed.findText(ValueString, Qt::MatchFixedString);
        if (index < 0) index = ed.findText(BlockFileName(), Qt::MatchFixedString);
        ed.setCurrentIndex(index);
    });
}

// ---------------------------------------------------------------- brush

TVyBrushStyleProperty::TVyBrushStyleProperty(const QString &name) : TVyBaseProperty(name)
{
    ValueType = pvtInteger;
}

void TVyBrushStyleProperty::DrawValue(TVyInspector &inspector, QPainter &canvas, const QRect &rect,
                                      TColor, bool selected)
{
    canvas.save();
    DrawBrushPatternItem(canvas, ValueInteger, 0, false, true, false, selected, false, rect,
                         inspector.Color(), 0xFFFFFF);
    canvas.restore();
}

void TVyBrushStyleProperty::ShowEditor(TVyInspector &inspector, const QRect &rect)
{
    TInplaceBrushStyleBox &ed = inspector.BrushStyleEditor();
    ShowRowEditor(inspector, *this, ed, rect, true,
                  [&] { ed.setCurrentIndex(ValueInteger < ed.count() ? ValueInteger : -1); });
}

// ---------------------------------------------------------------- line type

TVyLinetypeProperty::TVyLinetypeProperty(const QString &name) : TVyBaseProperty(name)
{
    ValueType = pvtInteger;
}

void TVyLinetypeProperty::DrawValue(TVyInspector &inspector, QPainter &canvas, const QRect &rect,
                                    TColor, bool selected)
{
    canvas.save();
    DrawLineTypeItem(inspector.SampleGrapher(), canvas, ValueInteger, false, false, false, false,
                     false, 2, 0, inspector.Color(), 0, selected, rect);
    canvas.restore();
}

void TVyLinetypeProperty::ShowEditor(TVyInspector &inspector, const QRect &rect)
{
    TInplaceLinetypeBox &ed = inspector.LinetypeEditor();
    // The line-type box takes the code through SetLineType instead of a plain list index.
    ShowRowEditor(inspector, *this, ed, rect, true, [&] { ed.SetLineType(ValueInteger); });
}
