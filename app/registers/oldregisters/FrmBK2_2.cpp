/*
 * Builds the old water-use register window from OldWaterUseRegister with YieldOnPrint emptied. It
 * adds a second print button and a structure-drawing button, then reorders the tool strip. Both
 * print buttons end in the Print handler, which turns the request into a form job and previews it.
 * The second button chooses its form by page index through SecondForm. ViewDrawing hands the
 * current row's keys to the registered window "frmBK5_3".
 */
#include "app/registers/oldregisters/FrmBK2_2.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include "app/registers/oldregisters/OldWaterUsePages.h"
#include "app/registers/oldregisters/OldWaterUseReports.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/HandOver.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/state/AppState.h"

namespace {

TRegisterDecl Declaration()
{
    TRegisterDecl d = OldWaterUseRegister();
    // Only this window gives up staying on top while a form is previewed.
    d.YieldOnPrint.clear();
    return d;
}

}  // namespace

TfrmBK2_2::TfrmBK2_2(TWorkContext &Context) : TRegisterWindow(Context, Declaration())
{
    LocateButton()->setObjectName(QStringLiteral("SBtn_Position"));
    LocateButton()->setToolTip(QStringLiteral(" 위치확인"));
    PrintButton()->setObjectName(QStringLiteral("SBtn_Print1"));
    PrintButton()->setToolTip(QStringLiteral(" 대장출력 1"));
    PrintButton()->setText(QStringLiteral("대장출력 1"));
    CloseButton()->setObjectName(QStringLiteral("SBtn_Exit"));

    // Both print buttons carry the scope menu ("선택부문" / "전체").
    print2_ = AddToolButton(QStringLiteral("SBtn_Print2"), QStringLiteral(" 대장출력 2"));
    // The second button is given the same menu object as the first, not a copy, so one scope
    // choice serves both buttons.
    print2_->setMenu(PrintButton()->menu());
    print2_->setPopupMode(QToolButton::MenuButtonPopup);
    // With MenuButtonPopup, a click on the main part of the button prints, while the arrow opens
    // the scope menu.
    connect(print2_, &QToolButton::clicked, this, [this] {
        const int page = CurrentPage();
        // The current page is printed on its second form rather than on the page's own report
        // form.
        PrintPage(page, SecondForm(page));
    });
    viewCad_ = AddToolButton(QStringLiteral("SBtn_ViewCAD"), QStringLiteral("구조물도보기"));
    connect(viewCad_, &QToolButton::clicked, this, [this] { ViewDrawing(); });
    // Position, the two prints, the drawing, then the close button.
    QHBoxLayout *strip = ToolStrip();
    // Locate is removed and re-inserted just before PrintButton. indexOf is taken after each
    // removal, so each position matches the strip as it stands at that moment.
    strip->removeWidget(LocateButton());
    strip->insertWidget(strip->indexOf(PrintButton()), LocateButton());
    strip->removeWidget(print2_);
    // print2_ ends up directly after PrintButton, which is why it is placed only after Locate has
    // moved.
    strip->insertWidget(strip->indexOf(PrintButton()) + 1, print2_);

    // The handler matches the one in frmBK2_1 except that it does not minimise. With no data
    // module nothing happens; with no state the map name is empty.
    Print = [this](const TPrintRequest &request) {
        TDModule *module = this->Context().Data;
        if (!module) return;
        std::optional<TOldFormJob> job = OldWaterUseJob(
            request, this->Context().State ? this->Context().State->MapName : QString());
        if (job) PreviewOldFormJob(std::move(*job), *module, this);
    };
}

QString TfrmBK2_2::SecondForm(int Index)
{
    // Page 0 gets kSuGa2Form, and every other index, including -1, gets kSuNa2Form.
    return Index == 0 ? kSuGa2Form : kSuNa2Form;
}

void TfrmBK2_2::ViewDrawing()
{
    const TPageView *page = Page(CurrentPage());
    const TQueryTableModel *m = page ? page->Model() : nullptr;
    // A missing page, an inactive model or an empty model all show the message and open nothing.
    if (!m || !m->Active() || m->RowCount() == 0) {
        ShowWindowInfo(&Context(), QStringLiteral("연결 데이터가 없습니다.!"));
        return;
    }
    // With no current row (-1), the first row is used.
    const int row = m->CurrentRow() < 0 ? 0 : m->CurrentRow();
    // The river name is taken as the grid displays it, while F_CODE and S_CODE are read as stored
    // values, so hidden key columns still supply them.
    OpenWindowWithKeys(Context(), QStringLiteral("frmBK5_3"),
                       {m->Text(row, QStringLiteral("하천명")),
                        m->StoredValue(row, QStringLiteral("F_CODE")).toString(),
                        m->StoredValue(row, QStringLiteral("S_CODE")).toString()});
}

USTRAVI_REGISTER_WINDOW("frmBK2_2", [](TWorkContext &c) -> QWidget * { return new TfrmBK2_2(c); })
