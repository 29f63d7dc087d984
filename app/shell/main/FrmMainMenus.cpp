// The main window's menus, tool bars and the map's pop-up menu. Entries of
// work windows whose class is not registered are present and disabled;
// "hidden" entries are invisible as in the delivered layout.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QUrl>

#include "app/shell/common/CommonFunctions.h"
#include "app/shell/common/FrmPath.h"
#include "app/shell/main/FrmMain.h"
#include "app/shell/main/WorkWindows.h"
#include "app/shell/settings/ShellSettings.h"
#include "app/shell/state/AppState.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/view/cmdline/VyCmdLine.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

const char *kWorkFormProperty = "workForm";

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
    for (QAction *a : menu->actions()) {
        const QVariant form = a->property(kWorkFormProperty);
        if (form.isValid()) a->setEnabled(WorkWindowRegistered(form.toString()));
    }
}

}  // namespace

QAction *TfrmMain::AddWorkEntry(QMenu *menu, const QString &caption, const QString &form,
                                const QString &status, bool hidden)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QStringLiteral("mnu_") + form);
    a->setProperty(kWorkFormProperty, form);
    a->setVisible(!hidden);
    a->setEnabled(WorkWindowRegistered(form));
    connect(a, &QAction::triggered, this, [form, status] { OpenWorkWindow(form, status); });
    return a;
}

void TfrmMain::OpenCommand()
{
    const QString path = Dialogs().OpenFileName(QStringLiteral("지도열기"), QDir::rootPath(),
                                                QStringLiteral("TERAVO Map Files(*.VM2)|*.VM2"));
    if (path.isEmpty()) {
        SetStatusText(QString());
        return;
    }
    OpenMap(path);
}

