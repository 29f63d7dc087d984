/*
 * Runs the river status register and adds behaviour to its levee page. A date query follows the
 * current levee, and its result becomes the date label of printed reports. A bank detail button,
 * shown only on the levee page, opens frmBK7 with the levee's three keys. A structure view
 * replaces the appurtenance detail query with one filtered by kind, serial and bank code. A
 * LinkMode property set before the first event-loop pass disables printing, and mode "2" lets
 * SearchPresetKeys open the structure view. PageSearched restores the normal detail query
 * afterwards.
 */
#include "app/registers/riverstatus/FrmBK1_1.h"

#include <QEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVariant>

#include "app/registers/riverstatus/RiverStatusPages.h"
#include "app/registers/riverstatus/RiverStatusReports.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/HandOver.h"
#include "app/shell/kit/MasterDetailLink.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/state/AppState.h"
#include "framework/model/core/VyErrors.h"

namespace {

// Name of the dynamic property that both event() and SearchPresetKeys read.
const char *const kLinkMode = "LinkMode";

}  // namespace

TfrmBK1_1::TfrmBK1_1(TWorkContext &Context)
    : TRegisterWindow(Context, RiverStatusRegister()),
      qryDate_(Context.Data ? &Context.Data->dBase : nullptr)
{
    // The parameter is bound from the followed levee row's R_STREAM in FollowLevee.
    qryDate_.SetSQL(QStringLiteral("SELECT M_DATE FROM HACODE WHERE R_STREAM LIKE :R_STREAM"));
    bankDetail_ = AddToolButton(QStringLiteral("btnBankDetail"), QStringLiteral("제방상세대장"));
    bankDetail_->setText(QStringLiteral("제방상세대장"));
    bankDetail_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Stays hidden until the levee page is searched or the structure view is shown.
    bankDetail_->hide();
    connect(bankDetail_, &QToolButton::clicked, this, [this] { OpenBankDetail(); });
    // Skipped when the register declares no levee page, because Page then yields null.
    if (TPageView *levee = Page(PageIndex(kLeveePage)))
        levee->Model()->WhenCurrentRowChanged(this, [this](int row) { FollowLevee(row); });
    // The report date is the one taken from the last followed levee. Nothing is previewed when
    // RiverStatusJob returns no job or there is no data module.
    Print = [this](const TPrintRequest &request) {
        TRiverStatusLabels labels;
        labels.Date = date_;
        if (this->Context().State) labels.MapName = this->Context().State->MapName;
        std::optional<TFormJob> job = RiverStatusJob(request, labels);
        if (job && this->Context().Data)
            PreviewFormJob(std::move(*job), *this->Context().Data, this);
    };
    // A hand-over that opens the register sets its link mode before the
    // window has been through the event loop.
    QTimer::singleShot(0, this, [this] { fresh_ = false; });
}

TfrmBK1_1::~TfrmBK1_1() = default;

// The mode text is ignored. Printing is disabled only while the window is still fresh, and nothing
// here enables it again.
void TfrmBK1_1::SetLinkMode(const QString &, bool ShowOverview)
{
    if (!ShowOverview && fresh_) PrintButton()->setEnabled(false);
}

// A setProperty("LinkMode", …) with a non-empty value triggers SetLinkMode; empty values do not.
// The event is always passed on to the base class.
bool TfrmBK1_1::event(QEvent *Event)
{
    if (Event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent *>(Event)->propertyName() == kLinkMode &&
        !property(kLinkMode).toString().isEmpty())
        SetLinkMode(property(kLinkMode).toString(), false);
    return TRegisterWindow::event(Event);
}

void TfrmBK1_1::SearchPresetKeys()
{
    if (property(kLinkMode).toString() != QStringLiteral("2")) return;
    // An empty key becomes "%", so the LIKE filter accepts every kind or serial.
    const QString first = FirstKey().isEmpty() ? QStringLiteral("%") : FirstKey();
    const QString second = SecondKey().isEmpty() ? QStringLiteral("%") : SecondKey();
    ShowStructure(QStringLiteral("%"), first, second, RiverKey());
    // The kind and serial served this one view.
    SetRecordKeys({}, {}, RiverKey());
}

