/*
 * Builds the page layout editor: a dialog holding the page view with two rulers, a hidden command
 * line, a menu bar, a tool bar and a three-panel status bar. Actions are declared in tables,
 * created by name, and then placed into menus and onto the tool bar by walking the same table.
 * Drawing actions run named commands on the command line. EnterPreview and EnterPrint put the main
 * view's map onto a fresh sheet before showing or printing it. The align palette, mosaic, AccuDraw
 * and AccuSnap windows are held through guarded pointers, created on demand and deleted when the
 * dialog closes. The most recently constructed editor is published through CurrentEditor.
 */
#include "framework/ui/layout/FrmDemoPreview.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/languages/gis/VyEntityClassNames.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/edit/VyEntityClipboard.h"
#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/storage/layout/VyLayoutFile.h"
#include "framework/storage/map/VyCAD.h"
#include "framework/ui/dialogs/VyBrushStyleDialog.h"
#include "framework/ui/inspector/VyEntityInspector.h"
#include "framework/ui/dialogs/VyFontStyleDialog.h"
#include "framework/ui/dialogs/VyLineTypeDialog.h"
#include "framework/ui/dialogs/VySymbolStyleDialog.h"
#include "framework/ui/drawaids/VyAccuDrawForm.h"
#include "framework/ui/drawaids/VyAccuDrawSettings.h"
#include "framework/ui/layout/FrmAlignPalette.h"
#include "framework/ui/layout/FrmNewLayout.h"
#include "framework/ui/layout/FrmPageLayout.h"
#include "framework/ui/layout/FrmSizePos.h"
#include "framework/ui/layout/VyConfigScalebarForm.h"
#include "framework/ui/layout/VyLayoutPrinter.h"
#include "framework/ui/layout/VyMosaicForm.h"
#include "framework/ui/layout/VyPrintPreviewForm.h"
#include "framework/ui/layout/VyRulers.h"
#include "framework/ui/snapping/VyAccuSnapSettings.h"
#include "framework/ui/snapping/VyAccuSnapToolbox.h"
#include "framework/view/accudraw/VyAccuDraw.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/commandtable/VyAddEntityAction.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/layout/VyFirstMapFrame.h"
#include "framework/view/layout/VyMosaicView.h"
#include "framework/view/layout/VyPreviewBox.h"
#include "framework/view/layout/VyPreviewScalebar.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// Set by each constructor and cleared by the destructor only while it still points at that editor.
// With two editors alive, the later one is current, and destroying the earlier one leaves it
// current.
TfrmDemoPreview *currentEditor = nullptr;

// The filter is given as description and pattern separated by a bar, and passed to Dialogs for
// both open and save.
const char *const kLayoutFilter = "Layout files (*.LAY)|*.LAY";

// The paper name "Printer", in any letter case, stands for the printer's own paper rather than an
// entry of the custom paper list.
bool IsPrinterPaper(const QString &name)
{
    return name.compare(QLatin1String("Printer"), Qt::CaseInsensitive) == 0;
}

// Where an action shows: a menu (by its path), the tool bar, both or
// nowhere (the action exists for its short cut or for code).
struct TActionDecl {
    const char *Name;
    const char *Caption;
    const char *Menu;  // "File", "Edit", "Tools", "Tools|Options", "AccuDraw", "AccuSnap" or ""
    const char *Shortcut;
    // OnBar puts the action on the tool bar as well as, or instead of, a menu.
    bool OnBar;
    bool Checkable;
};

// Order matters: BuildMenus walks this table to fill the menus and the tool bar in this order,
// adding separators before certain names. The Tools|Options entries must follow actPageLayout,
// because the Options submenu is created only after that entry.
const TActionDecl kActions[] = {
    {"actNewDesign", "&New Design", "File", "", false, false},
    {"actOpenDesign", "&Open Design...", "File", "", false, false},
    {"actSaveDesign", "&Save Design", "File", "", false, false},
    {"actSaveDesignAs", "Save Design &As...", "File", "", false, false},
    {"actPreview", "Pre&view...", "File", "", false, false},
    {"actPrint", "&Print only this page", "File", "Ctrl+P", true, false},
    {"actExit", "E&xit", "File", "Ctrl+X", false, false},
    {"actUndo", "&Undo", "Edit", "Ctrl+Z", false, false},
    {"actCut", "Cu&t", "Edit", "Shift+Del", false, false},
    {"actCopy", "&Copy", "Edit", "Ctrl+C", false, false},
    {"actPaste", "&Paste", "Edit", "Ctrl+V", false, false},
    {"actDelete", "&Delete", "Edit", "Del", false, false},
    {"actCopyAsText", "Copy to clipboard as &text", "Edit", "", false, false},
    {"actPasteText", "Paste from clipboard", "Edit", "", false, false},
    {"actShowGrid", "&Show Grid", "Edit", "", false, true},
    {"actSnapToGrid", "&Snap to Grid", "Edit", "", false, true},
    {"actPageLayout", "&Page Layout...", "Tools", "", false, false},
    {"actAlignPalette", "&Alignment palette", "Tools|Options", "", false, false},
    {"actSizePos", "&Size and position", "Tools|Options", "", false, false},
    {"actLineStyle", "&Line style...", "Tools", "", false, false},
    {"actFillStyle", "&Fill style...", "Tools", "", false, false},
    {"actSymbolStyle", "&Symbol style...", "Tools", "", false, false},
    {"actTextStyle", "&Text style...", "Tools", "", false, false},
    {"actConfigScalebar", "C&onfigure Scalebar...", "Tools", "", false, false},
    {"actAccuDrawShow", "&Show", "AccuDraw", "", false, true},
    {"actAccuDrawConfigure", "&Configure...", "AccuDraw", "", false, false},
    {"actAccuDrawRotate", "&Rotate...", "AccuDraw", "", false, false},
    {"actAccuDrawUnrotate", "&Unrotate", "AccuDraw", "Ctrl+U", false, false},
    {"actAccuDrawOrigin", "Change &Origin...", "AccuDraw", "Ctrl+O", false, false},
    {"actAccuSnapShow", "&Show", "AccuSnap", "", false, true},
    {"actAccuSnapConfigure", "&Configure...", "AccuSnap", "", false, false},
    {"actPortrait", "Portrait", "", "", true, false},
    {"actLandscape", "Landscape", "", "", true, false},
    {"actMeasures", "&Measures", "", "", true, false},
    {"actZoomWindow", "Zoom window", "", "", true, false},
    {"actZoomRealTime", "Zoom real time", "", "", true, false},
    {"actZoomPrevious", "Zoom &Previous", "", "", true, false},
    {"actZoomIn", "Zoom &In", "", "", true, false},
    {"actZoomOut", "Zoom &Out", "", "", true, false},
    {"actZoomAll", "Zoom &All", "", "", true, false},
    {"actScroll", "&Scroll", "", "", true, false},
    {"actMove", "&Move", "", "", false, false},
    {"actScale", "&Scale", "", "", false, false},
    {"actRotate", "&Rotate", "", "", false, false},
    {"actReshape", "&Reshape", "", "", false, false},
    {"actSelect", "Rectangle select", "", "", false, false},
    {"actHints", "&Show hints", "", "", false, false},
    {"actGraphicInfo", "&Graphic information", "", "", false, false},
    {"actMosaic", "&Mosaic View", "", "", false, false},
    {"actHelpHint", "Help Hint", "", "", false, false},
    {"actAddMap", "Add &Map", "", "", false, false},
    {"actPictureRef", "&Referenced image", "", "", false, false},
    {"actLine", "&Line", "", "", false, false},
    {"actPolyline", "&Polyline", "", "", false, false},
    {"actPolygon", "P&olygon", "", "", false, false},
    {"actText", "True Type text", "", "", false, false},
    {"actFittedText", "&Fitted vectorial text", "", "", false, false},
    {"actJustifText", "&Justified vectorial text", "", "", false, false},
    {"actRoundRect", "Rounded rectangle", "", "", false, false},
    {"actHGuide", "Horizontal Guideline", "", "", false, false},
    {"actVGuide", "Vertical Guideline", "", "", false, false},
    {"actScaleBar", "Draw scale bar", "", "", false, false},
    {"actTable", "&Table", "", "", false, false},
    {"actEllipse", "&Ellipse", "", "", false, false},
    {"actCircle3P", "Circle (3 points)", "", "", false, false},
    {"actCircleCR", "Circle (Center, Radius)", "", "", false, false},
    {"actRectangle", "&Rectangle", "", "", false, false},
    {"actArc", "&Arc", "", "", false, false},
    {"actArcSE", "Arc (Center,Radius,Start,End)", "", "", false, false},
    {"actArcFCS", "Arc(Start angle,Center,Sweep angle)", "", "", false, false},
};

