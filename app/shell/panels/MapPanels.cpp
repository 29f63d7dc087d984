/*
 * Builds the two map panels into the main window's docks and points the paint hooks at the main
 * window's options list. It installs the hooks on the map component and sets the main window's
 * callbacks for map opening and zooming. It also registers a factory for the options dialog.
 */
#include "app/shell/panels/MapPanels.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>

#include "app/shell/main/FrmMain.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/panels/FrmIndex.h"
#include "app/shell/panels/FrmLayerControl.h"
#include "app/shell/panels/FrmLayerOptions.h"
#include "app/shell/panels/IndexAerialView.h"
#include "app/shell/panels/LayerNaming.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/zones/VyZoneClassFile.h"
#include "framework/view/views/VyDrawBox.h"

TMapPanels::TMapPanels(TfrmMain &main) : QObject(&main), main_(main)
{
    setObjectName(QStringLiteral("MapPanels"));
    LayerPanel = new TfrmLayerControl(main.VyDrawBox1, DatabaseLayerNaming(), &main);
    IndexPanel = new TfrmIndex(DatabaseLayerNaming(), &main);
    LayerPanel->SetOverview(IndexPanel->VyAerialView1);
    main.SetPanel(main.LayerControlDock(), LayerPanel);
    main.SetPanel(main.IndexDock(), IndexPanel);

    Hooks.MainView = main.VyDrawBox1;
    // The hooks read the list that the main window loads, so each map opening is seen without
    // copying the list.
    Hooks.UseOptionsOf(main.LayersOptions);
    Hooks.Install(*main.VyGIS1);

    main.OnAttachIndexPanel = [this] { IndexPanel->AttachToMainView(main_.VyDrawBox1); };
    main.OnRefreshLayerPanel = [this] {
        // The main window has just loaded the map's options list.
        Hooks.ListReloaded();
        LayerPanel->ZoneClassFile = QFileInfo(main_.VyGIS1->FileName())
                                        .absoluteDir()
                                        .filePath(QString::fromLatin1(ZoneClassFileName));
        LayerPanel->RefreshLayers();
    };
    main.OnMainZoomChange = [this] { IndexPanel->VyAerialView1->update(); };
    RegisterWindow(QStringLiteral("frmLayerOptions"), [this](TWorkContext &) -> QWidget * {
        // Each open builds a new dialog on the map's current layer, or on no layer when no map is
        // active; dialog_ is a guarded pointer and becomes null once the dialog is freed.
        auto *dialog =
            new TfrmLayerOptions(main_.VyDrawBox1, &Hooks, DatabaseLayerNaming(), &main_);
        dialog->setWindowFlag(Qt::Dialog);
        dialog->Prepare(main_.VyGIS1->Active() ? main_.VyGIS1->CurrentLayerName() : QString());
        dialog_ = dialog;
        return dialog;
    });
    if (QAction *a = main.ActionNamed(QStringLiteral("tbLayerOptions"))) a->setEnabled(true);
}

// The main window frees its map component before its children: the hooks
// are never called after that. The dialog's entry goes with the panels.
TMapPanels::~TMapPanels()
{
    // Registering an empty factory removes the dialog's entry.
    RegisterWindow(QStringLiteral("frmLayerOptions"), {});
}

TMapPanels *InstallMapPanels(TfrmMain &main)
{
    // The constructor names the object "MapPanels", so a second call finds the first set of panels
    // among the main window's direct children.
    if (auto *panels =
            main.findChild<TMapPanels *>(QStringLiteral("MapPanels"), Qt::FindDirectChildrenOnly))
        return panels;
    return new TMapPanels(main);
}
