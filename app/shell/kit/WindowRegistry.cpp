/*
 * Keeps the process-wide table of work windows and opens them. The table starts with the delivered
 * rows, built on first use. Registrars, which run during static initialisation, then attach
 * factories to those rows or add whole rows. OpenWindow looks up a row, reuses or makes its
 * window, writes the status text, and runs the window modally or shows it modeless.
 * CloseWorkWindows closes every host-owned or table-named window. While it runs it raises a flag
 * that the windows can read through ClosingWorkWindows.
 */
#include "app/shell/kit/WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

#include "app/shell/common/CommonFunctions.h"
#include "app/shell/kit/WorkContext.h"
#include "framework/model/layers/VySelection.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

// One compact row of the delivered table. Flags and PanelButton have defaults, so a row may stop
// after Hidden.
struct TRow {
    const char *Name;
    // A row with fewer than two menus leaves the rest null, and {} leaves both null; the
    // conversion loop skips null slots.
    const char *Menus[2];  // unused slots null
    const char *Shortcut;
    const char *ToolButton;
    const char *ToolButtonName;
    const char *StatusText;
    bool Hidden;
    int Flags = 0;
    const char *PanelButton = "";
};

// Bits ORed into TRow::Flags; each maps to one bool of TWindowEntry.
enum : int { kModal = 1, kWaitCursor = 2, kNeedsSelection = 4 };

