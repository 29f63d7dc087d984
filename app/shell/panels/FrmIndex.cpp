/*
 * Builds the overview panel: an aerial view with a cross cursor that fills the panel, and a hidden
 * command line whose draw box is that view. AttachToMainView later ties the view to a main view
 * and installs the aerial default action on the command line. Each resize fits the whole map again
 * once the view is attached, then calls the layout hook.
 */
#include "app/shell/panels/FrmIndex.h"

#include <QVBoxLayout>

#include "app/shell/panels/AerialDefaultAction.h"
#include "app/shell/panels/IndexAerialView.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/view/cmdline/VyCmdLine.h"

TfrmIndex::TfrmIndex(TLayerNaming naming, QWidget *owner)
    : QWidget(owner), naming_(std::move(naming))
{
    setWindowTitle(QStringLiteral("색인창"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    VyAerialView1 = new TIndexAerialView(this);
    VyAerialView1->setCursor(Qt::CrossCursor);
    VyAerialView1->InnerColor = Qt::white;
    VyAerialView1->OuterColor = Qt::red;
    layout->addWidget(VyAerialView1);
    VyCmdLine2 = new TVyCmdLine(this);
    VyCmdLine2->hide();
    VyCmdLine2->AddDrawBox(VyAerialView1);
}

TfrmIndex::~TfrmIndex()
{
    // The command line's hook goes before the view does.
    delete VyCmdLine2;
    VyCmdLine2 = nullptr;
}

TAerialDefaultAction *TfrmIndex::Action() const
{
    // Null whenever the command line's default action is not a TAerialDefaultAction.
    return dynamic_cast<TAerialDefaultAction *>(VyCmdLine2->DefaultAction());
}

void TfrmIndex::AttachToMainView(TVyBaseDrawBox *mainView)
{
    // The action is installed before the parent view is set, and even for a null mainView, so
    // Action() finds one after any attach.
    VyCmdLine2->SetDefaultAction(std::make_unique<TAerialDefaultAction>(VyCmdLine2, VyAerialView1));
    VyAerialView1->SetParentView(mainView);
    if (!mainView) return;
    VyAerialView1->SetScrollBars(ssNone);
    if (TVyBaseGIS *gis = mainView->GIS(); gis && gis->MapInfo())
        gis->MapInfo()->SetAerialViewLayer(naming_.Code(QStringLiteral("하천구역")));
    VyAerialView1->ZoomToExtension();
}

void TfrmIndex::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Before any attach the view has no parent view, so there is nothing to fit.
    if (VyAerialView1->ParentView()) VyAerialView1->ZoomToExtension();
    if (OnSaveDockLayout) OnSaveDockLayout();
}
