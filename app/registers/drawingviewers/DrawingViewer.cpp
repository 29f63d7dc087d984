/*
 * Builds the shared drawing-viewer window and runs its work. The constructor lays out a
 * fixed-width left panel beside a TDrawingView, fills the river combo, then centres the window and
 * installs the wheel handling. The left panel holds the tool buttons, the river combo, a list grid
 * over the declared query and a button bar. A program-made show calls the subclass's List. A list
 * double click or "도면보기" reads the current row's FILENAME, resolves it below the map file's
 * folder, loads it under a progress dialog and hands it to the view. Button and event actions run
 * through Guarded, so a thrown std::exception becomes an error message shown through the context.
 */
#include "app/registers/drawingviewers/DrawingViewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/registers/drawingviewers/DrawingFile.h"
#include "app/registers/drawingviewers/DrawingView.h"
#include "app/registers/drawingviewers/DxfLayerDialog.h"
#include "app/registers/drawingviewers/ProgressDlg.h"
#include "app/shell/common/GridWheelHook.h"
#include "app/shell/database/DM.h"
#include "app/shell/database/DbFunctions.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/kit/WorkWindowBase.h"
#include "app/shell/state/AppState.h"
#include "framework/storage/cad/VyDxfObject.h"

namespace {

// Makes a flat, text-only tool button that never takes the focus, so clicking it leaves the focus
// where it was. The hint is the tooltip and, trimmed, the label. The button widens with its layout
// cell.
QToolButton *FlatButton(QWidget *Parent, const QString &Name, const QString &Hint)
{
    auto *b = new QToolButton(Parent);
    b->setObjectName(Name);
    b->setToolTip(Hint);
    b->setText(Hint.trimmed());
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

}  // namespace

// The window is a tool window kept above others, with only a title, a system menu and a close
// button. query_ is bound to the data module's database when the context has a data module, and to
// none otherwise.
TDrawingViewer::TDrawingViewer(TWorkContext &Context, TDrawingViewerDecl Decl)
    : QWidget(Context.Host, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint),
      context_(Context), decl_(std::move(Decl)),
      query_(Context.Data ? &Context.Data->dBase : nullptr)
{
    setObjectName(decl_.Name);
    setWindowTitle(decl_.Caption);
    // Closing by the exit button or the title bar destroys the viewer, so the destructor's
    // unhooking always follows a close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Locate and RunPrintDialog are public std::function members so they can be replaced; these
    // lambdas are only the defaults.
    Locate = [this](const TLocateRequest &r) { return LocateThroughContext(context_, r); };
    RunPrintDialog = [this](QPrinter &p) {
        QPrintDialog dialog(&p, this);
        return dialog.exec() == QDialog::Accepted;
    };

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("Panel1"));
    // The panel's width is fixed at 196, so only the view, added with stretch 1, grows with the
    // window.
    left->setFixedWidth(196);
    panel_ = new QVBoxLayout(left);
    panel_->setContentsMargins(3, 3, 3, 3);
    panel_->setSpacing(3);
    outer->addWidget(left);
    view_ = new TDrawingView(this);
    outer->addWidget(view_, 1);

    // The tools go into panel_ first, then the river row, the grid and the bar. Subclasses that
    // insert controls count from this order: 0 tools, 1 river row, 2 grid, 3 bar.
    BuildTools();

    auto *riverRow = new QHBoxLayout;
    riverRow->addWidget(new QLabel(QStringLiteral("하천선택"), left));
    river_ = new QComboBox(left);
    river_->setObjectName(QStringLiteral("cmbRiverName"));
    riverRow->addWidget(river_, 1);
    panel_->addLayout(riverRow);