// Drawing commands started from actions: the action, the command and
// whether the command line is cleared first.
struct TCommandDecl {
    const char *Action;
    const char *Command;
    // When Clearing is set, the command line is cleared before the command runs, which drops any
    // command in progress.
    bool Clearing;
};

// Every action named here must appear in kActions, because BuildActions looks the action up by
// name to connect it.
const TCommandDecl kCommands[] = {
    {"actMeasures", "MEASURES", false},
    {"actZoomWindow", "ZOOMWIN", false},
    {"actZoomRealTime", "REALTIMEZOOM", true},
    {"actZoomIn", "ZOOMIN", true},
    {"actZoomOut", "ZOOMOUT", true},
    {"actScroll", "SCROLL", false},
    {"actMove", "MOVE", false},
    {"actScale", "SCALE", false},
    {"actRotate", "ROTATE", false},
    {"actReshape", "RESHAPE", false},
    {"actSelect", "SELECT", false},
    {"actHints", "HINTS", false},
    {"actPictureRef", "PICTUREREF", false},
    {"actLine", "LINE", false},
    {"actPolyline", "PLINE", false},
    {"actPolygon", "POLYGON", false},
    {"actText", "TEXT", false},
    {"actFittedText", "FITTEDTEXT", false},
    {"actJustifText", "JUSTIFTEXT", false},
    {"actRoundRect", "ROUNDR", true},
    {"actHGuide", "HGLINE", true},
    {"actVGuide", "VGLINE", true},
    {"actScaleBar", "CUSTOMPICTURE", true},
    {"actTable", "TABLE", true},
    {"actEllipse", "ELLIPSE", false},
    {"actCircle3P", "CIRCLE3P", false},
    {"actCircleCR", "CIRCLECR", false},
    {"actRectangle", "RECTANGLE", false},
    {"actArc", "ARC", false},
    {"actArcSE", "ARCSE", true},
    {"actArcFCS", "ARCFCS", true},
};

}  // namespace

TfrmDemoPreview *CurrentEditor()
{
    return currentEditor;
}

TVyPreviewBox *CurrentEditorBox()
{
    // Null when no editor is current.
    return currentEditor ? currentEditor->PreviewBox1 : nullptr;
}

std::function<bool(QPrinter &, QWidget *)> &TfrmDemoPreview::PrintDialog()
{
    // The dialog is a function-local static shared by all editors, and it can be replaced by
    // assigning through the returned reference. The default prepares the printer first and returns
    // false if that fails. PDF output skips the system dialog, and otherwise the result is true
    // only when the print dialog is accepted.
    static std::function<bool(QPrinter &, QWidget *)> dialog = [](QPrinter &printer,
                                                                  QWidget *parent) {
        if (!VyPrepareLayoutPrinter(printer)) return false;
        if (printer.outputFormat() == QPrinter::PdfFormat) return true;
        QPrintDialog d(&printer, parent);
        return d.exec() == QDialog::Accepted;
    };
    return dialog;
}