void TfrmMain::BuildMenus()
{
    QMenuBar *bar = menuBar();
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
    QAction *open = fileMenu_->addAction(QStringLiteral("하천열기"));
    open->setObjectName(QStringLiteral("actOpen"));
    open->setStatusTip(open->text());
    connect(open, &QAction::triggered, this, [this] { OpenCommand(); });
    recentMenu_ = subMenu(fileMenu_, QStringLiteral("최근작업하천"));
    recentMenu_->setObjectName(QStringLiteral("mnuRecent"));
    QAction *move = AddWorkEntry(fileMenu_, QStringLiteral("지도이동"), QStringLiteral("frmIndex1"),
                                 QString(), true);
    move->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    disconnect(move, &QAction::triggered, this, nullptr);
    connect(move, &QAction::triggered, this, [] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        OpenWorkWindow(QStringLiteral("frmIndex1"), QString());
        QApplication::restoreOverrideCursor();
    });
    QAction *savePlace = Plain(fileMenu_, QStringLiteral("환경저장"), true);
    savePlace->setObjectName(QStringLiteral("mnuSavePlace"));
    connect(savePlace, &QAction::triggered, this, [this] {
        TfrmPath dialog(this);
        dialog.SetTitle(QStringLiteral("저장할 위치를 지정하세요!"));
        dialog.exec();
    });
    QAction *printerSetup = Plain(fileMenu_, QStringLiteral("프린터설정(&U)"), true);
    connect(printerSetup, &QAction::triggered, this, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        dialog.exec();
    });
    Plain(fileMenu_, QStringLiteral("환경설정"), true)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    Plain(fileMenu_, QStringLiteral("출  력"), true)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    Plain(fileMenu_, QStringLiteral("PassWord변경"), true);
    fileMenu_->addSeparator();
    QAction *quit = fileMenu_->addAction(QStringLiteral("종료"));
    quit->setObjectName(QStringLiteral("mnuExit"));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    // The image, preview and print items go before the separator and "종료".
    {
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
        actPreview_->setEnabled(false);
        actPrint_->setEnabled(false);
    }

    // 보기
    QMenu *view = topMenu(QStringLiteral("보기"));
    for (const char *name :
         {"actZoomAll", "actZoomIn", "actZoomOut", "actZoomWin", "actRealTimeZoom", "actPan",
          "actZoomPrevious", "actFixedZoomOut", "actFixedZoomIn"})
        view->addAction(ActionNamed(QString::fromLatin1(name)));
    view->addSeparator();
    Plain(view, QStringLiteral("실시간 Zoom"));
    Plain(view, QStringLiteral("이동"));
    Plain(view, QStringLiteral("이전보기"));
    view->addSeparator();
    QAction *info = AddWorkEntry(view, QStringLiteral("정보보기"), QStringLiteral("frmSelMap"),
                                 QString(), false);
    info->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    QMenu *tools = subMenu(view, QStringLiteral("도구모음"));
    auto checkItem = [&](const QString &caption, bool checked, bool hidden) {
        QAction *a = tools->addAction(caption);
        a->setCheckable(true);
        a->setChecked(checked);
        a->setVisible(!hidden);
        return a;
    };
    checkItem(QStringLiteral("파일"), false, false);
    checkItem(QStringLiteral("지도제어"), true, false);
    checkItem(QStringLiteral("객체생성"), false, true);
    checkItem(QStringLiteral("꼭지점수정"), false, true);
    checkItem(QStringLiteral("수계명/하천명"), false, true);
    auto panelItem = [&](const QString &caption, const char *name, QDockWidget *dock) {
        QAction *a = tools->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setEnabled(dock->widget() != nullptr);
        connect(a, &QAction::triggered, dock, [dock](bool on) { dock->setVisible(on); });
        connect(dock, &QDockWidget::visibilityChanged, a,
                [a, dock] { a->setChecked(dock->isVisible()); });
    };
    panelItem(QStringLiteral("색인창"), "actIndex", indexDock_);
    panelItem(QStringLiteral("레이어제어"), "actLayerControl", layerDock_);

    // 정보검색
    QMenu *search = topMenu(QStringLiteral("정보검색"));
    AddWorkEntry(search, QStringLiteral("정보보기"), QStringLiteral("frmSelMap"), QString(), false);
    AddWorkEntry(search, QStringLiteral("위치찾기"), QStringLiteral("frmOB1"),
                 QStringLiteral("위치 찾기"), false);
    QMenu *searches = subMenu(search, QStringLiteral("정보검색"));
    AddWorkEntry(searches, QStringLiteral("제방검색"), QStringLiteral("frmOB2_1"),
                 QStringLiteral("제방 검색"), false);
    AddWorkEntry(searches, QStringLiteral("호안검색"), QStringLiteral("frmOB2_2"),
                 QStringLiteral("호안 검색"), false);
    AddWorkEntry(searches, QStringLiteral("부속물검색"), QStringLiteral("frmOB2_3"), QString(),
                 false);
    AddWorkEntry(searches, QStringLiteral("표석위치검색"), QStringLiteral("frmOB2_4"), QString(),
                 false);
    AddWorkEntry(searches, QStringLiteral("도곽보기"), QStringLiteral("frmOB2_5"),
                 QStringLiteral("도곽보기"), false);
    AddWorkEntry(searches, QStringLiteral("지번검색"), QStringLiteral("frmOB2_6"),
                 QStringLiteral("지번검색"), false);

    // 대장관리
    QMenu *registers = topMenu(QStringLiteral("대장관리"));
    QMenu *newRegs = subMenu(registers, QStringLiteral("신대장"));
    AddWorkEntry(newRegs, QStringLiteral("하천현황대장"), QStringLiteral("frmBK1_1"), QString(),
                 false);
    AddWorkEntry(newRegs, QStringLiteral("수리대장"), QStringLiteral("frmBK1_2"), QString(), false);
    QMenu *oldRegs = subMenu(registers, QStringLiteral("구대장"), true);
    AddWorkEntry(oldRegs, QStringLiteral("하천현황대장"), QStringLiteral("frmBK2_1"), QString(),
                 true);
    AddWorkEntry(oldRegs, QStringLiteral("수리대장"), QStringLiteral("frmBK2_2"), QString(), true);
    AddWorkEntry(registers, QStringLiteral("구역결정조서"), QStringLiteral("frmBK3"), QString(),
                 false);
    AddWorkEntry(registers, QStringLiteral("지번조서"), QStringLiteral("frmBK4"), QString(), false);
    QMenu *annexed = subMenu(registers, QStringLiteral("부도관리"));
    AddWorkEntry(annexed, QStringLiteral("무제부지적도"), QStringLiteral("frmBK5_2"),
                 QStringLiteral("무제부지적도 조회"), false);
    AddWorkEntry(annexed, QStringLiteral("구조물도"), QStringLiteral("frmBK5_3"),
                 QStringLiteral("구조물도 보기"), false);
    QMenu *sections = subMenu(registers, QStringLiteral("종횡단도"));
    AddWorkEntry(sections, QStringLiteral("종단도"), QStringLiteral("frmBK6_1"),
                 QStringLiteral("종단도 조회"), false);
    AddWorkEntry(sections, QStringLiteral("횡단도"), QStringLiteral("frmBK6_2"),
                 QStringLiteral("횡단도 조회"), false);

    // 수리/수문/환경
    QMenu *hydro = topMenu(QStringLiteral("수리/수문/환경"));
    AddWorkEntry(hydro, QStringLiteral("유역정보"), QStringLiteral("frmVN1"),
                 QStringLiteral("유역 정보"), false);
    AddWorkEntry(hydro, QStringLiteral("수문정보"), QStringLiteral("frmVN2"),
                 QStringLiteral("수문 정보"), false);
    QMenu *plan = subMenu(hydro, QStringLiteral("하천계획제원"));
    AddWorkEntry(plan, QStringLiteral("하천제원"), QStringLiteral("frmVN3_1"),
                 QStringLiteral("측점별 하천제원"), false);
    AddWorkEntry(plan, QStringLiteral("홍수위"), QStringLiteral("frmVN3_2"),
                 QStringLiteral("측점별 홍수위"), false);
    for (const char *c : {"범람구역", "하천환경도"})
        Plain(hydro, QString::fromUtf8(c), true)->setEnabled(false);

    // 공간분석 (hidden)
    QMenu *analysis = topMenu(QStringLiteral("공간분석"), true);
    struct Entry {
        const char *Caption, *Form, *Status;
    };
    for (const Entry &e :
         {Entry{"제방연산", "frmAL1", "제방 연산"},
          Entry{"제방종류별검토", "frmAL2", "제방 Type별 검토"},
          Entry{"호안연산", "frmAL3", "호안 분석"}, Entry{"홍수위연산", "frmAL4", "홍수위 연산"},
          Entry{"하폭연산", "frmAL5", "하폭 연산"},
          Entry{"부속물위치현황", "frmAL6", "부속물 위치현황"}, Entry{"버퍼링", "frmAL9", "버퍼링"},
          Entry{"지적도연산", "frmAL7", "지적도 연산"},
          Entry{"주제도작성", "frmAL8", "주제도 작성"}})
        AddWorkEntry(analysis, QString::fromUtf8(e.Caption), QString::fromLatin1(e.Form),
                     QString::fromUtf8(e.Status), true);
    QAction *measure = Plain(analysis, QStringLiteral("거리계산"), true);
    connect(measure, &QAction::triggered, this, [this] {
        try {
            VyCmdLine1->DoCommand(QStringLiteral("MEASURES"));
        } catch (const std::exception &e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("Error"),
                           MB_OK | MB_ICONERROR);
        }
    });
    Plain(analysis, QStringLiteral("지도초기화"), true);

    // 인허가관리 (hidden)
    QMenu *permits = topMenu(QStringLiteral("인허가관리"), true);
    QMenu *permitAnalysis = subMenu(permits, QStringLiteral("분석"), true);
    AddWorkEntry(permitAnalysis, QStringLiteral("속성검색"), QStringLiteral("frmCA1_1"),
                 QStringLiteral("인허가 속성 검색"), true);
    AddWorkEntry(permitAnalysis, QStringLiteral("부도검색"), QStringLiteral("frmCA1_2"),
                 QStringLiteral("인허가 부도 검색"), true);
    AddWorkEntry(permits, QStringLiteral("사용현황"), QStringLiteral("frmCA2"),
                 QStringLiteral("인허가 사용현황"), true);
    AddWorkEntry(permits, QStringLiteral("입력/수정"), QStringLiteral("frmCA3"),
                 QStringLiteral("인허가 입력/수정"), true);

    // 입력/편집 (hidden)
    QMenu *editing = topMenu(QStringLiteral("입력/편집"), true);
    AddWorkEntry(editing, QStringLiteral("공간DB편집"), QStringLiteral("frmET1"),
                 QStringLiteral("공간DB편집"), true);
    AddWorkEntry(editing, QStringLiteral("속성DB편집"), QStringLiteral("frmET2"),
                 QStringLiteral("속성DB편집"), true);
    QAction *levee = Plain(editing, QStringLiteral("제방이력저장"), true);
    levee->setEnabled(false);  // the levee-history pick comes with its window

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
    for (const Entry &e :
         {Entry{"시스템설명", "Manual.chm", ""}, Entry{"하천업무편람", "River.chm", ""},
          Entry{"하천관련법규", "tarno.chm", ""}}) {
        QAction *a = Plain(help, QString::fromUtf8(e.Caption), true);
        const QString file = ProgramFolder() + QString::fromLatin1(e.Form);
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
    QAction *measure = mapToolBar_->addAction(QStringLiteral("측정"));
    measure->setObjectName(QStringLiteral("actMeasure"));
    connect(measure, &QAction::triggered, this, [this] {
        try {
            SetStatusText(QStringLiteral("지도이동"));
            VyCmdLine1->Clear();
            VyCmdLine1->DoCommand(QStringLiteral("MEASURES"));
        } catch (const std::exception &e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("Error"),
                           MB_OK | MB_ICONERROR);
        }
    });
    auto workButton = [&](const QString &caption, const QString &form, const QString &status,
                          const char *name) {
        QAction *a = mapToolBar_->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setProperty(kWorkFormProperty, form);
        a->setEnabled(WorkWindowRegistered(form));
        connect(a, &QAction::triggered, this, [form, status] { OpenWorkWindow(form, status); });
    };
    workButton(QStringLiteral("정보보기"), QStringLiteral("frmSelMap"), QString(), "tbInfo");
    workButton(QStringLiteral("위치찾기"), QStringLiteral("frmOB1"), QStringLiteral("위치 찾기"),
               "tbFindPlace");
    workButton(QStringLiteral("지번검색"), QStringLiteral("frmOB2_6"), QStringLiteral("지번검색"),
               "tbParcel");
    workButton(QStringLiteral("레이어 옵션"), QStringLiteral("frmLayerOptions"),
               QStringLiteral("Layer Options"), "tbLayerOptions");
}