    // The SQL is set here, but the query is not opened. The first listing comes from showEvent
    // through the subclass's List.
    query_.SetSQL(decl_.Sql);
    model_ = new TQueryTableModel(this);
    model_->SetDataModule(Context.Data);
    model_->SetColumns(decl_.Columns);
    model_->SetQuery(&query_);
    grid_ = new TDataGrid(left);
    grid_->setObjectName(decl_.GridName);
    grid_->SetQueryModel(model_);
    grid_->ApplyColumns();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->OnError = [this](const QString &t) { Error(t); };
    // The row argument is ignored, because spbSrcClick reads the model's current row; a double
    // click does the same as "도면보기".
    grid_->OnRowDoubleClick = [this](int) { Guarded([this] { spbSrcClick(); }); };
    panel_->addWidget(grid_, 1);

    bar_ = new QWidget(left);
    auto *barLayout = new QGridLayout(bar_);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(2);
    panel_->addWidget(bar_);
    // AddBarButton fills the bar two per row. "도면보기" and "도면출력" take row 0, then "위치검색" when
    // declared, then "종료".
    connect(AddBarButton(QStringLiteral("spbSrc"), QStringLiteral("도면보기")),
            &QToolButton::clicked, this, [this] { Guarded([this] { spbSrcClick(); }); });
    connect(AddBarButton(QStringLiteral("spbBook"), QStringLiteral("도면출력")),
            &QToolButton::clicked, this, [this] { Guarded([this] { spbBookClick(); }); });
    if (decl_.LocationButton)
        connect(AddBarButton(QStringLiteral("spbLocation"), QStringLiteral("위치검색")),
                &QToolButton::clicked, this, [this] { Guarded([this] { spbLocationClick(); }); });
    connect(AddBarButton(QStringLiteral("BitBtn1"), QStringLiteral("종료")), &QToolButton::clicked,
            this, &QWidget::close);

    // Fills the combo after objectName was set, because FillRiverNameCombo is given that name.
    FillRivers();
    resize(decl_.Size);
    // Runs after the resize, so rect() already has the declared size and the window's centre lands
    // on the centre of the available screen area.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    InstallGridWheelHook(this);
    // After the hook, so the list's wheel zooms before the hook moves the row.
    qApp->installEventFilter(this);
}

// Undoes the constructor's hooks in reverse order. The application filter must go, or qApp would
// keep calling eventFilter on a destroyed object.
TDrawingViewer::~TDrawingViewer()
{
    qApp->removeEventFilter(this);
    RemoveGridWheelHook(this);
}

// Lays the seven buttons on a three-column grid in table order: index at goes to row at/3, column
// at%3. The three modes fill row 0 and zoom out, zoom in and fit fill row 1. The layer button (at
// 6) spans all of row 2. Only the first three are checkable and auto-exclusive, so checking one
// mode unchecks the other two.
void TDrawingViewer::BuildTools()
{
    auto *tools = new QWidget(this);
    auto *grid = new QGridLayout(tools);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    struct TTool {
        const char *Name;
        const char *Hint;
        std::function<void()> Run;
    };
    const TTool buttons[] = {
        {"SpeedButton7", "확대모드", [this] { view_->SetZoomMode(true); }},
        {"SpeedButton12", "축소모드", [this] { view_->SetZoomMode(false); }},
        {"SpeedButton8", "이동모드", [this] { view_->SetPanMode(); }},
        {"SpeedButton1", "축소", [this] { view_->ZoomOut(); }},
        {"SpeedButton2", "확대", [this] { view_->ZoomIn(); }},
        {"SpeedButton9", "전체보기", [this] { view_->Fit(); }},
        {"SpeedButton10", "레이어제어", [this] { ShowLayerDialog(); }},
    };
    QList<QToolButton *> modes;
    int at = 0;
    for (const TTool &t : buttons) {
        QToolButton *b = FlatButton(tools, QString::fromLatin1(t.Name), QString::fromUtf8(t.Hint));
        if (at < 3) {
            b->setCheckable(true);
            b->setAutoExclusive(true);
            modes << b;
        }
        grid->addWidget(b, at / 3, at % 3, 1, at == 6 ? 3 : 1);  // the last fills its row
        // Copies the action out of the local array, because the lambda outlives BuildTools and
        // must not refer to buttons.
        const std::function<void()> run = t.Run;
        connect(b, &QToolButton::clicked, this, [this, run] { Guarded(run); });
        ++at;
    }
    modes[0]->setChecked(true);
    panel_->addWidget(tools);
}

