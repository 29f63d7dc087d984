// The main window's creation, first show, status bar, docks and shutdown.
#include "app/shell/main/FrmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <exception>

#include "app/shell/database/DM.h"
#include "app/shell/kit/PickService.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/main/FrmClose.h"
#include "app/shell/settings/RecentFiles.h"
#include "app/shell/settings/ShellSettings.h"
#include "app/shell/state/AppState.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyIniFile.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/storage/options/VyLayersOptions.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

TfrmMain *theMainForm = nullptr;

}  // namespace

TfrmMain *MainForm()
{
    return theMainForm;
}

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromUtf8(SMainCaption));
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    // The map component (inactive), the view and the hidden command line.
    VyGIS1 = new TVyGIS;
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    VyDrawBox1 = new TVyDrawBox(central);
    VyDrawBox1->setObjectName(QStringLiteral("VyDrawBox1"));
    VyDrawBox1->SetScrollBars(ssNone);
    VyDrawBox1->SetColor(0xFFFFFF);
    VyDrawBox1->SetGIS(VyGIS1);
    column->addWidget(VyDrawBox1, 1);
    VyCmdLine1 = new TVyCmdLine(central);
    VyCmdLine1->setObjectName(QStringLiteral("VyCmdLine1"));
    column->addWidget(VyCmdLine1);
    VyCmdLine1->hide();
    VyCmdLine1->AddDrawBox(VyDrawBox1);
    pick_ = std::make_unique<TMapPickService>(VyCmdLine1);
    setCentralWidget(central);

    // Status bar: coordinates, scale, messages.
    const int widths[3] = {300, 300, 594};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("sbarPanel%1").arg(i));
        panels_[i]->setMinimumWidth(i < 2 ? widths[i] : 0);
        statusBar()->addWidget(panels_[i], i == 2 ? 1 : 0);
    }
    statusBar()->setSizeGripEnabled(false);

    // The docks of the layer panel and the overview panel, tabbed on the left.
    layerDock_ = new QDockWidget(QStringLiteral("레이어제어"), this);
    layerDock_->setObjectName(QStringLiteral("dockLayerControl"));
    indexDock_ = new QDockWidget(QStringLiteral("색인창"), this);
    indexDock_->setObjectName(QStringLiteral("dockIndex"));
    for (QDockWidget *dock : {layerDock_, indexDock_}) {
        dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        dock->setMinimumWidth(120);
        addDockWidget(Qt::LeftDockWidgetArea, dock);
        dock->hide();
    }
    tabifyDockWidget(layerDock_, indexDock_);
    // "DockInfo.ini" is also written when a panel is resized.
    dockSaveTimer_ = new QTimer(this);
    dockSaveTimer_->setSingleShot(true);
    dockSaveTimer_->setInterval(300);
    connect(dockSaveTimer_, &QTimer::timeout, this, [this] {
        try {
            SaveDockLayout();
        } catch (const std::exception &) {
            // Never read back; a folder that cannot be written is no error.
        }
    });
    layerDock_->installEventFilter(this);
    indexDock_->installEventFilter(this);

    BuildMapActions();
    BuildMenus();
    BuildToolBars();
    BuildPopupMenu();
    BuildSearchPanel();

    // Events of the view and the command line.
    VyDrawBox1->OnMouseMove2D = [this](void *, Qt::KeyboardModifiers, int, int, double wx,
                                       double wy) { MouseMove2D(wx, wy); };
    VyDrawBox1->OnAfterSelect = [this](void *, TVyBaseLayer *layer, int32_t recno) {
        AfterSelect(layer, recno);
    };
    VyDrawBox1->OnZoomChange = [this](void *, double) {
        if (OnMainZoomChange) OnMainZoomChange();
    };
    VyCmdLine1->OnActionChange = [this](void *) { ActionChange(); };
    VyCmdLine1->OnStatusMessage = [this](void *, const QString &text) { SetMessagePanel(text); };
    VyDrawBox1->OnMouseUp2D = [this](void *, Qt::MouseButton button, Qt::KeyboardModifiers, int,
                                     int, double wx, double wy) {
        if (button == Qt::LeftButton) MapClick(wx, wy);
    };
    VyDrawBox1->installEventFilter(this);

    ConfirmClose = [this] { return TfrmClose::Ask(this); };

    // Creation: the office code, the map closed, the symbol library.
    TAppState &state = AppState();
    state.OfficeCode = IniReadCode(QStringLiteral("관리청"), QStringLiteral("관리청번호"));
    state.MapOpened = false;
    try {
        if (QFileInfo::exists(QStringLiteral("symbols.vs2")))
            VyGIS1->LoadSymbolsFile(QFileInfo(QStringLiteral("symbols.vs2")).absoluteFilePath());
        else
            VyGIS1->LoadSymbolsFile(ProgramFolder() + QStringLiteral("symbols.vs2"));
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }

    // Client area 944 x 604, centred on the screen.
    resize(944, 604 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height() +
                    mapToolBar_->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    theMainForm = this;
}

TfrmMain::~TfrmMain()
{
    if (theMainForm == this) theMainForm = nullptr;
    VyDrawBox1->removeEventFilter(this);
    layerDock_->removeEventFilter(this);
    indexDock_->removeEventFilter(this);
    VyDrawBox1->SetGIS(nullptr);
    delete VyGIS1;
    VyGIS1 = nullptr;
}

