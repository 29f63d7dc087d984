/*
 * Program start-up in two steps. InstallProgramServices installs the process-wide framework
 * services and the reporter, once per process. TProgramWiring then joins one main window to the
 * work windows by filling the shared WorkContext(). It makes the map links over the main view and
 * map, ties the layer panel to those links and to the context, and gives the main window its paper
 * layout runner. Its destructor resets the context to an empty one, so the context does not keep
 * pointing at a main window or links that are going away.
 */
#include "app/shell/kit/StartupWiring.h"

#include "app/shell/common/CommonFunctions.h"
#include "app/shell/kit/PickService.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/panels/FrmLayerControl.h"

#include <QPointer>
#include "app/shell/panels/MapPanels.h"
#include "app/shell/state/AppState.h"
#include "framework/languages/expr/VectorText.h"
#include "framework/model/system/VyReporter.h"
#include "framework/storage/tables/VyTableLibraryStartup.h"
#include "framework/ui/dialogs/VyEditVertexInstall.h"
#include "framework/ui/dialogs/VyRichTextEditor.h"
#include "framework/ui/dialogs/VyTextEditorInstall.h"
#include "framework/ui/dialogs/VyVectorialTextInstall.h"
#include "framework/ui/hints/VyHintCommand.h"
#include "framework/ui/layout/FrmDemoPreview.h"
#include "framework/view/views/VyDrawBox.h"
#include "framework/ui/inspector/VyTableSamples.h"
#include "framework/ui/measuring/VyMeasureBalloonInstall.h"
#include "framework/ui/printing/UiPrinterQueries.h"
#include "framework/ui/printing/VyPrintToPdf.h"
#include "framework/view/actions/VyDefaultActionInstall.h"

void InstallProgramServices(const QString &TableLibraryFolder)
{
    // Static, so the pointer handed to SetReporter stays valid for the rest of the process. It is
    // set before the other installs run.
    static TVyDialogsReporter boxes;
    SetReporter(&boxes);
    RegisterTableLibrary(TableLibraryFolder);
    InstallVectorTextParser();
    InstallPrinterQueries();
    InstallTheDefaultAction();
    RegisterHintCommand();
    InstallVectorialTextDialog();
    InstallTextEditor();
    InstallMeasureBalloon();
    InstallEditVertexDialog();
    InstallPictureAndRichTextDialogs();
    InstallTableSamplePainters();
    // A print without a printer asks in the program's language.
    TVyPrintToPdfTexts pdf;
    pdf.Question = QStringLiteral("설치된 프린터가 없습니다. PDF 파일로 저장하시겠습니까?");
    pdf.Caption = QStringLiteral("인쇄");
    pdf.SaveCaption = QStringLiteral("PDF로 저장");
    SetPrintToPdfTexts(pdf);
}

TProgramWiring::TProgramWiring(TfrmMain &Main, TDModule *Data)
{
    // The panels may be missing, or may have no layer panel; both hooks below are then left unset.
    TMapPanels *panels = InstallMapPanels(Main);
    Links = std::make_unique<TMapLinks>(Main.VyDrawBox1, Main.VyGIS1, Data);
    if (panels && panels->LayerPanel) {
        // A guarded pointer: once the panel is destroyed, the lambda does nothing instead of
        // calling a freed widget.
        QPointer<TfrmLayerControl> panel = panels->LayerPanel;
        Links->OnLayerVisibleChanged = [panel](const QString &Name, bool Visible) {
            if (panel) panel->ShowLayerVisible(Name, Visible);
        };
    }
    TWorkContext &c = WorkContext();
    if (panels && panels->LayerPanel) {
        QPointer<TfrmLayerControl> panel = panels->LayerPanel;
        c.RefreshLayerPanel = [panel] {
            if (panel) panel->RefreshLayers();
        };
    }
    c.Host = &Main;
    c.View = Main.VyDrawBox1;
    c.CmdLine = Main.VyCmdLine1;
    c.Map = Main.VyGIS1;
    c.Data = Data;
    c.State = &AppState();
    c.Links = Links.get();
    c.Pick = &Main.Pick();
    // The context points at this object's own reporter and links, so the context must not outlive
    // this object; the destructor empties it.
    c.Reporter = &Reporter;
    c.SetStatusText = [](const QString &Text) { SetStatusText(Text); };
    c.OpenWindow = [](const QString &Name) { return ::OpenWindow(Name); };
    // The map's preview and print entries run the paper layout editor on
    // the main view, one editor for each use.
    TfrmMain *main = &Main;
    Main.SetPaperLayoutRunner([main](bool Print) {
        // The editor is owned by the runner call and freed when the runner returns, so each
        // preview or print gets a new one.
        auto editor = std::make_unique<TfrmDemoPreview>(main);
        if (Print)
            editor->EnterPrint(main->VyDrawBox1);
        else
            editor->EnterPreview(main->VyDrawBox1);
    });
}

TProgramWiring::~TProgramWiring()
{
    // Assigning a default-built context nulls every pointer and empties every callback.
    WorkContext() = TWorkContext();
}