// The page is closed first and its detail link disabled, so that following the current levee
// cannot replace the structure query. StructureSql must end inside a WHERE clause, because " AND
// …" is appended to it. A failed open is reported rather than thrown.
void TfrmBK1_1::ShowStructure(const QString &BankCode, const QString &Kind, const QString &Serial,
                              const QString &River)
{
    const int index = PageIndex(kLeveePage);
    TPageView *page = Page(index);
    if (!page) return;
    SetCurrentPage(index, false);
    // Brings forward the appurtenance sub-tab, where the structure detail is shown.
    if (QTabWidget *sub = page->SubPages())
        for (int i = 0; i < sub->count(); ++i)
            if (sub->tabText(i) == kAppurtenanceSubPage) sub->setCurrentIndex(i);
    bankDetail_->show();
    page->Close();
    TMasterDetailLink *link = page->DetailLink(kStructureDetail);
    TQueryTableModel *model = page->DetailModel(kStructureDetail);
    link->SetEnabled(false);
    structureView_ = true;
    TVyQuery *q = model->Query();
    q->SetSQL(StructureSql() +
              QStringLiteral(" AND F_CODE LIKE :VF_CODE AND S_CODE LIKE :VS_CODE ") +
              QStringLiteral("AND (BANK_CODE LIKE :VBANK_CODE OR BANK_CODE IS NULL)"));
    q->SetParam(QStringLiteral("R_STREAM"), River);
    q->SetParam(QStringLiteral("VF_CODE"), Kind);
    q->SetParam(QStringLiteral("VS_CODE"), Serial);
    q->SetParam(QStringLiteral("VBANK_CODE"), BankCode);
    try {
        model->Open();
    } catch (const EVyError &e) {
        ReportError(QString::fromUtf8(e.what()));
    }
}

// The bank detail button shows only on the levee page. After a structure view, the per-levee
// filter BANK_CODE = :S_CODE is restored, and the link is re-enabled and followed so it reloads
// the current levee's rows.
void TfrmBK1_1::PageSearched(int Index, bool)
{
    const bool levee = Index == PageIndex(kLeveePage);
    bankDetail_->setVisible(levee);
    if (!levee || !structureView_) return;
    // Back to the appurtenances of the current levee.
    TPageView *page = Page(Index);
    structureView_ = false;
    page->DetailModel(kStructureDetail)
        ->Query()
        ->SetSQL(StructureSql() + QStringLiteral(" AND BANK_CODE = :S_CODE"));
    TMasterDetailLink *link = page->DetailLink(kStructureDetail);
    link->SetEnabled(true);
    link->Follow();
}

void TfrmBK1_1::FollowLevee(int Row)
{
    if (Row < 0) return;  // the date stays that of the last levee shown
    TPageView *page = Page(PageIndex(kLeveePage));
    try {
        qryDate_.Close();
        qryDate_.SetParam(QStringLiteral("R_STREAM"),
                          page->Model()->StoredValue(Row, QStringLiteral("R_STREAM")));
        qryDate_.Open();
        // An empty result gives an empty date; otherwise the date is M_DATE from the first row.
        date_ = qryDate_.IsEmpty() ? QString() : qryDate_.Field(0).toString();
    } catch (const EVyError &e) {
        // The date is cleared on error so a later print cannot carry the previous levee's date.
        date_.clear();
        ReportError(QString::fromUtf8(e.what()));
    }
}

void TfrmBK1_1::OpenBankDetail()
{
    TPageView *page = Page(PageIndex(kLeveePage));
    const TQueryTableModel *m = page->Model();
    const int row = m->CurrentRow();
    // Without a current levee row, no window is opened.
    if (row < 0) return;
    OpenWindowWithKeys(Context(), QStringLiteral("frmBK7"),
                       {m->StoredValue(row, QStringLiteral("R_STREAM")).toString(),
                        m->StoredValue(row, QStringLiteral("F_CODE")).toString(),
                        m->StoredValue(row, QStringLiteral("S_CODE")).toString()});
}

// Also closes the date query, which the base class does not own.
void TfrmBK1_1::CloseQueries()
{
    TRegisterWindow::CloseQueries();
    qryDate_.Close();
}

// Makes the register openable under the name "frmBK1_1".
USTRAVI_REGISTER_WINDOW("frmBK1_1", [](TWorkContext &c) -> QWidget * { return new TfrmBK1_1(c); })
