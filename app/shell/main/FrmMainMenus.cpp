// The main window's menus, tool bars and the map's pop-up menu. The work
// windows' entries come from the work-window table (kit/WindowRegistry.h):
// entries whose window is not registered are present and disabled;
// "hidden" entries are invisible as in the delivered layout.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/shell/common/CommonFunctions.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/main/ToolBarIcons.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/settings/RecentFiles.h"
#include "app/shell/settings/ShellSettings.h"
#include "app/shell/state/AppState.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// This dynamic property holds the work window's name on every menu entry, tool button and panel
// button made from the table. UpdateWorkEntries uses it to tell those entries apart from plain
// items.
const char *kWorkFormProperty = "workForm";

// The table's rows are named by their menu paths; the map's pop-up menu is "@지도".
const QLatin1Char kPathSeparator('|');

// An item with no action of its own.
QAction *Plain(QMenu *menu, const QString &caption, bool hidden = false)
{
    QAction *a = menu->addAction(caption);
    a->setVisible(!hidden);
    return a;
}

// Work-window entries follow their classes' registration.
void UpdateWorkEntries(QMenu *menu)
{
    // This runs on each menu's aboutToShow and touches only actions carrying the property. Their
    // enabled state is recomputed from WindowRegistered at every showing, so a class registered
    // after the menus were built becomes usable the next time the menu opens. Sub-menus are not
    // walked here; each one has its own connection.
    for (QAction *a : menu->actions()) {
        const QVariant form = a->property(kWorkFormProperty);
        if (form.isValid()) a->setEnabled(WindowRegistered(form.toString()));
    }
}

// An entry or button of a work window was chosen.
void OpenEntry(const QString &name)
{
    try {
        // A failure to open the window shows an error box instead of leaving the menu or button
        // slot.
        OpenWindow(name);
    } catch (const std::exception &failure) {
        ShowErrorBox(failure);
    }
}

}  // namespace

void TfrmMain::AddWorkEntries(QMenu *menu, const QString &path)
{
    // Each place is split at its last '|'. For example, "정보검색|정보검색|X" yields path "정보검색|정보검색" and
    // caption "X". A place with no '|' is skipped. A row listed under several places matching this
    // path gets one action per place, all with the same object name.
    for (const TWindowEntry &e : WindowTable()) {
        for (int i = 0; i < e.Menus.size(); ++i) {
            const QString &place = e.Menus.at(i);
            const int cut = place.lastIndexOf(kPathSeparator);
            if (cut < 0 || place.left(cut) != path) continue;
            QAction *a = menu->addAction(place.mid(cut + 1));
            a->setObjectName(QStringLiteral("mnu_") + e.Name);
            a->setProperty(kWorkFormProperty, e.Name);
            a->setVisible(!e.Hidden);
            // This is only the starting state. For menu entries, UpdateWorkEntries replaces it
            // with WindowRegistered each time the menu is shown.
            a->setEnabled(bool(e.Factory));
            // Only a row's first place carries its shortcut, so a row listed in two menus does not
            // bind the same key twice.
            if (i == 0 && !e.Shortcut.isEmpty()) a->setShortcut(QKeySequence(e.Shortcut));
            const QString name = e.Name;
            connect(a, &QAction::triggered, this, [name] { OpenEntry(name); });
        }
    }
}

void TfrmMain::OpenCommand()
{
    // The dialog starts in the open map's folder, else the last map's.
    QString folder =
        VyGIS1->FileName().isEmpty() ? QString() : QFileInfo(VyGIS1->FileName()).absolutePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = LastMapFolder();
    const QString path = Dialogs().OpenFileName(QStringLiteral("지도열기"), folder,
                                                QStringLiteral("TERAVO Map Files(*.VM2)|*.VM2"));
    // A cancelled dialog clears the status text and leaves the open map as it was.
    if (path.isEmpty()) {
        SetStatusText(QString());
        return;
    }
    OpenMap(path);
}

