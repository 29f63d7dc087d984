/*
 * Shared helpers for analysis tool windows: messages through the window kit, lookup of active map
 * layers, and preparing SELTEMP as the layer an area is drawn on or read from. StartAreaDrawing
 * hands a polygon pick to the base and minimises the window; the pick's callback restores it and
 * zooms to SELTEMP's record 1, which AreaRecord and SelectionExtent later read back.
 */
#include "app/registers/analyses/AnalysisWindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VySelection.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/views/VyDrawBox.h"

TAnalysisWindow::TAnalysisWindow(TWorkContext &Context, const QString &Name, const QString &Caption)
    : TWorkWindowBase(Context, Name, Caption, Context.Host)
{}

bool TAnalysisWindow::MapOpen()
{
    return AppState().MapOpened;
}

void TAnalysisWindow::Info(const QString &Text) const
{
    ShowWindowInfo(&Context(), Text);
}

void TAnalysisWindow::Error(const QString &Text) const
{
    ShowWindowError(&Context(), Text);
}

void TAnalysisWindow::HideRiverChoice()
{
    QHBoxLayout *strip = TopStrip();
    // Only items that are themselves widgets are hidden; layouts nested in the strip are left as
    // they are.
    for (int i = 0; i < strip->count(); ++i)
        if (QWidget *w = strip->itemAt(i)->widget()) w->hide();
}

TVyBaseLayer *TAnalysisWindow::MapLayer(const QString &Name) const
{
    TVyGIS *map = Context().Map;
    if (!map || !map->Layers()) return nullptr;
    TVyBaseLayer *layer = map->Layers()->LayerByName(Name);
    // Null for a missing map or layer list, an unknown name, or a layer that is not active.
    return layer && layer->GetActive() ? layer : nullptr;
}

TVyBaseLayer *TAnalysisWindow::SelTemp() const
{
    return MapLayer(QString::fromLatin1(SSelTemp));
}

void TAnalysisWindow::MakeCurrentUnlocked(TVyBaseLayer &Layer) const
{
    // A layer without layer info is made current without being unlocked.
    if (Layer.LayerInfo()) Layer.LayerInfo()->SetSessionLocked(false);
    if (Context().Map) Context().Map->SetCurrentLayerByName(Layer.Name());
}

bool TAnalysisWindow::StartAreaDrawing(int MapMode, const QString &ActionId, const QString &NoLayer)
{
    TMapLinks *links = Context().Links;
    if (!links) return false;
    if (Context().View) Context().View->Selection().ClearAndRepaint();
    // SELTEMP must be prepared before it is looked up; on failure the caller's NoLayer text is
    // shown, or the links' own message when NoLayer is empty.
    if (!links->PrepareSelTemp()) {
        Info(NoLayer.isEmpty() ? links->LastMessage() : NoLayer);
        return false;
    }
    // Every layer is made unselectable, then SELTEMP alone selectable again.
    links->SetAllLayersSelectable(false);
    TVyBaseLayer *seltemp = SelTemp();
    if (!seltemp) return false;
    if (seltemp->LayerInfo()) seltemp->LayerInfo()->SetSelectable(true);
    MakeCurrentUnlocked(*seltemp);
    // The guarded pointer makes the callback do nothing if the window was destroyed before the
    // polygon is finished.
    QPointer<TAnalysisWindow> self(this);
    TPickRequest pick;
    pick.MapMode = MapMode;
    pick.Command = QStringLiteral("POLYGON");
    pick.ActionId = ActionId;
    pick.Finished = [self] {
        if (!self) return;
        self->showNormal();
        TVyDrawBox *view = self->Context().View;
        TVyBaseLayer *area = self->SelTemp();
        // Nothing is selected or zoomed when the view or SELTEMP is gone or the polygon left no
        // record.
        if (!view || !area || area->GetRecordCount() < 1) return;
        view->Selection().Clear();
        view->Selection().Add(area, 1);
        view->ZoomToLayerRecord(area->Name(), 1, true, true);
    };
    // The pick stays active after the polygon: the map mode tells how the
    // area was made until the window ends the pick.
    StartPick(std::move(pick));
    showMinimized();
    return true;
}

std::unique_ptr<TVyEntity> TAnalysisWindow::AreaRecord(const QString &LayerName)
{
    TMapLinks *links = Context().Links;
    if (!links) return nullptr;
    // SELTEMP is prepared only when it is not found yet.
    if (!SelTemp()) links->PrepareSelTemp();
    if (TVyBaseLayer *s = SelTemp()) MakeCurrentUnlocked(*s);
    TVyBaseLayer *layer = MapLayer(LayerName);
    if (!layer || layer->GetRecordCount() < 1) return nullptr;
    if (TVyBaseLayerInfo *info = layer->LayerInfo()) {
        info->SetSessionLocked(false);
        info->SetSelectable(true);
    }
    return layer->LoadEntityWithRecno(1);
}

TVyRect TAnalysisWindow::SelectionExtent() const
{
    TVyDrawBox *view = Context().View;
    if (!view) return EmptyRect;
    TVyRect box;
    view->Selection().GetExtension(0, true, box);
    if (box == EmptyRect) return box;
    // The 4-pixel margin is converted per axis at the current scale; at 0.5 map units per pixel
    // each side grows by 2.
    const double dx = view->Grapher().ScreenDistToWorldX(4);
    const double dy = view->Grapher().ScreenDistToWorldY(4);
    return {box.X1 - dx, box.Y1 - dy, box.X2 + dx, box.Y2 + dy};
}

QList<QAction *> TAnalysisWindow::HostActions(const QString &Caption) const
{
    QList<QAction *> found;
    // Searches every QAction below the host, not just its menus, and keeps all with exactly that
    // text.
    if (Context().Host)
        for (QAction *a : Context().Host->findChildren<QAction *>())
            if (a->text() == Caption) found << a;
    return found;
}

QLabel *PanelLabel(QWidget *Parent, const QString &Name, int Width)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(Name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(Width);
    return l;
}
