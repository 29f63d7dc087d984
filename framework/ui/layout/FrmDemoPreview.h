// TfrmDemoPreview ("미리보기"): the paper layout editor. It composes one
// sheet of paper out of map frames and drawing entities on a page view
// (PreviewBox1) with rulers, saves and reads the sheet as a layout file
// (".LAY"), prints it and hosts the layout dialogs, the alignment palette
// and the AccuDraw and AccuSnap toolboxes of its command line.
//
// The program uses it on its main map view in two ways: EnterPreview shows
// the editor modally, EnterPrint builds the same sheet and prints it at
// once without showing the editor. While an editor exists it is the
// current editor, through which the page layout dialog and the alignment
// palette reach its page view.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "framework/view/views/VyScaleUnits.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPrinter;
class QStatusBar;
class QToolBar;
class TfrmAccuDraw;
class TfrmAccuSnap;
class TfrmAlignPalette;
class TfrmMosaic;
class TVyPreviewScalebar;
class TVyBaseDrawBox;
class TVyCmdLine;
class TVyHRuler;
class TVyPreviewBox;
class TVyVRuler;

inline constexpr const char *SNoMapsToPlace = "No maps to place on the paper";
inline constexpr const char *SNoEntitiesSelected = "No entities selected !";
inline constexpr const char *SPaperDiffersFromPrinter =
    "Current paper size is different to printer paper size\rUse File -> Preview instead";
inline constexpr const char *SGridTooDense = "Grid too dense to display";

class TfrmDemoPreview : public QDialog {
public:
    explicit TfrmDemoPreview(QWidget *parent = nullptr);
    ~TfrmDemoPreview() override;

    // ---- the two uses
    // Sets the editor up for the main view and shows it modally; the result.
    int EnterPreview(TVyBaseDrawBox *mainView);
    // The same sheet, with the grid shown, printed at once (the print
    // dialog first); the editor is never shown.
    void EnterPrint(TVyBaseDrawBox *mainView);

    // ---- the sheet
    // An empty sheet of that paper; with placeMap a map frame over the
    // printable area showing the main view's window.
    void NewLayout(const QString &paperSize, TVyScaleUnits units, bool placeMap);
    // Writes the layout file under DesignFileName (nothing without a name).
    void SaveLayout();
    // Reads a layout file into a new sheet; false (the sheet as it was) for
    // a file without the layout header. Raises for a damaged file.
    bool OpenLayout(const QString &fileName);
    // The File menu's design commands (the file dialogs first).
    void OpenDesign();
    void SaveDesign();
    void SaveDesignAs();
    // Prints the sheet on one page (the print dialog first); refused for a
    // paper other than the printer's.
    void PrintSheet();
    // Adds the clipboard's content to the sheet: copied entities as they
    // are, text as a text entity in the middle of the window. Clipboard
    // text never runs as a command.
    void PasteFromClipboard();
    // The page map's timer handler while painting: shows what is painted
    // so far and cancels on a waiting Escape or click.
    void CancelPaintingTest(bool &cancel);
    // The toolboxes' close callbacks.
    void AccuDrawClosed();
    void AccuSnapClosed();

    QString DesignFileName;

    // ---- components
    TVyPreviewBox *PreviewBox1 = nullptr;
    TVyHRuler *VyHRuler1 = nullptr;
    TVyVRuler *VyVRuler1 = nullptr;
    TVyCmdLine *CmdLine1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QToolBar *ToolBar3 = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QLabel *StatusPanel(int index) const { return panels_[index]; }
    // The action of an object name ("actPrint", ...).
    QAction *ActionNamed(const QString &name) const;
    TfrmAlignPalette *AlignPalette() const;
    TfrmAccuDraw *AccuDrawToolbox() const;
    TfrmAccuSnap *AccuSnapToolbox() const;
    TVyBaseDrawBox *MainView() const;
    TfrmMosaic *MosaicWindow() const;
    // The page scale bar (made on entering a mode).
    TVyPreviewScalebar *Scalebar() const { return scalebar_.get(); }

    // The print dialog: sets up the printer and answers true to print.
    // The program's default takes the installed printer and asks with Qt's
    // print dialog; without a printer it offers a PDF file. Every print of
    // the editor (the sheet, the page preview, the mosaic) asks it with the
    // printer's document name set to the map's name.
    static std::function<bool(QPrinter &printer, QWidget *parent)> &PrintDialog();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The printer's document name set, then the print dialog asked.
    bool AskPrinter(QPrinter &printer, QWidget *parent) const;
    void BuildActions();
    void BuildMenus();
    void HookPreviewBox();
    void EnterMode(TVyBaseDrawBox *mainView, bool print);
    void PlaceMainMap();
    void FirstPaint();
    void NewDesign();
    void PageLayout();
    void ShowAlignPalette();
    void SizeAndPosition();
    void StyleDialog(int which);
    void CopyAsText();
    void AddMap();
    void ZoomAll();
    void Undo();
    void ToggleAccuDraw(bool on);
    void ToggleAccuSnap(bool on);
    void RotateAccuDraw();
    void Command(const QString &name, bool clearing);
    void PageByPagePreview();
    void ShowMosaic();
    void ConfigureScalebar();
    // After a sheet was printed: the mosaic window marks its tile.
    void Printed();
    template <typename F> void Guarded(F &&f);

    QPointer<TVyBaseDrawBox> mainView_;
    QPointer<TfrmAlignPalette> alignPalette_;
    QPointer<TfrmAccuDraw> accuDraw_;
    QPointer<TfrmAccuSnap> accuSnap_;
    QPointer<TfrmMosaic> mosaic_;
    std::unique_ptr<TVyPreviewScalebar> scalebar_;
    QLabel *panels_[3] = {};
    bool firstPaint_ = true;
    bool cancelWaiting_ = false;
};

// The editor in use, or none.
TfrmDemoPreview *CurrentEditor();
TVyPreviewBox *CurrentEditorBox();