void TfrmMain::BuildMenus()
{
    QMenuBar *bar = menuBar();
    // Top menus and sub-menus each refresh their own work entries when shown. A hidden menu stays
    // in the tree with only its menu action invisible.
    auto topMenu = [&](const QString &caption, bool hidden = false) {
        QMenu *m = bar->addMenu(caption);
        m->menuAction()->setVisible(!hidden);
        connect(m, &QMenu::aboutToShow, m, [m] { UpdateWorkEntries(m); });
        return m;
    };
    auto subMenu = [&](QMenu *parent, const QString &caption, bool hidden = false) {
        QMenu *m = parent->addMenu(caption);
        m->menuAction()->setVisible(!hidden);
        connect(m, &QMenu::aboutToShow, m, [m] { UpdateWorkEntries(m); });
        return m;
    };

    // 파일
    fileMenu_ = topMenu(QStringLiteral("파일"));
    // BuildToolBars fetches this action by the name "actOpen", so BuildMenus must run first.
    QAction *open = fileMenu_->addAction(QStringLiteral("하천열기"));
    open->setObjectName(QStringLiteral("actOpen"));
    open->setStatusTip(open->text());
    connect(open, &QAction::triggered, this, [this] { OpenCommand(); });
    recentMenu_ = subMenu(fileMenu_, QStringLiteral("최근작업하천"));
    recentMenu_->setObjectName(QStringLiteral("mnuRecent"));
    AddWorkEntries(fileMenu_, QStringLiteral("파일"));
    // The QPrinter is local to the slot, so the settings chosen in the dialog are dropped when it
    // returns.
    QAction *printerSetup = Plain(fileMenu_, QStringLiteral("프린터설정(&U)"), true);
    connect(printerSetup, &QAction::triggered, this, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        dialog.exec();
    });
    // These hidden items have shortcuts but no triggered connection.
    Plain(fileMenu_, QStringLiteral("환경설정"), true)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    Plain(fileMenu_, QStringLiteral("출  력"), true)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    Plain(fileMenu_, QStringLiteral("PassWord변경"), true);
    fileMenu_->addSeparator();
    QAction *quit = fileMenu_->addAction(QStringLiteral("종료"));
    quit->setObjectName(QStringLiteral("mnuExit"));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    // close() goes through closeEvent, so quitting from the menu asks before closing like any
    // other close.
    connect(quit, &QAction::triggered, this, &QWidget::close);
    // The image, preview and print items go before the separator and "종료".
    {
        // At this point the separator and "종료" are the last two actions, so size()−2 is the
        // separator. The result is "이미지 저장", "미리보기", "인쇄…", separator, "종료". Adding items to
        // fileMenu_ after "종료" but before this block would shift the index.
        QAction *before = fileMenu_->actions().at(fileMenu_->actions().size() - 2);
        auto insert = [&](const QString &caption, const char *name, std::function<void()> run) {
            auto *a = new QAction(caption, this);
            a->setObjectName(QString::fromLatin1(name));
            a->setStatusTip(caption);
            connect(a, &QAction::triggered, this, [run] { run(); });
            fileMenu_->insertAction(before, a);
            return a;
        };
        insert(QStringLiteral("이미지 저장"), "actSaveMapImage", [this] { SaveMapImage(); });
        actPreview_ = insert(QStringLiteral("미리보기"), "actPreviewMap", [this] { PreviewMap(); });
        actPrint_ = insert(QStringLiteral("인쇄…"), "actPrintMap", [this] { PrintMap(); });
        // These stay disabled until SetPaperLayoutRunner receives a runner.
        actPreview_->setEnabled(false);
        actPrint_->setEnabled(false);
    }

    // 보기
    QMenu *view = topMenu(QStringLiteral("보기"));
    // These are the actions BuildMapActions created. The same objects are added to the map tool
    // bar, so their enabled and checked states are shared between menu and tool bar.
    for (const char *name :
         {"actZoomAll", "actZoomIn", "actZoomOut", "actZoomWin", "actRealTimeZoom", "actPan",
          "actZoomPrevious", "actFixedZoomOut", "actFixedZoomIn"})
        view->addAction(ActionNamed(QString::fromLatin1(name)));
    view->addSeparator();
    // These three items have no triggered connection.
    Plain(view, QStringLiteral("실시간 Zoom"));
    Plain(view, QStringLiteral("이동"));
    Plain(view, QStringLiteral("이전보기"));
    view->addSeparator();
    AddWorkEntries(view, QStringLiteral("보기"));
    QMenu *tools = subMenu(view, QStringLiteral("도구모음"));
    auto checkItem = [&](const QString &caption, bool checked, bool hidden) {
        QAction *a = tools->addAction(caption);
        a->setCheckable(true);
        a->setChecked(checked);
        a->setVisible(!hidden);
        return a;
    };
    // The check marks are starting states only; none of these items is connected to a tool bar.
    checkItem(QStringLiteral("파일"), false, false);
    checkItem(QStringLiteral("지도제어"), true, false);
    checkItem(QStringLiteral("객체생성"), false, true);
    checkItem(QStringLiteral("꼭지점수정"), false, true);
    checkItem(QStringLiteral("수계명/하천명"), false, true);
    auto panelItem = [&](const QString &caption, const char *name, QDockWidget *dock) {
        QAction *a = tools->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        // The dock is dereferenced, so it must exist before BuildMenus runs. Whether the item is
        // enabled is decided once, here, from whether the dock already has a panel.
        a->setEnabled(dock->widget() != nullptr);
        // The link works both ways: choosing the item shows or hides the dock, and any change in
        // the dock's visibility (closed from its title bar, tab switched) updates the check.
        connect(a, &QAction::triggered, dock, [dock](bool on) { dock->setVisible(on); });
        connect(dock, &QDockWidget::visibilityChanged, a,
                [a, dock] { a->setChecked(dock->isVisible()); });
    };
    panelItem(QStringLiteral("색인창"), "actIndex", indexDock_);
    panelItem(QStringLiteral("레이어제어"), "actLayerControl", layerDock_);

    // 정보검색
    QMenu *search = topMenu(QStringLiteral("정보검색"));
    AddWorkEntries(search, QStringLiteral("정보검색"));
    QMenu *searches = subMenu(search, QStringLiteral("정보검색"));
    AddWorkEntries(searches, QStringLiteral("정보검색|정보검색"));

    // 대장관리
    QMenu *registers = topMenu(QStringLiteral("대장관리"));
    // This fills a sub-menu from the path "parent|caption", for example "대장관리|신대장".
    auto subMenuOf = [&](QMenu *parent, const QString &parentPath, const QString &caption,
                         bool hidden = false) {
        QMenu *m = subMenu(parent, caption, hidden);
        AddWorkEntries(m, parentPath + kPathSeparator + caption);
        return m;
    };
    subMenuOf(registers, QStringLiteral("대장관리"), QStringLiteral("신대장"));
    subMenuOf(registers, QStringLiteral("대장관리"), QStringLiteral("구대장"), true);
    // Menu order follows the call order: the 신대장 and 구대장 sub-menus, then 대장관리's own entries, then
    // 부도관리 and 종횡단도.
    AddWorkEntries(registers, QStringLiteral("대장관리"));
    subMenuOf(registers, QStringLiteral("대장관리"), QStringLiteral("부도관리"));
    subMenuOf(registers, QStringLiteral("대장관리"), QStringLiteral("종횡단도"));

    // 수리/수문/환경
    QMenu *hydro = topMenu(QStringLiteral("수리/수문/환경"));
    AddWorkEntries(hydro, QStringLiteral("수리/수문/환경"));
    subMenuOf(hydro, QStringLiteral("수리/수문/환경"), QStringLiteral("하천계획제원"));
    // These placeholders are hidden and disabled.
    for (const char *c : {"범람구역", "하천환경도"})
        Plain(hydro, QString::fromUtf8(c), true)->setEnabled(false);

    // 공간분석 (hidden)
    QMenu *analysis = topMenu(QStringLiteral("공간분석"), true);
    AddWorkEntries(analysis, QStringLiteral("공간분석"));
    QAction *measure = Plain(analysis, QStringLiteral("거리계산"), true);
    // Unlike the tool-bar button, this starts MEASURES without clearing the command line or
    // setting the status text first.
    connect(measure, &QAction::triggered, this, [this] {
        try {
            VyCmdLine1->DoCommand(QStringLiteral("MEASURES"));
        } catch (const std::exception &e) {
            ShowErrorBox(e);
        }
    });
    Plain(analysis, QStringLiteral("지도초기화"), true);

    // 인허가관리 (hidden)
    QMenu *permits = topMenu(QStringLiteral("인허가관리"), true);
    subMenuOf(permits, QStringLiteral("인허가관리"), QStringLiteral("분석"), true);
    AddWorkEntries(permits, QStringLiteral("인허가관리"));

    // 입력/편집 (hidden)
    QMenu *editing = topMenu(QStringLiteral("입력/편집"), true);
    AddWorkEntries(editing, QStringLiteral("입력/편집"));  // 제방이력저장 comes with its pick

    // 하천환경 (hidden, disabled)
    QMenu *environment = topMenu(QStringLiteral("하천환경"), true);
    for (const char *c : {"수환경", "공간환경", "생태환경정보"})
        Plain(environment, QString::fromUtf8(c), true)->setEnabled(false);
    environment->menuAction()->setEnabled(false);

    // 관리자모드 (hidden)
    QMenu *admin = topMenu(QStringLiteral("관리자모드"), true);
    for (const char *c : {"사용자관리", "코드테이블", "임시"})
        Plain(admin, QString::fromUtf8(c), true);

    // 도움말 (hidden)
    QMenu *help = topMenu(QStringLiteral("도움말"), true);
    struct HelpFile {
        const char *Caption, *File;
    };
    for (const HelpFile &e :
         {HelpFile{"시스템설명", "Manual.chm"}, HelpFile{"하천업무편람", "River.chm"},
          HelpFile{"하천관련법규", "tarno.chm"}}) {
        QAction *a = Plain(help, QString::fromUtf8(e.Caption), true);
        // The file name is appended directly to ProgramFolder() and opened with the desktop's
        // handler for that file.
        const QString file = ProgramFolder() + QString::fromLatin1(e.File);
        connect(a, &QAction::triggered, this,
                [file] { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); });
    }
    Plain(help, QStringLiteral("About..."), true);
}