template <typename F> void TfrmDemoPreview::Guarded(F &&f)
{
    try {
        // Any std::exception from an action is shown in an error box instead of escaping the Qt
        // slot that ran it.
        f();
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
}

TfrmDemoPreview::TfrmDemoPreview(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDemoPreview"));
    setWindowTitle(QStringLiteral("미리보기"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(900, 700);
    // This editor becomes the current one before any child is built.
    currentEditor = this;

    PreviewBox1 = new TVyPreviewBox(this);
    PreviewBox1->setObjectName(QStringLiteral("PreviewBox1"));
    PreviewBox1->BeginUpdate();
    PreviewBox1->SetColor(clAppWorkSpace);
    PreviewBox1->SetPaperWidth(8.266666666666667);
    PreviewBox1->SetPaperHeight(11.69166666666667);
    PreviewBox1->ShowPrinterMargins = true;
    PreviewBox1->SetPaperPen({false, 0x000000});
    PreviewBox1->SetShowShadow(false);
    // The snap step is a quarter of the grid step, giving four snap points per grid cell in each
    // direction.
    PreviewBox1->GridInfo.SetGrid({0.25, 0.25});
    PreviewBox1->GridInfo.GridColor = clSilver;
    PreviewBox1->GridInfo.SetGridSnap({0.0625, 0.0625});
    PreviewBox1->UpdatePaperShapes();

    VyHRuler1 = new TVyHRuler(this);
    VyVRuler1 = new TVyVRuler(this);
    VyHRuler1->setObjectName(QStringLiteral("VyHRuler1"));
    VyVRuler1->setObjectName(QStringLiteral("VyVRuler1"));
    // Both rulers share one font and one set of colours, and both follow the page view for their
    // marks.
    for (TVyRuler *r : {static_cast<TVyRuler *>(VyHRuler1), static_cast<TVyRuler *>(VyVRuler1)}) {
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(9);
        r->setFont(f);
        r->SetMarksColor(0x000000);
        r->SetRubberPenColor(0x0000FF);
        r->SetPreviewBox(PreviewBox1);
    }

    CmdLine1 = new TVyCmdLine(this);
    CmdLine1->setObjectName(QStringLiteral("CmdLine1"));
    CmdLine1->AddDrawBox(PreviewBox1);
    // The command line is hidden, but it still runs the drawing commands and reports status
    // messages.
    CmdLine1->setVisible(false);

    MainMenu1 = new QMenuBar(this);
    ToolBar3 = new QToolBar(this);
    ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
    StatusBar1 = new QStatusBar(this);
    // Panel 0 gets status and grid-error messages, panel 1 takes the extra width, and panel 2
    // shows the zoom.
    const int widths[3] = {400, 250, 50};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(StatusBar1);
        panels_[i]->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(panels_[i], i == 1 ? 1 : 0);
    }

    auto *sheet = new QGridLayout;
    sheet->setSpacing(0);
    auto *corner = new QWidget(this);
    // The corner cell is as wide as the vertical ruler and as tall as the horizontal ruler, so
    // both rulers line up with the view's edges.
    corner->setFixedSize(VyVRuler1->sizeHint().width(), VyHRuler1->sizeHint().height());
    sheet->addWidget(corner, 0, 0);
    sheet->addWidget(VyHRuler1, 0, 1);
    sheet->addWidget(VyVRuler1, 1, 0);
    sheet->addWidget(PreviewBox1, 1, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setMenuBar(MainMenu1);
    column->addWidget(ToolBar3);
    column->addLayout(sheet, 1);
    column->addWidget(CmdLine1);
    column->addWidget(StatusBar1);

    // Actions must exist before BuildMenus, which finds them by name. HookPreviewBox's handlers
    // also look up actions when they run.
    BuildActions();
    BuildMenus();
    HookPreviewBox();
    // The filter lets Escape, clicks and wheel events stop a paint in progress.
    PreviewBox1->installEventFilter(this);
}

TfrmDemoPreview::~TfrmDemoPreview()
{
    // The tool windows go first, in this order.
    delete alignPalette_.data();
    // Deleting through a null guarded pointer does nothing, so windows already closed are skipped.
    delete mosaic_.data();
    delete accuDraw_.data();
    delete accuSnap_.data();
    // The views outlive this body (they are children): their handlers
    // into the editor go first.
    if (PreviewBox1) {
        // EnterMode and NewLayout install these two map handlers, and both capture this editor.
        PreviewBox1->PageMap().OnGisTimer = nullptr;
        PreviewBox1->PageMap().OnBeforePaintEntity = nullptr;
        PreviewBox1->OnBeginRepaint = nullptr;
        PreviewBox1->OnEndRepaint = nullptr;
        PreviewBox1->OnGridError = nullptr;
        PreviewBox1->OnMouseWheelUp = nullptr;
        PreviewBox1->OnMouseWheelDown = nullptr;
        PreviewBox1->removeEventFilter(this);
    }
    if (CmdLine1) {
        CmdLine1->OnStatusMessage = nullptr;
        CmdLine1->OnAccuDrawActivate = nullptr;
    }
    // Another editor may have become current meanwhile, and that one is left in place.
    if (currentEditor == this) currentEditor = nullptr;
}

TfrmAlignPalette *TfrmDemoPreview::AlignPalette() const
{
    return alignPalette_;
}

TfrmAccuDraw *TfrmDemoPreview::AccuDrawToolbox() const
{
    return accuDraw_;
}

TfrmAccuSnap *TfrmDemoPreview::AccuSnapToolbox() const
{
    return accuSnap_;
}

TVyBaseDrawBox *TfrmDemoPreview::MainView() const
{
    return mainView_;
}

TfrmMosaic *TfrmDemoPreview::MosaicWindow() const
{
    return mosaic_;
}

QAction *TfrmDemoPreview::ActionNamed(const QString &name) const
{
    // findChild searches all descendants by object name and returns null when none matches.
    // Actions are named after kActions and parented to this dialog.
    return findChild<QAction *>(name);
}

void TfrmDemoPreview::BuildActions()
{
    for (const TActionDecl &d : kActions) {
        auto *a = new QAction(QString::fromLatin1(d.Caption), this);
        a->setObjectName(QString::fromLatin1(d.Name));
        // An empty shortcut in the table means the action gets none.
        if (*d.Shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(d.Shortcut)));
        a->setCheckable(d.Checkable);
        addAction(a);
    }
    // on connects an action's triggered signal to effect, run inside Guarded. The checked state is
    // passed through for checkable actions.
    auto on = [this](const char *name, auto effect) {
        connect(ActionNamed(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, effect](bool checked) { Guarded([&] { effect(checked); }); });
    };
    for (const TCommandDecl &c : kCommands)
        on(c.Action, [this, c](bool) { Command(QString::fromLatin1(c.Command), c.Clearing); });
    on("actNewDesign", [this](bool) { NewDesign(); });
    on("actOpenDesign", [this](bool) { OpenDesign(); });
    on("actSaveDesign", [this](bool) { SaveDesign(); });
    on("actSaveDesignAs", [this](bool) { SaveDesignAs(); });
    on("actPrint", [this](bool) { PrintSheet(); });
    on("actExit", [this](bool) { close(); });
    on("actUndo", [this](bool) { Undo(); });
    on("actCut", [this](bool) {
        // Cut is Copy followed by deleting the selection, then a repaint.
        PreviewBox1->UndoPool().CopyToClipboard();
        PreviewBox1->DeleteSelection();
        PreviewBox1->Repaint();
    });
    on("actCopy", [this](bool) { PreviewBox1->UndoPool().CopyToClipboard(); });
    on("actPaste", [this](bool) {
        PreviewBox1->UndoPool().PasteFromClipboard(&PreviewBox1->PageMap());
        PreviewBox1->Repaint();
    });
    on("actDelete", [this](bool) { PreviewBox1->DeleteSelection(); });
    on("actCopyAsText", [this](bool) { CopyAsText(); });
    on("actPasteText", [this](bool) { PasteFromClipboard(); });
    on("actShowGrid", [this](bool checked) {
        // The grid setting is stored and the view is reset so it redraws with or without the grid.
        PreviewBox1->GridInfo.ShowGrid = checked;
        PreviewBox1->ResetAndRepaint();
    });
    on("actSnapToGrid", [this](bool checked) { PreviewBox1->GridInfo.SnapToGrid = checked; });
    on("actPageLayout", [this](bool) { PageLayout(); });
    on("actAlignPalette", [this](bool) { ShowAlignPalette(); });
    on("actSizePos", [this](bool) { SizeAndPosition(); });
    on("actLineStyle", [this](bool) { StyleDialog(0); });
    on("actFillStyle", [this](bool) { StyleDialog(1); });
    on("actSymbolStyle", [this](bool) { StyleDialog(2); });
    on("actTextStyle", [this](bool) { StyleDialog(3); });
    on("actAccuDrawShow", [this](bool checked) { ToggleAccuDraw(checked); });
    on("actAccuDrawConfigure", [this](bool) {
        TfrmAccuDrawSetts d(CmdLine1->AccuDraw(), this);
        // The view is repainted only when the dialog is accepted and AccuDraw is enabled.
        if (d.exec() == QDialog::Accepted && CmdLine1->AccuDraw().Enabled) PreviewBox1->PaintNow();
    });
    on("actAccuDrawRotate", [this](bool) { RotateAccuDraw(); });
    on("actAccuDrawUnrotate", [this](bool) { CmdLine1->AccuDraw().ResetRotation(); });
    on("actAccuDrawOrigin", [this](bool) {
        // The origin starts at 0,0 when no snapped point is found. Passing 0 as the second
        // argument resets the rotation, the same argument RotateAccuDraw sets.
        TVyPoint p{0, 0};
        CmdLine1->GetSnappedPoint(p);
        CmdLine1->AccuDraw().SetOrigin(p, 0);
    });
    on("actAccuSnapShow", [this](bool checked) { ToggleAccuSnap(checked); });
    on("actAccuSnapConfigure", [this](bool) {
        TfrmAccuSnapSetts d(CmdLine1, this);
        // Settings are pushed to the AccuSnap toolbox only when it is open.
        if (d.exec() == QDialog::Accepted && accuSnap_) accuSnap_->Sync();
    });
    on("actPortrait", [this](bool) {
        // Portrait refreshes the printer paper and repaints. Landscape zooms to the paper instead;
        // their tooltips are set in BuildMenus.
        PreviewBox1->SetOrientation(poPortrait);
        PreviewBox1->UpdatePrinterPaper();
        PreviewBox1->Repaint();
    });
    on("actLandscape", [this](bool) {
        PreviewBox1->SetOrientation(poLandscape);
        PreviewBox1->ZoomToPaper();
    });
    on("actZoomPrevious", [this](bool) { PreviewBox1->ZoomPrevious(); });
    on("actZoomAll", [this](bool) { ZoomAll(); });
    on("actHelpHint", [](bool) {
        ShowMessageBox(
            QStringLiteral("Hold down the CTRL key while using the \n\rZoom Window, "
                           "Zoom In, Zoom Out, Scroll tools\n\rIn order to zoom the map"),
            QString(), MB_OK | MB_ICONINFORMATION);
    });
    on("actAddMap", [this](bool) { AddMap(); });
    on("actPreview", [this](bool) { PageByPagePreview(); });
    on("actMosaic", [this](bool) { ShowMosaic(); });
    // The entity inspector on this editor's command line: it stays above the
    // editor and frees itself when its tracked click ends.
    on("actGraphicInfo", [this](bool) {
        // The inspector is parented to this dialog and started on this editor's command line.
        auto *inspector = new TfrmInspector(this);
        inspector->Start(CmdLine1);
    });
    on("actConfigScalebar", [this](bool) { ConfigureScalebar(); });
    // The check boxes start out matching the view's current grid settings.
    const QSignalBlocker quiet(ActionNamed(QStringLiteral("actShowGrid")));
    ActionNamed(QStringLiteral("actShowGrid"))->setChecked(PreviewBox1->GridInfo.ShowGrid);
    ActionNamed(QStringLiteral("actSnapToGrid"))->setChecked(PreviewBox1->GridInfo.SnapToGrid);
}

void TfrmDemoPreview::BuildMenus()
{
    QMenu *file = MainMenu1->addMenu(QStringLiteral("&File"));
    QMenu *edit = MainMenu1->addMenu(QStringLiteral("&Edit"));
    QMenu *tools = MainMenu1->addMenu(QStringLiteral("&Tools"));
    QMenu *options = nullptr;
    QMenu *accuDraw = MainMenu1->addMenu(QStringLiteral("Accu&Draw"));
    QMenu *accuSnap = MainMenu1->addMenu(QStringLiteral("Accu&Snap"));
    // The AccuDraw and AccuSnap menus are built but hidden. Their actions belong to the dialog, so
    // their shortcuts still work.
    accuDraw->menuAction()->setVisible(false);
    accuSnap->menuAction()->setVisible(false);
    for (const TActionDecl &d : kActions) {
        QAction *a = ActionNamed(QString::fromLatin1(d.Name));
        const QLatin1String menu(d.Menu);
        if (menu == QLatin1String("File")) {
            // Separators go before Preview and before Exit.
            if (QLatin1String(d.Name) == QLatin1String("actPreview")) file->addSeparator();
            if (QLatin1String(d.Name) == QLatin1String("actExit")) file->addSeparator();
            file->addAction(a);
        } else if (menu == QLatin1String("Edit")) {
            // Separators go before the text clipboard pair and before the grid pair.
            if (QLatin1String(d.Name) == QLatin1String("actCopyAsText") ||
                QLatin1String(d.Name) == QLatin1String("actShowGrid"))
                edit->addSeparator();
            edit->addAction(a);
        } else if (menu == QLatin1String("Tools")) {
            tools->addAction(a);
            if (QLatin1String(d.Name) == QLatin1String("actPageLayout")) {
                // The Options submenu is created right after Page Layout and followed by a
                // separator. Later Tools|Options entries depend on it existing.
                options = tools->addMenu(QStringLiteral("&Options"));
                tools->addSeparator();
            }
        } else if (menu == QLatin1String("Tools|Options")) {
            options->addAction(a);
        } else if (menu == QLatin1String("AccuDraw")) {
            accuDraw->addAction(a);
        } else if (menu == QLatin1String("AccuSnap")) {
            accuSnap->addAction(a);
        }
        if (d.OnBar) {
            // Tool bar groups: Print, then Portrait and Landscape, then Measures, then the zoom
            // and scroll tools.
            if (QLatin1String(d.Name) == QLatin1String("actPortrait") ||
                QLatin1String(d.Name) == QLatin1String("actMeasures") ||
                QLatin1String(d.Name) == QLatin1String("actZoomWindow"))
                ToolBar3->addSeparator();
            ToolBar3->addAction(a);
        }
    }
    ActionNamed(QStringLiteral("actPrint"))->setText(QStringLiteral("&Print only this page"));
    // The shorter icon text labels the tool bar button, while the menu keeps the full caption.
    ActionNamed(QStringLiteral("actPrint"))->setIconText(QStringLiteral("&Print"));
    ActionNamed(QStringLiteral("actPortrait"))->setToolTip(QStringLiteral("&Full page"));
    ActionNamed(QStringLiteral("actLandscape"))->setToolTip(QStringLiteral("Fit to page"));
}

void TfrmDemoPreview::HookPreviewBox()
{
    CmdLine1->OnStatusMessage = [this](void *, const QString &text) { panels_[0]->setText(text); };
    PreviewBox1->OnBeginRepaint = [this](void *) {
        panels_[0]->clear();
        // Each repaint of the page also requests a repaint of the open mosaic view.
        if (mosaic_) mosaic_->MosaicView1->update();
    };
    PreviewBox1->OnGridError = [this](void *) {
        panels_[0]->setText(QString::fromLatin1(SGridTooDense));
    };
    // The page view raises no zoom event of its own: the zoom (paper
    // inches per screen inch) is shown after each repaint.
    PreviewBox1->OnEndRepaint = [this](void *) {
        TVyGrapher &g = PreviewBox1->Grapher();
        // The scale is the number of paper units covered by one screen inch of pixels. If 96
        // pixels at 96 dpi cover 2 paper units, the panel shows "1:2.00", formatted in the user's
        // locale.
        panels_[2]->setText(QStringLiteral("1:") +
                            QLocale().toString(g.ScreenDistToWorldX(int(g.DpiX())), 'f', 2));
    };
    PreviewBox1->OnShowHint = [](void *, TVyBaseLayer *layer, int32_t recno, QString &hint,
                                 bool &show) {
        if (!layer) return;
        std::unique_ptr<TVyEntity> e = layer->LoadEntityWithRecno(recno);
        if (!e) return;
        // The hint starts with the entity's class name, and map frames add their scale.
        hint = EntityClassName(uint8_t(e->EntityID()));
        if (e->EntityID() == idPreview) {
            auto *frame = static_cast<TVyPreviewEntity *>(e.get());
            // The ratio is drawing units per plotted unit, or 0 when plotted units are 0. For
            // example, 1 plotted unit to 500 drawing units with zero paper units reads "Scale 1
            // Inch -> 500.000000 drawing units".
            const double ratio =
                frame->PlottedUnits() != 0 ? frame->DrawingUnits() / frame->PlottedUnits() : 0;
            hint +=
                QStringLiteral("\nScale 1 %1 -> %2 drawing units")
                    .arg(frame->PaperUnits() != 0 ? QStringLiteral("Mm") : QStringLiteral("Inch"))
                    .arg(QString::number(ratio, 'f', 6));
        }
        show = true;
    };
    auto wheel = [this](bool zoomIn) {
        return [this, zoomIn](void *, Qt::KeyboardModifiers, bool &handled, const QPoint &at) {
            // The global cursor position is mapped into the view and made relative to its client
            // area, so zooming centres on the pointer.
            const QPoint p = PreviewBox1->mapFromGlobal(at) - PreviewBox1->ClientRect().topLeft();
            if (zoomIn)
                PreviewBox1->ZoomIn(85, p.x(), p.y());
            else
                PreviewBox1->ZoomOut(85, p.x(), p.y());
            handled = true;
        };
    };
    // Wheel down zooms in and wheel up zooms out, each with the argument 85, and the event is
    // marked handled.
    PreviewBox1->OnMouseWheelDown = wheel(true);
    PreviewBox1->OnMouseWheelUp = wheel(false);
    CmdLine1->OnAccuDrawActivate = [this](void *) {
        QAction *show = ActionNamed(QStringLiteral("actAccuDrawShow"));
        // The shortcut flips the action's check and then opens or closes the toolbox to match, so
        // the menu state stays in step.
        show->setChecked(!show->isChecked());
        Guarded([&] { ToggleAccuDraw(show->isChecked()); });
    };
}

// ---------------------------------------------------------------- modes

void TfrmDemoPreview::EnterMode(TVyBaseDrawBox *mainView, bool print)
{
    mainView_ = mainView;
    PreviewBox1->GISList().Clear();
    // The sheet's map list holds only the main view's map, or none when the view has no map.
    if (mainView && mainView->GIS()) PreviewBox1->GISList().Add().GIS = mainView->GIS();
    PreviewBox1->NoPickFilter.Exclude(idPreview);
    // The grid shows in print mode only. The action's check follows it with signals blocked, so no
    // handler runs.
    PreviewBox1->GridInfo.ShowGrid = print;
    {
        const QSignalBlocker quiet(ActionNamed(QStringLiteral("actShowGrid")));
        ActionNamed(QStringLiteral("actShowGrid"))->setChecked(print);
    }
    PreviewBox1->SetPaperUnits(suInches);
    // Every entry starts a sheet on the printer's paper in inches.
    PreviewBox1->SetPaperSize(QStringLiteral("Printer"));
    PreviewBox1->ResetLayout();
    // Painting polls this handler, which lets a waiting cancel stop the paint.
    PreviewBox1->PageMap().OnGisTimer = [this](void *, bool &cancel) {
        CancelPaintingTest(cancel);
    };
    // PlaceMainMap does nothing without a map or a main view.
    PlaceMainMap();
    // The page scale bar, from the main view's bar when it has one.
    scalebar_ = std::make_unique<TVyPreviewScalebar>();
    PreviewBox1->PageMap().OnBeforePaintEntity =
        [this](void *, TVyBaseLayer *, int32_t, TVyEntity *entity, TVyGrapher &grapher, QPainter &,
               const TVyRect &, TVyDrawMode, bool &, TVyEntityList *&, bool &) {
            if (scalebar_) VyPaintScalebarPicture(*PreviewBox1, *scalebar_, entity, grapher);
        };
    // The scale bar settings are copied only when the main view is a TVyDrawBox that has a scale
    // bar.
    if (auto *view = dynamic_cast<TVyDrawBox *>(mainView))
        if (TVyScaleBar *bar = view->ScaleBar()) scalebar_->CopyFrom(*bar);
}

void TfrmDemoPreview::PlaceMainMap()
{
    if (PreviewBox1->GISList().Count() == 0 || !mainView_) return;
    TVyPreferences &prefs = GlobalPreferences();
    // These calls change the application-wide default pen and brush, not just this sheet's, and
    // the changes remain after the editor closes.
    prefs.DefaultPen.SetStyle(1);
    prefs.DefaultPen.SetColor(0x000000);
    prefs.DefaultPen.SetWidth(0.01);
    prefs.DefaultBrush.SetPattern(1);
    prefs.DefaultBrush.SetForeColor(0xFFFFFF);
    const TVyRect v = mainView_->VisibleWindow();
    const double w = PreviewBox1->GetPaperWidth(), h = PreviewBox1->GetPaperHeight();
    // The map length is the longer side of the visible window, and the paper length is the shorter
    // side of the paper. For example, a 2000x1000 window on 8.27x11.69 paper passes 8.27 and 2000.
    const double mapLength = std::max(std::fabs(v.X2 - v.X1), std::fabs(v.Y2 - v.Y1));
    const double paperLength = std::min(w, h);
    // The negated tests also reject NaN, not only zero and negative lengths.
    if (!(paperLength > 0) || !(mapLength > 0)) return;
    // The frame fills the printable area from the margins and is centred on the middle of the main
    // view's visible window.
    PreviewBox1->AddMapPreview(0, true, PreviewBox1->LeftMargin(), -PreviewBox1->TopMargin(),
                               PreviewBox1->PrintableWidth(), PreviewBox1->PrintableHeight(),
                               paperLength, mapLength, (v.X1 + v.X2) / 2, (v.Y1 + v.Y2) / 2);
}

int TfrmDemoPreview::EnterPreview(TVyBaseDrawBox *mainView)
{
    EnterMode(mainView, false);
    setWindowState(windowState() | Qt::WindowMaximized);
    // The dialog runs modally and maximized, and the dialog result is returned.
    return exec();
}

void TfrmDemoPreview::EnterPrint(TVyBaseDrawBox *mainView)
{
    EnterMode(mainView, true);
    PreviewBox1->BeginUpdate();
    // The view stays in update mode with firstPaint_ set, so the next time the dialog is shown,
    // FirstPaint ends the update after zooming to the paper.
    firstPaint_ = true;
    QPrinter printer(QPrinter::HighResolution);
    // The parent widget hosts the printer dialog because this editor is not on screen in print
    // mode.
    if (!AskPrinter(printer, parentWidget())) return;
    PreviewBox1->Print(printer);
    Printed();
}

void TfrmDemoPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A zero-delay timer defers the first paint until the show has finished and the view has its
    // final size.
    if (firstPaint_) QTimer::singleShot(0, this, [this] { FirstPaint(); });
}

void TfrmDemoPreview::FirstPaint()
{
    // The flag makes FirstPaint run once even if several shows have queued it.
    if (!firstPaint_) return;
    firstPaint_ = false;
    PreviewBox1->CancelUpdate();
    PreviewBox1->ZoomToPaper();
    // The history is cleared after zooming, so Zoom Previous can't return to the view before the
    // sheet was fitted.
    PreviewBox1->ClearViewHistory();
    PreviewBox1->EndUpdate();
}

void TfrmDemoPreview::closeEvent(QCloseEvent *event)
{
    // The tool windows close together with the dialog. Their guarded pointers become null, so the
    // destructor's deletes do nothing.
    delete alignPalette_.data();
    delete mosaic_.data();
    delete accuDraw_.data();
    delete accuSnap_.data();
    QDialog::closeEvent(event);
}

// ---------------------------------------------------------------- designs

void TfrmDemoPreview::NewLayout(const QString &paperSize, TVyScaleUnits units, bool placeMap)
{
    PreviewBox1->SetPaperUnits(units);
    PreviewBox1->SetPaperSize(paperSize);
    // The dimensions follow a named paper of the list.
    if (!IsPrinterPaper(paperSize))
        if (const TVyCustomPaperItem *row = PreviewBox1->CustomPaperList().Find(paperSize)) {
            PreviewBox1->SetPaperWidth(double(row->WidthInches));
            PreviewBox1->SetPaperHeight(double(row->HeightInches));
        }
    PreviewBox1->UpdatePaperShapes();
    PreviewBox1->ResetLayout();
    // The cancel handler is installed again on the reset sheet, as in EnterMode.
    PreviewBox1->PageMap().OnGisTimer = [this](void *, bool &cancel) {
        CancelPaintingTest(cancel);
    };
    if (placeMap) PlaceMainMap();
    PreviewBox1->ZoomToPaper();
    // The history is cleared so Zoom Previous can't return to the old sheet.
    PreviewBox1->ClearViewHistory();
}

void TfrmDemoPreview::NewDesign()
{
    TfrmNewLayout d(this);
    for (int i = 0; i < PreviewBox1->CustomPaperList().Count(); ++i) {
        const TVyCustomPaperItem *row = PreviewBox1->CustomPaperList().GetItem(i);
        // Each entry reads as the name, width and height with six decimals, e.g. "Custom -
        // 8.500000 x 11.000000".
        d.cboSize->addItem(QStringLiteral("%1 - %2 x %3")
                               .arg(row->Name)
                               .arg(double(row->WidthInches), 0, 'f', 6)
                               .arg(double(row->HeightInches), 0, 'f', 6));
    }
    d.cboUnits->setCurrentIndex(0);
    d.cboSize->setCurrentIndex(0);
    if (d.exec() != QDialog::Accepted) return;
    // The units index is clamped to 0 when the box has no selection (-1). The check box decides
    // whether the main map is placed.
    NewLayout(QStringLiteral("Printer"), TVyScaleUnits(std::max(0, d.cboUnits->currentIndex())),
              d.check1->isChecked());
}

bool TfrmDemoPreview::OpenLayout(const QString &fileName)
{
    TVyLayoutSheet sheet;
    // A file that doesn't load returns false before the sheet is touched.
    if (!LoadLayoutFile(fileName, sheet)) return false;
    // The sheet is rebuilt on the saved paper and units without placing the main map, since the
    // map frames come from the file.
    NewLayout(sheet.PaperSize, TVyScaleUnits(sheet.PaperUnits), false);
    TVyBaseLayer *layer = PreviewBox1->PageMap().CurrentLayer();
    // Throws when the sheet has no current layer; the action's Guarded wrapper shows the error.
    if (!layer) throw EVyError(SLayerNameNotFound);
    for (const auto &e : sheet.Entities) layer->AddEntity(e.get());
    PreviewBox1->Repaint();
    return true;
}

void TfrmDemoPreview::OpenDesign()
{
    const QString name = Dialogs().OpenFileName(QStringLiteral("Open Layout"), QString(),
                                                QLatin1String(kLayoutFilter));
    if (name.isEmpty()) return;
    // The name is kept as the design file for later saves.
    DesignFileName = name;
    OpenLayout(name);
}

void TfrmDemoPreview::SaveLayout()
{
    // Nothing is written until the design has a file name.
    if (DesignFileName.isEmpty()) return;
    TVyBaseLayer *layer = PreviewBox1->PageMap().CurrentLayer();
    if (!layer) throw EVyError(SLayerNameNotFound);
    // The file gets the paper size name, the units as a byte and the entities of the current
    // layer.
    SaveLayoutFile(DesignFileName, PreviewBox1->PaperSize(), uint8_t(PreviewBox1->PaperUnits()),
                   *layer);
}

void TfrmDemoPreview::SaveDesign()
{
    if (DesignFileName.isEmpty()) {
        SaveDesignAs();
        return;
    }
    SaveLayout();
}

void TfrmDemoPreview::SaveDesignAs()
{
    QString name = Dialogs().SaveFileName(QStringLiteral("Save Layout"), QString(),
                                          QLatin1String(kLayoutFilter));
    if (name.isEmpty()) return;
    // A name without an extension gets ".LAY": "plan" becomes "plan.LAY", while "plan.txt" stays
    // as typed.
    if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".LAY");
    DesignFileName = name;
    SaveLayout();
}