// The delivered menus' work windows, in menu order (the tool buttons are
// placed in this order too): name, menu entries, shortcut, tool button and
// its object name, status text, hidden, flags. The folder dialog runs
// modally, the river list is made under the hourglass and the attribute
// window needs a selected entity. The last column is the button of the
// map view's search and analysis panel.
std::vector<TWindowEntry> DeliveredRows()
{
    const TRow rows[] = {
        {"frmIndex1", {"파일|지도이동"}, "Ctrl+M", "", "", "", true, kWaitCursor},
        {"frmPath", {"파일|환경저장"}, "", "", "", "", true, kModal},
        {"frmSelMap",
         {"보기|정보보기", "정보검색|정보보기"},
         "Ctrl+S",
         "정보보기",
         "tbInfo",
         "",
         false},
        {"frmOB1", {"정보검색|위치찾기"}, "", "위치찾기", "tbFindPlace", "위치 찾기", false},
        {"frmOB2_1", {"정보검색|정보검색|제방검색"}, "", "", "", "제방 검색", false},
        {"frmOB2_2", {"정보검색|정보검색|호안검색"}, "", "", "", "호안 검색", false},
        {"frmOB2_3", {"정보검색|정보검색|부속물검색"}, "", "", "", "", false},
        {"frmOB2_4", {"정보검색|정보검색|표석위치검색"}, "", "", "", "", false},
        {"frmOB2_5", {"정보검색|정보검색|도곽보기"}, "", "", "", "도곽보기", false},
        {"frmOB2_6", {"정보검색|정보검색|지번검색"}, "", "지번검색", "tbParcel", "지번검색", false},
        {"frmOB2_7", {}, "", "", "", "하천자원검색", true, 0, "검 색|하천자원검색"},
        {"frmBK1_1", {"대장관리|신대장|하천현황대장"}, "", "", "", "", false},
        {"frmBK1_2", {"대장관리|신대장|수리대장"}, "", "", "", "", false},
        {"frmBK2_1", {"대장관리|구대장|하천현황대장"}, "", "", "", "", true},
        {"frmBK2_2", {"대장관리|구대장|수리대장"}, "", "", "", "", true},
        {"frmBK3", {"대장관리|구역결정조서"}, "", "", "", "", false},
        {"frmBK4", {"대장관리|지번조서"}, "", "", "", "", false},
        {"frmBK5_2", {"대장관리|부도관리|무제부지적도"}, "", "", "", "무제부지적도 조회", false},
        {"frmBK5_3", {"대장관리|부도관리|구조물도"}, "", "", "", "구조물도 보기", false},
        {"frmBK6_1", {"대장관리|종횡단도|종단도"}, "", "", "", "종단도 조회", false},
        {"frmBK6_2", {"대장관리|종횡단도|횡단도"}, "", "", "", "횡단도 조회", false},
        {"frmVN1", {"수리/수문/환경|유역정보"}, "", "", "", "유역 정보", false},
        {"frmVN2", {"수리/수문/환경|수문정보"}, "", "", "", "수문 정보", false},
        {"frmVN3_1",
         {"수리/수문/환경|하천계획제원|하천제원"},
         "",
         "",
         "",
         "측점별 하천제원",
         false},
        {"frmVN3_2", {"수리/수문/환경|하천계획제원|홍수위"}, "", "", "", "측점별 홍수위", false},
        {"frmAL1", {"공간분석|제방연산"}, "", "", "", "제방 연산", true, 0, "분 석|제방연산"},
        {"frmAL2",
         {"공간분석|제방종류별검토"},
         "",
         "",
         "",
         "제방 Type별 검토",
         true,
         0,
         "분 석|제방종류별검토"},
        {"frmAL3", {"공간분석|호안연산"}, "", "", "", "호안 분석", true, 0, "분 석|호안연산"},
        {"frmAL4", {"공간분석|홍수위연산"}, "", "", "", "홍수위 연산", true, 0, "분 석|홍수위연산"},
        {"frmAL5", {"공간분석|하폭연산"}, "", "", "", "하폭 연산", true, 0, "분 석|하폭연산"},
        {"frmAL6",
         {"공간분석|부속물위치현황"},
         "",
         "",
         "",
         "부속물 위치현황",
         true,
         0,
         "분 석|부속물위치현황"},
        {"frmAL9", {"공간분석|버퍼링"}, "", "", "", "버퍼링", true, 0, "분 석|버퍼링"},
        {"frmAL7", {"공간분석|지적도연산"}, "", "", "", "지적도 연산", true, 0, "분 석|지적도연산"},
        {"frmAL8", {"공간분석|주제도작성"}, "", "", "", "주제도 작성", true, 0, "분 석|주제도작성"},
        {"frmCA1_1", {"인허가관리|분석|속성검색"}, "", "", "", "인허가 속성 검색", true},
        {"frmCA1_2", {"인허가관리|분석|부도검색"}, "", "", "", "인허가 부도 검색", true},
        {"frmCA2", {"인허가관리|사용현황"}, "", "", "", "인허가 사용현황", true},
        {"frmCA3", {"인허가관리|입력/수정"}, "", "", "", "인허가 입력/수정", true},
        {"frmET1", {"입력/편집|공간DB편집"}, "", "", "", "공간DB편집", true},
        {"frmET2", {"입력/편집|속성DB편집"}, "", "", "", "속성DB편집", true},
        {"frmSelObjectList", {"@지도|객체속성보기"}, "", "", "", "", false, kNeedsSelection},
        {"frmLayerOptions", {}, "", "레이어 옵션", "tbLayerOptions", "Layer Options", false},
    };
    std::vector<TWindowEntry> out;
    // Names, shortcuts and object names are ASCII and read as Latin-1; captions and status texts
    // hold Korean and are read as UTF-8. Command stays false for every delivered row. For example,
    // frmIndex1 has Flags 2, which gives WaitCursor true and Modal false.
    for (const TRow &r : rows) {
        TWindowEntry e;
        e.Name = QString::fromLatin1(r.Name);
        for (const char *m : r.Menus)
            if (m) e.Menus << QString::fromUtf8(m);
        e.Shortcut = QString::fromLatin1(r.Shortcut);
        e.ToolButton = QString::fromUtf8(r.ToolButton);
        e.ToolButtonName = QString::fromLatin1(r.ToolButtonName);
        e.StatusText = QString::fromUtf8(r.StatusText);
        e.PanelButton = QString::fromUtf8(r.PanelButton);
        e.Hidden = r.Hidden;
        e.Modal = r.Flags & kModal;
        e.WaitCursor = r.Flags & kWaitCursor;
        e.NeedsSelection = r.Flags & kNeedsSelection;
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<TWindowEntry> &Rows()
{
    // A function-local static is built on its first call, so a registrar in another file that runs
    // during static initialisation still finds the delivered rows in place.
    static std::vector<TWindowEntry> rows = DeliveredRows();
    return rows;
}

// A linear search that returns the first row whose name matches without regard to case. The
// pointer is into the vector, so a later push_back can invalidate it.
TWindowEntry *FindRow(const QString &Name)
{
    for (TWindowEntry &e : Rows())
        if (e.Name.compare(Name, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

}  // namespace

const std::vector<TWindowEntry> &WindowTable()
{
    return Rows();
}

const TWindowEntry *FindWindowEntry(const QString &Name)
{
    return FindRow(Name);
}

bool RegisterWindow(const QString &Name, TWindowFactory Factory)
{
    TWindowEntry *row = FindRow(Name);
    // Only rows that are already declared take a bare factory; unknown names are reported back as
    // false.
    if (!row) return false;
    row->Factory = std::move(Factory);
    return true;
}

void RegisterWindow(TWindowEntry Entry)
{
    // Replacing swaps the whole row, menus and flags included, not just the factory.
    if (TWindowEntry *row = FindRow(Entry.Name))
        *row = std::move(Entry);
    else
        Rows().push_back(std::move(Entry));
}

bool WindowRegistered(const QString &Name)
{
    const TWindowEntry *row = FindRow(Name);
    // A row without a factory, or an empty std::function, counts as not registered.
    return row && row->Factory;
}

QStringList RegisteredWindows()
{
    QStringList out;
    for (const TWindowEntry &e : Rows())
        if (e.Factory) out << e.Name;
    return out;
}

QWidget *OpenWindow(const QString &Name)
{
    // Uses the shared program context, which must have been filled by the wiring or a test.
    return OpenWindow(Name, WorkContext());
}

QWidget *OpenWindow(const QString &Name, TWorkContext &Context)
{
    // A copy: a factory may register rows (the table may move).
    const TWindowEntry *found = FindRow(Name);
    // The row is copied before the factory runs, because a factory that registers rows can grow
    // the vector and leave found dangling.
    if (!found || !found->Factory) return nullptr;
    const TWindowEntry entry = *found;
    const TWindowEntry *row = &entry;
    // A row that needs a selection opens nothing when there is no view or the view's selection is
    // empty.
    if (row->NeedsSelection && (!Context.View || Context.View->Selection().Count() == 0))
        return nullptr;
    // An open window with the row's name is reused rather than made again.
    QWidget *form = FindForm(row->Name);
    if (!form) {
        if (row->WaitCursor) QApplication::setOverrideCursor(Qt::WaitCursor);
        // The override cursor is restored on both the throwing and the normal path, so a failing
        // factory never leaves the hourglass up.
        try {
            form = row->Factory(Context);
        } catch (...) {
            if (row->WaitCursor) QApplication::restoreOverrideCursor();
            throw;
        }
        if (row->WaitCursor) QApplication::restoreOverrideCursor();
        if (!form) return nullptr;
        // The row's name becomes the object name, so later opens and CloseWorkWindows find the
        // window.
        form->setObjectName(row->Name);
    }
    if (!row->StatusText.isEmpty() && Context.SetStatusText) Context.SetStatusText(row->StatusText);
    auto *dialog = qobject_cast<QDialog *>(form);
    // The dialog runs modally and is deleted here, so callers get null for a modal row even when
    // the dialog was found already open.
    if (row->Modal && dialog) {
        // Runs and is freed before the call returns.
        dialog->exec();
        delete dialog;
        return nullptr;
    }
    // Modeless windows free themselves when closed, so the next open makes a fresh one.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

TWindowRegistrar::TWindowRegistrar(const char *Name, TWindowFactory Factory)
{
    // When the name has no declared row, a bare row is appended with only a name and a factory. It
    // carries no menus, tool button or flags.
    if (!RegisterWindow(QString::fromUtf8(Name), Factory)) {
        TWindowEntry entry;
        entry.Name = QString::fromUtf8(Name);
        entry.Factory = std::move(Factory);
        RegisterWindow(std::move(entry));
    }
}

TWindowRegistrar::TWindowRegistrar(TWindowEntry Entry)
{
    RegisterWindow(std::move(Entry));
}

namespace {

// Saved and restored by TClosing, so nested CloseWorkWindows calls leave the flag set until the
// outermost call ends.
bool closingWorkWindows = false;

}  // namespace

bool ClosingWorkWindows()
{
    return closingWorkWindows;
}

bool CloseWorkWindows(QWidget *Host)
{
    auto workWindow = [Host](QWidget *w) {
        if (!w || w == Host || !w->isWindow()) return false;
        if (qobject_cast<QDockWidget *>(w) || qobject_cast<QToolBar *>(w) ||
            qobject_cast<QMenu *>(w))
            return false;
        // A window counts as a work window if it is a direct child of the host or its object name
        // matches a table row.
        return (Host && w->parentWidget() == Host) || FindWindowEntry(w->objectName());
    };
    // Closing one window may close or free others (the info tool's chooser
    // closes the information windows), so each is looked at only while it
    // still exists.
    QList<QPointer<QWidget>> windows;
    // The host's own children are gathered first. Top-level windows are then added, skipping any
    // already listed.
    if (Host)
        for (QWidget *w : Host->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (workWindow(w)) windows << w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (workWindow(w) && !windows.contains(w)) windows << w;
    struct TClosing {
        bool before = closingWorkWindows;
        TClosing() { closingWorkWindows = true; }
        ~TClosing() { closingWorkWindows = before; }
    } closing;
    bool closed = true;
    // Every window is asked to close, even after one refuses. A window that is freed by an earlier
    // close is skipped through its null guarded pointer.
    for (const QPointer<QWidget> &w : windows)
        if (w && !w->close()) closed = false;
    return closed;
}