void TfrmMain::BuildPopupMenu()
{
    pmnuMap_ = new QMenu(this);
    pmnuMap_->setObjectName(QStringLiteral("pmnuMap"));
    auto clearCmd = [this] {
        try {
            VyCmdLine1->Clear();
        } catch (const std::exception &e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("Error"),
                           MB_OK | MB_ICONERROR);
        }
    };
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
    connect(actReshape_, &QAction::toggled, this, [this](bool on) { ToggleReshape(on); });
    auto runVertex = [this](const QString &cmd) {
        return [this, cmd] {
            try {
                VyCmdLine1->DoCommand(cmd);
            } catch (const std::exception &e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("Error"),
                               MB_OK | MB_ICONERROR);
            }
        };
    };
    connect(actInsertVertex_, &QAction::triggered, this, runVertex(QStringLiteral("InsertVertex")));
    connect(actDeleteVertex_, &QAction::triggered, this, runVertex(QStringLiteral("DeleteVertex")));
    // The attribute window is given the first selected entity (its window
    // reads it from the view); nothing happens without a selection.
    QAction *attributes = AddWorkEntry(pmnuMap_, QStringLiteral("객체속성보기"),
                                       QStringLiteral("frmSelObjectList"), QString(), false);
    disconnect(attributes, &QAction::triggered, this, nullptr);
    connect(attributes, &QAction::triggered, this, [this] {
        if (VyDrawBox1->Selection().Count() == 0) return;
        OpenWorkWindow(QStringLiteral("frmSelObjectList"), QString());
    });
    connect(pmnuMap_, &QMenu::aboutToShow, pmnuMap_, [this] { UpdateWorkEntries(pmnuMap_); });
    for (const char *c :
         {"확대", "축소", "영역확대", "실시간 Zoom", "이동", "선택", "위치확인", "출력창보기"})
        pmnuMap_->addAction(QString::fromUtf8(c));
    // The view shows it on the release of the right button (eventFilter).
    VyDrawBox1->setContextMenuPolicy(Qt::PreventContextMenu);
}