// ---------------------------------------------------------------- printing

void TfrmDemoPreview::PrintSheet()
{
    // Only a sheet on printer paper is printed; any other paper size shows a warning instead.
    if (!IsPrinterPaper(PreviewBox1->PaperSize())) {
        ShowMessageBox(QString::fromLatin1(SPaperDiffersFromPrinter), QString(),
                       MB_OK | MB_ICONWARNING);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!AskPrinter(printer, this)) return;
    PreviewBox1->Print(printer);
    Printed();
}

bool TfrmDemoPreview::AskPrinter(QPrinter &printer, QWidget *parent) const
{
    // The print is named after the map (a PDF file written instead of a
    // print is proposed under that name), or the sheet's design file.
    const TVyBaseGIS *map = mainView_ ? mainView_->GIS() : nullptr;
    // The document name is the map file's name without folder or extensions, e.g. "city" for
    // "maps/city.gis".
    QString name = map ? QFileInfo(map->FileName()).completeBaseName() : QString();
    if (name.isEmpty()) name = QFileInfo(DesignFileName).completeBaseName();
    printer.setDocName(name);
    // An empty PrintDialog function counts as a refusal.
    return PrintDialog() && PrintDialog()(printer, parent);
}

void TfrmDemoPreview::Printed()
{
    // The mosaic view, if open, marks the printed state after each print.
    if (mosaic_) mosaic_->MosaicView1->MarkPrinted();
}