void TfrmMain::BuildToolBars()
{
    fileToolBar_ = addToolBar(QStringLiteral("파일"));
    fileToolBar_->setObjectName(QStringLiteral("tbFile"));
    fileToolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    fileToolBar_->addAction(ActionNamed(QStringLiteral("actOpen")));

    mapToolBar_ = addToolBar(QStringLiteral("지도제어"));
    mapToolBar_->setObjectName(QStringLiteral("tbMapControl"));
    mapToolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char *name :
         {"actZoomAll", "actZoomIn", "actZoomOut", "actZoomWin", "actRealTimeZoom", "actPan",
          "actZoomPrevious", "actFixedZoomOut", "actFixedZoomIn"})
        mapToolBar_->addAction(ActionNamed(QString::fromLatin1(name)));
    mapToolBar_->addSeparator();
    // This button sets the status text and clears the command line before starting MEASURES.
    QAction *measure = mapToolBar_->addAction(QStringLiteral("측정"));
    measure->setObjectName(QStringLiteral("actMeasure"));
    connect(measure, &QAction::triggered, this, [this] {
        try {
            SetStatusText(QStringLiteral("지도이동"));
            VyCmdLine1->Clear();
            VyCmdLine1->DoCommand(QStringLiteral("MEASURES"));
        } catch (const std::exception &e) {
            ShowErrorBox(e);
        }
    });
    // Only rows with a ToolButton caption get a button. They follow the measure button in table
    // order. Their enabled state is set once from Factory, because UpdateWorkEntries runs only for
    // menus.
    for (const TWindowEntry &e : WindowTable()) {
        if (e.ToolButton.isEmpty()) continue;
        QAction *a = mapToolBar_->addAction(e.ToolButton);
        a->setObjectName(e.ToolButtonName);
        a->setProperty(kWorkFormProperty, e.Name);
        a->setEnabled(bool(e.Factory));
        const QString name = e.Name;
        connect(a, &QAction::triggered, this, [name] { OpenEntry(name); });
    }
    // Icons are applied after every action is on the bars, table buttons included.
    ApplyToolBarIcons(*fileToolBar_);
    ApplyToolBarIcons(*mapToolBar_);
}

