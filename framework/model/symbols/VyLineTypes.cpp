/*
 * Line-type library: the base library under the name "LINETYPES.VL2", whose NewSymbol makes
 * TVyLineType objects and which seeds one default line type when empty.
 */
#include "framework/model/core/VyErrors.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/symbols/VyLineType.h"
#include "framework/model/symbols/VySymbolErrors.h"
#include "framework/model/symbols/VySymbols.h"

TVyLineTypes::TVyLineTypes() : TVySymbols(QStringLiteral("LINETYPES.VL2"))
{
    EnsureDefault();
}

std::unique_ptr<TVySymbol> TVyLineTypes::NewSymbol()
{
    return std::make_unique<TVyLineType>(this);
}

TVyLineType &TVyLineTypes::LineType(int index) const
{
    return static_cast<TVyLineType &>(Items(index));
}

// Checks Count rather than the current category, since line-type files store no categories; the
// default is a pen-style 1 segment from (0,0) to (10,0).
void TVyLineTypes::EnsureDefault()
{
    if (Count() > 0) return;
    auto type = NewSymbol();
    auto line = std::make_unique<TVyPolyLine>(2, true);
    line->PenTool()->Style = 1;
    line->Points().AddPoints(TVyPointArray{{0, 0}, {10, 0}});
    type->Add(std::move(line));
    Add(std::move(type));
}