QLabel *TfrmMain::StatusPanel(int Index) const
{
    return Index >= 0 && Index < 3 ? panels_[Index] : nullptr;
}

void TfrmMain::SetMessagePanel(const QString &Text)
{
    panels_[2]->setText(Text);
}

void TfrmMain::SetPanel(QDockWidget *Dock, QWidget *Panel)
{
    Dock->setWidget(Panel);
    if (QAction *a = ActionNamed(Dock == layerDock_ ? QStringLiteral("actLayerControl")
                                                    : QStringLiteral("actIndex")))
        a->setEnabled(Panel != nullptr);
}

void TfrmMain::PlaceOverMap(QWidget *Form)
{
    const QPoint view = VyDrawBox1->mapTo(this, QPoint(0, 0));
    Form->move(view.x() + 5, view.y() + y() + 45);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TfrmMain::FormShow()
{
    theMainForm = this;
    LoadRecentFiles(*recentMenu_, [this](const QString &path) {
        if (QFileInfo(path).isFile()) OpenMap(path);
    });
    pick_->SetMapMode(mmIdle);
    if (DM) DM->SetCommonDatabase(ProgramFolder() + QStringLiteral("IndexMap/하천코드테이블.mdb"));
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (closing_) {
        event->accept();
        return;
    }
    // A close that reaches the window while a map opens (the opening waits
    // in a box's event loop) would close the map and its database under
    // the opening: it is asked again once the opening has ended.
    if (opening_) {
        closeWaiting_ = true;
        event->ignore();
        return;
    }
    if (ConfirmClose && !ConfirmClose()) {
        event->ignore();
        return;
    }
    // The work windows go before the map and its database do: they look
    // things up in both while they close. The pick that is left (one of no
    // window) ends with them.
    if (!CloseWorkWindows(this)) {
        event->ignore();
        return;
    }
    pick_->EndActivePick();
    closing_ = true;
    FormClose();
    event->accept();
}

void TfrmMain::SaveDockLayout()
{
    TVyIniFile ini(ProgramDataFolder() + QStringLiteral("DockInfo.ini"));
    TVyIniBatch batch(ini);
    ini.WriteString(QStringLiteral("Docking"), QStringLiteral("State"),
                    QString::fromLatin1(saveState().toBase64()));
    ini.WriteString(QStringLiteral("Docking"), QStringLiteral("Geometry"),
                    QString::fromLatin1(saveGeometry().toBase64()));
}

void TfrmMain::FormClose()
{
    try {
        SaveDockLayout();
    } catch (const std::exception &) {
        // The layout is never read back; a folder that cannot be written
        // does not stop the shutdown.
    }
    try {
        if (!VyGIS1->FileName().isEmpty()) {
            if (VyDrawBox1->Selection().Count() > 0) VyDrawBox1->Selection().ClearAndRepaint();
            VyCmdLine1->Clear();
            if (DM) DM->CloseAll();
            // Only a changed map is saved, so an unchanged one keeps its
            // files as they were. A document that did not read cleanly is
            // written back only when the user changed the map and agrees;
            // the question's default answer keeps it.
            if (VyGIS1->Modified()) {
                if (VyGIS1->WriteBackHeld() &&
                    ShowMessageBox(VyGIS1->DamageNotice() +
                                       QStringLiteral("\r\nSave the changed map over it?"),
                                   QString::fromUtf8(SMainCaption),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
                    VyGIS1->ConfirmWriteBack();
                VyGIS1->Save();
            }
        } else if (DM) {
            DM->CloseAll();
        }
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == layerDock_ || watched == indexDock_) && event->type() == QEvent::Resize &&
        static_cast<QWidget *>(watched)->isVisible() && !closing_)
        dockSaveTimer_->start();
    if (watched == VyDrawBox1 && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        MapWheel(wheel->angleDelta().y(), wheel->position().toPoint());
        wheel->accept();
        return true;
    }
    // The map's pop-up opens on a right click that no action took: a right
    // click that ends the running action (a measure, a line being drawn)
    // opens nothing, and an action with a pop-up of its own (the reshape
    // action's vertex menu) keeps it open.
    if (watched == VyDrawBox1 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        rightPressStack_ = VyCmdLine1->StackCount();
        rightPressAction_ = VyCmdLine1->StackCount() > 0 ? VyCmdLine1->CurrentAction() : nullptr;
    }
    if (watched == VyDrawBox1 && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            const QPoint at = VyDrawBox1->mapToGlobal(mouse->position().toPoint());
            QTimer::singleShot(0, pmnuMap_, [this, at] {
                const bool ended = VyCmdLine1->StackCount() < rightPressStack_ ||
                                   (rightPressAction_ && VyCmdLine1->StackCount() > 0 &&
                                    VyCmdLine1->CurrentAction() != rightPressAction_);
                const bool ownMenu = QApplication::activePopupWidget() != nullptr;
                rightPressStack_ = 0;
                rightPressAction_ = nullptr;
                if (ended || ownMenu) return;
                pmnuMap_->popup(at);
            });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
