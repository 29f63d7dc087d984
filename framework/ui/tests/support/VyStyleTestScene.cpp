/*
 * Builds the style-dialog test scene and the entities it holds. The view's grapher maps a 400 x
 * 300 pixel viewport onto a window of the same spans. The scene opens two memory layers and adds
 * its selection to the host. Add writes each entity twice: a clone into the expected layer and the
 * original into the working layer, so the two layers fill in the same order. Tests then change
 * Wanted(recno) by hand and compare Stored with Expected. The Make functions build entities with
 * their pen, brush, font or symbol tools set.
 */
#include "VyStyleTestScene.h"

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyTrueTypeText.h"

TVyStyleTestView::TVyStyleTestView()
{
    // The viewport and the window have the same 400 by 300 spans, so one world unit is one pixel
    // in each direction.
    grapher.SetViewport(0, 0, 400, 300);
    grapher.SetWindow(0, 400, 0, 300);
}

TVyStyleTestScene::TVyStyleTestScene()
{
    // Both layers hang on the scene's layer list and are opened at once, so Add can write to them
    // straight away.
    layer = new TVyTestLayer(&layers, QStringLiteral("/maps/styles"));
    wanted = new TVyTestLayer(&layers, QStringLiteral("/maps/wanted"));
    layer->Open();
    wanted->Open();
    // The host reaches the scene's selection through its Selections list.
    host.Selections.push_back(&selection);
}

TVyStyleTestScene::~TVyStyleTestScene()
{
    // Empties the selection while the layers it refers to still exist.
    selection.Clear();
}

int32_t TVyStyleTestScene::Add(std::unique_ptr<TVyEntity> entity)
{
    // The clone is taken before release, because the original then passes to the working layer;
    // the expected layer starts with the same content.
    wanted->AddEntity(entity->Clone().release());
    // The record number comes from the working layer; Wanted uses the same number on the expected
    // layer, which holds only while both are filled only through Add.
    return layer->AddEntity(entity.release());
}

void TVyStyleTestScene::Select(std::initializer_list<int32_t> recnos)
{
    // Selections are made only on the working layer, so a dialog changes that layer and never the
    // expected copy.
    for (int32_t r : recnos) selection.Add(layer, r);
}

TVyEntity &TVyStyleTestScene::Wanted(int32_t recno)
{
    return *wanted->EntityWithRecno(recno);
}

std::unique_ptr<TVyEntity> MakePolyline(double x1, double y1, double x2, double y2, TColor color,
                                        double width)
{
    auto e = std::make_unique<TVyPolyLine>(2, true);
    e->Points().AddPoint2D(x1, y1);
    e->Points().AddPoint2D(x2, y2);
    // Each Make function sets pen style 1 itself instead of relying on the tool's default.
    e->PenTool()->Style = 1;
    e->PenTool()->Color = color;
    e->PenTool()->Width = width;
    return e;
}

std::unique_ptr<TVyEntity> MakePolygon(double x, double y, double size, int8_t pattern, TColor fore)
{
    auto e = std::make_unique<TVyPolygon>(4, true);
    // A square with corner (x, y) and side size; for example x = 10, y = 20, size = 5 gives
    // (10,20), (15,20), (15,25), (10,25).
    e->Points().AddPoint2D(x, y);
    e->Points().AddPoint2D(x + size, y);
    e->Points().AddPoint2D(x + size, y + size);
    e->Points().AddPoint2D(x, y + size);
    e->PenTool()->Style = 1;
    e->BrushTool()->Pattern = pattern;
    e->BrushTool()->ForeColor = fore;
    // The back colour and fill factor are fixed, so only the pattern and the fore colour vary from
    // case to case.
    e->BrushTool()->BackColor = 0xFFFFFF;
    e->BrushTool()->FillFactor = 0.5f;
    return e;
}

std::unique_ptr<TVyEntity> MakeTrueTypeText(double x, double y, const QString &text, TColor color)
{
    auto e = std::make_unique<TVyTrueTypeText>(TVyPoint{x, y}, text, 12.0, 0.0);
    e->FontTool()->Color = color;
    // The font name is fixed here instead of taken from the preferences, so the stored records do
    // not depend on machine settings.
    e->FontTool()->Name = QStringLiteral("굴림");
    return e;
}

std::unique_ptr<TVyEntity> MakePlace(double x, double y, int symbol, double height)
{
    auto e = std::make_unique<TVyPlace>(TVyPoint{x, y});
    // The index is stored in 16 bits, so a symbol value is narrowed to int16_t.
    e->SymbolTool()->Index = static_cast<int16_t>(symbol);
    e->SymbolTool()->Height = height;
    return e;
}