void TfrmDemoPreview::PageByPagePreview()
{
    TfrmPrintPreview preview(this);
    // Page-by-page printing goes through the same printer naming and dialog as the editor's own
    // print.
    preview.PreparePrinter = [this](QPrinter &printer) { return AskPrinter(printer, this); };
    preview.Enter(PreviewBox1);
}

void TfrmDemoPreview::ShowMosaic()
{
    if (!mosaic_) {
        // The mosaic window is created once and reused until it is destroyed; it shares the page
        // view and the printer setup.
        mosaic_ = new TfrmMosaic(this);
        mosaic_->SetParentView(PreviewBox1);
        mosaic_->PreparePrinter = [this](QPrinter &printer) { return AskPrinter(printer, this); };
    }
    mosaic_->show();
    mosaic_->raise();
}

void TfrmDemoPreview::ConfigureScalebar()
{
    // A scale bar is created here when none exists yet, so configuring works before any mode is
    // entered. The view repaints only on OK.
    if (!scalebar_) scalebar_ = std::make_unique<TVyPreviewScalebar>();
    TfrmConfigSB d(this);
    if (d.Enter(*scalebar_) == QDialog::Accepted) PreviewBox1->Repaint();
}

// ---------------------------------------------------------------- editing

void TfrmDemoPreview::Undo()
{
    if (!PreviewBox1->UndoPool().CanUndo()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard object restores the cursor on every exit, including when Undo throws.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    PreviewBox1->Selection().Clear();
    PreviewBox1->UndoPool().Undo();
    PreviewBox1->Repaint();
}

void TfrmDemoPreview::CopyAsText()
{
    TVySelection &sel = PreviewBox1->Selection();
    if (sel.NumSelected() == 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    QString text;
    for (int i = 0; i < sel.Count(); ++i) {
        TVySelectionLayer *item = sel.Items(i);
        // Each selected record that loads is appended as its script text; records that don't load
        // are skipped.
        for (int k = 0; k < item->Recnos.Count(); ++k)
            if (std::unique_ptr<TVyEntity> e = item->Layer->LoadEntityWithRecno(item->Recnos[k]))
                text += e->AsScript(false, false, nullptr);
    }
    QApplication::clipboard()->setText(text);
}

void TfrmDemoPreview::PasteFromClipboard()
{
    // Entities on the entity clipboard take precedence over plain text.
    if (PreviewBox1->UndoPool().CanPaste()) {
        PreviewBox1->UndoPool().PasteFromClipboard(&PreviewBox1->PageMap());
        PreviewBox1->Repaint();
        return;
    }
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!mime || !mime->hasText()) return;
    const QString text = mime->text().trimmed();
    if (text.isEmpty()) return;
    const TVyRect v = PreviewBox1->VisibleWindow();
    // Plain text becomes a TrueType text entity placed at the centre of the visible window.
    TVyTrueTypeText entity({(v.X1 + v.X2) / 2, (v.Y1 + v.Y2) / 2}, text, 0.25, 0);
    const int32_t recno = PreviewBox1->AddEntity(QString(), &entity);
    // A record number above 0 counts as added, and the new text becomes the only selection.
    if (recno > 0) {
        PreviewBox1->Selection().Clear();
        PreviewBox1->Selection().Add(PreviewBox1->PageMap().CurrentLayer(), recno);
    }
    PreviewBox1->Repaint();
}

void TfrmDemoPreview::Command(const QString &name, bool clearing)
{
    if (clearing) CmdLine1->Clear();
    CmdLine1->DoCommand(name);
}

void TfrmDemoPreview::AddMap()
{
    // Placing a map needs at least one map in the sheet's list. Otherwise this throws, and Guarded
    // shows the error.
    if (PreviewBox1->GISList().Count() == 0) throw EVyError(SNoMapsToPlace);
    TVyBaseGIS *gis = PreviewBox1->GISList().GetItem(0)->GIS;
    TVyRect window{0, 0, 1, 1};
    // The frame shows the map's last view, or the unit square 0,0 to 1,1 when the map has no view
    // information.
    if (gis && gis->MapInfo()) gis->MapInfo()->GetLastView(window);
    // Two fixed corners, placed by the user.
    auto frame = std::make_unique<TVyPreviewEntity>(2, false);
    frame->SetGISIndex(0);
    frame->SetPaperUnits(uint8_t(PreviewBox1->PaperUnits()));
    frame->SetMapWindow(window);
    // The command line takes ownership of the action, which adds the frame once the user has
    // placed its corners.
    CmdLine1->Push(std::make_unique<TAddEntityAction>(CmdLine1, QPoint(), std::move(frame)), false,
                   QStringLiteral("ADDMAP"), QString());
}

void TfrmDemoPreview::ZoomAll()
{
    TVyBaseLayer *layer = PreviewBox1->PageMap().CurrentLayer();
    if (!layer) return;
    int32_t recno = 0;
    // Only the first map frame is zoomed, and its record number comes back through recno for the
    // update.
    std::unique_ptr<TVyPreviewEntity> frame = VyFirstMapFrame(*PreviewBox1, &recno);
    if (!frame) return;
    TVyGISItem *item = PreviewBox1->GISList().GetItem(frame->GISIndex());
    if (!item || !item->GIS || !item->GIS->MapInfo()) return;
    TVyRect extent{0, 0, 0, 0};
    item->GIS->MapInfo()->GetExtension(extent);
    // The frame's window is set to its map's full extent and written back to the same record.
    frame->SetWindow(extent);
    layer->UpdateEntity(recno, frame.get(), &PreviewBox1->Grapher());
    PreviewBox1->Repaint();
}

// ---------------------------------------------------------------- dialogs

void TfrmDemoPreview::PageLayout()
{
    {
        // The dialog is scoped so it is destroyed before the paper shapes are refreshed.
        TfrmPageLayout d(PreviewBox1, this);
        d.exec();
    }
    PreviewBox1->UpdatePaperShapes();
    PreviewBox1->Repaint();
}

void TfrmDemoPreview::ShowAlignPalette()
{
    if (!alignPalette_) {
        alignPalette_ = new TfrmAlignPalette(this);
        // The palette frees itself on close, and OnClosed clears this pointer so the next request
        // builds a new one.
        alignPalette_->OnClosed = [this] { alignPalette_ = nullptr; };
    }
    alignPalette_->Enter(PreviewBox1);
}

void TfrmDemoPreview::SizeAndPosition()
{
    if (PreviewBox1->Selection().NumSelected() == 0) {
        ShowMessageBox(QString::fromLatin1(SNoEntitiesSelected), QString(), MB_OK);
        return;
    }
    TfrmSizePos d(this);
    d.Enter(PreviewBox1);
}

void TfrmDemoPreview::StyleDialog(int which)
{
    std::unique_ptr<TVyStyleDialog> d;
    // 0 opens line style, 1 fill, 2 symbol, and any other value text style.
    switch (which) {
    case 0: d = std::make_unique<TfrmLineType>(this); break;
    case 1: d = std::make_unique<TfrmBrushStyle>(this); break;
    case 2: d = std::make_unique<TfrmSymbolStyle>(this); break;
    default: d = std::make_unique<TfrmFontStyle>(this); break;
    }
    d->Enter(PreviewBox1->Selection());
}

// ---------------------------------------------------------------- toolboxes

void TfrmDemoPreview::ToggleAccuDraw(bool on)
{
    if (!on) {
        // Turning AccuDraw off deletes the toolbox. Its destroyed signal then runs AccuDrawClosed.
        delete accuDraw_.data();
        return;
    }
    if (!accuDraw_) {
        accuDraw_ = new TfrmAccuDraw(CmdLine1, this);
        // A close by the user also deletes the toolbox, which reaches AccuDrawClosed through the
        // same signal.
        accuDraw_->setAttribute(Qt::WA_DeleteOnClose);
        connect(accuDraw_.data(), &QObject::destroyed, this, [this] { AccuDrawClosed(); });
        accuDraw_->move(mapToGlobal(PreviewBox1->parentWidget()->geometry().topLeft() +
                                    ToolBar3->geometry().bottomLeft()));
    }
    accuDraw_->SetPolar(CmdLine1->AccuDraw().PolarMode());
    accuDraw_->show();
    // The editor takes activation back, so keys keep reaching the page view.
    activateWindow();
}

void TfrmDemoPreview::AccuDrawClosed()
{
    accuDraw_ = nullptr;
    if (QAction *a = ActionNamed(QStringLiteral("actAccuDrawShow"))) {
        // The check is cleared with signals blocked, so no action handler runs.
        const QSignalBlocker quiet(a);
        a->setChecked(false);
    }
}

void TfrmDemoPreview::ToggleAccuSnap(bool on)
{
    if (!on) {
        delete accuSnap_.data();
        return;
    }
    if (!accuSnap_) {
        accuSnap_ = new TfrmAccuSnap(CmdLine1, this);
        accuSnap_->setAttribute(Qt::WA_DeleteOnClose);
        connect(accuSnap_.data(), &QObject::destroyed, this, [this] { AccuSnapClosed(); });
        QPoint at = mapToGlobal(ToolBar3->geometry().bottomLeft());
        // AccuSnap stacks below the AccuDraw toolbox when it is open. Otherwise it goes below the
        // height that a temporary, unparented AccuDraw would take.
        if (accuDraw_) {
            at = QPoint(accuDraw_->x(), accuDraw_->y() + accuDraw_->frameGeometry().height());
        } else {
            TfrmAccuDraw measure(CmdLine1, nullptr);
            at.ry() += measure.sizeHint().height();
        }
        accuSnap_->move(at);
    }
    accuSnap_->Sync();
    accuSnap_->show();
    // Focus goes back to the page view once the toolbox is shown.
    PreviewBox1->setFocus();
}

void TfrmDemoPreview::AccuSnapClosed()
{
    accuSnap_ = nullptr;
    if (QAction *a = ActionNamed(QStringLiteral("actAccuSnapShow"))) {
        const QSignalBlocker quiet(a);
        a->setChecked(false);
    }
}

void TfrmDemoPreview::RotateAccuDraw()
{
    TVyAccuDraw &a = CmdLine1->AccuDraw();
    // The prompt shows degrees, e.g. pi/2 radians as "90".
    QString value = QString::number(a.Rotation() * 180 / M_PI);
    if (!Dialogs().InputQuery(QStringLiteral("Rotate AccuDraw"), QStringLiteral("Rotation angle"),
                              value) ||
        value.trimmed().isEmpty())
        return;
    bool ok = false;
    // The C locale parses "12.5" the same way in every locale. Text that doesn't parse, a blank
    // answer or Cancel leaves the rotation unchanged.
    const double degrees = QLocale::c().toDouble(value.trimmed(), &ok);
    if (ok) a.SetOrigin(a.Origin(), degrees * M_PI / 180);
}

// ---------------------------------------------------------------- painting

void TfrmDemoPreview::CancelPaintingTest(bool &cancel)
{
    // The map calls this repeatedly during a paint. The view is painted at once, and a cancel
    // request left by eventFilter is consumed and passed back through cancel.
    PreviewBox1->PaintNow();
    if (cancelWaiting_) {
        cancelWaiting_ = false;
        cancel = true;
    }
}

bool TfrmDemoPreview::eventFilter(QObject *watched, QEvent *event)
{
    // An Escape, a click or a scroll that arrives while the sheet is being
    // painted stops the painting; the click and the scroll still count.
    if (watched == PreviewBox1 && PreviewBox1->Painting()) {
        const QEvent::Type t = event->type();
        if (t == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            cancelWaiting_ = true;
            // Escape is swallowed so it does nothing beyond stopping the paint.
            return true;
        }
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::Wheel)
            cancelWaiting_ = true;
    }
    // Events that arrive when no paint is running pass through unchanged.
    return QDialog::eventFilter(watched, event);
}