void TfrmMain::BuildPopupMenu()
{
    pmnuMap_ = new QMenu(this);
    pmnuMap_->setObjectName(QStringLiteral("pmnuMap"));
    // Before the pop-up opens, the reshape mark is brought in line with the action stack.
    connect(pmnuMap_, &QMenu::aboutToShow, this, [this] { SyncReshapeMark(); });
    auto clearCmd = [this] {
        try {
            VyCmdLine1->Clear();
        } catch (const std::exception &e) {
            ShowErrorBox(e);
        }
    };
    // Both "객체선택" and "선택해제" only clear the command line.
    connect(pmnuMap_->addAction(QStringLiteral("객체선택")), &QAction::triggered, this, clearCmd);
    connect(pmnuMap_->addAction(QStringLiteral("선택해제")), &QAction::triggered, this, clearCmd);
    QMenu *edit = pmnuMap_->addMenu(QStringLiteral("객체편집"));
    actReshape_ = edit->addAction(QStringLiteral("꼭지점수정"));
    actReshape_->setObjectName(QStringLiteral("pmnuReshape"));
    actReshape_->setCheckable(true);
    actInsertVertex_ = edit->addAction(QStringLiteral("꼭지점추가"));
    actInsertVertex_->setObjectName(QStringLiteral("pmnuInsertVertex"));
    actDeleteVertex_ = edit->addAction(QStringLiteral("꼭지점삭제"));
    actDeleteVertex_->setObjectName(QStringLiteral("pmnuDeleteVertex"));
    actInsertVertex_->setEnabled(false);
    actDeleteVertex_->setEnabled(false);
    // This is connected to toggled rather than triggered, so a programmatic setChecked also runs
    // ToggleReshape. That is why SyncReshapeMark blocks signals.
    connect(actReshape_, &QAction::toggled, this, [this](bool on) { ToggleReshape(on); });
    auto runVertex = [this](const QString &cmd) {
        return [this, cmd] {
            try {
                VyCmdLine1->DoCommand(cmd);
            } catch (const std::exception &e) {
                ShowErrorBox(e);
            }
        };
    };
    connect(actInsertVertex_, &QAction::triggered, this, runVertex(QStringLiteral("InsertVertex")));
    connect(actDeleteVertex_, &QAction::triggered, this, runVertex(QStringLiteral("DeleteVertex")));
    // The attribute window opens on the first selected entity (its entry
    // does nothing without a selection).
    AddWorkEntries(pmnuMap_, QStringLiteral("@지도"));
    // This is a second aboutToShow handler. Both run in connection order: SyncReshapeMark first,
    // then the work-entry refresh.
    connect(pmnuMap_, &QMenu::aboutToShow, pmnuMap_, [this] { UpdateWorkEntries(pmnuMap_); });
    // These captions have no triggered connection.
    for (const char *c :
         {"확대", "축소", "영역확대", "실시간 Zoom", "이동", "선택", "위치확인", "출력창보기"})
        pmnuMap_->addAction(QString::fromUtf8(c));
    // The view shows it on the release of the right button (eventFilter).
    VyDrawBox1->setContextMenuPolicy(Qt::PreventContextMenu);
}