// Puts each new button in the next cell of the bar's two-column grid. With n widgets already there
// it goes to row n/2, column n%2, so the third button (n = 2) starts row 1. The static_cast relies
// on bar_ having the QGridLayout the constructor gave it.
QToolButton *TDrawingViewer::AddBarButton(const QString &Name, const QString &Hint)
{
    auto *layout = static_cast<QGridLayout *>(bar_->layout());
    QToolButton *b = FlatButton(bar_, Name, Hint);
    const int n = layout->count();
    layout->addWidget(b, n / 2, n % 2);
    return b;
}

// Asks the data module for codes and names only while its database is connected. A thrown error is
// shown, and the combo is then filled with whatever names were gathered. The blocker keeps the
// fill from emitting index-change signals.
void TDrawingViewer::FillRivers()
{
    QStringList names;
    riverCodes_.clear();
    if (context_.Data && context_.Data->dBase.Connected()) {
        try {
            context_.Data->LoadRiverLists(riverCodes_, names);
        } catch (const std::exception &e) {
            Error(QString::fromUtf8(e.what()));
        }
    }
    const QSignalBlocker block(river_);
    FillRiverNameCombo(objectName(), *river_, names);
}

// The combo index minus the leading item selects the code, so index 3 gives riverCodes_[2]. An
// index past the codes also gives "%", the LIKE pattern that every river matches in the list SQL.
QString TDrawingViewer::ComboRiver() const
{
    // Item 0 is "전체"; no chosen item (-1) lists every river too.
    const int at = river_->currentIndex() - 1;
    if (at < 0 || at >= riverCodes_.size()) return QStringLiteral("%");
    return riverCodes_[at];
}

// Signals are blocked, so the choice does not start a listing through a subclass's index-change
// connection. Without an exact match findText gives -1, which clears the choice, and ComboRiver
// then returns "%".
int TDrawingViewer::ChooseRiverByName(const QString &RiverName)
{
    const QSignalBlocker block(river_);
    const int at = river_->findText(RiverName, Qt::MatchExactly);
    river_->setCurrentIndex(at);
    return at;
}

// Closes first, so Open runs the query again with the parameters the caller just set.
void TDrawingViewer::OpenList()
{
    model_->Close();
    model_->Open();
}

void TDrawingViewer::Info(const QString &Text) const
{
    ShowWindowInfo(&context_, Text);
}

void TDrawingViewer::Error(const QString &Text) const
{
    ShowWindowError(&context_, Text);
}

// Catches only std::exception; a thrown value of any other type passes through.
void TDrawingViewer::Guarded(const std::function<void()> &Action)
{
    try {
        Action();
    } catch (const std::exception &e) {
        Error(QString::fromUtf8(e.what()));
    }
}

// The checks run in order. A list never opened is reported. No current row or a blank FILENAME
// returns quietly. A failed load has already been reported by LoadDrawing. Only a successful load
// reaches the subclass's AfterLoad.
bool TDrawingViewer::spbSrcClick()
{
    if (!model_->Active()) {
        Info(decl_.NotSearched);
        return false;
    }
    const int row = model_->CurrentRow();
    const QString name =
        row < 0 ? QString() : model_->StoredValue(row, QStringLiteral("FILENAME")).toString();
    if (name.trimmed().isEmpty()) return false;
    if (!LoadDrawing(name)) return false;
    AfterLoad();
    return true;
}

