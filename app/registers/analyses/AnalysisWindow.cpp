#include "app/registers/analyses/AnalysisWindow.h"

#include <QHBoxLayout>
#include <QLabel>

#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/map/VyGIS.h"

TAnalysisWindow::TAnalysisWindow(TWorkContext &Context, const QString &Name, const QString &Caption)
    : TWorkWindowBase(Context, Name, Caption, Context.Host)
{
}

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
    for (int i = 0; i < strip->count(); ++i)
        if (QWidget *w = strip->itemAt(i)->widget()) w->hide();
}

TVyBaseLayer *TAnalysisWindow::MapLayer(const QString &Name) const
{
    TVyGIS *map = Context().Map;
    if (!map || !map->Layers()) return nullptr;
    TVyBaseLayer *layer = map->Layers()->LayerByName(Name);
    return layer && layer->GetActive() ? layer : nullptr;
}

TVyBaseLayer *TAnalysisWindow::SelTemp() const
{
    return MapLayer(QString::fromLatin1(SSelTemp));
}

void TAnalysisWindow::MakeCurrentUnlocked(TVyBaseLayer &Layer) const
{
    if (Layer.LayerInfo()) Layer.LayerInfo()->SetLocked(false);
    if (Context().Map) Context().Map->SetCurrentLayerByName(Layer.Name());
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