void TfrmMain::BuildSearchPanel()
{
    // As a child of the view, the panel lies over the map.
    searchPanel_ = new QWidget(VyDrawBox1);
    searchPanel_->setObjectName(QStringLiteral("pnlSearch"));
    auto *layout = new QVBoxLayout(searchPanel_);
    layout->setContentsMargins(2, 2, 2, 2);
    auto group = [&](const QString &caption, const char *name) {
        auto *box = new QGroupBox(caption, searchPanel_);
        box->setObjectName(QString::fromLatin1(name));
        new QVBoxLayout(box);
        layout->addWidget(box);
        return box;
    };
    auto button = [](QGroupBox *box, const QString &caption) {
        auto *b = new QToolButton(box);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        box->layout()->addWidget(b);
        return b;
    };
    QGroupBox *search = group(QStringLiteral("검 색"), "grpSearchButtons");
    QGroupBox *analysis = group(QStringLiteral("분 석"), "grpAnalysisButtons");
    // The search buttons of the windows the menus open carry no action here.
    for (const char *c : {"정보보기", "위치찾기", "제방검색", "호안검색", "부속물 검색", "표석위치",
                          "도각보기", "지번검색"})
        button(search, QString::fromUtf8(c));
    for (const TWindowEntry &e : WindowTable()) {
        // PanelButton is split at its first '|'. "검 색|X" goes to the search group; any other panel
        // name goes to the analysis group. Rows without a '|' get no button.
        const int cut = e.PanelButton.indexOf(kPathSeparator);
        if (cut < 0) continue;
        const QString panel = e.PanelButton.left(cut);
        QToolButton *b =
            button(panel == search->title() ? search : analysis, e.PanelButton.mid(cut + 1));
        b->setObjectName(QStringLiteral("btn_") + e.Name);
        b->setProperty(kWorkFormProperty, e.Name);
        b->setEnabled(bool(e.Factory));
        const QString name = e.Name;
        connect(b, &QToolButton::clicked, this, [name] { OpenEntry(name); });
    }
    // The measure button is added after the table's buttons, so it is last in the analysis group.
    QToolButton *measure = button(analysis, QStringLiteral("거리계산"));
    measure->setObjectName(QStringLiteral("btnMeasure"));
    connect(measure, &QToolButton::clicked, this, [this] {
        try {
            VyCmdLine1->DoCommand(QStringLiteral("MEASURES"));
        } catch (const std::exception &e) {
            ShowErrorBox(e);
        }
    });
    // The panel is sized to its buttons and then hidden; nothing here shows it again.
    searchPanel_->adjustSize();
    searchPanel_->setVisible(false);
}