bool TDrawingViewer::LoadDrawing(const QString &FileName)
{
    // The map folder is the directory of the state's map file. With no state, or a blank file
    // name, an empty folder goes to FindDrawingFile.
    const QString document = context_.State ? context_.State->MapFileName : QString();
    const QString mapFolder =
        document.trimmed().isEmpty() ? QString() : QFileInfo(document).absolutePath();
    const TDrawingFile file = FindDrawingFile(mapFolder, decl_.Folder, FileName);
    switch (file.Status) {
    case TDrawingFile::NoFolder: Info(decl_.NoServer); return false;
    case TDrawingFile::Missing: Info(decl_.Missing); return false;
    case TDrawingFile::Refused: Error(DrawingOutsideFolderMessage(FileName)); return false;
    case TDrawingFile::Found: break;
    }

    // The progress dialog is shown and repainted at once, so its message is visible before the
    // loading below blocks the event loop.
    TfrmProgressDlg &progress = EnsureProgressDlg();
    progress.DispMsg()->setText(
        QStringLiteral("DXF Import from %1...").arg(TfrmProgressDlg::ShortPath(file.Path)));
    progress.ProgressBar1()->setValue(0);
    progress.show();
    progress.repaint();

    // The progress callback is static on TIDXFObject. It is set only around this one construction
    // and cleared before any result is checked.
    TIDXFObject::SetProgressProc(DxfLoadProgress);
    auto drawing = std::make_shared<TIDXFObject>(uintptr_t(winId()), false, file.Path);
    TIDXFObject::SetProgressProc({});
    progress.hide();
    if (drawing->Handle() == 0) {
        // A file that does not read leaves the shown drawing as it was.
        Error(QStringLiteral("도면 파일을 읽을 수 없습니다: %1\n%2")
                  .arg(QFileInfo(file.Path).fileName(), drawing->LastError()));
        return false;
    }
    view_->SetDrawing(std::move(drawing));
    // Loading switches to pan mode: its button shows it.
    if (auto *pan = findChild<QToolButton *>(QStringLiteral("SpeedButton8"))) pan->setChecked(true);
    view_->repaint();
    return true;
}

// Prints nothing when there is no drawing or the view reports a height of -1. Otherwise the view
// prints through the RunPrintDialog hook.
void TDrawingViewer::spbBookClick()
{
    if (!view_->Drawing() || view_->DrawingHeight() == -1) return;
    QPrinter printer(QPrinter::HighResolution);
    view_->Print(printer, RunPrintDialog);
}

// The dialog is made once as the viewer's child and reused. Each call hands it the current drawing
// (possibly none) and the view to redraw on a toggle, then brings it to the front.
void TDrawingViewer::ShowLayerDialog()
{
    if (!layers_) layers_ = new TfrmDxfImport(this);
    layers_->SetDrawing(view_->Drawing(), view_);
    layers_->show();
    layers_->raise();
}

// Lists only on a show made by the program. Window-system shows, such as a restore, reach
// spontaneous() and do not query again.
void TDrawingViewer::showEvent(QShowEvent *Event)
{
    QWidget::showEvent(Event);
    if (!Event->spontaneous()) Guarded([this] { List(); });
}

// closed_ makes the teardown run once if closing is asked again. The application filter stays
// until the destructor.
void TDrawingViewer::closeEvent(QCloseEvent *Event)
{
    if (!closed_) {
        closed_ = true;
        model_->Close();
        RemoveGridWheelHook(this);
    }
    QWidget::closeEvent(Event);
}

// Sees every event of the application but takes only wheel events on the grid or its viewport. A
// positive delta zooms in and a negative one zooms out, at the cursor mapped into the view. A zero
// vertical delta, or a wheel the view declines, is passed on.
bool TDrawingViewer::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() != QEvent::Wheel || (Watched != grid_ && Watched != grid_->viewport()))
        return QWidget::eventFilter(Watched, Event);
    auto *wheel = static_cast<QWheelEvent *>(Event);
    const int delta = wheel->angleDelta().y();
    const QPoint at = view_->mapFromGlobal(wheel->globalPosition().toPoint());
    if (delta == 0 || !view_->Wheel(delta > 0, at)) return false;
    // Handled: the grid wheel hook still moves the row while the list has the focus.
    return focusWidget() != grid_;
}
